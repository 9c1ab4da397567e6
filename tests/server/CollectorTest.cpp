// The collector's pieces without a network: the batch reader, the per-device rate
// limit, the operator token check and the figures drawn from a seeded set of players.
#include <gtest/gtest.h>

#include "server/CollectorBatch.h"
#include "server/Figures.h"
#include "server/RateLimiter.h"
#include "server/ServerSettings.h"

namespace gb::server {
namespace {

// Checks the collector's logic by calling it directly, with request bodies, clock times and
// players made up in memory. Bodies are assembled from JSON fragments and go through the batch
// reader, which gives either a batch or a problem text. The limiter is handed its time as an
// argument, so no test sleeps. The last test builds device summaries by hand, runs them through
// the figures once and compares the resulting JSON with totals that can be worked out from those
// few players.
std::string Event(const std::string& fields) { return "{" + fields + "}"; }
const std::string kGood =
    R"("seq": 7, "ch": "events", "t": 1798832919291, "event": "battle_1_win", "params": {"a": 1})";

TEST(CollectorBatchTest, AnUploadersBatchIsReadWhole) {
    const BatchReading r = ReadCollectorBatch(R"({"journal": "j-1", "dropped": 3, "events": [)" + Event(kGood) +
                                              R"(, {"seq": 8, "ch": "engine", "t": -5, "event": "x", "params": {}}]})");
    // ASSERT rather than EXPECT: the lines below dereference the batch, which is empty when the
    // reader refuses.
    ASSERT_TRUE(r.batch) << r.problem;
    EXPECT_EQ(r.batch->journal, "j-1");
    EXPECT_EQ(r.batch->dropped, 3u);
    ASSERT_EQ(r.batch->events.size(), 2u);
    EXPECT_EQ(r.batch->events[0].seq, 7u);
    EXPECT_EQ(r.batch->events[0].params["a"], 1);
    EXPECT_EQ(r.batch->events[1].timeMs, -5);
    EXPECT_EQ(DayOf(-5), -1);
    EXPECT_EQ(DayOf(1798832919291), 20819);
}

TEST(CollectorBatchTest, AMalformedOrOversizedBatchIsRefusedWholeWithItsReason) {
    auto batch = [](const std::string& events, const std::string& journal = R"("journal": "j")") {
        return "{" + journal + R"(, "events": [)" + events + "]}";
    };
    std::string many;
    // The loop runs to kMaxBatchEvents inclusive, which makes one event more than the limit. The
    // comma goes before an event, except the first, so the list stays valid JSON and the count is
    // what gets refused.
    for (std::size_t i = 0; i <= kMaxBatchEvents; ++i) many += (i ? "," : "") + Event(kGood);
    // `reason` is only a fragment of the expected problem text. The body of spaces and the 200
    // open brackets are not valid JSON either, so their reasons also pin that size and depth are
    // reported in preference to a syntax error. The sequence number 9007199254740993 is 2^53 + 1,
    // the first whole number a double cannot hold exactly.
    struct Case {
        std::string body;
        std::string reason;
    } cases[] = {
        {"{\"journal\": ", "not valid JSON"},
        {"[1]", "not a JSON object"},
        {batch(Event(kGood), R"("journal": "")"), "\"journal\""},
        {batch(Event(kGood), R"("journal": "a/b")"), "\"journal\""},
        {batch(Event(kGood), R"("journal": 5)"), "\"journal\""},
        {R"({"journal": "j", "events": {}})", "\"events\" must be a list"},
        {R"({"journal": "j", "dropped": -1, "events": []})", "\"dropped\""},
        {batch(Event(kGood) + ", 5"), "events[1] is not an object"},
        {batch(Event(R"("seq": 0, "ch": "events", "t": 1, "event": "e")")), "events[0]: \"seq\""},
        {batch(Event(R"("seq": 1.5, "ch": "events", "t": 1, "event": "e")")), "events[0]: \"seq\""},
        {batch(Event(R"("seq": 9007199254740993, "ch": "events", "t": 1, "event": "e")")), "events[0]: \"seq\""},
        {batch(Event(R"("seq": 1, "ch": "events", "t": "now", "event": "e")")), "\"t\""},
        {batch(Event(R"("seq": 1, "ch": "", "t": 1, "event": "e")")), "\"ch\""},
        {batch(Event(R"("seq": 1, "ch": "events", "t": 1, "event": ")" + std::string(129, 'x') + "\"")), "\"event\""},
        {batch(Event(R"("seq": 1, "ch": "events", "t": 1, "event": "e", "params": [])")),
         "\"params\" must be an object"},
        {batch(Event(R"("seq": 1, "ch": "events", "t": 1, "event": "e", "params": {"p": ")" +
                     std::string(kMaxEventParamsBytes, 'x') + "\"}")),
         "larger than 8 KiB"},
        {batch(many), "more than 1000 events"},
        {std::string(kMaxBatchBytes + 1, ' '), "larger than"},
        {std::string(200, '['), "nested deeper"},
    };
    for (const auto& c : cases) {
        const BatchReading r = ReadCollectorBatch(c.body);
        EXPECT_FALSE(r.batch) << c.body.substr(0, 120);
        EXPECT_NE(r.problem.find(c.reason), std::string::npos) << c.body.substr(0, 120) << "\n  said: " << r.problem;
    }
}

