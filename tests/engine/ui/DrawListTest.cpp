/*
 * Checks both ends of UI drawing: how draw commands become outlines and canvas calls, and how a
 * tree of UI objects becomes a list of commands. The fill tests build commands by hand, then
 * measure the area and bounds of the outline or replay the list on a recording canvas. The tree
 * tests build canvases, images and labels through the fixture and read order, colours and sizes
 * from BuildDrawList. Screen y grows downwards, so a fill from the bottom has the larger y values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "UITestSupport.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "engine/ui/UIRenderer.h"

namespace {

using eng::FillMethod;
using eng::FillOrigin;
using eng::UIDrawCommand;
using eng::UIShape;
using eng::Vec2;
using Kind = eng::RecordingCanvas2D::Kind;

// The shared 200 x 100 rect keeps the expected areas easy to work out by hand. Tests that need
// another rect, a corner radius, a pivot or a turn overwrite those fields on the returned command.
UIDrawCommand Shape(UIShape shape, FillMethod method, FillOrigin origin, float amount, bool clockwise = true) {
    UIDrawCommand c;
    c.rect = {100, 100, 200, 100};
    c.shape = shape;
    c.fillMethod = method;
    c.fillOrigin = origin;
    c.fillAmount = amount;
    c.fillClockwise = clockwise;
    return c;
}

// The limits start inverted so that the first point sets all four. An empty outline leaves them at
// 1e9 and -1e9, which fails the bounds checks instead of passing as a zero-sized box.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Bounds BoundsOf(const std::vector<Vec2>& pts) {
    Bounds b;
    for (Vec2 p : pts) {
        b.minX = std::min(b.minX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxX = std::max(b.maxX, p.x);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// Rect {100, 100, 200, 100}: area 20000, centre (200, 150).
TEST(FillTest, PartialFillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        const char* name;
        UIDrawCommand cmd;
        float area;
        // These are minimum and maximum corners, not x, y, width and height as in the command's
        // rect.
        Bounds bounds;
    };
    // A horizontal fill of 0.25 is 50 wide, so 50 * 100 = 5000, spanning x 100 to 150 from the
    // left or 250 to 300 from the right. A vertical fill of 0.3 is 30 high, so the bottom one
    // starts at y 170. Half a turn clockwise from the right passes through the bottom, which
    // leaves the lower half, y 150 to 200.
    const Case cases[] = {
        {"horizontal left",
         Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Left, 0.25f),
         5000,
         {100, 100, 150, 200}},
        {"horizontal right",
         Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Right, 0.25f),
         5000,
         {250, 100, 300, 200}},
        {"vertical bottom",
         Shape(UIShape::Rect, FillMethod::Vertical, FillOrigin::Bottom, 0.3f),
         6000,
         {100, 170, 300, 200}},
        {"vertical top", Shape(UIShape::Rect, FillMethod::Vertical, FillOrigin::Top, 0.3f), 6000, {100, 100, 300, 130}},
        // A quarter turn clockwise from the top sweeps the top-right quarter.
        {"radial top cw",
         Shape(UIShape::Rect, FillMethod::Radial360, FillOrigin::Top, 0.25f),
         5000,
         {200, 100, 300, 150}},
        {"radial top ccw",
         Shape(UIShape::Rect, FillMethod::Radial360, FillOrigin::Top, 0.25f, false),
         5000,
         {100, 100, 200, 150}},
        {"radial right half",
         Shape(UIShape::Rect, FillMethod::Radial360, FillOrigin::Right, 0.5f),
         10000,
         {100, 150, 300, 200}},
        {"radial full",
         Shape(UIShape::Rect, FillMethod::Radial360, FillOrigin::Top, 0.999f),
         19980,
         {100, 100, 300, 200}},
    };
    for (const auto& c : cases) {
        auto outline = eng::FilledShapeOutline(c.cmd);
        // Area alone could not tell a left fill from a right one, so the bounds are checked too.
        // The 1% leaves room for radial fills going by angle: at 0.999 the missing 0.36 degrees
        // cut away about 8 square units, not the 20 that the share suggests.
        EXPECT_NEAR(uitest::Area(outline), c.area, c.area * 0.01f) << c.name;
        Bounds b = BoundsOf(outline);
        EXPECT_NEAR(b.minX, c.bounds.minX, 0.5f) << c.name;
        EXPECT_NEAR(b.minY, c.bounds.minY, 0.5f) << c.name;
        EXPECT_NEAR(b.maxX, c.bounds.maxX, 0.5f) << c.name;
        EXPECT_NEAR(b.maxY, c.bounds.maxY, 0.5f) << c.name;
    }
}

TEST(FillTest, CircleAndRoundedRectFillsStayInsideTheirShape) {
    // The rect gives half-axes of 100 and 50. The outline is a polygon, so its area only comes
    // near that of the curve, hence a tolerance of 1% of the whole ellipse.
    const float ellipseArea = 3.14159265f * 100 * 50;
    auto half = eng::FilledShapeOutline(Shape(UIShape::Circle, FillMethod::Horizontal, FillOrigin::Left, 0.5f));
    EXPECT_NEAR(uitest::Area(half), ellipseArea / 2, ellipseArea * 0.01f);
    // Radial fills go by angle, so a third of a turn is a third of a circle.
    auto circle = Shape(UIShape::Circle, FillMethod::Radial360, FillOrigin::Bottom, 1 / 3.0f);
    // The box must be square here: in a stretched ellipse, a third of the angle is not in general
    // a third of the area.
    circle.rect = {0, 0, 100, 100};
    const float circleArea = 3.14159265f * 50 * 50;
    EXPECT_NEAR(uitest::Area(eng::FilledShapeOutline(circle)), circleArea / 3, circleArea * 0.01f);

    auto rounded = Shape(UIShape::RoundedRect, FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    rounded.cornerRadius = 20;
    // Each corner loses a 20 x 20 square less a quarter circle, together (4 - pi) * 400, or about
    // 343, which leaves about 19657. The shape is symmetric, so the left half holds half of that.
    float full = 200 * 100 - (4 - 3.14159265f) * 400;
    EXPECT_NEAR(uitest::Area(eng::FilledShapeOutline(rounded)), full / 2, full * 0.01f);
}

TEST(FillTest, RendererSendsWholeShapesAsShapesAndSkipsEmptyOnes) {
    eng::RecordingCanvas2D canvas;
    std::vector<UIDrawCommand> list = {
        Shape(UIShape::Circle, FillMethod::Horizontal, FillOrigin::Left, 1),
        Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Left, 0),
        Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Left, 0.5f),
    };
    UIDrawCommand text;
    text.kind = UIDrawCommand::Kind::Text;
    text.text = "Hi";
    text.fontSize = 24;
    list.push_back(text);
    eng::DrawUIList(canvas, list);
    // Four commands go in and three come out: the shape with fill 0 is dropped, so index 1 is the
    // half-filled rect. The full circle stays an ellipse with radii 100 and 50, while the partial
    // rect has to be sent as a polygon.
    ASSERT_EQ(canvas.Commands().size(), 3u);
    EXPECT_EQ(canvas.Commands()[0].kind, Kind::Ellipse);
    EXPECT_EQ(canvas.Commands()[0].radii, (Vec2{100, 50}));
    EXPECT_EQ(canvas.Commands()[1].kind, Kind::Polygon);
    EXPECT_EQ(canvas.Commands()[2].kind, Kind::Text);
    EXPECT_EQ(canvas.Commands()[2].text, "Hi");
}

// A picture drawn at a lower detail is rasterised at that share of its pixels and
// still covers its whole box.
TEST(FillTest, APictureAtLowerDetailIsRasterisedSmallerAndDrawnOverItsWholeBox) {
    const auto picture = std::make_shared<const eng::VectorPicture>(
        eng::VectorPicture{"sea", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="1"/>)"});
    for (float detail : {1.0f, 0.5f}) {
        SCOPED_TRACE(detail);
        eng::RecordingCanvas2D canvas;
        // The cache is new for each detail, so the second pass cannot reuse what the first one
        // rasterised.
        eng::UIPictureCache cache;
        UIDrawCommand c = Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Left, 1);  // 200 x 100
        c.picture = picture;
        c.pictureDetail = detail;
        eng::DrawUIList(canvas, std::vector<UIDrawCommand>{c}, &cache);
        auto draws = canvas.OfKind(Kind::Image);
        ASSERT_EQ(draws.size(), 1u);
        // The points say where the picture lands and the uvs which raster pixels it is read from.
        // The box stays 200 x 100, while the width read falls from 199 at detail 1 to 99 at detail
        // 0.5.
        const Bounds on = BoundsOf(draws[0]->points), from = BoundsOf(draws[0]->uvs);
        EXPECT_NEAR(on.maxX - on.minX, 200, 0.5f);
        EXPECT_NEAR(on.maxY - on.minY, 100, 0.5f);
        EXPECT_NEAR(from.maxX - from.minX, 200 * detail - 1, 0.5f);  // less the half-pixel insets
    }
}

TEST(FillTest, TurnRotatesTheOutlineAroundThePivot) {
    auto c = Shape(UIShape::Rect, FillMethod::Horizontal, FillOrigin::Left, 1);
    c.rect = {0, 0, 100, 20};
    c.pivot = {0, 0};
    c.rotationDeg = 90;  // counter-clockwise on screen: the bar now points up
    // The far corner (100, 20) turns to (20, -100): the length of the bar now runs along negative
    // y, which is up, and its thickness along x.
    Bounds b = BoundsOf(eng::FilledShapeOutline(c));
    EXPECT_NEAR(b.minY, -100, 1e-3f);
    EXPECT_NEAR(b.maxY, 0, 1e-3f);
    EXPECT_NEAR(b.minX, 0, 1e-3f);
    EXPECT_NEAR(b.maxX, 20, 1e-3f);
}

class DrawListTest : public uitest::UIFixture {};

TEST_F(DrawListTest, OrderColoursAndScaledSizesComeFromTheTree) {
    auto* canvasObj = MakeCanvas();
    auto* group = canvasObj->AddComponent<eng::CanvasGroup>();
    group->alpha = 0.5f;
    auto* button = MakeButton(canvasObj, {300, 100});
    auto* image = button->gameObject()->GetComponent<eng::Image>();
    image->color = {1, 0, 0, 1};
    image->shape = UIShape::RoundedRect;
    image->cornerRadius = 30;
    image->fillAmount = 7;  // out of range: clamped
    auto* label = engine.CreateObject("Label", button->gameObject())->AddComponent<eng::Text>();
    label->text = "Go";
    label->fontSize = 48;
    auto* hidden = MakeBox(canvasObj, {10, 10})->AddComponent<eng::Image>();
    hidden->SetEnabled(false);

    auto& ui = eng::UISystem::Of(engine);
    auto list = ui.BuildDrawList({1280, 720});
    // The two entries are the button's image and then its label, so a child is drawn over its
    // parent. The disabled image adds no command.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, UIDrawCommand::Kind::Shape);
    // The group's alpha multiplies the image's own: 1 * 0.5 = 0.5.
    EXPECT_EQ(list[0].color, (eng::Color{1, 0, 0, 0.5f}));
    // This view size scales lengths by 2/3, so the radius goes from 30 to 20 and the font size
    // below from 48 to 32.
    EXPECT_NEAR(list[0].cornerRadius, 20, 1e-4f);
    EXPECT_EQ(list[0].fillAmount, 1);
    EXPECT_EQ(list[1].kind, UIDrawCommand::Kind::Text);
    EXPECT_NEAR(list[1].fontSize, 32, 1e-4f);
    EXPECT_EQ(list[1].rect, list[0].rect);

    // A held button shows its pressed tint; a canvas group at zero alpha hides all.
    ui.Layout({1280, 720});
    // The point is the middle of the 1280 x 720 view, where the button sits. No Up follows, so the
    // button is still held when the list is built again.
    ui.HandlePointer({0, {640, 360}, eng::PointerPhase::Down});
    list = ui.BuildDrawList({1280, 720});
    // The image's own red is 1, so the red sent out is that of the tint itself.
    EXPECT_NEAR(list[0].color.r, button->colors.pressedColor.r, 1e-6f);
    group->alpha = 0;
    // At zero alpha the commands are left out altogether rather than sent as transparent shapes.
    EXPECT_TRUE(ui.BuildDrawList({1280, 720}).empty());
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrder) {
    // The canvas that draws last is created first, so a list in creation order would fail the
    // colour checks below.
    auto* top = MakeCanvas(3);
    auto* bottom = MakeCanvas(-2);
    MakeBox(top, {10, 10})->AddComponent<eng::Image>()->color = {0, 0, 1, 1};
    MakeBox(bottom, {10, 10})->AddComponent<eng::Image>()->color = {0, 1, 0, 1};
    auto list = eng::UISystem::Of(engine).BuildDrawList({1920, 1080});
    ASSERT_EQ(list.size(), 2u);
    // Green belongs to order -2 and comes first; blue, at order 3, is drawn over it.
    EXPECT_EQ(list[0].color.g, 1);
    EXPECT_EQ(list[1].color.b, 1);
    bottom->SetActive(false);
    EXPECT_EQ(eng::UISystem::Of(engine).BuildDrawList({1920, 1080}).size(), 1u);
}

}  // namespace
