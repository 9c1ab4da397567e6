// The match HUD as a player sees it: frames of a small match drawn into an off-screen
// surface (and, where the order of texts matters, a recording canvas), probed where
// the layout puts the ranking board, the minimap and the tags over the fish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "game/session/MatchFlow.h"
#include "game/boot/GameService.h"
#include "game/bots/BotController.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/fish/FishRenderer.h"
#include "game/match/GamePlayManager.h"
#include "game/match/MatchPause.h"
#include "game/match/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/view/HudView.h"
#include "game/view/MatchView.h"
#include "game/view/NameTags.h"
#include "game/profile/UserDataService.h"
#include "game/screens/Flags.h"
#include "game/screens/PauseGame.h"
#include "game/screens/PointFloating.h"
#include "game/screens/UIGamePlay.h"
#include "game/panels/GUIManagerBase.h"
#include "game/session/GamePlayScene.h"
#include "tests/support/ArtProbe.h"
#include "tests/support/OrdinaryMatch.h"

namespace {

using namespace gb;

// Input, off-screen surface, recorder and layout share this one size, so a point taken from the
// layout can be used directly as a pixel to read or a pointer position to send.
constexpr int kW = 1280, kH = 720;

// Compares the three colour channels and ignores alpha. The default tolerance of 0.08 is about 20
// steps of an 8-bit channel, which leaves room for blending at the edges of a shape.
bool Near(eng::Color a, eng::Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Runs a real match in a small open arena with a pinned camera. Tests change the match, call
// Step() so that the HUD picks the change up, then draw: into the surface when colours matter, or
// into a recorder of their own when texts matter. Stepping and drawing are separate, so a picture
// shows the state left by the last step.
class HudViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArenaData arena;  // 80 x 60, walkable everywhere, one grass patch
        arena.Boundary.push_back({0, 0, 0, 40, 30, 0});
        arena.Zone.Radius = 100;  // nobody burns
        arena.Zone.shrinkRounds = 0;
        ArenaObstacle grass;
        grass.Shape = "grass";
        grass.Tag = "EnvironmentGrass";
        grass.x = 10;
        grass.z = 6;
        // The patch reaches from x 7 to 13 and from z 3 to 9. The grass tests put their fish at
        // its centre, (10, 0, 6).
        grass.HalfX = grass.HalfZ = 3;
        arena.Obstacles.push_back(grass);
        scene = gbtest::BuildOrdinaryMatch(engine, arena);
        AddMatchPause(engine, scene);
        engine.input().SetScreenSize({kW, kH});
        // The fixture's own Step is handed in, so input frames advance here as they do in the
        // tests. A fatal failure in SetUp keeps the test body from running, so the bodies can use
        // the player, surface and view without checking them.
        ASSERT_TRUE(gbtest::StepUntilPlaying(scene, [this] { Step(); }));
        scene.player->TeleportFishToPos({0, 0, 0});
        auto& cam = *CameraController::Instance->mCamera.get();
        cam.orthographicSize = 15;  // 24 px per unit on a 720 px surface
        // The picture is 1280 / 24 = 53.3 units wide and 30 high, so it reaches about 26.7 units
        // to either side of its middle.
        cam.aspect = static_cast<float>(kW) / kH;
        Step();
        surface = eng::OffscreenCanvas::Create(kW, kH);
        ASSERT_NE(surface, nullptr);
        view = std::make_unique<MatchView>(engine);
    }
    // The input frame is begun after the engine's frame, not before it. Whatever a test feeds in
    // after Step() returns is therefore still there for the next StepFrame; the other order would
    // clear it unseen.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.StepFrame(1.0 / 60);
            engine.input().BeginFrame();  // as the window does before each frame's events
        }
    }
    // Rounds to the nearest frame, since a product such as 0.55 * 60 may land just under 33 and a
    // plain cast would then lose a frame.
    void StepSeconds(double s) { Step(static_cast<int>(std::lround(s * 60))); }
    GamePlayManager& gm() { return *scene.manager; }
    UIGamePlay& hud() { return *scene.hud; }
    // Asks the view's own function for the layout, so the probes move along when the layout
    // changes.
    HudLayout Layout() const { return HudView::LayoutFor({kW, kH}); }
    void Draw() { view->Draw(surface->canvas()); }
    // The viewport's y runs up from the bottom while the surface's runs down from the top, hence
    // the flip: a viewport point (0.5, 0.25) becomes pixel (640, 540).
    eng::Vec2 ScreenOf(eng::Vec3 world) const {
        eng::Vec3 vp = MatchView::FrameOf(*CameraController::Instance).WorldToViewportPoint(world);
        return {vp.x * kW, (1 - vp.y) * kH};
    }
    eng::Color Pixel(eng::Vec2 p) { return surface->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    /// Pixels of `box` whose colour is near `c`.
    int CountNear(const eng::Rect& box, eng::Color c, float tol = 0.08f) {
        // The box may hang over the edge of the surface: pixels outside it are skipped and not
        // counted. Fractional edges are cut to whole pixels and the far edge is left out, so a box
        // 16 wide from x 100.5 covers the columns 100 to 115.
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH && Near(surface->ReadPixel(x, y), c, tol)) ++n;
        return n;
    }
    /// The centre of the pixels of `box` near `c` (nullopt when none).
    std::optional<eng::Vec2> Centroid(const eng::Rect& box, eng::Color c) {
        // Averages the positions of the matching pixels, so matches in the columns 10, 11 and 12
        // give x = 11. Any other patch of that colour inside the box pulls the result towards
        // itself, so the box should hold a single shape of the colour. Unlike CountNear this does
        // not clip to the surface.
        eng::Vec2 sum{};
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.h); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x)
                if (Near(surface->ReadPixel(x, y), c, 0.12f)) {
                    sum = sum + eng::Vec2{static_cast<float>(x), static_cast<float>(y)};
                    ++n;
                }
        // Also keeps the division below from running with a count of zero.
        if (n == 0) return std::nullopt;
        return sum * (1.0f / static_cast<float>(n));
    }
    /// A still fish in the match with `points`, ranked by the match controller.
    BotController* AddFish(int id, eng::Vec3 at, int points, const std::string& country = "") {
        // The order matters: the fish is initialised, its AI is stopped so that it stays where it
        // was put, and it joins the manager under its id before points are reported for that id.
        // The player has id 0, so the tests number their fish from 101.
        auto* bot = CreateFishObject<BotController>(engine, "Fish" + std::to_string(id), false);
        FishBase base;
        base.Id = id;
        base.Name = "Fish" + std::to_string(id);
        base.CountryCode = country;
        base.FishData = *MatchHero("Manta");
        bot->InitBot(BotLevelBase{}, base, at, AIProfile{}, &gm());
        bot->StopAI();
        gm().AddPlayer(id, *bot);
        gm().NotifyPointChanged(id, points);
        return bot;
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the view is
    // built on this engine.
    eng::Engine engine;
    GamePlayScene scene;
    std::unique_ptr<eng::OffscreenCanvas> surface;
    std::unique_ptr<MatchView> view;
};

