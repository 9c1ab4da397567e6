// The selection, settings, pause and rating panels rendered as the window draws them,
// at 1280×720 and 2560×1440: a few colours checked where they must land, and the
// pictures kept (GB_PANEL_SHOTS, or the build folder's panel-shots) for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/SelectionFixture.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/screens/HeroArt.h"
#include "game/screens/PauseGame.h"
#include "game/screens/Rating.h"
#include "game/screens/Settings.h"
#include "game/panels/PanelStyle.h"

namespace selectiontest {
namespace {

using gb::panel::Palette;

// Opens a series of panels on one booted game, draws each to an offscreen surface at two window
// sizes, saves the picture and compares chosen pixels with expected colours. Render replaces the
// surface that At and PictureCentre use, so it has to run before either of them. Sample points are
// fractions of a widget's screen rectangle, which lets the same check serve both sizes. The panels
// are opened in a fixed order, and some steps first hide the panel that the step before them
// showed.
class PicturesTest : public SelectionFixture {
protected:
    void SetUp() override {
        // Set before the base fixture starts, so that SDL finds the dummy driver whenever its
        // video is first initialised and needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SelectionFixture::SetUp();
    }
    /// Draws the UI at `size` and keeps it as `name`-WxH.png.
    void Render(const std::string& name, eng::Vec2 size) {
        surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        pictures = std::make_unique<eng::UIPictureCache>();
        eng::DrawUIList(surface->canvas(), eng::UISystem::Of(*engine).BuildDrawList(size), pictures.get());
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        // A failed save is reported but does not stop the test, so the pixel checks still run. A
        // typical file name is pause-1280x720.png.
        EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + "-" +
                                     std::to_string(static_cast<int>(size.x)) + "x" +
                                     std::to_string(static_cast<int>(size.y)) + ".png"));
    }
    // Alpha is ignored. A channel may be off by 10 steps of 255 (0.039) but not by 11 (0.043).
    static bool Near(eng::Color a, eng::Color b) {
        return std::fabs(a.r - b.r) < 0.04f && std::fabs(a.g - b.g) < 0.04f && std::fabs(a.b - b.b) < 0.04f;
    }
    // Fractions run from the top left corner and should stay below 1 to land inside the box. For a
    // box at x 100 that is 200 wide, 0.06 reads pixel column 112.
    eng::Color At(const eng::Rect& r, float fx, float fy) {
        return surface->ReadPixel(static_cast<int>(r.x + r.w * fx), static_cast<int>(r.y + r.h * fy));
    }
    /// The colour at the middle of a picture rasterised at w×h, as the preview does.
    eng::Color PictureCentre(const std::string& name, const eng::Rect& box) {
        eng::RgbaImage img;
        auto picture = gb::PictureOf(name);
        // The size is rounded to whole pixels. A missing picture or a failed rasterisation gives a
        // default colour instead of failing here, so the problem shows up only in the caller's
        // comparison.
        if (!picture || !surface->canvas().RasteriseSvg(picture->svg, static_cast<int>(std::lround(box.w)),
                                                        static_cast<int>(std::lround(box.h)), img))
            return {};
        // Pixels lie row by row, four bytes each. In a 100 by 60 image the centre is row 30,
        // column 50, which starts at byte (30 * 100 + 50) * 4 = 12200.
        const uint8_t* px =
            &img.pixels[(static_cast<size_t>(img.h / 2) * static_cast<size_t>(img.w) + static_cast<size_t>(img.w / 2)) *
                        4];
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }
    std::unique_ptr<eng::OffscreenCanvas> surface;
    std::unique_ptr<eng::UIPictureCache> pictures;  // declared after the surface: goes first
};

