// The ocean map: planet states, the popup and its boss, playing a map, the one-time
// tutorial keyed by the last unlocked map, and text that fits at two window sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/ScreensFixture.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "tests/game/panels/HomeScreen.h"
#include "game/screens/MapButtonCount.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/MapOcean.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ArtProbe.h"
#include "tests/support/StandIns.h"
#include "game/config/FishAssetsConfig.h"
#include "game/screens/HeroArt.h"

namespace {

using eng::Vec2;
using gb::GUIName;
using gb::MapOcean;
using gb::OceanChild;
using gb::ShopItemType;

// Layouts, pointer positions and pictures share this size. A tap aimed with rectangles from
// another size would miss its button.
constexpr Vec2 kOceanScreen{1280, 720};

class MapOceanTest : public screenstest::ScreensFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        gb::SetGameStore(eng::MakeMemoryStore());
        ScreensFixture::SetUp();
        engine.RegisterScene(gb::SceneName::GamePlay, [](eng::Engine&, eng::Scene&) {});
        ui = &eng::UISystem::Of(engine);
        engine.input().SetScreenSize(kOceanScreen);
        LoadCatalogue();
        profile().Load();
        // Map SunkenCity at place 3 of the ordered list; MidnightTrench on no step.
        gb::ProgressionMap track;
        track.ListProgressUnlockInOrder = {{"Hammerhead", ShopItemType::Blade, 2},
                                           {"Hammerhead", ShopItemType::Fish, 2},
                                           {"SunkenCity", ShopItemType::Map, 3},
                                           {"KelpForest", ShopItemType::Map, 3}};
        gb::ProgressionMapManager::Instance()->UseTrack(track);
        gb::GameService::Instance();
        MapOcean::ShowBanner = [this] { ++banners; };
        MapOcean::Register(*gui);
    }
    void TearDown() override {
        MapOcean::ShowBanner = {};
        MapOcean::SetMapButtonSource(MapOcean::Placement::Home, {});
        gb::SetGameStore(nullptr);
    }
    /// The shipped catalogue with FrozenSea not out yet. (A match request leaves the
    /// scene, and the config manager of this bare test scene goes with it.)
    static void LoadCatalogue() {
        gb::GameConfigManager::Instance()->LoadContent();
        auto& maps = gb::GameConfigManager::Instance()->FishDataConfig.MapDatas;
        maps.back().ShopData.MapEvent = gb::MapEvent::Hidden;
    }
    gb::UserDataService& profile() { return *gb::UserDataService::Instance(); }
    MapOcean* Open(MapOcean::Placement placement = MapOcean::Placement::Home) {
        gb::OpenMapOcean(placement);
        Seconds(0.5);
        ui->Layout(kOceanScreen);
        return gui->GetGUI<MapOcean>(GUIName::GUI_MapOceanHandler);
    }
    void Tap(eng::Selectable* s) {
        ASSERT_NE(s, nullptr);
        ui->Layout(kOceanScreen);
        const Vec2 at = s->ScreenRect().Center();
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Down});
        engine.input().AddPointerEvent({0, at, eng::PointerPhase::Up});
        Frames(2);
    }
    void PressKey(eng::Key k) {
        engine.input().SetKey(k, true);
        Frames(1);
        engine.input().SetKey(k, false);
        Frames(1);
    }
    eng::Button* CopyIn(eng::GameObject* overlay) {
        for (const auto& c : overlay->children())
            if (c->name.rfind("Copy_", 0) == 0 && !c->IsDestroyed()) return c->GetComponent<eng::Button>();
        return nullptr;
    }
    /// Keeps a picture of the screen as the window would draw it (GB_PANEL_SHOTS, or
    /// the build folder), for a look.
    void Shot(const std::string& name) {
        Frames(1);
        auto surface = eng::OffscreenCanvas::Create(static_cast<int>(kOceanScreen.x), static_cast<int>(kOceanScreen.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        auto cmds = ui->BuildDrawList(kOceanScreen);
        eng::DrawUIList(surface->canvas(), cmds);
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png");
    }
    /// The mean colour of the screen over the part [from, to] (fractions) of `box`.
    static eng::Color MeanOnScreen(eng::OffscreenCanvas& surface, const eng::Rect& box, Vec2 from, Vec2 to) {
        eng::Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(box.y + box.h * from.y); y < static_cast<int>(box.y + box.h * to.y); ++y)
            for (int x = static_cast<int>(box.x + box.w * from.x); x < static_cast<int>(box.x + box.w * to.x); ++x) {
                const eng::Color c = surface.ReadPixel(x, y);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
                ++n;
            }
        return n ? eng::Color{sum.r / n, sum.g / n, sum.b / n, 1} : sum;
    }
    /// The same part of the picture `svg` rasterised for `box`, as the UI draws it.
    static eng::Color MeanOfArt(eng::Canvas2D& canvas, const std::string& svg, const eng::Rect& box, Vec2 from,
                                Vec2 to) {
        const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
        eng::RgbaImage img;
        if (!canvas.RasteriseSvg(svg, w, h, img) || img.w <= 0 || img.h <= 0) return {0, 0, 0, 1};
        eng::Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(img.h * from.y); y < static_cast<int>(img.h * to.y); ++y)
            for (int x = static_cast<int>(img.w * from.x); x < static_cast<int>(img.w * to.x); ++x) {
                const uint8_t* px = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.w) + x) * 4];
                sum = {sum.r + px[0] / 255.0f, sum.g + px[1] / 255.0f, sum.b + px[2] / 255.0f, 0};
                ++n;
            }
        return n ? eng::Color{sum.r / n, sum.g / n, sum.b / n, 1} : sum;
    }
    eng::UISystem* ui = nullptr;
    int banners = 0;
};

