// The replace rule, strict value forms and the load boundary of every record kind.
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "game/config/Assets.h"
#include "game/config/BotConfigs.h"
#include "game/config/FishAssetsConfig.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GamePlayConfig.h"
#include "game/core/JsonRecord.h"
#include "game/config/RemoteConfigData.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

using json::ParseRecord;
using json::RecordError;

// Pins how JSON text becomes a typed record and how a record is written back. ParseRecord throws
// an error carrying the path of the offending member, while LoadRecordAsset turns such a failure
// into a logged error and an empty result, leaving the caller to use defaults. Writing is held to
// the same limits, so a number without a JSON form throws instead of being stored. The count here
// is of the fields listed for JSON, so it has to change together with that list.
static_assert(std::tuple_size_v<decltype(RecordFields(static_cast<const GamePlayConfig*>(nullptr)))> == 79,
              "every GamePlayConfig member is listed for JSON");

TEST(ReplaceRule, PresentReplacesAbsentKeepsUnknownIgnored) {
    const auto r = ParseRecord<GamePlayConfig>(R"({"CameraSpeed": 5, "IsDebug": true, "NoSuchMember": [1, 2]})");
    EXPECT_EQ(r.CameraSpeed, 5.0f);
    EXPECT_TRUE(r.IsDebug);
    // From here on the members are absent from the text, so these are the code defaults; changing
    // one in the record means changing it here.
    EXPECT_EQ(r.RotateSpeed, 750.0f);
    EXPECT_EQ(r.TimeMatch, 120);
    EXPECT_EQ(r.ZoomDeadFactor, 0.7f);
    EXPECT_EQ(r.CloneRushSpawnAILevel, 5);
}

TEST(ReplaceRule, ListsReplaceAsAWholeNeverAppend) {
    const auto r = ParseRecord<RemoteConfigData>(R"({"offerInfo": {"sessions": [3]}})");
    // The default list is 5, 9, 12, 15. Appending would give five entries; replacing leaves just
    // the 3.
    EXPECT_EQ(r.offerInfo.sessions, std::vector<int>{3});
    // The nested record is fresh: its unset member takes OfferInfo's own default (0),
    // not the outer default 4.
    EXPECT_EQ(r.offerInfo.stepOutSession, 0);
    // With offerInfo absent altogether, the outer record's own values for it stand, including the
    // 4 that the case above lost.
    const auto d = ParseRecord<RemoteConfigData>("{}");
    EXPECT_EQ(d.offerInfo.sessions, (std::vector<int>{5, 9, 12, 15}));
    EXPECT_EQ(d.offerInfo.stepOutSession, 4);
}

TEST(ReplaceRule, NestedRecordsAndOptionals) {
    const auto r = ParseRecord<RemoteConfigData>(
        R"({"knock_back_data": {"distance": 2}, "slash_data": null, "hero_datas": {"heroes": [{"id": "A", "hp": 9}]}})");
    // An object in the text creates the optional record, while null or leaving the member out
    // gives an empty one. This has to hold before it is dereferenced below.
    ASSERT_TRUE(r.knock_back_data);
    EXPECT_EQ(r.knock_back_data->distance, 2.0f);
    EXPECT_EQ(r.knock_back_data->duration, 0.0f);
    EXPECT_FALSE(r.slash_data);
    EXPECT_FALSE(r.level_up_datas);
    ASSERT_EQ(r.hero_datas->heroes.size(), 1u);
    EXPECT_EQ(r.hero_datas->heroes[0].hp, 9.0f);

    // A list element starts from its type's defaults; ShopData present by default.
    const auto f = ParseRecord<FishDataConfig>(R"({"MapDatas": [{"Id": "m"}], "FishDatas": [{"Id": "a"}]})");
    EXPECT_EQ(f.MapDatas[0].BossScale, 70.0f);
    // The text has no ShopData, yet each kind of entry starts with its own item type: Map here,
    // Fish below.
    EXPECT_EQ(f.MapDatas[0].ShopData.Type, ShopItemType::Map);
    ASSERT_TRUE(f.FishDatas[0].ShopData);
    EXPECT_EQ(f.FishDatas[0].ShopData->Type, ShopItemType::Fish);
}

