// The hero and glove selection: lock states of the cells, advert unlocks, the name
// rule, browsing, the two areas and the devices, on the booted game.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SelectionFixture.h"
#include "game/config/GameConfigManager.h"
#include "game/core/MessageBus.h"
#include "game/screens/HeroArt.h"
#include "game/screens/ShopCells.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "tests/support/LogCapture.h"

namespace selectiontest {
namespace {

using gb::CellLock;

class ChoseFishTest : public SelectionFixture {
protected:
    gb::GUI_FishItem* HeroCell(const std::string& id) {
        for (auto& c : selection().shopController->fishCells)
            if (c && c->Id == id) return c.get();
        return nullptr;
    }
    gb::GUI_BladeItem* GloveCell(const std::string& id) {
        for (auto& c : selection().shopController->bladeCells)
            if (c && c->Id == id) return c.get();
        return nullptr;
    }
    void Announce() {
        gb::MessageBus::Annouce(gb::Message(gb::MessageBusType::RequestUpdateShopItem));
        Step();
    }
    gb::AdsMediationManager& ads() { return *gb::AdsMediationManager::Instance(); }
};

// A cell's count comes from the track's current target: the step the running track
// manager stands on must name the item, as the profile's target must (kind included).
TEST_F(ChoseFishTest, TheTrackFragmentsComeFromTheManagersCurrentTarget) {
    Boot();
    struct Case {
        const char* name;
        int position;  // on the shipped track: 0 Hammerhead glove, 4 Barracuda hero
        const char* type;
        bool isHero;
        bool counted;
    } cases[] = {
        {"the target hero", 4, "Hero", true, true},
        {"a glove asked for a hero target", 4, "Hero", false, false},
        {"a profile target the track does not stand on", 0, "Hero", true, false},
    };
    gb::UserData& u = profile().UserData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u.DefaultProgressionInfo = {"Barracuda", c.type, c.position, 12, 30, 10, false};
        const std::optional<gb::FragmentCount> counts = gb::TrackFragmentsOf(u, "Barracuda", c.isHero);
        ASSERT_EQ(counts.has_value(), c.counted);
        if (counts) {
            EXPECT_EQ(std::make_pair(counts->collected, counts->required), std::make_pair(12, 30));
        }
    }
}

// The lock rules of heroes and gloves, by unlock type and the profile's lists.
TEST_F(ChoseFishTest, TheLockRulesFollowTheUnlockTypeAndTheProfile) {
    using HeroType = gb::FishUnlockType;
    using GloveType = gb::BladeUnlockType;
    struct Case {
        const char* name;
        bool unlocked, wonOnTrack;
        HeroType hero;
        GloveType glove;
        CellLock expected;
    } cases[] = {
        {"free", false, false, HeroType::Free, GloveType::Free, CellLock::Selectable},
        {"video, not watched", false, false, HeroType::VideoReward, GloveType::VideoReward, CellLock::AdvertLock},
        {"video, watched", true, false, HeroType::VideoReward, GloveType::VideoReward, CellLock::Selectable},
        {"track, not won", false, false, HeroType::Progression, GloveType::Progression, CellLock::FragmentLock},
        {"track, won, no video", false, true, HeroType::Progression, GloveType::Progression, CellLock::AdvertLock},
        {"track, won and unlocked", true, true, HeroType::Progression, GloveType::Progression, CellLock::Selectable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gb::UserData u;
        if (c.unlocked) u.listFishUnlocked = u.listBladeUnlocked = {"X"};
        if (c.wonOnTrack) u.listFishPassProgression = u.listBladePassProgression = {"X"};
        gb::FishShopItem hero;
        hero.UnlockType = c.hero;
        gb::BladeShopItem glove;
        glove.UnlockType = c.glove;
        EXPECT_EQ(gb::FishLockState(hero, "X", u), c.expected);
        EXPECT_EQ(gb::BladeLockState(glove, "X", u), c.expected);
    }
}

// On the real grid: a Progression hero won on the track but never unlocked shows the
// advert lock; the track's current target shows its count on the slider; another
// fragment-locked hero shows the lock mark instead; an unknown unlock type is logged
// and the cell keeps its state.
TEST_F(ChoseFishTest, HeroCellsShowEveryState) {
    Boot();
    gb::UserData& u = profile().UserData;
    u.listFishPassProgression = {"Hammerhead"};
    u.DefaultProgressionInfo.CurrentIndexProgression = 4;  // the shipped track's Barracuda hero step
    u.DefaultProgressionInfo.CurrentIDProgression = "Barracuda";
    u.DefaultProgressionInfo.CurrentTypeProgression = "Hero";
    u.DefaultProgressionInfo.CurrentFragmentProgression = 12;
    u.DefaultProgressionInfo.TargetFragmentProgression = 30;
    selection().OnClickOpenShop(0);
    Announce();

    gb::GUI_FishItem* won = HeroCell("Hammerhead");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->State, CellLock::AdvertLock);
    EXPECT_TRUE(won->UnlockByTemplates[1]->activeSelf());
    EXPECT_FALSE(won->UnlockByTemplates[2]->activeSelf());

    gb::GUI_FishItem* target = HeroCell("Barracuda");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->State, CellLock::FragmentLock);
    EXPECT_EQ(target->fragmentText->text, "12 / 30");
    EXPECT_FLOAT_EQ(target->fragmentSlider->Value(), 0.4f);
    EXPECT_TRUE(target->fragmentSlider->gameObject()->activeSelf());
    EXPECT_FALSE(target->progressLockedMark->activeSelf());