// Places in the list and levels shown to the player differ by one: place 3 reads Level 4 and place
// 1 reads Level 2.
TEST(MapOceanLabels, TheLevelTextIsOneAboveTheMapsPlaceAndAbsentOffTheList) {
    EXPECT_EQ(gb::LevelUnlockLabel(3), "Level 4");
    EXPECT_EQ(gb::LevelUnlockLabel(1), "Level 2");
    EXPECT_EQ(gb::LevelUnlockLabel(-1), "");
    EXPECT_EQ(gb::LevelUnlockLabel(0), "");
}

// Words are added to a line while it stays within the limit. With a limit of 9, "one two" takes 7
// characters, and adding "three" would make 13, so a new line starts; "three four" would be 10, so
// it is split as well. Existing line breaks are kept, and a word longer than the limit gets its
// own line instead of being cut.
TEST(MapOceanLabels, TheStoryIsBrokenIntoLinesBetweenWords) {
    EXPECT_EQ(gb::WrapLines("one two three four", 9), "one two\nthree\nfour");
    EXPECT_EQ(gb::WrapLines("kept\nbreak here", 20), "kept\nbreak here");
    EXPECT_EQ(gb::WrapLines("averyveryverylongword x", 5), "averyveryverylongword\nx");
    EXPECT_EQ(gb::WrapLines("", 5), "");
}

// The map button's badge counts the maps a player can sail to (the unlocked ones and
// the starting map), counted again whenever the button comes into view.
TEST_F(MapOceanTest, TheMapButtonCountsTheUnlockedMapsPlusOneWhenItComesIntoView) {
    profile().UserData.listMapUnlocked.clear();
    eng::GameObject* screen = engine.CreateObject("Screen");
    eng::Button* button = gb::panel::MakeButton(*screen, "MapButton", "Ocean map", {420, 120}, {}, {0.5f, 0.5f},
                                                gb::panel::Palette::Reef, gb::panel::Palette::Foam, 40);
    gb::MapButtonCount* count = gb::MapButtonCount::Attach(*button);
    EXPECT_EQ(count->text->text, "1");

    button->gameObject()->SetActive(false);
    profile().UnlockMap("KelpForest");
    profile().UnlockMap("SunkenCity");
    EXPECT_EQ(count->text->text, "1");  // out of view: not counted yet
    button->gameObject()->SetActive(true);
    EXPECT_EQ(count->text->text, "3");

    screen->SetActive(false);  // the whole screen hides and comes back
    profile().UnlockMap("MidnightTrench");
    screen->SetActive(true);
    EXPECT_EQ(count->text->text, "4");
}

