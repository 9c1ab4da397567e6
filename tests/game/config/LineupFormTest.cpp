// The form rule of the bot line-up: the ladder climbed by wins, eased after a run of
// losses (down to the gentle rungs under the first line-up), tightened after a run of
// wins, and the run itself.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/config/LineupForm.h"

namespace {

// Two gentle rungs only the easing reaches, then the ladder by wins.
std::vector<gb::MapConfig> Ladder() {
    return {{"calm", -2, {}}, {"gentle", -1, {}}, {"rookie", 0, {}}, {"novice", 2, {}}, {"regular", 5, {}},
            {"champion", 20, {}}};
}

TEST(LineupFormTest, WinsChooseTheRungAndTheRunMovesIt) {
    const gb::FormRule rule{3, 1, 3};
    struct Case {
        int wins, losses, winsInRow;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, 0, "rookie"},      // a new player: never a gentle rung by wins alone
        {0, 2, 0, "rookie"},      // two losses are no run yet
        {0, 3, 0, "gentle"},      // the third loss eases the next line-up one rung
        {0, 4, 0, "calm"},        // each further loss another rung
        {0, 40, 0, "calm"},       // and never below the foot
        {6, 3, 0, "novice"},      // easing starts from the wins' own rung
        {6, 4, 0, "rookie"},
        {1, 0, 2, "rookie"},      // two wins are no run yet
        {2, 0, 3, "regular"},     // the third win tightens one rung
        {2, 0, 4, "champion"},    // each further win another
        {25, 0, 9, "champion"},   // never above the top
        {-5, 0, 0, "calm"},       // a ladder the wins do not reach starts at its first rung
    };
    const auto ladder = Ladder();
    for (const Case& c : cases) {
        const int i = gb::LineupIndex(ladder, c.wins, {c.losses, c.winsInRow}, rule);
        ASSERT_GE(i, 0);
        EXPECT_EQ(ladder[static_cast<size_t>(i)].id, c.expected)
            << "wins " << c.wins << ", losses in a row " << c.losses << ", wins in a row " << c.winsInRow;
    }
}

TEST(LineupFormTest, TheRuleCanBeTurnedOffOrSteeper) {
    const auto ladder = Ladder();
    auto id = [&](const gb::FormRule& rule, gb::MatchForm form) {
        return ladder[static_cast<size_t>(gb::LineupIndex(ladder, 20, form, rule))].id;
    };
    EXPECT_EQ(id({0, 1, 0}, {30, 0}), "champion");  // no easing
    EXPECT_EQ(id({0, 1, 0}, {0, 30}), "champion");  // no tightening
    EXPECT_EQ(id({3, 2, 3}, {4, 0}), "rookie");     // 1 + 2 rungs for the fourth loss
    EXPECT_EQ(id({1, INT_MAX, 3}, {INT_MAX, 0}), "calm");  // huge stored values stay on the ladder
    EXPECT_EQ(gb::LineupIndex({}, 3, {5, 0}, {}), -1);
}

TEST(LineupFormTest, OneResultTheOtherWayEndsTheRun) {
    gb::MatchForm form;
    std::string trace;
    for (bool win : {false, false, false, true, true, false}) {
        form = gb::NextForm(form, win);
        trace += std::to_string(form.lossStreak) + "/" + std::to_string(form.winStreak) + " ";
    }
    EXPECT_EQ(trace, "1/0 2/0 3/0 0/1 0/2 1/0 ");
    // Stored counts out of range: a negative run starts afresh, the largest stays.
    EXPECT_EQ(gb::NextForm({-7, 0}, false).lossStreak, 1);
    EXPECT_EQ(gb::NextForm({0, INT_MAX}, true).winStreak, INT_MAX);
}

}  // namespace