// --- layout ----------------------------------------------------------------------------

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one from x 0
    // to 10 and one starting at x 10 are fine side by side.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(HudLayoutTest, NoTwoElementsOverlapAndAllStayOnScreenAtEverySize) {
    // Four of the sizes are 16:9. At 800x600 the two scale ratios differ, 800 / 1920 = 0.417
    // against 600 / 1080 = 0.556, so that size shows that the smaller one sets the unit.
    const eng::Vec2 sizes[] = {{800, 450}, {800, 600}, {1280, 720}, {2560, 1440}, {3840, 2160}};
    for (const eng::Vec2 size : sizes) {
        // From a map twice as high as wide to one twice as wide as high; 4:3 is the shape of the
        // 80 x 60 arena used by the fixture.
        for (float mapAspect : {0.5f, 1.0f, 4.0f / 3.0f, 2.0f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                         " map " + std::to_string(mapAspect));
            const HudLayout l = HudLayout::For(size, mapAspect);
            const std::vector<eng::Rect> boxes = l.Boxes();
            for (size_t i = 0; i < boxes.size(); ++i) {
                const eng::Rect& a = boxes[i];
                // Touching the border is allowed, crossing it is not.
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= size.x && a.y + a.h <= size.y) << "box " << i;
                // Starting at i + 1 compares a pair once and never a box with itself.
                for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(a, boxes[j])) << i << " and " << j;
            }
            // Texts scale with the window; the clear middle keeps most of the height
            // and half the width, and touches no opaque panel.
            EXPECT_NEAR(l.unit, std::min(size.x / 1920, size.y / 1080), 1e-4f);
            const eng::Rect clear = l.ClearFrame();
            EXPECT_GT(clear.h, 0.5f * size.y);
            EXPECT_GT(clear.w, 0.5f * size.x);
            for (const eng::Rect& panel : l.OpaqueBoxes()) EXPECT_FALSE(Overlap(clear, panel));
        }
    }
}

// --- the ranking board ------------------------------------------------------------------

TEST_F(HudViewTest, TheBoardListsTheFiveBestInOrderWithCrownsAndThePlayersPlaceBelow) {
    // Ids follow the index, so 70 points belong to Fish102, 60 to Fish106, 50 to Fish104, 40 to
    // Fish101 and 30 to Fish105. Fish103 with 10 points is sixth and must be missing from the
    // board.
    const int points[] = {40, 70, 10, 50, 30, 60};  // joining order is not the order shown
    for (int i = 0; i < 6; ++i) AddFish(101 + i, {-30.0f + 4 * static_cast<float>(i), 0, -20}, points[i]);
    Step();
    // Drawn texts inside the board, top to bottom, name column only.
    eng::RecordingCanvas2D rec({kW, kH});
    view->Draw(rec);
    const eng::Rect board = Layout().board;
    // Searching backwards from position 0 is a starts-with test, which leaves out place numbers
    // and points. The one-pixel inset keeps a text that begins exactly on the board's edge from
    // depending on how Contains treats edges.
    std::vector<std::pair<float, std::string>> names;
    for (const auto* t : rec.OfKind(eng::RecordingCanvas2D::Kind::Text))
        if (board.Contains({t->rect.x + 1, t->rect.y + 1}) && t->text.rfind("Fish", 0) == 0)
            names.emplace_back(t->rect.y, t->text);
    // Pairs sort by their first member, the y, so the result is the order seen on screen whatever
    // order the view drew the rows in.
    std::sort(names.begin(), names.end());
    std::vector<std::string> order;
    for (auto& [y, n] : names) order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"Fish102", "Fish106", "Fish104", "Fish101", "Fish105"}));
    // Six added fish plus the player, who has fewer points than all of them.
    ASSERT_EQ(gm().PlayerRanking, 7);
    EXPECT_EQ(scene.ranking->playerRank, 7) << "the player's own row under the five";

    // Crowns on the first three rows only: gold, silver, bronze in that order.
    Draw();
    const HudLayout l = Layout();
    // A square at the left end of list row i, one row height on a side. The list starts 6 layout
    // units (4 px at this size) plus one row below the top of the board, hence the i + 1.
    auto rowBox = [&](int i) {
        return eng::Rect{l.board.x, l.board.y + 6 * l.unit + l.boardRow * static_cast<float>(i + 1), l.boardRow,
                         l.boardRow};
    };
    // Row and rank are tied together here, so a crown of the wrong metal in a row fails as well as
    // a missing one.
    for (int rank = 1; rank <= 3; ++rank) EXPECT_GT(CountNear(rowBox(rank - 1), CrownColor(rank), 0.05f), 40) << rank;
    // The fourth and fifth rows are tested against all three metals. The limit is 12 pixels and
    // not zero because of the blended edges of the digits.
    for (int row = 3; row < 5; ++row)  // a place number there, whose edges may pass for silver
        for (int rank = 1; rank <= 3; ++rank) EXPECT_LT(CountNear(rowBox(row), CrownColor(rank), 0.05f), 12) << row;
}