TEST_F(MapOceanTest, PlanetsShowOpenClosedAndComingSoonAndOnlyOpenOnesTakeTaps) {
    profile().PassProgressMap("KelpForest");
    profile().UserData.MapIdSelected = "KelpForest";
    MapOcean* map = Open();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->OceanChilds.size(), 5u);
    // One row per planet, covering the different reasons for being open or closed. The lock
    // picture must be the opposite of the open state in each row.
    const struct {
        const char* id;
        bool open;
        const char* level;
        bool locked;
    } want[] = {
        {"CoralReef", true, "", false},          // free
        {"KelpForest", true, "", false},         // won on the track
        {"SunkenCity", false, "Level 4", true},  // place 3 of the ordered list
        {"MidnightTrench", false, "", true},     // named by no step
        {"FrozenSea", false, "Comming soon", true},
    };
    for (const auto& w : want) {
        SCOPED_TRACE(w.id);
        OceanChild* c = map->FindChild(w.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->isUnlock, w.open);
        EXPECT_EQ(c->LevelUnlockText->text, w.level);
        EXPECT_EQ(c->lockImg->gameObject()->activeSelf(), w.locked);
        EXPECT_EQ(c->selected->gameObject()->activeSelf(), std::string(w.id) == "KelpForest");
        // A closed planet is recognised by its cover being darker in red or blue than its original
        // colour. The margin of 0.01 keeps rounding from counting as a tint.
        const bool tinted = c->MapCoverImg->color.r < c->coverColor.r - 0.01f ||
                            c->MapCoverImg->color.b < c->coverColor.b - 0.01f;
        EXPECT_EQ(tinted, !w.open);
    }
    EXPECT_FALSE(map->FindChild("FrozenSea")->OceanButton->interactable);  // hidden maps ignore taps
    // The focus starts on the selected planet.
    EXPECT_EQ(ui->Focused(), map->FindChild("KelpForest")->OceanButton.get());

    // A closed planet must not open the popup.
    Tap(map->FindChild("SunkenCity")->OceanButton.get());
    EXPECT_FALSE(map->choseMapPopup->IsShown());
    Tap(map->FindChild("FrozenSea")->OceanButton2.get());
    EXPECT_FALSE(map->choseMapPopup->IsShown());
    // A planet has two buttons. The second one is used here to show that it leads to the popup as
    // well.
    Tap(map->FindChild("KelpForest")->OceanButton2.get());
    ASSERT_TRUE(map->choseMapPopup->IsShown());
    EXPECT_EQ(map->choseMapPopup->title->text, "Kelp Forest");
    EXPECT_EQ(map->choseMapPopup->message->text.find("\\n"), std::string::npos);  // backslash-n became a line break
}

