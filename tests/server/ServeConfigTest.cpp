// The operator's configuration file: what is refused, how players fall into arms, and
// what a player is served.
#include <gtest/gtest.h>

#include <map>

#include "game/config/RemoteConfigData.h"
#include "game/core/JsonRecord.h"
#include "server/ServeConfig.h"

namespace gb::server {
namespace {

// Follows the configuration from text to what a player receives: parsing gives a config or a
// problem, Assign picks arms for a device id, and DocumentFor lays those arms' overrides over the
// base document. Files are put together from JSON fragments pasted in as they are, so a fragment
// can also be deliberately wrong. The served result is read back through the game's own record
// parser, which ties the server's output to what the game understands.
std::string File(const std::string& experiments, const std::string& document = R"({"AdsInterval": 20})") {
    return R"({"document": )" + document + R"(, "experiments": )" + experiments + "}";
}

TEST(ServeConfigTest, AFileThatTheGameCouldNotReadOrThatIsAmbiguousIsRefusedWithItsReason) {
    // `reason` is a fragment of the expected problem, often with the experiment and arm it must
    // name. 3000000000 is a valid JSON number but exceeds a 32-bit signed integer, and shares of
    // 0.6 and 0.5 make 1.1. The last case is refused because a player can be in both experiments
    // at once, which would leave two values for one member.
    struct Case {
        std::string text;
        std::string reason;
    } cases[] = {
        {"{\"document\": {", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"experiments": []})", "\"document\" must be an object"},
        {File("[]", R"({"AdsInterval": "twenty"})"), "AdsInterval"},
        {File("[]", R"({"AdsIntervall": 20})"), "\"AdsIntervall\" is not a member"},
        {File("[]", R"({"AdsInterval": 3000000000})"), "AdsInterval"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": 0.5, "overrides": {"AB_Revive": 1}}]}])"),
         "experiment a, arm x: member 'AB_Revive'"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": 0.5, "overrides": {"AB_Revives": false}}]}])"),
         "\"AB_Revives\" is not a member"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": 0.6}, {"name": "y", "share": 0.5}]}])"),
         "add up to more than 1"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": -0.1}]}])"), "from 0 to 1"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": 0.1}, {"name": "x", "share": 0.1}]}])"),
         "two arms named x"},
        {File(
             R"([{"name": "a", "arms": [{"name": "x", "share": 0.1}]}, {"name": "a", "arms": [{"name": "y", "share": 0.1}]}])"),
         "two experiments named a"},
        {File(R"([{"name": "a b", "arms": [{"name": "x", "share": 0.1}]}])"), "letters, digits or underscores"},
        {File(R"([{"name": "a", "arms": []}])"), "\"arms\" must be a list of 1 to 8"},
        {File(R"([{"name": "a", "arms": [{"name": "x", "share": 0.5, "overrides": {"AdsInterval": 30}}]},
                  {"name": "b", "arms": [{"name": "y", "share": 0.5, "overrides": {"AdsInterval": 40}}]}])"),
         "both override \"AdsInterval\""},
    };
    for (const auto& c : cases) {
        const ServeConfigResult r = ParseServeConfig(c.text);
        EXPECT_FALSE(r.config) << c.text;
        EXPECT_NE(r.problem.find(c.reason), std::string::npos) << c.text << "\n  said: " << r.problem;
    }
    EXPECT_FALSE(ParseServeConfig(std::string(kMaxServeConfigBytes + 1, ' ')).config);
}

TEST(ServeConfigTest, PlayersFallIntoTheArmsCloseToTheDeclaredSharesAndEachExperimentBucketsOnItsOwn) {
    // The shares of "revive" add up to 0.9, so a tenth of the players should stay out of it, while
    // "ads" takes everyone.
    const ServeConfigResult r = ParseServeConfig(File(R"([
        {"name": "revive", "arms": [{"name": "control", "share": 0.2}, {"name": "off", "share": 0.3,
                                     "overrides": {"AB_Revive": false}}, {"name": "late", "share": 0.4}]},
        {"name": "ads", "arms": [{"name": "control", "share": 0.5}, {"name": "sparse", "share": 0.5,
                                  "overrides": {"AdsInterval": 60}}]}])"));
    ASSERT_TRUE(r.config) << r.problem;
    constexpr int kDevices = 10000;
    std::map<std::string, int> perArm;
    int offAndSparse = 0;
    for (int i = 0; i < kDevices; ++i) {
        // Device ids as the game makes them: 32 hex digits.
        char id[33];
        // Two runs of 16 digits and the closing null fill the 33 bytes exactly. The arithmetic is
        // unsigned, so products beyond 64 bits wrap in a defined way and the same ids come out on
        // each run.
        std::snprintf(id, sizeof id, "%016llx%016llx", 0x9e3779b97f4a7c15ull * (i + 1), 0xc2b2ae3d27d4eb4full ^ i);
        std::map<std::string, std::string> arms;
        // An experiment the device is not enrolled in is missing from the assignment, which is why
        // "revive" is looked for with count() before it is read.
        for (const auto& [e, a] : Assign(*r.config, id)) arms[e] = a;
        perArm["revive/" + (arms.count("revive") ? arms["revive"] : "-")] += 1;
        // at() throws when the experiment is missing, so a single player left out of "ads" fails
        // the test.
        perArm["ads/" + arms.at("ads")] += 1;  // shares of 1 in all: everyone is in
        offAndSparse += arms.count("revive") && arms["revive"] == "off" && arms["ads"] == "sparse";
    }
    const std::map<std::string, double> declared = {{"revive/control", 0.2}, {"revive/off", 0.3},  {"revive/late", 0.4},
                                                    {"revive/-", 0.1},       {"ads/control", 0.5}, {"ads/sparse", 0.5}};
    // The tolerance of 0.02 is 200 players in 10000, about four standard deviations for a share of
    // 0.5. An arm that nobody fell into reads as 0 and fails too.
    for (const auto& [arm, share] : declared) EXPECT_NEAR(perArm[arm] / double(kDevices), share, 0.02) << arm;
    // Independent experiments: the pair's share is the product of the two.
    EXPECT_NEAR(offAndSparse / double(kDevices), 0.3 * 0.5, 0.02);
}