    // The glove of the same id is not the target: its lock mark, not the hero's count.
    gb::GUI_BladeItem* sameId = GloveCell("Barracuda");
    ASSERT_NE(sameId, nullptr);
    EXPECT_EQ(sameId->State, CellLock::FragmentLock);
    EXPECT_FALSE(sameId->fragmentSlider->gameObject()->activeSelf());
    EXPECT_TRUE(sameId->progressLockedMark->activeSelf());

    gb::GUI_FishItem* other = HeroCell("Swordfin");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->State, CellLock::FragmentLock);
    EXPECT_FALSE(other->fragmentSlider->gameObject()->activeSelf());
    EXPECT_TRUE(other->progressLockedMark->activeSelf());

    gb::GUI_FishItem* free = HeroCell("Gladiator");  // the profile's hero: chosen
    EXPECT_EQ(free->State, CellLock::Selectable);
    EXPECT_TRUE(free->selectedMark->activeSelf());
    EXPECT_FALSE(free->selectButton->interactable);
    EXPECT_TRUE(HeroCell("Manta")->selectButton->interactable);

    gbtest::LogCapture log;
    gbtest::ExpectErrorLogs expected;
    other->ShopItem.UnlockType = static_cast<gb::FishUnlockType>(7);
    other->CheckUnlockStatus();
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "Undefine Type 7"));
    EXPECT_EQ(other->State, CellLock::FragmentLock);
}

// Choosing a cell moves the marks to it on every cell and makes it the preview.
TEST_F(ChoseFishTest, ChoosingACellMovesTheMarksAndThePreview) {
    Boot();
    selection().OnClickOpenShop(0);
    gb::GUI_FishItem* manta = HeroCell("Manta");
    Tap(manta->selectButton);
    Step();
    EXPECT_EQ(gb::ChoseFish::lastSelectFishId, "Manta");
    EXPECT_EQ(gb::UserDataService::fishAssetIndex, manta->Index);
    EXPECT_TRUE(manta->selectedMark->activeSelf());
    EXPECT_FALSE(HeroCell("Gladiator")->selectedMark->activeSelf());
    EXPECT_EQ(selection().FishRender->fishId, "Manta");
    EXPECT_TRUE(gb::AnalyticService::Instance()->Has("hero_change"));
}

// A rewarded video on a locked cell: success unlocks it, makes it the profile's
// choice and raises the counter by one; a failed video changes nothing.
TEST_F(ChoseFishTest, AnAdvertUnlocksACellOnlyWhenWatched) {
    Boot();
    selection().OnClickOpenShop(0);
    gb::GUI_FishItem* dozir = HeroCell("Dozir");
    ASSERT_EQ(dozir->State, CellLock::AdvertLock);
    const int before = selection().countListFishPlayable;

    ads().rewardResult = false;
    Tap(dozir->watchButton);
    Step();
    EXPECT_EQ(ads().rewardRequests.back(), "Unlock_Hero");
    EXPECT_FALSE(profile().IsFishUnlocked("Dozir"));
    EXPECT_EQ(dozir->State, CellLock::AdvertLock);
    EXPECT_EQ(selection().countListFishPlayable, before);

    ads().rewardResult = true;
    dozir->OnClickWatchVideo();
    Step();
    EXPECT_TRUE(profile().IsFishUnlocked("Dozir"));
    EXPECT_EQ(profile().UserData.FishIdSelected, "Dozir");
    EXPECT_EQ(gb::ChoseFish::lastSelectFishId, "Dozir");
    EXPECT_EQ(dozir->State, CellLock::Selectable);
    EXPECT_TRUE(dozir->selectedMark->activeSelf());
    EXPECT_EQ(selection().countListFishPlayable, before + 1);
    EXPECT_EQ(selection().fishNoti->number->text, std::to_string(before + 1));

    // A glove from the home area's own button.
    selection().OnClickCloseShop();
    const auto& gloves = selection().bladeDataList;
    while (gloves[static_cast<size_t>(gb::UserDataService::bladeAssetIndex)].Id != "Cutlass")
        selection().OnNextBladeClicked();
    ASSERT_TRUE(selection().bladeWatchButton->gameObject()->activeSelf());
    Tap(selection().bladeWatchButton);
    Step();
    EXPECT_EQ(ads().rewardRequests.back(), "Unlock_Glove");
    EXPECT_TRUE(profile().IsBladeUnlocked("Cutlass"));
    EXPECT_FALSE(selection().bladeWatchButton->gameObject()->activeSelf());
}