TEST(ReplaceRule, FloatsAcceptIntegersButIntsAndBoolsAreStrict) {
    EXPECT_EQ(ParseRecord<GamePlayConfig>(R"({"SpawnBotInterval": 4})").SpawnBotInterval, 4.0f);
    struct Case {
        const char* text;
        const char* path;
    };
    // No value is converted to fit: 2.5 is not cut to 2, "120" is not read as a number and 1 is
    // not true. In the last row element 0 is good and element 1 is not, so the path must carry the
    // index of the failing element.
    const Case cases[] = {
        {R"({"TimeMatch": 2.5})", "TimeMatch"},
        {R"({"TimeMatch": "120"})", "TimeMatch"},
        {R"({"TimeMatch": 3000000000})", "TimeMatch"},
        {R"({"IsDebug": 1})", "IsDebug"},
        {R"({"CameraSpeed": "fast"})", "CameraSpeed"},
        {R"({"ListFishLevelUp": {"KillCount": 1}})", "ListFishLevelUp"},
        {R"({"ListFishLevelUp": [{"KillCount": 1}, {"KillPoint": "x"}]})", "ListFishLevelUp[1].KillPoint"},
    };
    for (const auto& c : cases) {
        try {
            (void)ParseRecord<GamePlayConfig>(c.text);
            // Reached only if the parse did not throw. It records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const RecordError& e) {
            // The row with 3000000000 also lands here, so a range error has to remain a kind of
            // RecordError.
            EXPECT_EQ(e.Path(), c.path) << c.text;
        }
    }
}

TEST(ReplaceRule, WrittenTextReadsBackToTheSameRecord) {
    RemoteConfigData r;
    r.AdsInterval = 31;
    r.GamePlayMinScaleSpeed = 0.7f;
    r.level_up_datas = LevelUpDatas{{{1, 3, 2, 0.25f, 0.5f, 1.5f, 2.0f}}};
    const std::string text = json::ToJsonText(r);
    // The nearest float to 0.7 is about 0.69999999 as a double, so the writer must use the float's
    // short form, not its widened digits.
    EXPECT_NE(text.find("\"GamePlayMinScaleSpeed\":0.7,"), std::string::npos) << text;
    EXPECT_EQ(text.find("slash_data"), std::string::npos) << "absent records stay absent";
    // Comparing the JSON trees covers all listed members at once, including those this test never
    // sets.
    EXPECT_EQ(json::ToJson(ParseRecord<RemoteConfigData>(text)), json::ToJson(r));

    FishDataConfig f;
    f.FishDatas.push_back({.Id = "A", .Skills = {SkillEnum::FishClonePassive, SkillEnum::FirstPlayImmortal5s}});
    const auto back = ParseRecord<FishDataConfig>(json::ToJsonText(f));
    EXPECT_EQ(back.FishDatas[0].Skills, f.FishDatas[0].Skills);
    EXPECT_EQ(json::ToJson(back), json::ToJson(f));
}

// ---- the load boundary, per record kind ------------------------------------------

struct KindCase {
    // The asset name has no extension. It is also the source of the test's name.
    const char* asset;
    const char* wrongTyped;                                       // parses, but one member has the wrong form
    const char* badPath;                                          // the member path the error must name
    // Hides the record type, so that one table can hold all the kinds.
    std::function<bool(const std::string& text)> loadsAsDefault;  // load `asset`, compare with code defaults
};

template <class T>
std::function<bool(const std::string&)> LoadsDefault(const char* asset) {
    // Captures the pointer and not the characters, so the name must outlive the table; string
    // literals do.
    return [asset](const std::string&) {
        const std::optional<T> r = LoadRecordAsset<T>(asset);
        return !r.has_value() && json::ToJson(r.value_or(T{})) == json::ToJson(T{});
    };
}

// Only carries the parameter. Its tests run under Kinds/LoadBoundary, apart from the plain
// LoadBoundary test further down.
class LoadBoundary : public testing::TestWithParam<KindCase> {};

