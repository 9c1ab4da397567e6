// The banner advert on the booted game: loaded from the simulated network, up at the
// bottom centre on every screen that asks for it, over none of their controls at any
// window shape, and down whenever adverts are off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/SelectionFixture.h"
#include "game/bots/RandomNationality.h"
#include "game/profile/DevSwitches.h"
#include "game/screens/AdPanels.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/PauseGame.h"
#include "game/services/AdsMediationHelper.h"

namespace selectiontest {
namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class BannerTest : public SelectionFixture {
protected:
    /// A network that fills every banner after half a second, the first one failing
    /// when `firstFails`.
    void BootWithNetwork(bool firstFails = false) {
        gb::AdNetworkSettings s;
        s.fillRate = 1;
        s.loadSeconds = 0.5;
        s.seed = 7;
        adNetwork = std::make_unique<gb::SimulatedAdNetwork>(s);
        if (firstFails) adNetwork->scriptedFills[gb::AdKind::Banner] = {false};
        Boot();
        auto& places = service().RemoteConfig.banner_ads_settings;
        ASSERT_TRUE(places.has_value());
        *places = {true, true, true, true, true};  // every place, so every screen is checked
    }
    gb::BannerView& banner() { return *gb::AdPanels::Banner(); }
    /// Every interactable control on a shown canvas other than the banner's that the
    /// strip covers at this screen size, by name.
    std::vector<std::string> CoveredControls(eng::Vec2 size) {
        eng::UISystem& ui = eng::UISystem::Of(*engine);
        ui.Layout(size);
        const eng::Rect strip = banner().strip->ScreenRect();
        std::vector<std::string> covered;
        for (eng::UICanvas* c : ui.Canvases()) {
            if (c == banner().canvas.get()) continue;
            for (eng::Selectable* s : c->gameObject()->GetComponentsInChildren<eng::Selectable>())
                if (s->IsActiveAndEnabled() && s->IsInteractable() && Overlap(strip, s->ScreenRect()))
                    covered.push_back(s->gameObject()->name);
        }
        return covered;
    }
};

// The banner waits for its advert: a load that fails is retried after 2 s, and only a
// loaded banner comes up (at the bottom centre, 320 points wide).
TEST_F(BannerTest, TheBannerComesUpOnceTheNetworkHasLoadedOne) {
    BootWithNetwork(true);
    ASSERT_TRUE(gui().IsShowed(gb::GUIName::GUI_ChoseFishHandler));
    EXPECT_TRUE(gb::AdsMediationHelper::Instance()->isBannerShowing);  // the home screen asked
    EXPECT_FALSE(banner().IsUp());
    Step(150);
    EXPECT_TRUE(banner().IsUp());
    eng::UISystem::Of(*engine).Layout({1920, 1080});
    const eng::Rect r = banner().strip->ScreenRect();
    EXPECT_NEAR(r.x + r.w / 2, 960, 1);
    EXPECT_NEAR(r.y + r.h, 1080, 1);
    EXPECT_NEAR(r.w, gb::BannerView::StripSize(320).x, 1);
}

// On each screen that shows the banner, at wide, narrow and square windows, the strip
// covers no control.
TEST_F(BannerTest, TheBannerCoversNoControlOnAnyScreenThatShowsIt) {
    BootWithNetwork();
    Step(60);
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"home", [] {}},
        {"settings", [this] { gui().ShowGUI(gb::GUIName::GUI_SettingsHandler); }},
        {"rating over home", [this] { gui().ShowGUI(gb::GUIName::GUI_RatingHandler); }},
        {"match making",
         [this] {
             gui().CloseAll();
             gb::RandomNationality::Data d;
             d.botNames = std::vector<gb::NameInfo>(gb::RandomNationality::kCards, gb::NameInfo{"Bot", "US"});
             d.OnCompleted = [] {};
             gui().ShowGUI(gb::GUIName::GUI_RandomNationalityHandler, {d});
         }},
        {"pause", [this] { gui().ShowGUI(gb::GUIName::GUI_PauseGameHandler, {gb::PauseGame::Data{}}); }},
        {"end of match",
         [this] {
             gui().CloseAll();
             gb::EndGameV2::Data d;
             d.IsWin = true;
             d.OnHome = d.OnRetry = d.OnShop = [] {};
             gui().ShowGUI(gb::GUIName::GUI_EndGameV2Handler, {d});
         }},
    };
    const eng::Vec2 sizes[] = {{1280, 720}, {800, 450}, {1024, 768}, {2560, 1080}, {1080, 1080}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open();
        Step(40);
        ASSERT_TRUE(banner().IsUp());
        for (eng::Vec2 size : sizes) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
            EXPECT_EQ(CoveredControls(size), std::vector<std::string>{});
        }
        gui().CloseAll();
        gui().ShowGUI(gb::GUIName::GUI_ChoseFishHandler);
        Step(40);
    }
}

// Adverts switched off take the banner down at once and keep it down, whichever
// screen asks for it next.
TEST_F(BannerTest, WithAdvertsOffTheBannerStaysDown) {
    BootWithNetwork();
    Step(60);
    ASSERT_TRUE(banner().IsUp());
    gb::SetDevSwitch(gb::PrefsKeys::GameConfig_EnableAds, false);
    Step(2);
    EXPECT_FALSE(banner().IsUp());
    gui().ShowGUI(gb::GUIName::GUI_SettingsHandler);
    Step(40);
    gui().HideGUI(gb::GUIName::GUI_SettingsHandler);
    Step(40);
    EXPECT_FALSE(banner().IsUp());
    gb::SetDevSwitch(gb::PrefsKeys::GameConfig_EnableAds, true);
    gui().ShowGUI(gb::GUIName::GUI_SettingsHandler);
    Step(40);
    EXPECT_TRUE(banner().IsUp());
}

}  // namespace
}  // namespace selectiontest