// An empty name is kept empty (the field keeps showing its placeholder) and played
// as "Player1"; a new player starts that way.
TEST_F(ChoseFishTest, AnEmptyNameStaysEmptyAndPlaysAsPlayer1) {
    struct Case {
        const char* typed;
        const char* kept;
        const char* played;
    } cases[] = {{"", "", "Player1"},
                 {"   ", "", "Player1"},
                 {"  Koi  ", "Koi", "Koi"},
                 {"Marlin", "Marlin", "Marlin"}};
    for (const Case& c : cases) {
        EXPECT_EQ(gb::ChoseFish::KeptNameOf(c.typed), c.kept) << c.typed;
        EXPECT_EQ(gb::ChoseFish::PlayerNameOf(c.typed), c.played) << c.typed;
    }

    Boot();
    eng::InputField& field = *selection().YourNameInput.get();
    EXPECT_EQ(field.GetText(), "") << "a new player has typed no name";
    ASSERT_TRUE(field.placeholder);
    EXPECT_TRUE(field.placeholder->enabled()) << "the placeholder shows";
    field.SetText("   ");
    selection().OnPlayClicked();
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(profile().UserData.PlayerName, "");
}

// Typing into the focused name field, then Play with Enter after moving the focus.
TEST_F(ChoseFishTest, TheNameIsTypedWithTheKeyboard) {
    Boot();
    Tap(selection().editNameButton);
    EXPECT_EQ(eng::UISystem::Of(*engine).Focused(), selection().YourNameInput.get());
    for (int i = 0; i < 6; ++i) PressKey(eng::Key::Backspace);
    engine->input().AddText("N\xC3\xA9mo");
    Step();
    EXPECT_EQ(selection().YourNameInput->GetText(), "N\xC3\xA9mo");
    eng::UISystem::Of(*engine).SetFocus(selection().playButton.get());
    PressKey(eng::Key::Enter);
    EXPECT_EQ(service().CurrentSession.PlayerName, "N\xC3\xA9mo");
}

// The typed name is kept the moment its edit ends, however it ends, in the profile and
// on disk, and "profile_rename" goes out once, for a real change only: not for Edit,
// not for an edit that leaves the name as it was.
TEST_F(ChoseFishTest, TheNameIsKeptWhenItsEditEndsAndARenameIsReportedOnlyOnAChange) {
    struct Way {
        const char* name;
        std::function<void()> end;
    };
    const eng::Vec2 backdrop{960, 20};
    const Way ways[] = {
        {"Enter", [this] { PressKey(eng::Key::Enter); }},
        {"a click on the backdrop",
         [this, backdrop] {
             ASSERT_EQ(eng::UISystem::Of(*engine).HitTest(backdrop), nullptr);
             engine->input().AddPointerEvent({0, backdrop, eng::PointerPhase::Down});
             engine->input().AddPointerEvent({0, backdrop, eng::PointerPhase::Up});
             Step();
         }},
        {"Tab", [this] { PressKey(eng::Key::Tab); }},
        {"the game closing", [this] { eng::UISystem::Of(*engine).EndEditing(); }},
    };
    auto renames = [] {
        const auto& events = gb::AnalyticService::Instance()->events;
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.eventName == "profile_rename"; });
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        gb::SetGameStore(eng::MakeMemoryStore());
        gb::PrefsHelper::SetInt(gb::PrefsKeys::IS_RATED, 1);
        Boot();
        eng::InputField* field = selection().YourNameInput.get();
        Tap(selection().editNameButton);
        ASSERT_TRUE(field->IsEditing());
        EXPECT_EQ(renames(), 0) << "Edit alone renames nothing";
        for (size_t i = 0, n = field->Length(); i < n; ++i) PressKey(eng::Key::Backspace);
        engine->input().AddText(" Koi ");
        Step();
        way.end();
        EXPECT_FALSE(field->IsEditing());
        EXPECT_EQ(field->GetText(), "Koi");
        EXPECT_EQ(profile().UserData.PlayerName, "Koi");
        EXPECT_NE(gb::GameStore().GetString("USER_DATA_PREF").find("\"Koi\""), std::string::npos);
        EXPECT_EQ(renames(), 1);
        // The same name again: nothing to report.
        Tap(selection().editNameButton);
        way.end();
        EXPECT_EQ(renames(), 1);
    }
}