TEST_F(MapOceanTest, ThePopupKeepsTheBossModelForTheSameBossAndPlaysTheMap) {
    profile().PassProgressMap("KelpForest");
    MapOcean* map = Open();
    gb::ChoseOceanPopup& popup = *map->choseMapPopup.get();
    // Calls the click handler directly, since this test is about what the popup does and not about
    // how the tap gets there.
    map->OnOceanChildClicked(*map->FindChild("CoralReef"));
    ASSERT_NE(popup.bossModel, nullptr);
    eng::GameObject* first = popup.bossModel;
    EXPECT_EQ(first->name, "Kraken");
    PressKey(eng::Key::Escape);  // the back key closes the popup first
    EXPECT_FALSE(popup.IsShown());
    EXPECT_TRUE(gui->IsShowing(GUIName::GUI_MapOceanHandler));
    map->OnOceanChildClicked(*map->FindChild("CoralReef"));
    // Checks both the pointer and the count: a new model could be allocated at the address of a
    // freed one, so equal pointers alone would not prove that it was reused.
    EXPECT_EQ(popup.bossModel, first);
    EXPECT_EQ(popup.bossModelsMade, 1);
    map->OnOceanChildClicked(*map->FindChild("KelpForest"));
    // Another planet has another boss, so the model is replaced and the count goes up to 2.
    EXPECT_EQ(popup.bossModel->name, "Anglerking");
    EXPECT_EQ(popup.bossModelsMade, 2);

    // Play, by keyboard: the focus is on the popup's Play button.
    Frames(1);
    EXPECT_EQ(ui->Focused(), popup.playButton.get());
    // Enter activates whatever holds the focus, so this also proves that the popup took the focus
    // from the planets behind it.
    PressKey(eng::Key::Enter);
    const gb::SessionData& s = gb::GameService::Instance()->CurrentSession;
    // The session combines the map from the popup with the fish and blade selected in the profile.
    EXPECT_EQ(s.MapId, "KelpForest");
    EXPECT_EQ(s.FishId, profile().UserData.FishIdSelected);
    EXPECT_EQ(s.BladeId, profile().UserData.BladeIdSelected);
    // Playing a map also makes it the selected one in the profile.
    EXPECT_EQ(profile().UserData.MapIdSelected, "KelpForest");
}

// With no unlocked map there is nothing to teach, so the tutorial counts as finished, its step
// stays 0 and the banner may show.
TEST_F(MapOceanTest, BeforeAnyMapIsWonTheScreenOpensWithoutATutorialAndShowsTheBanner) {
    MapOcean* map = Open(MapOcean::Placement::EndGame);
    EXPECT_EQ(MapOcean::LastMapIdUnlocked(), "");
    EXPECT_TRUE(MapOcean::IsFinishTutorial());
    EXPECT_EQ(map->tutorial->Step(), 0);
    EXPECT_EQ(banners, 1);
    // Neither the popup nor the tour is open, so the back key goes to the screen itself and closes
    // it.
    PressKey(eng::Key::Escape);
    Seconds(0.5);
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_MapOceanHandler));
}

TEST_F(MapOceanTest, TheTutorialRunsOncePerUnlockedMapFromTheHomeMapButton) {
    // The home screen with its map button, which the first step copies.
    gbtest::HomeScreen::Register(*gui);
    gbtest::HomeScreen::Data home;
    home.OnMap = [] { gb::OpenMapOcean(MapOcean::Placement::Home); };
    gui->ShowGUI(GUIName::GUI_HomeHandler, {home});
    Seconds(0.5);
    auto* homeScreen = gui->GetGUI<gbtest::HomeScreen>(GUIName::GUI_HomeHandler);
    MapOcean::SetMapButtonSource(MapOcean::Placement::Home, [homeScreen] { return homeScreen->mapButton.get(); });

    profile().PassProgressMap("KelpForest");
    profile().UnlockMap("KelpForest");
    MapOcean* map = Open();
    gb::OceanTutorial& tut = *map->tutorial.get();
    ASSERT_EQ(tut.Step(), 1);
    EXPECT_EQ(tut.curMapId, "KelpForest");
    EXPECT_EQ(banners, 0);  // no banner while the tour is due
    EXPECT_EQ(tut.step3Text->text, "Let's go to the new planet, Kelp Forest.");
    EXPECT_EQ(tut.step2Text->text, "From the map, you can pick which planet to help.");
    // Step 1: the pages, by keyboard, then the copy of the home map button.
    EXPECT_EQ(ui->Focused(), tut.nextButton.get());
    PressKey(eng::Key::Enter);
    EXPECT_FALSE(tut.nextButton->gameObject()->activeSelf());
    Shot("map-ocean-tour-1");
    eng::Button* copy = CopyIn(tut.step1_endgame);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->gameObject()->activeSelf());
    ui->Layout(kOceanScreen);
    const eng::Rect a = copy->ScreenRect(), b = homeScreen->mapButton->ScreenRect();
    EXPECT_NEAR(a.x, b.x, 1);
    EXPECT_NEAR(a.y, b.y, 1);
    Tap(copy);
    EXPECT_EQ(tut.Step(), 2);
    PressKey(eng::Key::Escape);  // the back key does not skip the tour
    EXPECT_EQ(tut.Step(), 2);
    EXPECT_TRUE(gui->IsShowing(GUIName::GUI_MapOceanHandler));
    Tap(tut.step2->GetComponentInChildren<eng::Button>());
    ASSERT_EQ(tut.Step(), 3);
    // Step 3: a copy of the new planet's button opens its popup.
    Shot("map-ocean-tour-3");
    Tap(CopyIn(tut.step3));
    ASSERT_EQ(tut.Step(), 4);
    EXPECT_TRUE(map->choseMapPopup->IsShown());
    EXPECT_EQ(map->choseMapPopup->mapId, "KelpForest");
    Frames(1);
    Tap(CopyIn(tut.step4));  // the copy of Play: ends the tour and plays the map
    EXPECT_EQ(tut.Step(), 0);
    EXPECT_EQ(gb::PrefsHelper::GetInt("MapOceanTutorialFinished_KelpForest", 0), 1);
    EXPECT_EQ(gb::GameService::Instance()->CurrentSession.MapId, "KelpForest");

    // Reopened: no tour, the banner shows.
    LoadCatalogue();
    map = Open();
    EXPECT_EQ(map->tutorial->Step(), 0);
    EXPECT_EQ(banners, 1);
    gui->HideGUI(GUIName::GUI_MapOceanHandler);
    Seconds(0.5);
    // Another map won later: its own tour.
    profile().PassProgressMap("SunkenCity");
    profile().UnlockMap("SunkenCity");
    EXPECT_FALSE(MapOcean::IsFinishTutorial());
    map = Open();
    EXPECT_EQ(map->tutorial->Step(), 1);
    EXPECT_EQ(map->tutorial->curMapId, "SunkenCity");
}