TEST(ServeConfigTest, TheBucketOfADeviceIsPinnedSoNoBuildReshufflesThePlayers) {
    // Changing the hash would move every running experiment's players to other arms.
    EXPECT_DOUBLE_EQ(Bucket("revive", "0123456789abcdef0123456789abcdef"),
                     Bucket("revive", "0123456789abcdef0123456789abcdef"));
    // The experiment's name is part of the hash input. Without it a device would have the same
    // position in both experiments, and their arms would go together.
    EXPECT_NE(Bucket("revive", "d1"), Bucket("ads", "d1"));
    // Written-out values catch a change of hash that comparing two calls of the same build cannot.
    EXPECT_NEAR(Bucket("revive", "0123456789abcdef0123456789abcdef"), 0.536172125969225, 1e-12);
    EXPECT_NEAR(Bucket("ads", "0123456789abcdef0123456789abcdef"), 0.299737942350802, 1e-12);
}

TEST(ServeConfigTest, APlayerIsServedTheDocumentWithItsArmsOverridesAndTheAssignmentTheGameReadsPast) {
    const ServeConfigResult r = ParseServeConfig(File(
        R"([{"name": "revive", "arms": [{"name": "off", "share": 1, "overrides": {"AB_Revive": false,
              "offerInfo": {"sessions": [3], "stepOutSession": 1}}}]}])",
        R"({"AdsInterval": 25, "offerInfo": {"sessions": [5, 9], "stepOutSession": 4}})"));
    ASSERT_TRUE(r.config) << r.problem;
    // With a share of 1 the arm covers the whole range, so the device id can be anything.
    const Assignment arms = Assign(*r.config, "some-device");
    ASSERT_EQ(arms, (Assignment{{"revive", "off"}}));
    const nlohmann::ordered_json doc = DocumentFor(*r.config, arms);
    EXPECT_EQ(doc["experiments"], nlohmann::ordered_json({{"revive", "off"}}));
    const RemoteConfigData read = json::ParseRecord<RemoteConfigData>(doc.dump());
    // The base document does not mention AB_Revive, so false can only come from the override,
    // while the 25 below comes from the base.
    EXPECT_FALSE(read.AB_Revive);
    EXPECT_EQ(read.AdsInterval, 25);
    // The result is [3], with nothing kept of the base list [5, 9].
    EXPECT_EQ(read.offerInfo.sessions, std::vector<int>{3});  // replaced whole, as the game reads it
    // Not enrolled: the document as it is, with an empty assignment.
    const nlohmann::ordered_json plain = DocumentFor(*r.config, {});
    EXPECT_EQ(plain["experiments"], nlohmann::ordered_json::object());
    // True is the record's own default here, as the document has no such member. It also shows
    // that serving the enrolled player above did not write the override into the shared config.
    EXPECT_TRUE(json::ParseRecord<RemoteConfigData>(plain.dump()).AB_Revive);
}

TEST(ServeConfigTest, TheStartingFileServesTheShippedDocument) {
    // The starter text goes through the same parser as an operator's file, so it has to meet the
    // same rules.
    const ServeConfigResult r = ParseServeConfig(StarterConfigText(R"({"AdsInterval": 33})"));
    ASSERT_TRUE(r.config) << r.problem;
    EXPECT_EQ(r.config->document["AdsInterval"], 33);
    // No experiments at the start means that players get the plain document until some are
    // declared.
    EXPECT_TRUE(r.config->experiments.empty());
}

}  // namespace
}  // namespace gb::server
