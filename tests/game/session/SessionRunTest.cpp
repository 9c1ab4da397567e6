// A short session through the real boot and screens: the scripted matches first, then
// ordinary ones whose heads move the track; the printed forms carry every row.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/session/SessionRun.h"

namespace {

TEST(SessionRun, AFewMatchesThroughTheScreensAdvanceTheTrack) {
    gb::SessionOptions options;
    options.matches = 4;
    const gb::SessionResult r = gb::RunSession(options);
    ASSERT_TRUE(r.problem.empty()) << r.problem;
    ASSERT_EQ(r.rows.size(), 4u);
    // A new profile plays the two coached matches first; their heads do not count.
    EXPECT_TRUE(r.rows[0].scripted);
    EXPECT_TRUE(r.rows[1].scripted);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.rows[i].step, 1);
        EXPECT_EQ(r.rows[i].fill, 0);
        EXPECT_TRUE(r.rows[i].won.empty());
    }
    // From then on every head lands on the track: the heads of the ordinary matches
    // are the fill of the current step plus the requirements of the steps won.
    int heads = 0;
    for (size_t i = 2; i < r.rows.size(); ++i) {
        EXPECT_FALSE(r.rows[i].scripted);
        EXPECT_FALSE(r.rows[i].hero.empty());
        EXPECT_FALSE(r.rows[i].map.empty());
        heads += r.rows[i].heads;
    }
    ASSERT_GT(heads, 0) << "the autopilot took no head in two matches";
    const gb::SessionMatchRow& last = r.rows.back();
    EXPECT_TRUE(last.step > 1 || last.fill == heads);
    int wonRows = 0;
    for (const auto& row : r.rows) wonRows += !row.won.empty();
    EXPECT_EQ(wonRows > 0, last.step > 1);
    EXPECT_GT(last.speedScale, 0);

    const auto json = nlohmann::json::parse(gb::FormatSessionJson(options, r));
    EXPECT_EQ(json["matches"].size(), 4u);
    EXPECT_EQ(json["matches"][3]["step"], last.step);
    const std::string table = gb::FormatSessionTable(options, r);
    // The scripted matches are marked, whatever their result.
    EXPECT_TRUE(table.find("win*") != std::string::npos || table.find("loss*") != std::string::npos) << table;
}

}  // namespace