TEST_F(PicturesTest, EachPanelDrawsWhereItsPartsAre) {
    Boot();
    profile().UserData.listFishPassProgression = {"Hammerhead"};
    profile().UserData.DefaultProgressionInfo = {"Barracuda", "Hero", 4, 12, 30, 10, false};
    // The name labels both the saved picture and any failure. open runs once per view, while check
    // runs after each of the two renders and so must not change the panel.
    struct View {
        const char* name;
        std::function<void()> open;
        std::function<void()> check;
    } views[] = {
        {"selection-hero", [&] { selection().OnClickCloseShop(); },
         [&] {
             // The face of Play (clear of its label) is coral; the hero is its own art.
             EXPECT_TRUE(Near(At(selection().playButton->ScreenRect(), 0.08f, 0.5f), Palette::Coral));
             const eng::Rect box = selection().FishRender->bodyArt->ScreenRect();
             const eng::Color got = At(box, 0.5f, 0.5f);
             // The expected colour comes from the fish the preview currently shows, rasterised at
             // the size of its box on screen, so the check does not depend on which fish is
             // selected. The limit of 0.1 is looser than the one in Near.
             const eng::Color art = PictureCentre("fish/" + selection().FishRender->fishId, box);
             EXPECT_TRUE(std::fabs(got.r - art.r) < 0.1f && std::fabs(got.g - art.g) < 0.1f &&
                         std::fabs(got.b - art.b) < 0.1f)
                 << got.r << " " << got.g << " " << got.b << " / " << art.r << " " << art.g << " " << art.b;
         }},
        {"selection-locked",
         [&] {
             gb::UserDataService::fishAssetIndex = 2;   // Dozir: unlocked by a video
             gb::UserDataService::bladeAssetIndex = 2;  // its glove: won on the track
             selection().OnPlayClicked();               // refused: the notice
             // Set again after the refused click, so that the refresh works from index 2 whatever
             // the click left there.
             gb::UserDataService::fishAssetIndex = 2;
             selection().RefreshPreview();
             selection().PopupUnlock->SetActive(true);
         },
         [&] { EXPECT_TRUE(selection().fishWatchButton->gameObject()->activeSelf()); }},
        {"selection-shop", [&] { selection().OnClickOpenShop(0); },
         [&] { EXPECT_TRUE(Near(At(selection().closeShopButton->ScreenRect(), 0.1f, 0.5f), Palette::Reef)); }},
        {"selection-gloves", [&] { selection().OnClickOpenShop(1); }, [] {}},
        {"settings", [&] { gui().ShowGUI(gb::GUIName::GUI_SettingsHandler); },
         [&] {
             auto* s = gui().GetGUI<gb::Settings>(gb::GUIName::GUI_SettingsHandler);
             EXPECT_TRUE(Near(At(s->MusicState->ScreenRect(), 0.06f, 0.5f), Palette::Lagoon));  // on
         }},
        {"pause",
         [&] {
             // Settings is still showing from the step before and would otherwise be drawn
             // together with the pause panel.
             gui().HideGUI(gb::GUIName::GUI_SettingsHandler);
             gui().ShowGUI(gb::GUIName::GUI_PauseGameHandler, {gb::PauseGame::Data{}});
         },
         [&] {
             auto* p = gui().GetGUI<gb::PauseGame>(gb::GUIName::GUI_PauseGameHandler);
             EXPECT_TRUE(Near(At(p->resumeButton->ScreenRect(), 0.06f, 0.5f), Palette::Coral));
         }},
        {"rating",
         [&] {
             gui().HideGUI(gb::GUIName::GUI_PauseGameHandler);
             gui().ShowGUI(gb::GUIName::GUI_RatingHandler);
             gui().GetGUI<gb::Rating>(gb::GUIName::GUI_RatingHandler)->OnStarClicked(3);
         },
         [&] {
             auto* r = gui().GetGUI<gb::Rating>(gb::GUIName::GUI_RatingHandler);
             EXPECT_TRUE(Near(At(r->StarGroup[0]->ScreenRect(), 0.2f, 0.5f), {1.0f, 0.8f, 0.25f, 1}));  // lit
             // Only the first and last stars are sampled, so the check holds whether the 3 passed
             // above is read as a count or as an index from zero.
             EXPECT_TRUE(Near(At(r->StarGroup[4]->ScreenRect(), 0.2f, 0.5f), Palette::Reef));           // not lit
         }},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        v.open();
        // Runs the game on after opening, before anything is drawn. Both sizes are then rendered
        // from the same state, with no further step between them.
        Step(2);
        for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}}) {
            Render(v.name, size);
            // Has to follow Render at the same size, because it reads pixels from the surface just
            // drawn.
            v.check();
        }
    }
}

}  // namespace
}  // namespace selectiontest