// The coaching hides the buttons and rings the one it teaches: the ring still carries
// that button's letter, so the key to press is on screen.
TEST_F(HudViewTest, TheCoachingsRingedButtonKeepsItsLetter) {
    struct Case {
        eng::GameObject* overlay;
        const char* letter;
        eng::Vec2 centre;
    };
    const HudLayout l = Layout();
    for (const Case& c :
         {Case{hud().tutorialStrike, "A", l.strikeCenter}, Case{hud().tutorialDash, "S", l.powerCenter}}) {
        SCOPED_TRACE(c.letter);
        hud().ShowInputBtn(false);
        // Each overlay is on exactly when it is the one under test, so the second case also
        // switches off the ring that the first one left on.
        hud().tutorialStrike->SetActive(c.overlay == hud().tutorialStrike);
        hud().tutorialDash->SetActive(c.overlay == hud().tutorialDash);
        eng::RecordingCanvas2D rec({kW, kH});
        view->Draw(rec);
        // Text and place must both fit: the same letter drawn somewhere other than over the
        // button's centre does not count.
        bool found = false;
        for (const auto* t : rec.OfKind(eng::RecordingCanvas2D::Kind::Text))
            found = found || (t->text == c.letter && t->rect.Contains(c.centre));
        EXPECT_TRUE(found);
    }
}

// Each coaching step names its keys and pad buttons below the caption, except on a
// touch screen, where tapping (the caption) is all a player has.
TEST_F(HudViewTest, TheCoachingNamesKeysOnlyOffATouchScreen) {
    hud().ShowInputBtn(false);
    hud().tutorialDash->SetActive(false);
    hud().tutorialStrike->SetActive(true);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keyboard");
        engine.input().SetTouchScreen(touch);
        eng::RecordingCanvas2D rec({kW, kH});
        view->Draw(rec);
        // The caption is matched whole, while the key hint is searched for one key's name, so the
        // hint's other wording may change without breaking the test.
        bool caption = false, keys = false;
        for (const auto* t : rec.OfKind(eng::RecordingCanvas2D::Kind::Text)) {
            caption = caption || t->text == "Tap to strike!";
            keys = keys || t->text.find("Enter") != std::string::npos;
        }
        EXPECT_TRUE(caption);
        // The hint has to be there on a keyboard and gone on a touch screen; the caption is
        // expected in both passes.
        EXPECT_EQ(keys, !touch);
    }
}

// --- the minimap -------------------------------------------------------------------------

TEST_F(HudViewTest, TheMinimapsPlayerArrowMovesWithThePlayerAndOthersAreRed) {
    BotController* other = AddFish(101, {-30, 0, -20}, 10);
    ASSERT_NE(scene.flow->UIMap, nullptr) << "the minimap panel opened with the match";
    // AddFish goes around the spawner, so the map has to be given the list of other fish by hand.
    scene.flow->UIMap->UpdatePlayerLocaltion(std::vector<FishBehavior*>{other});  // as the bot spawner does
    Step();
    // The two arrow colours as the minimap draws them. They differ strongly in red and green, so
    // the 0.12 tolerance cannot take one for the other.
    const eng::Color green{0.30f, 1.0f, 0.40f, 1}, red{1.0f, 0.30f, 0.28f, 1};
    Draw();
    const eng::Rect map = Layout().minimap;
    // Taken while the player stands in the middle of the arena; the later position is judged
    // relative to this one, so a constant offset of the arrow's shape cancels out.
    const auto before = Centroid(map, green);
    ASSERT_TRUE(before.has_value()) << "the player's arrow is drawn";
    EXPECT_GT(CountNear(map, red, 0.12f), 10) << "the other fish's arrow";
    scene.player->TeleportFishToPos({30, 0, 20});
    Step();
    Draw();
    const auto after = Centroid(map, green);
    ASSERT_TRUE(after.has_value());
    // 30 of 80 units right and 20 of 60 up.
    EXPECT_NEAR(after->x - before->x, 0.375f * map.w, 0.08f * map.w);
    // The operands are the other way round than for x, because moving up the map makes the pixel y
    // smaller.
    EXPECT_NEAR(before->y - after->y, map.h / 3, 0.08f * map.h);
}