// Backspace takes the character before the caret, a two-byte one whole, wherever the
// arrows put the caret; what is kept is the edited name.
TEST_F(ChoseFishTest, BackspaceTakesTheCharacterBeforeTheCaret) {
    Boot();
    Tap(selection().editNameButton);
    eng::InputField* field = selection().YourNameInput.get();
    for (size_t i = 0, n = field->Length(); i < n; ++i) PressKey(eng::Key::Backspace);
    engine->input().AddText("N\xC3\xA9mo");
    Step();
    PressKey(eng::Key::Left);
    PressKey(eng::Key::Left);
    PressKey(eng::Key::Backspace);
    EXPECT_EQ(field->GetText(), "Nmo");
    EXPECT_EQ(field->CaretPosition(), 1u);
    PressKey(eng::Key::Enter);
    EXPECT_EQ(profile().UserData.PlayerName, "Nmo");
}

// Browsing wraps at both ends; a last chosen hero the catalogue lacks opens on the first.
TEST_F(ChoseFishTest, BrowsingWrapsAndAMissingHeroOpensOnTheFirst) {
    Boot();
    const size_t heroes = selection().fishDataList.size();
    gb::UserDataService::fishAssetIndex = 0;
    selection().OnPrevFishClicked();
    EXPECT_EQ(gb::UserDataService::fishAssetIndex, static_cast<int>(heroes) - 1);
    selection().OnNextFishClicked();
    EXPECT_EQ(gb::UserDataService::fishAssetIndex, 0);
    selection().OnPrevBladeClicked();
    EXPECT_EQ(gb::UserDataService::bladeAssetIndex, static_cast<int>(selection().bladeDataList.size()) - 1);

    gui().HideGUI(gb::GUIName::GUI_ChoseFishHandler);
    Step();
    gb::ChoseFish::lastSelectFishId = "NoSuchFish";
    gui().ShowGUI(gb::GUIName::GUI_ChoseFishHandler);
    EXPECT_EQ(gb::UserDataService::fishAssetIndex, 0);
    EXPECT_EQ(gb::ChoseFish::lastSelectFishId, selection().fishDataList.front().Id);
}

// Play with a locked choice: no match; the locked item goes back to the first and the
// notice says what was locked. The next Play plays.
TEST_F(ChoseFishTest, PlayWithALockedChoiceShowsTheNoticeAndResets) {
    EXPECT_EQ(gb::ChoseFish::UnlockNotice(false, false),
              "That fish and glove are locked. Unlock them or use the starter set.");
    EXPECT_EQ(gb::ChoseFish::UnlockNotice(true, false), "That glove is locked. Unlock it or use the starter glove.");
    EXPECT_EQ(gb::ChoseFish::UnlockNotice(true, true), "");
    Boot();
    while (selection().fishDataList[static_cast<size_t>(gb::UserDataService::fishAssetIndex)].Id != "Dozir")
        selection().OnNextFishClicked();
    const int played = profile().UserPlayedCount();
    selection().OnPlayClicked();
    EXPECT_TRUE(selection().PopupUnlock->activeSelf());
    std::string notice = selection().popupText->text;  // wrapped to the window's room
    std::replace(notice.begin(), notice.end(), '\n', ' ');
    EXPECT_EQ(notice, "That fish is locked. Unlock it or use the starter fish.");
    EXPECT_EQ(gb::UserDataService::fishAssetIndex, 0);
    EXPECT_EQ(profile().UserPlayedCount(), played);
    selection().OnPlayClicked();
    EXPECT_EQ(profile().UserPlayedCount(), played + 1);
}