TEST_F(MapOceanTest, WithoutTheScreenThatHoldsTheMapButtonStepOneShowsNothing) {
    profile().PassProgressMap("KelpForest");
    profile().UnlockMap("KelpForest");
    MapOcean* map = Open(MapOcean::Placement::EndGame);  // no end screen says where its button is
    // The tour still enters step 1, but with no button to copy its overlay stays switched off.
    EXPECT_EQ(map->tutorial->Step(), 1);
    EXPECT_FALSE(map->tutorial->step1_endgame->activeSelf());
}

TEST_F(MapOceanTest, EveryTextFitsItsBoxAtBothWindowSizes) {
    profile().PassProgressMap("KelpForest");
    profile().PassProgressMap("SunkenCity");
    MapOcean* map = Open();
    for (std::string id : {"planets", "CoralReef", "KelpForest", "SunkenCity"}) {
        if (id != "planets") map->OnOceanChildClicked(*map->FindChild(id));
        for (Vec2 size : {Vec2{1280, 720}, Vec2{2560, 1440}}) {
            SCOPED_TRACE(testing::Message() << id << " at " << size.x << "x" << size.y);
            auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
            ASSERT_NE(surface, nullptr);
            surface->canvas().Clear({0, 0, 0, 1});
            auto cmds = ui->BuildDrawList(size);
            eng::DrawUIList(surface->canvas(), cmds);
            const char* dir = std::getenv("GB_PANEL_SHOTS");
            surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/map-ocean-" + id + "-" +
                             std::to_string(static_cast<int>(size.x)) + ".png");
            const float scale = size.y / 1080;
            auto texts =
                gui->GetGUI<MapOcean>(GUIName::GUI_MapOceanHandler)->gameObject()->GetComponentsInChildren<eng::Text>();
            ASSERT_GT(texts.size(), 10u);
            for (eng::Text* t : texts) {
                if (t->text.empty()) continue;
                const Vec2 need = surface->canvas().MeasureText(t->text, t->fontSize * scale);
                const eng::Rect box = t->ScreenRect();
                EXPECT_LE(need.x, box.w + 1) << "\"" << t->text << "\"";
                EXPECT_LE(need.y, box.h + 1) << "\"" << t->text << "\"";
                EXPECT_GE(box.x, 0) << t->text;
                EXPECT_LE(box.x + box.w, size.x) << t->text;
            }
        }
    }
}