TEST_P(LoadBoundary, WrongTypeOrBrokenTextIsReportedWithTheFileAndDefaultsStandIn) {
    const gbtest::ExpectErrorLogs errorsExpected;
    const KindCase& k = GetParam();
    // The first text parses but has one wrong member, so the error must give that member's path.
    // The second breaks off inside a list, so there is no member to name and the error must give
    // the line.
    const std::pair<const char*, const char*> bad[] = {{k.wrongTyped, k.badPath}, {"{\"a\": [1, 2", "line 1"}};
    for (const auto& [text, mention] : bad) {
        // Each round has its own folder and capture, so neither the file nor the messages of the
        // first round can answer for the second.
        gbtest::TempContentDir content;
        content.Write(k.asset, text);
        gbtest::LogCapture log;
        EXPECT_TRUE(k.loadsAsDefault(text)) << text;
        EXPECT_TRUE(log.Contains(eng::log::Level::Error, content.Path(k.asset))) << text;
        EXPECT_TRUE(log.Contains(mention)) << text;
    }
}

// Each row spoils one member, often deep inside a list, so the expected path shows that indexes
// are kept at each step. The fish row also shows that skills are not read by their names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadBoundary,
    testing::Values(KindCase{"catalogue/gameplay", R"({"MaxBot": true})", "MaxBot",
                             LoadsDefault<GamePlayConfig>("catalogue/gameplay")},
                    KindCase{"catalogue/fish", R"({"FishDatas": [{"Id": "a", "Skills": ["Immortal10s"]}]})",
                             "FishDatas[0].Skills[0]", LoadsDefault<FishDataConfig>("catalogue/fish")},
                    KindCase{"catalogue/fish_assets", R"({"MapAssets": [{"Id": 7}]})", "MapAssets[0].Id",
                             LoadsDefault<FishAssetsConfig>("catalogue/fish_assets")},
                    KindCase{"catalogue/bot_levels", R"({"BotLevels": [{"TargetFirst": 1.5}]})",
                             "BotLevels[0].TargetFirst", LoadsDefault<BotLevelConfig>("catalogue/bot_levels")},
                    KindCase{"catalogue/bot_names", R"({"BotNameList": [{"NameList": "Ann"}]})",
                             "BotNameList[0].NameList", LoadsDefault<BotNameConfig>("catalogue/bot_names")},
                    KindCase{"catalogue/flags", R"({"FlagSprites": [{"Bands": [255]}]})", "FlagSprites[0].Bands[0]",
                             LoadsDefault<FlagAssetConfig>("catalogue/flags")},
                    KindCase{"configs/remoteconfig", R"({"respawn_datas": {"records": [{"time": "late"}]}})",
                             "respawn_datas.records[0].time", LoadsDefault<RemoteConfigData>("configs/remoteconfig")}),
    [](const testing::TestParamInfo<KindCase>& tc) {
        std::string name = tc.param.asset;  // "catalogue/gameplay" -> "catalogue_gameplay"
        // GoogleTest does not accept a slash in a parameter name.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        return name;
    });

TEST(LoadBoundary, ShippedContentLoadsWithoutErrors) {
    // No temporary folder is set up here, so these loads read the real content.
    gbtest::LogCapture log;
    EXPECT_TRUE(LoadRecordAsset<GamePlayConfig>("catalogue/gameplay"));
    EXPECT_TRUE(LoadRecordAsset<FishDataConfig>("catalogue/fish"));
    EXPECT_TRUE(LoadRecordAsset<FishAssetsConfig>("catalogue/fish_assets"));
    EXPECT_TRUE(LoadRecordAsset<BotLevelConfig>("catalogue/bot_levels"));
    EXPECT_TRUE(LoadRecordAsset<BotNameConfig>("catalogue/bot_names"));
    EXPECT_TRUE(LoadRecordAsset<FlagAssetConfig>("catalogue/flags"));
    const auto remote = LoadRecordAsset<RemoteConfigData>("configs/remoteconfig");
    // Has to stop the test on failure, as the next check dereferences the record.
    ASSERT_TRUE(remote);
    EXPECT_TRUE(remote->level_up_datas && remote->collectable_data && remote->knock_back_data && remote->hero_datas &&
                remote->aiProfiles && remote->mapConfigs && remote->banner_ads_settings && remote->respawn_datas &&
                remote->energy_data && remote->slash_data)
        << "the shipped remote defaults must carry every nested record";
    // A warning fails the test as well as an error, so a shipped file that has gone missing is
    // noticed.
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, eng::log::Level::Warn) << line.text;
}