// The open-shop flag shows the shop area and hides the banner; without it the home
// area shows, with the banner when the remote record allows it on the home screen.
TEST_F(ChoseFishTest, TheShopFlagChoosesTheAreaAndTheBanner) {
    adNetwork = std::make_unique<gb::SimulatedAdNetwork>();
    Boot();
    auto bannerShown = [] { return gb::AdsMediationHelper::Instance()->isBannerShowing; };
    gb::BannerAdsSettings banners;
    banners.home = true;
    service().RemoteConfig.banner_ads_settings = banners;
    gui().HideGUI(gb::GUIName::GUI_ChoseFishHandler);
    Step();
    ASSERT_TRUE(gui().ShowGUI(gb::GUIName::GUI_ChoseFishHandler, {true}));
    Step();
    EXPECT_TRUE(selection().IsShopOpen());
    EXPECT_FALSE(selection().ChoseFishCanvas->activeSelf());
    EXPECT_FALSE(bannerShown());
    // The back key closes the shop first; the home area comes back with its banner.
    PressKey(eng::Key::Escape);
    EXPECT_FALSE(selection().IsShopOpen());
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(quits, 0);
    PressPad(eng::PadButton::East);
    EXPECT_EQ(quits, 1);
}

// Every device reaches the shop and back: the pad's d-pad and A, Tab and Enter, a tap.
TEST_F(ChoseFishTest, TheShopIsReachedWithEveryDevice) {
    Boot();
    Tap(selection().shopButton);
    EXPECT_TRUE(selection().IsShopOpen());
    Tap(selection().closeShopButton);
    EXPECT_FALSE(selection().IsShopOpen());
    eng::UISystem& ui = eng::UISystem::Of(*engine);
    EXPECT_EQ(ui.Focused(), selection().playButton.get());
    // Play -> the shop button beside it, bottom left (the bottom row stands above the
    // banner's strip).
    PressPad(eng::PadButton::DpadLeft);
    EXPECT_EQ(ui.Focused(), selection().shopButton.get());
    PressPad(eng::PadButton::South);
    EXPECT_TRUE(selection().IsShopOpen());
    // In the shop, the gloves tab by keyboard.
    gb::GUI_ShopController& shop = *selection().shopController.get();
    ui.SetFocus(shop.listToggle[1].get());
    PressKey(eng::Key::Enter);
    EXPECT_TRUE(shop.listShop[1]->activeSelf());
    EXPECT_FALSE(shop.listShop[0]->activeSelf());
    EXPECT_TRUE(shop.listToggle[1]->IsOn());
    EXPECT_FALSE(shop.listToggle[0]->IsOn());
    // Twelve cells a page: the second page of gloves, then back round to the first.
    ASSERT_GT(shop.bladeCells.size(), 12u);
    EXPECT_EQ(shop.pageText->text, "1 / 2");
    Tap(shop.nextPageButton);
    EXPECT_EQ(shop.pageText->text, "2 / 2");
    EXPECT_FALSE(shop.bladeCells[0]->gameObject()->activeSelf());
    EXPECT_TRUE(shop.bladeCells[12]->gameObject()->activeSelf());
    EXPECT_EQ(shop.bladeCells[12]->State, CellLock::AdvertLock);
    Tap(shop.nextPageButton);
    EXPECT_EQ(shop.pageText->text, "1 / 2");
    EXPECT_TRUE(shop.bladeCells[0]->gameObject()->activeSelf());
    PressKey(eng::Key::Tab);
    EXPECT_NE(ui.Focused(), nullptr);
}

// The can-unlock cell advertises the first hero won on the track, else the first video
// hero, then gloves likewise; nothing left: hidden.
TEST_F(ChoseFishTest, TheCanUnlockCellPicksTheNextItem) {
    Boot();
    gb::UserData& u = profile().UserData;
    u.listFishPassProgression = {"Barracuda"};
    Announce();
    EXPECT_TRUE(selection().fishCanUnlock->gameObject()->activeSelf());
    EXPECT_EQ(selection().fishCanUnlock->Id, "Barracuda");
    u.listFishUnlocked = {"Barracuda"};
    Announce();
    EXPECT_EQ(selection().fishCanUnlock->Id, "Dozir");  // the first video hero
    for (const auto& f : selection().fishDataList) gb::AddUnique(u.listFishUnlocked, f.Id);
    Announce();
    EXPECT_FALSE(selection().fishCanUnlock->gameObject()->activeSelf());
    EXPECT_TRUE(selection().bladeCanUnlock->gameObject()->activeSelf());
    EXPECT_EQ(selection().bladeCanUnlock->Id, "Dozir");  // the first video glove
    for (const auto& b : selection().bladeDataList) gb::AddUnique(u.listBladeUnlocked, b.Id);
    Announce();
    EXPECT_FALSE(selection().canUnlockArea->activeSelf());
}

}  // namespace
}  // namespace selectiontest