// The mapping is linear with its origin at the lower left: x -40 to 40 becomes 0 to 1000 and z -30
// to 30 becomes 0 to 750.
TEST(UIMapTest, TheArenasCornersLandOnTheHoldersCorners) {
    UIMap map;
    map.environmentLeft = -40;
    map.environmentRight = 40;
    map.environmentBottom = -30;
    map.environmentTop = 30;
    map.mapWidth = 1000;
    map.mapHeight = 750;
    const eng::Vec2 lb = map.ToMap({-40, 0, -30}), rt = map.ToMap({40, 0, 30});
    EXPECT_FLOAT_EQ(lb.x, 0);
    EXPECT_FLOAT_EQ(lb.y, 0);
    EXPECT_FLOAT_EQ(rt.x, 1000);
    EXPECT_FLOAT_EQ(rt.y, 750);
}

// The two axes are clamped separately. For (-55, 0, 10) the x is held at 0 while z still gives (10
// + 30) / 60 * 750 = 500; for (20, 0, 45) x gives 60 / 80 * 1000 = 750 and the y is held at 750.
TEST(UIMapTest, ThePlayersArrowStaysOnTheMapWhereverTheFishIs) {
    eng::Engine engine;
    UIMap& map = *engine.CreateObject("Map")->AddComponent<UIMap>();
    map.environmentLeft = -40;
    map.environmentRight = 40;
    map.environmentBottom = -30;
    map.environmentTop = 30;
    map.mapWidth = 1000;
    map.mapHeight = 750;
    FishBehavior& fish = *engine.CreateObject("Player")->AddComponent<FishBehavior>();
    fish.isPlayer = true;
    const struct {
        eng::Vec3 at;
        eng::Vec2 icon;
    } cases[] = {
        {{0, 0, 0}, {500, 375}},     {{-40, 0, -30}, {0, 0}},   {{40, 0, 30}, {1000, 750}}, {{-55, 0, 10}, {0, 500}},
        {{60, 0, -10}, {1000, 250}}, {{20, 0, 45}, {750, 750}}, {{-20, 0, -90}, {250, 0}},  {{99, 0, 99}, {1000, 750}},
    };
    for (const auto& c : cases) {
        fish.transform().SetPosition(c.at);
        map.UpdatePlayerLocaltion(fish);
        // Icons are looked up by the fish's address, and the entry exists only once
        // UpdatePlayerLocaltion has been called for that fish.
        const eng::Vec2 icon = map.playerIcons.at(&fish).anchoredPosition;
        EXPECT_FLOAT_EQ(icon.x, c.icon.x) << c.at.x << "," << c.at.z;
        EXPECT_FLOAT_EQ(icon.y, c.icon.y) << c.at.x << "," << c.at.z;
    }
}

// --- name tags and grass -------------------------------------------------------------------

TEST_F(HudViewTest, AFishHiddenInGrassIsNotDrawnUntilThePlayerComesNear) {
    scene.player->TeleportFishToPos({-8, 0, 0});
    BotController* bot = AddFish(101, {10, 0, 6}, 10);
    Step();
    // The expected colour is read from the art of the bot's own hero, not written out, so new art
    // does not break the test.
    const eng::Color hero = gbtest::ArtCentre(surface->canvas(), "fish/" + bot->Data.FishData.Id);
    // Records a new frame on each call, so the same question can be asked before and after the
    // player moves.
    auto tagDrawn = [&] {
        eng::RecordingCanvas2D rec({kW, kH});
        view->Draw(rec);
        const eng::Rect board = Layout().board;  // the board lists it by name too
        for (const auto* t : rec.OfKind(eng::RecordingCanvas2D::Kind::Text))
            if (t->text == bot->fishRenderer->UserName.NameText && !board.Contains({t->rect.x + 1, t->rect.y + 1}))
                return true;
        return false;
    };
    // Settles the visibility first, so that a failure further down points at the drawing and not
    // at the rule for hiding.
    ASSERT_FALSE(bot->UpdateBotVisibility(*scene.player)) << "19 units away, in grass";
    // The grass there is dark too, close to the body's blue: a tight tolerance.
    Draw();
    const eng::Color hidden = Pixel(ScreenOf(bot->transform().Position()));
    EXPECT_FALSE(Near(hidden, hero, 0.1f)) << "no body: " << hidden.r << " " << hidden.g << " " << hidden.b << ", art "
                                           << hero.r << " " << hero.g << " " << hero.b;
    EXPECT_FALSE(tagDrawn()) << "no tag";

    // From here the fish is sqrt(8 * 8 + 4 * 4) = 8.9 units away, still inside its grass.
    scene.player->TeleportFishToPos({2, 0, 2});
    Step();
    ASSERT_TRUE(bot->UpdateBotVisibility(*scene.player));
    Draw();
    // Around its centre: the body's middle carries spots and a sheen at this size.
    const eng::Vec2 back = ScreenOf(bot->transform().Position());
    // More than 20 of the 256 pixels have to match. That is few enough for the markings and the
    // wide tolerance, yet more than a stray pixel or two could give.
    EXPECT_GT(CountNear({back.x - 8, back.y - 8, 16, 16}, hero, 0.3f), 20) << "the body is back";
    EXPECT_TRUE(tagDrawn());
}

