// What the composition root connects between features that cannot see each other:
// the track's analytics reports and the ocean map's banner, in the booted game.
#include <gtest/gtest.h>

#include <algorithm>

#include "SelectionFixture.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/screens/MapOcean.h"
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

}  // namespace
}  // namespace selectiontest