TEST(RateLimiterTest, ADeviceGetsItsBurstThenItsRateAndOthersAreNotHeldUp) {
    // Two requests a second, a burst of three, and room for 100 keys.
    RateLimiter limiter({2, 3, 100});
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(400)));  // 0.8 of a request back
    // The refusal at 400 ms must not cost the credit gained so far: 0.6 s at 2 a second gives 1.2
    // requests. One is spent here, and the 0.2 left is too little for the next call at the same
    // instant.
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(600)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(600)));
}

TEST(RateLimiterTest, AFloodOfMadeUpDevicesIsHeldToAFixedNumberOfBuckets) {
    // One request a second, a burst of two, and at most three keys. One call leaves a bucket one
    // short of full, so it needs a second to refill.
    RateLimiter limiter({1, 2, 3});
    const auto t0 = RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(limiter.Allow(key, t0));
    EXPECT_FALSE(limiter.Allow("d", t0));  // all three still busy
    // The refused key must not have been given a bucket of its own.
    EXPECT_EQ(limiter.Keys(), 3u);
    // Once the others went quiet long enough to refill, their buckets make room.
    EXPECT_TRUE(limiter.Allow("d", t0 + std::chrono::seconds(2)));
    // An upper bound only: how many refilled buckets are dropped to make room is left open.
    EXPECT_LE(limiter.Keys(), 3u);
}

TEST(OperatorTokenTest, OnlyTheExactTokenInABearerHeaderPasses) {
    const std::string token = "0123456789abcdef0123";
    struct Case {
        std::string header;
        bool passes;
    } cases[] = {
        {"Bearer " + token, true},
        {"Bearer " + token + "0", false},
        {"Bearer " + token.substr(1), false},
        {"bearer " + token, false},
        {token, false},
        {"Bearer ", false},
        {"", false},
        {"Bearer 1123456789abcdef0123", false},
    };
    // The header goes through both functions, as neither decides alone: BearerToken takes the
    // token out, and SameSecret compares it in full. One character more, one less or a different
    // first one fails, and so does the scheme in lower case.
    for (const auto& c : cases) EXPECT_EQ(SameSecret(BearerToken(c.header), token), c.passes) << c.header;
    EXPECT_FALSE(SameSecret("", token));
    // Two empty strings count as equal, so a match does not by itself show that a token was set.
    EXPECT_TRUE(SameSecret("", ""));
}

// `days` must not be empty, since its first element is read. The set is ordered, so that element
// is the earliest day, and it has to be read before the set is moved away.
DeviceSummary Player(const std::string& id, std::set<int64_t> days) {
    DeviceSummary d;
    d.device = id;
    d.firstDay = *days.begin();
    d.days = std::move(days);
    return d;
}

