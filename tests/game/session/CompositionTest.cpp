// What the composition root connects between features that cannot see each other:
// the track's analytics reports and the ocean map's banner, in the booted game.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/support/SelectionFixture.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/screens/AdPanels.h"
#include "game/screens/MapOcean.h"
#include "game/panels/GUIName.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace selectiontest {
namespace {

class Composition : public SelectionFixture {};

TEST_F(Composition, TheTrackReportsItsFirstDayLevelsAndTheMapScreenShowsTheBanner) {
    adNetwork = std::make_unique<gb::SimulatedAdNetwork>();
    Boot();
    auto& info = profile().UserData.DefaultProgressionInfo;
    ASSERT_GT(info.TargetFragmentProgression, 0);
    profile().AddFragmentToProgress(info.TargetFragmentProgression);
    gb::ProgressionMapManager::Instance()->RefreshProgressStatus(true);
    const auto names = gb::AnalyticService::Instance()->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Progression_leve2_on_D0"), names.end());

    ASSERT_TRUE(static_cast<bool>(gb::MapOcean::ShowBanner));
    gb::MapOcean::ShowBanner();
    Step();
    auto* helper = gb::AdsMediationManager::Instance()->helper;
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isBannerShowing);
}

// The device is offline (the fixture's reachability says no), yet the in-process ad
// network still plays a rewarded video to its end and pays: a player without a
// connection can revive or unlock by watching one.
TEST_F(Composition, AnOfflinePlayerStillWatchesRewardedVideosOfTheSimulatedNetwork) {
    gb::AdNetworkSettings always;
    always.fillRate = 1;
    always.loadSeconds = 0.1;
    always.rewardedSeconds = 1;
    adNetwork = std::make_unique<gb::SimulatedAdNetwork>(always);
    Boot();
    Step(30);  // the first rewarded load completes
    std::optional<bool> answer;
    gb::AdsMediationManager::Instance()->ShowRewardVideoAds("Revive", [&](bool ok) { answer = ok; });
    Step();
    EXPECT_FALSE(answer.has_value()) << "an offline request was refused before the network was asked";
    auto* panel = gui().GetGUI<gb::AdvertPanel>(gb::GUIName::GUI_AdvertHandler);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    for (int i = 0; i < 120 && !panel->CanClose(); ++i) Step();
    ASSERT_TRUE(panel->CanClose());
    panel->RequestClose();
    for (int i = 0; i < 10 && !answer; ++i) Step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
}

}  // namespace
}  // namespace selectiontest
