// The developer panel's pages rendered as the window draws them, at the smallest and
// the largest window we ship for: every label fits its box and the screen. The
// pictures are kept (GB_PANEL_SHOTS, or the build folder) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/ScreensFixture.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/devpanel/GameConfig.h"

namespace {

using gb::GameConfig;
using gb::GUIName;
using Page = GameConfig::Page;

// Opens the real panel on a headless engine and turns its draw list into pictures, checking each
// text command against its own box and the picture's edges.
class DeveloperPanelPictureTest : public screenstest::ScreensFixture {
protected:
    void SetUp() override {
        // Lets SDL start without a display. The final 1 overrides a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Installed before the base SetUp, so whatever that starts sees an empty in-memory store
        // and not a player's data.
        gb::SetGameStore(eng::MakeMemoryStore());
        ScreensFixture::SetUp();
        // Loaded before the panel is shown, because its tuning fields take their starting text
        // from the live configuration.
        gb::GameConfigManager::Instance()->Load();
        ui = &eng::UISystem::Of(engine);
        GameConfig::Register(*gui);
        GameConfig::Data d;
        d.AccessCode = "123456";
        ASSERT_TRUE(gui->ShowGUI(GUIName::GUI_GameConfigHandler, {d}));
        Frames(1);
        panel = gui->GetGUI<GameConfig>(GUIName::GUI_GameConfigHandler);
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { gb::SetGameStore(eng::MakeMemoryStore()); }

    /// Draws the panel at `size`, saves it as `name`, and checks that every text fits.
    void RenderAndCheck(const std::string& name, eng::Vec2 size) {
        SCOPED_TRACE(name);
        auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        // A failed ASSERT leaves only this helper, so the caller still goes on to the remaining
        // pictures.
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        // The layout is computed for the size passed in, so one panel serves both resolutions
        // without a window being resized.
        auto cmds = ui->BuildDrawList(size);
        eng::DrawUIList(surface->canvas(), cmds);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png"));
        int texts = 0;
        for (const eng::UIDrawCommand& c : cmds) {
            if (c.kind != eng::UIDrawCommand::Kind::Text || c.text.empty()) continue;
            ++texts;
            const eng::Vec2 m = surface->canvas().MeasureText(c.text, c.fontSize);
            EXPECT_LE(m.x, c.rect.w + 1) << "'" << c.text << "' is wider than its box";
            // Measured text height may exceed the box by 35 percent plus one pixel: a box 20 high
            // accepts up to 28.
            EXPECT_LE(m.y, c.rect.h * 1.35f + 1) << "'" << c.text << "' is taller than its box";
            EXPECT_GE(c.rect.x, 0) << c.text;
            EXPECT_GE(c.rect.y, 0) << c.text;
            EXPECT_LE(c.rect.x + c.rect.w, size.x + 0.5f) << c.text;
            EXPECT_LE(c.rect.y + c.rect.h, size.y + 0.5f) << c.text;
        }
        // Without a minimum count, a page that drew no text would pass all the checks above.
        EXPECT_GT(texts, 10);
    }

    eng::UISystem* ui = nullptr;
    GameConfig* panel = nullptr;
};

TEST_F(DeveloperPanelPictureTest, EveryPageFitsItsTextAtBothWindowSizes) {
    const std::pair<Page, const char*> pages[] = {{Page::AccessCode, "access"},
                                                  {Page::Menu, "menu"},
                                                  {Page::GamePlay, "gameplay"},
                                                  {Page::FishData, "heroes"},
                                                  {Page::Camera, "camera"}};
    // Gives the code field and the notice some content, since empty texts are skipped by the
    // check.
    panel->accessCodeField->SetText("1234");
    panel->noticeText->text = "GamePlayConfig updated !! : 12";
    for (auto [page, name] : pages) {
        panel->ShowPage(page);
        // A frame has to pass after the page switch before the new page is drawn and measured.
        Frames(1);
        RenderAndCheck(std::string("devpanel-") + name + "-1280x720", {1280, 720});
        RenderAndCheck(std::string("devpanel-") + name + "-2560x1440", {2560, 1440});
    }
}

}  // namespace