TEST_F(HudViewTest, AFishThatIsNotDrawnShowsNoneOfItsFloatingNumbers) {
    scene.player->TeleportFishToPos({-8, 0, 0});
    BotController* inGrass = AddFish(101, {10, 0, 6}, 10);
    BotController* beside = AddFish(102, {-4, 0, -4}, 10);
    // Hidden by distance and not by grass: x 38 lies beyond the 26.7 units the picture reaches to
    // the side, whether the camera looks at the arena's middle or at the player at x -8.
    BotController* offScreen = AddFish(103, {38, 0, -28}, 10);
    Step();
    ASSERT_FALSE(inGrass->UpdateBotVisibility(*scene.player));
    // The three texts differ, so a text found in the picture tells which fish it belongs to.
    const struct {
        BotController* fish;
        const char* text;
        bool drawn;
    } cases[] = {{inGrass, "-17", false}, {beside, "+4", true}, {offScreen, "-19", false}};
    // The sign in the text picks the kind: a plus gives Heal, anything else Dame. The text starts
    // 3 units above its fish and is given the fish's transform to ride on.
    for (const auto& c : cases)
        gm().ShowFloatingText(c.text[0] == '+' ? PointType::Heal : PointType::Dame, c.text,
                              c.fish->transform().Position() + eng::Vec3{0, 3, 0}, &c.fish->transform());
    auto drawnTexts = [&] {
        eng::RecordingCanvas2D rec({kW, kH});
        view->Draw(rec);
        std::vector<std::string> texts;
        for (const auto* t : rec.OfKind(eng::RecordingCanvas2D::Kind::Text)) texts.push_back(t->text);
        return texts;
    };
    // While riding along, and after being handed back to the ring (it still stands where
    // the hidden fish is).
    for (double wait : {0.1, 0.7}) {
        // The waits add up, so the second look comes 0.8 s after the texts appeared.
        StepSeconds(wait);
        const std::vector<std::string> texts = drawnTexts();
        for (const auto& c : cases)
            EXPECT_EQ(std::count(texts.begin(), texts.end(), c.text) > 0, c.drawn)
                << c.text << " after " << wait << " s";
    }
}

TEST_F(HudViewTest, ThePlayersTagShowsTheCrownAtRankThreeAndTheFlagAtRankFour) {
    scene.player->fishRenderer->UserName.CountryCode = "FR";
    // The others get 100, 90, 80 and 70 points. A player with 85 is therefore third and one with
    // 75 is fourth, on either side of the last crown.
    for (int i = 0; i < 4; ++i) AddFish(101 + i, {-30.0f + 4 * static_cast<float>(i), 0, -20}, 100 - 10 * i);
    // A box 240 wide and 40 high around the tag above the player. The tag's height in units
    // becomes pixels at 24 px each, and the box runs from 30 px above that line to 10 px below it.
    auto tagArea = [&] {
        const eng::Vec2 at = ScreenOf(scene.player->transform().Position());
        const NameTagPlacement p = NameTagPlacement::For(false, 1);
        return eng::Rect{at.x - 120, at.y - p.tagHeight * 24 - 30, 240, 40};
    };
    const gb::FlagSprite* france = gb::FlagFor(gb::GameConfigManager::Instance()->FlagAssetsConfig, "FR");
    ASSERT_TRUE(france && !france->Bands.empty());
    // Taken from the flag data's first band, so the probe looks for the very colour the flag is
    // described with.
    const eng::Color flagBlue = gb::FlagColor(france->Bands[0]);
    // Id 0 is the player.
    gm().NotifyPointChanged(0, 85);
    Step();
    ASSERT_EQ(gm().PlayerRanking, 3);
    Draw();
    EXPECT_GT(CountNear(tagArea(), CrownColor(3)), 15) << "bronze crown";
    // A few pixels are tolerated, since blended edges of other shapes can come near the colour.
    EXPECT_LT(CountNear(tagArea(), flagBlue), 3);

    gm().NotifyPointChanged(0, 75);
    Step();
    ASSERT_EQ(gm().PlayerRanking, 4);
    Draw();
    EXPECT_LT(CountNear(tagArea(), CrownColor(3)), 5);
    EXPECT_GT(CountNear(tagArea(), flagBlue), 15) << "the French flag again";
}