TEST(FiguresTest, TheSeededPlayersGiveTheirFunnelReturnLevelsAdvertsAndArms) {
    constexpr int64_t D = 20800;
    std::vector<DeviceSummary> players;
    // a: came back on day 1 and day 7; b: day 1 only; c: never; d: too new for either.
    players.push_back(Player("a", {D, D + 1, D + 7}));
    players.push_back(Player("b", {D, D + 1}));
    players.push_back(Player("c", {D}));
    players.push_back(Player("d", {D + 7}));
    for (auto& p : players) p.gameplayShow = true;
    players[0].tutorialStrike = players[1].tutorialStrike = players[2].tutorialStrike = true;
    players[0].tutorialRun = players[1].tutorialRun = true;
    players[0].tutorialDash = true;
    players[0].matchesWon = 3, players[0].matchesLost = 1, players[0].level = "2";
    players[1].matchesWon = 0, players[1].matchesLost = 2, players[1].level = "10";
    players[2].matchesWon = 1, players[2].matchesLost = 0;
    players[0].adRevenue = 0.5, players[1].adRevenue = 0.1;
    // The arm comes from the player's own record, not from the declared shares. Player d has none
    // and so must not count in any arm.
    players[0].arms["revive"] = "off";
    players[1].arms["revive"] = "control";
    players[2].arms["revive"] = "control";
    const std::vector<AdDay> ads = {{"interstitial", D, 4, 0.2}, {"rewarded", D + 1, 2, 0.4}};
    Experiment revive{"revive", {{"control", 0.5, {}}, {"off", 0.5, {}}, {"late", 0, {}}}};

    const nlohmann::json f = ComputeFigures(players, ads, {revive});
    EXPECT_EQ(f["players"], 4);
    EXPECT_EQ(f["lastDay"], DayText(D + 7));
    std::vector<int> funnel;
    for (const auto& s : f["funnel"]) funnel.push_back(s["players"]);
    // The last step rises from 1 to 2, so the steps are not a narrowing chain in which a player
    // must have passed the one before.
    EXPECT_EQ(funnel, (std::vector<int>{4, 3, 2, 1, 2}));
    // Only days on which somebody played are listed: nothing stands for D + 2 to D + 6. A player's
    // first day counts as new, and later ones as returning.
    EXPECT_EQ(f["days"], nlohmann::json::parse(R"([{"day": ")" + DayText(D) + R"(", "new": 3, "returning": 0},
        {"day": ")" + DayText(D + 1) + R"(", "new": 0, "returning": 2},
        {"day": ")" + DayText(D + 7) + R"(", "new": 1, "returning": 1}])"));
    // Day 1: a and b of a, b, c (d is too new); day 7: a of a, b, c.
    EXPECT_EQ(f["retention"]["d1"]["n"], 3);
    EXPECT_EQ(f["retention"]["d1"]["count"], 2);
    EXPECT_EQ(f["retention"]["d7"]["count"], 1);
    const double low = f["retention"]["d1"]["low"], high = f["retention"]["d1"]["high"];
    EXPECT_LT(low, 2.0 / 3);
    EXPECT_GT(high, 2.0 / 3);
    // With z = 1.96 and 2 of 3 returning, the centre is about 0.573 and the half-width 0.365,
    // which leaves 0.208.
    EXPECT_NEAR(low, 0.2077, 1e-3);  // Wilson, n = 3
    // Levels in numeric order, the unreported one last.
    ASSERT_EQ(f["levels"].size(), 3u);
    // As text "10" would sort before "2", so this order shows that levels are compared as numbers.
    EXPECT_EQ(f["levels"][0]["level"], "2");
    EXPECT_EQ(f["levels"][0]["matches"], 4);
    EXPECT_EQ(f["levels"][0]["winRate"]["rate"], 0.75);
    EXPECT_EQ(f["levels"][1]["level"], "10");
    EXPECT_EQ(f["levels"][2]["level"], "?");
    EXPECT_EQ(f["ads"][1], nlohmann::json::parse(R"({"format": "rewarded", "day": ")" + DayText(D + 1) +
                                                 R"(", "impressions": 2, "revenue": 0.4})"));
    const auto& arms = f["experiments"][0]["arms"];
    ASSERT_EQ(arms.size(), 3u);
    EXPECT_EQ(arms[0]["name"], "control");
    EXPECT_EQ(arms[0]["players"], 2);
    EXPECT_EQ(arms[0]["d1"]["count"], 1);
    EXPECT_EQ(arms[0]["winRate"]["count"], 1);
    // Matches are pooled over the arm's players: b won 0 of 2 and c won 1 of 1, which makes 1 of 3
    // and not an average of two rates.
    EXPECT_EQ(arms[0]["winRate"]["n"], 3);
    // Player c brought in nothing but still counts in the divisor: (0.1 + 0) / 2 = 0.05.
    EXPECT_NEAR(arms[0]["revenuePerPlayer"]["mean"].get<double>(), 0.05, 1e-12);
    EXPECT_EQ(arms[1]["players"], 1);
    EXPECT_EQ(arms[2]["players"], 0);  // declared but empty: shown, with no figures
    EXPECT_TRUE(arms[2]["d1"]["rate"].is_null());
}

}  // namespace
}  // namespace gb::server