TEST(Assets, NamesOutsideTheContentFolderAreRefused) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::TempContentDir content;
    content.Write("configs/ok", "{}");
    // Loading a good name first shows that the folder is in use, so the refusals below come from
    // the names themselves.
    EXPECT_EQ(LoadTextAsset("configs/ok"), "{}");
    // Empty, absolute, climbing at the start, climbing from inside, and with a backslash. The last
    // is refused even though configs/ok exists.
    for (const char* name : {"", "/etc/passwd", "../secret", "configs/../../x", "configs\\ok"}) {
        gbtest::LogCapture log;
        EXPECT_FALSE(LoadTextAsset(name)) << name;
        EXPECT_TRUE(log.Contains(eng::log::Level::Error, "refused")) << name;
    }
    gbtest::LogCapture log;
    EXPECT_FALSE(LoadTextAsset("configs/missing"));
    // A well-formed name with no file behind it is only a warning.
    EXPECT_TRUE(log.Contains(eng::log::Level::Warn, "configs/missing"));
}

// A runaway file (a list pasted a hundred times) is refused unread, named, and the
// record's defaults stand in; a file at the bound is read.
TEST(Assets, AFileLargerThanTheBoundIsRefusedNamingIt) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::TempContentDir content;
    // Spaces after the object keep the text valid JSON at an exact size, so size alone decides the
    // outcome. The size must be at least 2, or the subtraction wraps around.
    auto padded = [](std::size_t bytes) { return "{}" + std::string(bytes - 2, ' '); };
    content.Write("catalogue/at", padded(kMaxContentJsonBytes));
    content.Write("catalogue/over", padded(kMaxContentJsonBytes + 1));
    EXPECT_TRUE(LoadRecordAsset<GamePlayConfig>("catalogue/at"));
    gbtest::LogCapture log;
    EXPECT_FALSE(LoadRecordAsset<GamePlayConfig>("catalogue/over"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "catalogue/over.json is refused"));
    // The bound is spelled out, so changing kMaxContentJsonBytes means changing this text: 262144
    // bytes load and 262145 do not.
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "more than the 262144"));
}

// A pipe put where a content file belongs is refused at once, named, instead of
// keeping the load (or validate-content) waiting for a writer that never comes.
TEST(Assets, APipeInTheContentFolderIsRefusedWithoutWaiting) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::TempContentDir content;
    const std::string pipe = content.Path("catalogue/pipe");
    // Nothing is written through the helper here, so the folder has to be made before the pipe can
    // be.
    std::filesystem::create_directories(std::filesystem::path(pipe).parent_path());
    // No process opens the other end, so an ordinary blocking open for reading would hang the test
    // here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    gbtest::LogCapture log;
    EXPECT_FALSE(LoadRecordAsset<GamePlayConfig>("catalogue/pipe"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "catalogue/pipe.json"));
    std::string why;
    // Calls the reader directly to see the reason it gives, which must say that the file is a
    // pipe.
    EXPECT_FALSE(ReadBoundedFile(pipe, kMaxContentJsonBytes, &why));
    EXPECT_NE(why.find("pipe"), std::string::npos) << why;
}