/// True when `s` is whole UTF-8: every lead byte is followed by all its continuation bytes.
bool WholeUtf8(const std::string& s) {
    // Walks from lead byte to lead byte; the step is made inside the loop because it depends on
    // the character's length. The two bytes C3 A9 of an e with an acute accent give 0xC3 >> 5 = 6,
    // so a length of 2, and A9 passes as a continuation byte. A continuation byte in lead position
    // gets length 0 and fails.
    for (size_t i = 0; i < s.size();) {
        // Plain char may be signed, and then the shifts below would drag sign bits in and match
        // none of the patterns.
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Catches a string that ends in the middle of a character, before the loop below would
        // read past its end.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(NameTagTest, LongNamesAreCutAtThirteenCharactersNotBytes) {
    // Up to 14 characters stay whole; from 15 on, the first 13 are kept and three dots follow. The
    // pairs of 14 and 15 letters sit on either side of that limit, and the accented name has 16
    // characters, of which the 13th is an accented o.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"", ""},
        {"FourteenLetter", "FourteenLetter"},
        {"FifteenLetterss", "FifteenLetter..."},
        {"\u0410\u043b\u0435\u043a\u0441\u0430\u043d\u0434\u0440\u043e\u0432\u0441\u043a\u0438",  // 14 Cyrillic letters, 28 bytes
         "\u0410\u043b\u0435\u043a\u0441\u0430\u043d\u0434\u0440\u043e\u0432\u0441\u043a\u0438"},
        {"\u0410\u043b\u0435\u043a\u0441\u0430\u043d\u0434\u0440\u043e\u0432\u0441\u043a\u0430\u044f",  // 15
         "\u0410\u043b\u0435\u043a\u0441\u0430\u043d\u0434\u0440\u043e\u0432\u0441\u043a..."},
        {"Jos\u00e9 Mar\u00eda L\u00f3pez", "Jos\u00e9 Mar\u00eda L\u00f3..."},
        {"\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F"
         "\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F",
         "\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F\U0001F41F"
         "\U0001F41F\U0001F41F\U0001F41F..."},
    };
    for (const auto& c : cases) {
        const std::string shown = NameTagText(c.name);
        EXPECT_EQ(shown, c.shown) << c.name;
        // A cut by bytes shows up here: byte 13 of the Cyrillic names is the first half of their
        // seventh letter.
        EXPECT_TRUE(WholeUtf8(shown)) << c.name;
    }
}

TEST(NameTagTest, PlacementAndHealthBarFollowTheRules) {
    // For the second argument the relation is pinned, not the values: going from 1 to 2 lifts the
    // tag by one unit and makes it half as large again.
    const NameTagPlacement one = NameTagPlacement::For(false, 1), two = NameTagPlacement::For(false, 2);
    EXPECT_FLOAT_EQ(two.tagHeight - one.tagHeight, 1);
    EXPECT_FLOAT_EQ(two.scale / one.scale, 1.5f);
    EXPECT_FLOAT_EQ(NameTagPlacement::For(true, 1).tagHeight, 1.7f);
    EXPECT_FLOAT_EQ(NameTagPlacement::For(true, 1).barHeight, 1.5f);
    EXPECT_FLOAT_EQ(one.barHeight, 1.1f);
    // An empty bar keeps a sliver; a negative health (overkill) is no less than empty.
    EXPECT_FLOAT_EQ(HealthBarFill(0), 0.06f);
    EXPECT_FLOAT_EQ(HealthBarFill(-0.5f), 0.06f);
    EXPECT_FLOAT_EQ(HealthBarFill(1), 1);
}

// --- the HUD's own rules ----------------------------------------------------------------

TEST_F(HudViewTest, TheClockTurnsRedAtTenSecondsAndShowsHoursFromAnHour) {
    // The text drops the fraction but the colour goes by the full value: 10.5 reads 00:10 and is
    // not red yet, while 10.0 reads the same and is. 125.7 is 2 * 60 + 5 seconds and a rest, so
    // 02:05.
    struct Case {
        float time;
        const char* text;
        bool red;
    } cases[] = {{10.0f, "00:10", true}, {10.5f, "00:10", false}, {125.7f, "02:05", false}, {3600, "01:00:00", false}};
    for (const Case& c : cases) {
        hud().UpdateTimeSurvive(c.time);
        EXPECT_EQ(hud().TimeSurviveText, c.text) << c.time;
        EXPECT_EQ(hud().timeTextRed, c.red) << c.time;
    }
}