// The places follow the order a player opens them, whatever order the catalogue
// lists them in.
TEST(MapOceanOrder, FreeMapsComeFirstThenTheTracksOrderThenUnnamedThenHidden) {
    auto map = [](const char* id, gb::MapUnlockType type, gb::MapEvent event = gb::MapEvent::Default) {
        gb::MapData m;
        m.Id = id;
        m.ShopData.UnlockType = type;
        m.ShopData.MapEvent = event;
        return m;
    };
    using T = gb::MapUnlockType;
    gb::FishDataConfig catalogue;
    catalogue.MapDatas = {map("Soon", T::Progression, gb::MapEvent::Hidden),
                          map("Late", T::Progression),
                          map("Unnamed", T::ProgressionSkipReward),
                          map("Early", T::ProgressionSkipReward),
                          map("Start", T::Free),
                          map("SecondFree", T::Free)};
    const auto levels = [](const std::string& id) { return id == "Late" ? 9 : id == "Early" ? 3 : -1; };
    EXPECT_EQ(gb::MapsInUnlockOrder(catalogue, levels),
              (std::vector<std::string>{"Start", "SecondFree", "Early", "Late", "Unnamed", "Soon"}));
    EXPECT_EQ(gb::MapsInUnlockOrder(catalogue, {}),  // no track: catalogue order within the groups
              (std::vector<std::string>{"Start", "SecondFree", "Late", "Unnamed", "Early", "Soon"}));
}

TEST_F(MapOceanTest, ThePlacesLieAlongThePathFromLeftToRightInTheOrderTheyOpen) {
    MapOcean* map = Open();
    ui->Layout(kOceanScreen);
    // The fixture's track names SunkenCity before KelpForest; MidnightTrench is on no
    // step and FrozenSea is not out yet.
    float lastX = -1;
    for (const char* id : {"CoralReef", "SunkenCity", "KelpForest", "MidnightTrench", "FrozenSea"}) {
        const float x = map->FindChild(id)->OceanButton->ScreenRect().Center().x;
        EXPECT_GT(x, lastX) << id;
        lastX = x;
    }
    EXPECT_EQ(map->OceanChilds.front()->mapId, "CoralReef");
}