// Numbers the member cannot hold are refused with RangeError, never wrapped, clamped
// or turned into infinity. "1e400" used to escape the reader as std::out_of_range.
TEST(Bounds, NumbersOutsideTheMembersTypeAreRangeErrors) {
    struct Case {
        const char* text;
        const char* path;  // "" for a number the parser itself cannot hold
    };
    // In the first two rows the parser fails before any member is known, so the path is empty, and
    // even a member that would otherwise be ignored is refused. 1e39 fits a double but not a
    // float. 18446744073709551615 fits an unsigned 64-bit number and would turn into -1 if it were
    // simply cast to int.
    const Case cases[] = {
        {R"({"TimeMatch": 1e400})", ""},
        {R"({"NoSuchMember": -1e400})", ""},
        {R"({"CameraSpeed": 1e39})", "CameraSpeed"},
        {R"({"CameraSpeed": -3.5e38})", "CameraSpeed"},
        {R"({"TimeMatch": 2147483648})", "TimeMatch"},
        {R"({"TimeMatch": -2147483649})", "TimeMatch"},
        {R"({"TimeMatch": 18446744073709551615})", "TimeMatch"},
        {R"({"ListFishLevelUp": [{"KillCount": 99999999999}]})", "ListFishLevelUp[0].KillCount"},
    };
    for (const auto& c : cases) {
        try {
            (void)ParseRecord<GamePlayConfig>(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const json::RangeError& e) {
            // Only RangeError is caught, so a plain RecordError would escape and fail the test.
            EXPECT_EQ(e.Path(), c.path) << c.text;
        }
    }
    // The edges themselves still read.
    EXPECT_EQ(ParseRecord<GamePlayConfig>(R"({"TimeMatch": 2147483647})").TimeMatch, 2147483647);
    // This decimal lies just below the largest float and rounds to it, so the range check must not
    // refuse it.
    EXPECT_EQ(ParseRecord<GamePlayConfig>(R"({"CameraSpeed": 3.4028234e38})").CameraSpeed,
              std::numeric_limits<float>::max());
}

// A remote member nested 100,000 deep used to overflow the stack when re-encoded.
TEST(Bounds, TextNestedDeeperThanTheLimitIsRefusedBeforeParsing) {
    // 65 is one level past the limit; 100000 is deep enough to show that the check itself does not
    // recurse its way into trouble.
    for (std::size_t depth : {std::size_t{65}, std::size_t{100000}}) {
        // The outer object counts as one level, hence depth - 1 brackets inside it.
        const std::string text = "{\"x\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
        try {
            (void)ParseRecord<RemoteConfigData>(text);
            ADD_FAILURE() << "accepted depth " << depth;
        } catch (const RecordError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
        }
    }
    // 63 brackets and the object make exactly 64 levels, which is still accepted.
    const std::string limit = "{\"x\":" + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_NO_THROW((void)ParseRecord<RemoteConfigData>(limit));
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW((void)ParseRecord<RemoteConfigData>("{\"x\": \"" + std::string(1000, '[') + "\\\"\"}"));
}

// A float above FLT_MAX used to be written back as null, which then no longer read.
TEST(Bounds, ANonFiniteNumberHasNoJsonFormAndIsNotWritten) {
    GamePlayConfig c;
    // Infinity and NaN are tried separately, since a check against the largest float alone would
    // let NaN through: comparisons with it are false.
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        c.CameraSpeed = bad;
        try {
            (void)json::ToJsonText(c);
            ADD_FAILURE() << "wrote " << bad;
        } catch (const json::RangeError& e) {
            // Writing names the member just as reading does, so a failed save can say which value
            // to look at.
            EXPECT_EQ(e.Path(), "CameraSpeed");
        }
    }
}

TEST(ReplaceRule, ReadingOntoABaseReplacesPresentMembersOnly) {
    GamePlayConfig base;
    // Both members are set so that the result can tell base values from code defaults: 30 replaces
    // the 60, while 9 survives because the text does not mention it.
    base.CameraSpeed = 9;
    base.TimeMatch = 60;
    const auto r = json::ParseRecordOnto<GamePlayConfig>(R"({"TimeMatch": 30})", base);
    EXPECT_EQ(r.TimeMatch, 30);
    EXPECT_EQ(r.CameraSpeed, 9.0f) << "absent members keep the base's value";
    // Reading onto a base is no more lenient: a wrong form throws instead of falling back to the
    // base's value.
    EXPECT_THROW((void)json::ParseRecordOnto<GamePlayConfig>(R"({"TimeMatch": "x"})", base), RecordError);
}

}  // namespace
}  // namespace gb
