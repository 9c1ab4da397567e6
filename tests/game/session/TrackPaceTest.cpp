// The shipped track keeps giving: walked from a new profile at a steady number of heads
// a match, something new is won at least every kMostMatchesOnAStep matches through
// match 150, and no reward is won twice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/config/ProgressionMap.h"
#include "game/session/TrackPace.h"

namespace {

constexpr int kThroughMatch = 150;

struct PaceCase {
    const char* name;
    int heads;  // every match
};

const PaceCase kPaces[] = {
    {"NoHeadsAtAll", 0},            // only the three-match rule moves the track
    {"TheAveragePilotsMedian", 4},  // the average pilot's heads a match
    {"AStrongPlayersMatches", 8},   // an expert's good matches
};

class ShippedTrackPace : public testing::TestWithParam<PaceCase> {};

TEST_P(ShippedTrackPace, GivesSomethingNewAtLeastEveryThreeMatchesThroughMatch150) {
    const std::vector<gb::TrackPaceRow> rows = gb::WalkTrackPace(std::vector<int>(kThroughMatch, GetParam().heads));
    ASSERT_EQ(rows.size(), static_cast<size_t>(kThroughMatch));
    int lastWin = 0;
    std::set<std::string> won;
    for (const gb::TrackPaceRow& r : rows) {
        EXPECT_FALSE(r.finished) << "the track ran out at match " << r.match;
        for (const std::string& w : r.won) {
            EXPECT_TRUE(won.insert(w).second) << w << " won twice";
            lastWin = r.match;
        }
        EXPECT_LE(r.match - lastWin, gb::kMostMatchesOnAStep) << "nothing new since match " << lastWin;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShippedTrackPace, testing::ValuesIn(kPaces),
                         [](const testing::TestParamInfo<PaceCase>& p) { return std::string(p.param.name); });

}  // namespace