// Drawn as the window draws it, pictures and all, at the desktop's two sizes and a
// phone's 844×390 at three pixels a point: each place shows its own map and its own
// boss, the current place wears its ring, a closed place is darkened, the popup
// shows its boss's art, and nowhere does a plain disc or blank square stand in.
TEST_F(MapOceanTest, EachPlaceDrawsItsOwnMapAndBossAndNoStandInRemainsAtTheThreeSizes) {
    auto& maps = gb::GameConfigManager::Instance()->FishDataConfig.MapDatas;
    maps.back().ShopData.MapEvent = gb::MapEvent::Default;  // every map out
    for (const char* id : {"KelpForest", "MidnightTrench", "FrozenSea"}) profile().PassProgressMap(id);
    profile().UserData.MapIdSelected = "KelpForest";
    MapOcean* map = Open();
    const auto* assets = &gb::GameConfigManager::Instance()->FishAssetsConfig;

    // The probe means something only if the maps' pictures differ where it looks.
    auto cover = [&](const std::string& id) { return gb::PictureOf(assets->FindMapAssetById(id)->EvnCover); };
    for (const char* size : {"1280x720", "2560x1440", "2532x1170"}) {
        SCOPED_TRACE(size);
        const Vec2 screen = std::string(size) == "1280x720"    ? Vec2{1280, 720}
                            : std::string(size) == "2560x1440" ? Vec2{2560, 1440}
                                                               : Vec2{2532, 1170};
        engine.input().SetScreenSize(screen);
        for (const std::string popup : {"", "CoralReef"}) {
            if (!popup.empty()) map->OnOceanChildClicked(*map->FindChild(popup));
            Frames(1);
            auto surface = eng::OffscreenCanvas::Create(static_cast<int>(screen.x), static_cast<int>(screen.y));
            ASSERT_NE(surface, nullptr);
            surface->canvas().Clear({0, 0, 0, 1});
            eng::UIPictureCache pictures;
            const auto cmds = ui->BuildDrawList(screen);
            eng::DrawUIList(surface->canvas(), cmds, &pictures);
            const char* dir = std::getenv("GB_PANEL_SHOTS");
            surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/map-ocean-art-" +
                             (popup.empty() ? "places" : "popup") + "-" + size + ".png");
            const float scale = map->gameObject()->GetComponent<eng::UICanvas>()->ScaleFactor();
            for (const std::string& s : gbtest::StandInsIn(cmds, scale, screen)) ADD_FAILURE() << s;
            if (!popup.empty()) {
                // The boss stands in the popup as its own art.
                const eng::Image* boss = map->choseMapPopup->bossModel->GetComponentInChildren<eng::Image>();
                ASSERT_NE(boss, nullptr);
                EXPECT_EQ(boss->picture, gb::PictureOf("fish/Kraken"));
                map->choseMapPopup->Hide();
                continue;
            }
            std::vector<eng::Color> seen;
            for (const char* id : {"CoralReef", "KelpForest", "SunkenCity", "MidnightTrench", "FrozenSea"}) {
                SCOPED_TRACE(id);
                const OceanChild* c = map->FindChild(id);
                // A band above the lock's place, inside the medallion, averaged (so a
                // pixel's worth of rounding at an edge of the art does not count).
                const eng::Rect box = c->MapCoverImg->ScreenRect();
                const eng::Color got = MeanOnScreen(*surface, box, {0.3f, 0.12f}, {0.7f, 0.3f});
                eng::Color want = MeanOfArt(surface->canvas(), cover(id)->svg, box, {0.3f, 0.12f}, {0.7f, 0.3f});
                seen.push_back(want);
                const eng::Color tint = c->MapCoverImg->color;
                want = {want.r * tint.r, want.g * tint.g, want.b * tint.b, 1};
                EXPECT_NEAR(got.r, want.r, 0.05f);
                EXPECT_NEAR(got.g, want.g, 0.05f);
                EXPECT_NEAR(got.b, want.b, 0.05f);
                EXPECT_EQ(c->isUnlock, std::string(id) != "SunkenCity");  // closed: darkened under its lock
                // The boss's badge: its own boss, at the badge's middle.
                const eng::Rect badge = c->AvatarImg->ScreenRect();
                const gb::MapAsset* asset = assets->FindMapAssetById(id);
                const eng::Color b = MeanOnScreen(*surface, badge, {0.35f, 0.35f}, {0.65f, 0.65f});
                const eng::Color bw = MeanOfArt(surface->canvas(), gb::PictureOf(asset->BossIcon)->svg, badge,
                                                {0.35f, 0.35f}, {0.65f, 0.65f});
                const eng::Color bt = c->AvatarImg->color;
                EXPECT_NEAR(b.r, bw.r * bt.r, 0.05f);
                EXPECT_NEAR(b.g, bw.g * bt.g, 0.05f);
                EXPECT_NEAR(b.b, bw.b * bt.b, 0.05f);
            }
            for (size_t i = 0; i < seen.size(); ++i)
                for (size_t k = i + 1; k < seen.size(); ++k)
                    EXPECT_GT(std::fabs(seen[i].r - seen[k].r) + std::fabs(seen[i].g - seen[k].g) +
                                  std::fabs(seen[i].b - seen[k].b),
                              0.08f)
                        << i << " and " << k << " look alike where the probe reads";
            // The current place wears its ring; only it.
            for (const auto& ref : map->OceanChilds)
                EXPECT_EQ(ref->selected->gameObject()->activeSelf(), ref->mapId == "KelpForest") << ref->mapId;
            EXPECT_EQ(map->FindChild("KelpForest")->selected->picture, gb::PictureOf("map/Current"));
        }
    }
    engine.input().SetScreenSize(kOceanScreen);
}

}  // namespace
