#include "game/match/Ranking.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using gb::FishPoint;
using gb::Ranking;

std::vector<int> Ids(const std::vector<FishPoint>& places) {
    std::vector<int> out;
    for (const FishPoint& p : places) out.push_back(p.fID);
    return out;
}

// After any mix of gains, losses, ties, fish going out and coming back, removals and
// newcomers the ranking equals a fresh stable sort of the table (points, then in play
// before out), and every place whose holder or points changed lies
// inside the span the change reported (the match tells only those places again).
TEST(RankingTest, StaysTheStableSortOfTheTableAndReportsEveryPlaceThatChanged) {
    Ranking r;
    std::vector<int> present;
    eng::Random rng(7);
    int nextId = 100;
    for (int step = 0; step < 2000; ++step) {
        const std::vector<FishPoint> before = r.Top();
        const int roll = rng.Range(0, 10);
        Ranking::Span span;
        if ((roll == 0 && present.size() < 12) || present.size() < 3) {
            const int id = nextId++;
            span = r.Add(id, rng.Range(0, 6) * 10, "F" + std::to_string(id));
            present.push_back(id);
        } else if (roll == 2) {
            const int id = present[static_cast<size_t>(rng.Range(0, static_cast<int>(present.size())))];
            span = r.SetOut(id, !r.IsOut(id));
        } else if (roll == 1) {
            const size_t i = static_cast<size_t>(rng.Range(0, static_cast<int>(present.size())));
            span = r.Remove(present[i]);
            present.erase(present.begin() + static_cast<long>(i));
        } else {
            const int id = present[static_cast<size_t>(rng.Range(0, static_cast<int>(present.size())))];
            span = r.Update(id, rng.Range(0, 6) * 10);  // few values: many ties
        }

        std::vector<FishPoint> expected = r.TableOrder();
        std::stable_sort(expected.begin(), expected.end(), [&r](const FishPoint& a, const FishPoint& b) {
            if (a.fPoint != b.fPoint) return a.fPoint > b.fPoint;
            return !r.IsOut(a.fID) && r.IsOut(b.fID);
        });
        const std::vector<FishPoint> got = r.Top();
        ASSERT_EQ(Ids(got), Ids(expected)) << "step " << step;
        ASSERT_EQ(r.Size(), present.size()) << "step " << step;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].fPoint, expected[i].fPoint) << "step " << step << " place " << i + 1;
            const bool changed = i >= before.size() || before[i].fID != got[i].fID || before[i].fPoint != got[i].fPoint;
            if (changed) {
                ASSERT_GE(i, span.first) << "step " << step << " place " << i + 1;
                ASSERT_LT(i, span.last) << "step " << step << " place " << i + 1;
            }
        }
    }
}

TEST(RankingTest, TiesKeepJoiningOrderAndANewcomerTakesTheMostRecentlyFreedSlot) {
    Ranking r;
    r.Add(1, 10, "a");
    r.Add(2, 10, "b");
    r.Add(3, 10, "c");
    EXPECT_EQ(Ids(r.Top()), (std::vector<int>{1, 2, 3}));
    r.Remove(1);
    r.Add(4, 10, "d");  // slot 0 again: ahead of its equals
    EXPECT_EQ(Ids(r.Top()), (std::vector<int>{4, 2, 3}));
    EXPECT_EQ(Ids(r.Top(2)), (std::vector<int>{4, 2}));
    const Ranking::Span none = r.Remove(99);
    EXPECT_EQ(none.first, none.last);
    EXPECT_EQ(r.Size(), 3u);
}

// A fish out of play yields to every fish in play on its points, and only to those;
// back in play it takes its joining order among its equals again.
TEST(RankingTest, AFishOutOfPlayRanksBelowItsEqualsInPlay) {
    Ranking r;
    r.Add(1, 10, "player");
    r.Add(2, 20, "a");
    r.Add(3, 10, "b");
    r.Add(4, 10, "c");
    r.Add(5, 0, "d");
    r.SetOut(1, true);
    EXPECT_EQ(Ids(r.Top()), (std::vector<int>{2, 3, 4, 1, 5}));
    r.Update(1, 30);  // out with the lead still leads
    EXPECT_EQ(Ids(r.Top()), (std::vector<int>{1, 2, 3, 4, 5}));
    r.Update(1, 10);
    r.SetOut(1, false);
    EXPECT_EQ(Ids(r.Top()), (std::vector<int>{2, 1, 3, 4, 5}));
}

}  // namespace