// A person's input becomes the player's command for the frame: presses on release (an
// on-screen button only for the pointer that lifts inside it), steering from the
// joystick. The HUD writes into a fish that takes nothing itself, so what it wrote is
// left to read.
TEST_F(HudViewTest, KeysPadTouchAndTheJoystickBecomeThePlayersCommand) {
    // The HUD is pointed at this fish until the end of the test, where the match's player is put
    // back.
    auto* fish = CreateFishObject<FishBehavior>(engine, "Listener", true);
    hud().PlayerFish = fish;
    const HudLayout l = Layout();
    const eng::Vec2 stick = l.joystickCenter;
    auto& in = engine.input();
    using eng::PointerPhase;
    StepSeconds(0.3);  // the channel comes on 0.2 s into the HUD
    // Fields not named in an expected command are false or zero, so an empty one says that the
    // input must produce neither a strike nor steering.
    struct Case {
        const char* name;
        std::function<void()> input;
        FishCommand expected;
    } cases[] = {
        {"A", [&] { in.SetKey(eng::Key::A, true), in.SetKey(eng::Key::A, false); }, {.strike = true}},
        {"S", [&] { in.SetKey(eng::Key::S, true), in.SetKey(eng::Key::S, false); }, {.powerStrike = true}},
        {"pad A",
         [&] { in.SetPadButton(eng::PadButton::South, true), in.SetPadButton(eng::PadButton::South, false); },
         {.strike = true}},
        {"pad B",
         [&] { in.SetPadButton(eng::PadButton::East, true), in.SetPadButton(eng::PadButton::East, false); },
         {.powerStrike = true}},
        {"strike button tapped",
         [&] {
             in.AddPointerEvent({1, l.strikeCenter, PointerPhase::Down});
             in.AddPointerEvent({1, l.strikeCenter, PointerPhase::Up});
         },
         {.strike = true}},
        {"power button tapped",
         [&] {
             in.AddPointerEvent({1, l.powerCenter, PointerPhase::Down});
             in.AddPointerEvent({1, l.powerCenter, PointerPhase::Up});
         },
         {.powerStrike = true}},
        {"strike button left by a slide",
         [&] {
             in.AddPointerEvent({1, l.strikeCenter, PointerPhase::Down});
             in.AddPointerEvent({1, eng::Vec2{kW / 2.0f, kH / 2.0f}, PointerPhase::Up});
         },
         {}},
        {"held A", [&] { in.SetKey(eng::Key::A, true); }, {}},
        {"joystick dragged up",
         [&] {
             in.AddPointerEvent({2, stick, PointerPhase::Down});
             // Pixels count downwards, so a drag by minus HandleRange goes up the screen and must
             // come out as a positive steer y. The full range gives a length of 1.
             in.AddPointerEvent({2, stick + eng::Vec2{0, -hud().Joystick->HandleRange}, PointerPhase::Move});
         },
         {.steer = {0, 1}, .steering = true}},
        {"right arrow", [&] { in.SetKey(eng::Key::Right, true); }, {.steer = {1, 0}, .steering = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that a command left by the previous case cannot pass for this one's.
        fish->Command = {};
        c.input();
        Step(2);  // a press and release between two frames counts in the next
        FishCommand got = fish->Command;
        got.channel = false;  // on for as long as the power indicator runs
        EXPECT_EQ(got.strike, c.expected.strike);
        EXPECT_EQ(got.powerStrike, c.expected.powerStrike);
        EXPECT_EQ(got.steering, c.expected.steering);
        EXPECT_NEAR(got.steer.x, c.expected.steer.x, 1e-5f);
        EXPECT_NEAR(got.steer.y, c.expected.steer.y, 1e-5f);
        EXPECT_TRUE(fish->Command.channel);
        // Everything let go before the next case.
        in.SetKey(eng::Key::A, false);
        in.SetKey(eng::Key::Right, false);
        // Sent after each case, although only the joystick case puts pointer 2 down. The remaining
        // cases release their own keys, pad buttons and pointers.
        in.AddPointerEvent({2, stick, PointerPhase::Up});
        Step();
    }

    // Another driver at the controls: the HUD writes nothing.
    hud().CollectsInput = false;
    fish->Command = {};
    in.SetKey(eng::Key::A, true);
    in.SetKey(eng::Key::A, false);
    in.SetKey(eng::Key::Right, true);
    Step(2);
    // Compares the whole command, so the channel flag, which was on in all the cases above, must
    // stay off too.
    EXPECT_EQ(fish->Command, FishCommand{});
    in.SetKey(eng::Key::Right, false);
    hud().CollectsInput = true;
    hud().PlayerFish = scene.player;
}

TEST_F(HudViewTest, ThePowerIndicatorRunsOnRealTimeAndAnnouncesFullOnce) {
    // Counts one sound by name and ignores the others the HUD may play meanwhile.
    struct Announcer final : gb::PlayerFeedback {
        int announced = 0;
        void PlaySound(const char* name) override { announced += std::string(name) == gb::SoundName::Channeling; }
        void StopSounds() override {}
        void PlayRumble(Rumble) override {}
    } sounds;
    hud().Feedback = &sounds;
    const int& announced = sounds.announced;
    const float coolDown = scene.player->Data.FishData.PowerStrikeCoolDown;
    // With no cool-down the indicator would have nothing to fill, and the comparisons below would
    // prove nothing.
    ASSERT_GT(coolDown, 0);
    engine.SetTimeScale(0.25f);  // game time slowed: the indicator does not care
    // The wait is measured on the unscaled clock. An indicator running on game time would have
    // covered only about a quarter of its cool-down when the loop ends, and the fill check would
    // fail.
    const double start = engine.time().unscaledTime;
    Step();
    // An early reading, to show that the bar really rose and was not full from the start.
    const float early = hud().powerBG.fillAmount;
    while (engine.time().unscaledTime - start < coolDown + 0.5) Step();
    EXPECT_GE(hud().powerBG.fillAmount, 1.0f);
    EXPECT_LT(early, hud().powerBG.fillAmount);
    EXPECT_EQ(announced, 1);
    // Leaves time for a second announcement, which must not come while the bar stays full.
    StepSeconds(1);
    EXPECT_EQ(announced, 1) << "once per HUD";
    engine.SetTimeScale(1);
}

TEST_F(HudViewTest, AnEffectStartedAgainRestartsItsWaitAndNoneStartsOnAHiddenHud) {
    hud().StartInkEffect();
    StepSeconds(2);
    ASSERT_TRUE(hud().InkOnCamera->activeSelf());
    // One second after this the first start is 3 s old, past its 2.5 s, so the ink can still be on
    // only if the wait began anew. After 1.7 s more the second start is 2.7 s old and the ink must
    // be gone.
    hud().StartInkEffect();  // 2.5 s from here
    StepSeconds(1);
    EXPECT_TRUE(hud().InkOnCamera->activeSelf());
    StepSeconds(1.7);
    EXPECT_FALSE(hud().InkOnCamera->activeSelf());

    hud().StartBossAppearEffect();
    hud().StopAllEffect();
    EXPECT_FALSE(hud().BossAppear->activeSelf());
    // The effect is requested while the HUD is off, and the check follows after it is on again, so
    // a request that was merely put off until then would be noticed.
    hud().gameObject()->SetActive(false);
    hud().StarWinEffect();
    hud().gameObject()->SetActive(true);
    EXPECT_FALSE(hud().WinGo->activeSelf());
}

TEST_F(HudViewTest, PauseStopsTheMatchUnlessItIsAnOnlineMatchPastTheScriptedOnes) {
    struct Case {
        const char* name;
        GameMode mode;
        int played;  // the scripted first matches are ahead while few are played
        bool pauses;
    } cases[] = {{"offline", GameMode::Offline, 10, true},
                 {"online, scripted ahead", GameMode::Online, 0, true},
                 {"online, past the script", GameMode::Online, 10, false}};
    auto& gui = *GUIManagerBase::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode and number of matches played are both set before the key is pressed, since together
        // they decide whether the match stops.
        GameService::Instance()->GameplayMode = c.mode;
        UserDataService::Instance()->UserPlayedCount(c.played);
        // P pressed and released between two frames still counts.
        engine.input().SetKey(eng::Key::P, true);
        engine.input().SetKey(eng::Key::P, false);
        Step(2);
        ASSERT_TRUE(gui.IsShowing(GUIName::GUI_PauseGameHandler));
        EXPECT_FALSE(hud().IsInputShown());
        // The menu opens in all three cases. What differs is the match behind it: state and time
        // scale must change together, or neither of them.
        EXPECT_EQ(gm().CurState() == GameState::Pausing, c.pauses);
        EXPECT_EQ(engine.time().timeScale == 0, c.pauses);
        const auto* data = gui.LastData<PauseGame::Data>(GUIName::GUI_PauseGameHandler);
        ASSERT_TRUE(data && data->OnResumClicked);
        // Resumes through the callback handed to the pause panel. The half second of steps gives
        // it time to finish, and the checks after it make sure the next case starts from a running
        // match.
        data->OnResumClicked();
        Step(30);
        EXPECT_EQ(gm().CurState(), GameState::Playing);
        EXPECT_EQ(engine.time().timeScale, 1);
        EXPECT_TRUE(hud().IsInputShown());
    }
    // The service is reached through Instance() and is not part of the fixture, so the mode is set
    // back by hand.
    GameService::Instance()->GameplayMode = GameMode::Offline;
}

// --- floating texts and energy slots --------------------------------------------------------

TEST_F(HudViewTest, AFloatingTextRisesRidesAlongComesHomeFadesAndIsParked) {
    PointFloating* text = scene.flow->GetHPLostPointFloating();
    ASSERT_NE(text, nullptr);
    // Remembered before Init, which moves the text under the fish; this is the parent it has to
    // return to.
    eng::GameObject* home = text->gameObject()->parent();
    const eng::Vec3 over = scene.player->transform().Position() + eng::Vec3{0, 3, 0};
    text->Init("-5", over, &scene.player->transform());
    EXPECT_EQ(text->gameObject()->parent(), scene.player->gameObject()) << "rides along";
    // The waits add up to looks at 0.55, 0.85, 1.15 and 1.45 s: risen, back home at full opacity,
    // fading, and finally switched off and moved to the parking place.
    StepSeconds(0.55);
    EXPECT_NEAR(text->transform().Position().y, over.y + 3, 0.05f) << "risen 3 units";
    StepSeconds(0.3);
    EXPECT_EQ(text->gameObject()->parent(), home) << "handed back";
    EXPECT_FLOAT_EQ(text->textAlpha, 1);
    StepSeconds(0.3);
    EXPECT_LT(text->textAlpha, 1) << "fading";
    StepSeconds(0.3);
    EXPECT_FALSE(text->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(text->transform().Position().x, PointFloating::kParked);
}

TEST(CharacterEnergyBarTest, SlotsFillFromTheRightAndOnlyTheNewlyFullOneCelebrates) {
    CharacterEnergyBar bar;
    // Slot i shows what is left of the energy after i full slots, held between 0 and 1: 2.5 gives
    // 1, 1 and 0.5.
    bar.UpdateEnergyBar(2.5f, 3);
    ASSERT_EQ(bar.slots.size(), 3u);
    EXPECT_FLOAT_EQ(bar.slots[0].fill, 1);
    EXPECT_FLOAT_EQ(bar.slots[1].fill, 1);
    EXPECT_FLOAT_EQ(bar.slots[2].fill, 0.5f);
    EXPECT_GT(bar.slots[0].x, 0) << "slot 1 at the right end";
    EXPECT_LT(bar.slots[2].x, 0);
    EXPECT_FLOAT_EQ(bar.slots[0].width, 0.9f);
    // Noted after the first update, in which the first two slots may already have celebrated; what
    // counts is that the next update adds nothing to them.
    const int before[] = {bar.slots[0].celebrations, bar.slots[1].celebrations};
    bar.UpdateEnergyBar(3, 3);
    EXPECT_EQ(bar.slots[0].celebrations, before[0]);
    EXPECT_EQ(bar.slots[1].celebrations, before[1]);
    // Exactly one also means that the half-full slot did not celebrate in the first update.
    EXPECT_EQ(bar.slots[2].celebrations, 1);
    // The slot is switched off but stays in the list, so index 2 can still be read.
    bar.UpdateEnergyBar(1, 2);  // capacity down: the third slot is put away
    EXPECT_FALSE(bar.slots[2].active);
}

}  // namespace
