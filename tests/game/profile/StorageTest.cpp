// PrefsHelper and records stored as JSON text under one key.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "tests/support/LogCapture.h"
#include "ProfileTestSupport.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/UserData.h"

namespace {

using gb::PrefsHelper;
using gb::UserData;
using profiletest::CountingStore;

// Checks key-value preferences and the JSON text of a profile record, with a counting store
// standing behind the game's store calls. SetUp installs that store before a test and TearDown
// takes it away, while a raw pointer lets the test read the number of flushes or make a flush
// fail. That number is the main evidence: writing a value or saving a record must leave it
// unchanged, while an explicit save, a pause and the setting aside of an unreadable text must
// raise it. The blob test works without the fixture, on a real SQLite file, and installs and
// releases its own stores.
class Storage : public testing::Test {
protected:
    void SetUp() override {
        auto counting = std::make_unique<CountingStore>();
        // The pointer has to be taken before the move, which leaves `counting` null.
        store = counting.get();
        gb::SetGameStore(std::move(counting));
    }
    // Gives up the installed store, so `store` must not be used from here on.
    void TearDown() override { gb::SetGameStore(nullptr); }

    // Mixes the shapes the text has to carry: numbers, booleans, lists, a nested record, and a
    // name with non-ASCII letters and quotes that JSON must escape. Members not set here keep
    // their defaults.
    static UserData Sample() {
        UserData u;
        u.Level = 7;
        u.LoseMatch = 1;
        u.PlayerName = "Ünï \"quoted\"";
        u.FishIdSelected = "Manta";
        u.EnableSound = false;
        u.listFishUnlocked = {"Manta", "Dozir"};
        u.DefaultProgressionInfo.CurrentIDProgression = "Kraken";
        u.DefaultProgressionInfo.TargetFragmentProgression = 12;
        u.DefaultProgressionInfo.IsFillterProgression = true;
        u.GameCountBetweenLevelProgress = 3;
        u.LossStreak = 4;  // a losing run survives a restart
        return u;
    }

    // Not owning: the store itself was handed over to SetGameStore.
    CountingStore* store = nullptr;
};

TEST_F(Storage, PrefsHelperReadsTheCallersDefaultForAbsentKeysAndSeesWritesBeforeAFlush) {
    EXPECT_EQ(PrefsHelper::GetInt("AppOpenCount", 42), 42);
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("fpsPenalty", 0.25f), 0.25f);
    EXPECT_EQ(PrefsHelper::GetString("DEVICE_ID_PREF", "none"), "none");
    EXPECT_FALSE(PrefsHelper::HasKey("AppOpenCount"));

    // These writes are read back below while the flush count is still 0, so reads have to see
    // values that have not gone to disk.
    PrefsHelper::SetInt("AppOpenCount", 3);
    PrefsHelper::SetFloat("fpsPenalty", 0.5f);
    PrefsHelper::SetString("DEVICE_ID_PREF", "abc");
    EXPECT_EQ(PrefsHelper::GetInt("AppOpenCount", 42), 3);
    EXPECT_FLOAT_EQ(PrefsHelper::GetFloat("fpsPenalty", 0), 0.5f);
    EXPECT_EQ(PrefsHelper::GetString("DEVICE_ID_PREF", ""), "abc");
    EXPECT_EQ(store->flushes, 0);

    PrefsHelper::DeleteKey("AppOpenCount");
    EXPECT_FALSE(PrefsHelper::HasKey("AppOpenCount"));
    PrefsHelper::DeleteAll();
    EXPECT_FALSE(PrefsHelper::HasKey("DEVICE_ID_PREF"));
    EXPECT_TRUE(PrefsHelper::Save());
    // One flush in total, the one from Save: neither DeleteKey nor DeleteAll flushed on its own.
    EXPECT_EQ(store->flushes, 1);
}

TEST_F(Storage, SaveReportsARefusedFlushAndLogsIt) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    // From here the store turns flushes down; Save has to pass that on as false instead of only
    // logging it.
    store->refuseFlush = true;
    EXPECT_FALSE(PrefsHelper::Save());
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "saving to disk failed"));
}

TEST_F(Storage, ApplicationPauseLetsListenersWriteBeforeTheFlush) {
    eng::Engine engine;
    std::vector<std::string> order;
    engine.applicationPause.Connect([&](bool paused) {
        order.push_back(paused ? "paused" : "resumed");
        // Runs inside ApplicationPause. A count of 0 here proves that listeners are called before
        // the flush, so what they write goes out with it. On resume the count is already 1, hence
        // the condition.
        if (paused) {
            EXPECT_EQ(store->flushes, 0);
        }
    });
    EXPECT_TRUE(PrefsHelper::ApplicationPause(engine, true));
    EXPECT_EQ(store->flushes, 1);
    EXPECT_TRUE(PrefsHelper::ApplicationPause(engine, false));
    EXPECT_EQ(store->flushes, 1);  // coming back writes nothing
    EXPECT_EQ(order, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(Storage, LoadDataOfAnAbsentKeyIsNoRecordAndOfASavedOneAnEqualRecord) {
    EXPECT_EQ(UserData::saveName, "StorageData");
    EXPECT_FALSE(UserData::LoadData().has_value());
    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF").has_value());

    const UserData saved = Sample();
    saved.SaveData("USER_DATA_PREF");
    saved.SaveData();
    EXPECT_EQ(store->flushes, 0);  // saving a record does not flush
    // An empty optional never equals a record, so this comparison also proves that something was
    // loaded.
    EXPECT_EQ(UserData::LoadData("USER_DATA_PREF"), saved);
    EXPECT_EQ(UserData::LoadData(), saved);
}

TEST_F(Storage, TheTextHoldsEveryMemberByNameInDeclarationOrder) {
    const nlohmann::json j = nlohmann::json::parse(Sample().ToJSonString(), nullptr, true, false);
    std::vector<std::string> keys;
    // nlohmann sorts object keys; read the order from the text itself.
    const std::string text = Sample().ToJSonString();
    // Walks the top level only; members of nested records do not enter the list.
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    std::vector<std::pair<size_t, std::string>> positions;
    // The quotes and the colon are part of the search, so "Level" is not found inside
    // "GameCountBetweenLevelProgress". It relies on the text having no space between a name and
    // its colon.
    for (const auto& k : keys) positions.push_back({text.find("\"" + k + "\":"), k});
    // Pairs compare by position first, which turns the alphabetical names into the order of the
    // text.
    std::sort(positions.begin(), positions.end());
    std::vector<std::string> inText;
    for (const auto& p : positions) inText.push_back(p.second);
    // The list is exact: adding, removing, renaming or moving a member of the record fails here
    // until the list follows.
    EXPECT_EQ(inText, (std::vector<std::string>{"Level",
                                                "LoseMatch",
                                                "TutorialStep",
                                                "WinMatch",
                                                "MatchStarted",
                                                "TutorialFishPlayedList",
                                                "PlayerName",
                                                "FishIdSelected",
                                                "BladeIdSelected",
                                                "MapIdSelected",
                                                "IsActiveMapOcean",
                                                "EnableMusic",
                                                "EnableSound",
                                                "EnableHaptic",
                                                "ReducedMotion",
                                                "listFishUnlocked",
                                                "listFishPassProgression",
                                                "listBladeUnlocked",
                                                "listBladePassProgression",
                                                "listMapUnlocked",
                                                "listMapPassProgression",
                                                "DefaultProgressionInfo",
                                                "IsConvertedOldData",
                                                "GameCountBetweenLevelProgress",
                                                "listVariantPassProgression",
                                                "listVariantSelected",
                                                "LossStreak",
                                                "WinStreak"}));
    // For the nested record just the number of members is checked, not their names or order.
    EXPECT_EQ(j["DefaultProgressionInfo"].size(), 7u);
}

TEST_F(Storage, MembersATextLeavesOutKeepTheirDefaults) {
    // Leaves out members at both levels and adds one the record does not know. The unknown one
    // must be skipped without making the text unreadable.
    gb::GameStore().SetString("USER_DATA_PREF",
                              R"({"Level": 4, "DefaultProgressionInfo": {"CurrentIndexProgression": 2},
                                                    "SomethingNewer": [1, 2]})");
    const std::optional<UserData> u = UserData::LoadData("USER_DATA_PREF");
    ASSERT_TRUE(u);
    UserData expected;
    expected.Level = 4;
    expected.DefaultProgressionInfo.CurrentIndexProgression = 2;
    EXPECT_EQ(*u, expected);
}

// Text under the profile key that cannot be read: no record, and the text is kept
// under a key of its own (flushed) before anything can be saved over it.
struct UnreadableCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;
};
// A single bad member spoils the whole text. 99999999999 is valid JSON but exceeds a 32-bit int
// (2147483647), and the oversized number sits under the unknown key "x" beside a good Level, yet
// still no record may come back.
const UnreadableCase kUnreadable[] = {
    {"NotJson", "{\"Level\": 3, "},
    {"Empty", ""},
    {"AnArray", "[1, 2, 3]"},
    {"WrongType", R"({"Level": "three"})"},
    {"WrongNestedType", R"({"DefaultProgressionInfo": {"TargetFragmentProgression": 1.5}})"},
    {"IntOutOfRange", R"({"Level": 99999999999})"},
    {"BinaryJunk", "\x01\xff\xfe garbage"},
    {"OneLetter", "a"},
    {"NumberTooLargeForADouble", R"({"Level": 1, "x": 333E333333333})"},
    {"InvalidUtf8InAString", "{\"PlayerName\": \"\xff\xfe\"}"},
};
// Takes WithParamInterface rather than TestWithParam, because Storage already brings in
// testing::Test and a second copy of that base would be ambiguous.
class UnreadableText : public Storage, public testing::WithParamInterface<UnreadableCase> {};
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableText, testing::ValuesIn(kUnreadable),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(UnreadableText, IsKeptAsideAndLoggedAndNoRecordIsReturned) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    const std::string text = GetParam().text;
    gb::GameStore().SetString("USER_DATA_PREF", text);

    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF").has_value());
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", "<none>"), text);
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF", "<none>"), text);  // the original is untouched
    // SetString does not flush, so this one flush comes from LoadData securing the copy.
    EXPECT_EQ(store->flushes, 1);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "'USER_DATA_PREF' cannot be read"));
    EXPECT_TRUE(log.Contains("USER_DATA_PREF_UNREADABLE_1"));
}

TEST_F(Storage, AnOlderKeptTextIsNeverReplaced) {
    gbtest::ExpectErrorLogs expected;
    gb::GameStore().SetString("USER_DATA_PREF", "first broken");
    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF"));
    // Reading the same text again (a run that never saved its new profile) keeps one copy.
    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF"));
    EXPECT_FALSE(gb::GameStore().HasKey("USER_DATA_PREF_UNREADABLE_2"));

    // A different text takes the next number: "second broken" goes to _2 while _1 still holds
    // "first broken".
    gb::GameStore().SetString("USER_DATA_PREF", "second broken");
    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF"));
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", ""), "first broken");
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_2", ""), "second broken");
}

// A number where the record's text should be is no record either, and is kept aside
// (as its decimal text) before a new record can be saved over it.
TEST_F(Storage, ANumberUnderARecordKeyIsNoRecordAndIsKeptAside) {
    gbtest::ExpectErrorLogs expected;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { gb::GameStore().SetInt("USER_DATA_PREF", 5); }, "5"},
        {[] { gb::GameStore().SetFloat("USER_DATA_PREF", 2.5f); }, "2.5"},
    };
    // The trailing underscore keeps the name from hiding the fixture's `store`.
    for (const auto& [store_, kept] : cases) {
        SCOPED_TRACE(kept);
        // Clears the copy kept by the previous case; otherwise "2.5" would not land under _1,
        // where the check looks.
        gb::GameStore().DeleteAll();
        store_();
        EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF"));
        EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", "<none>"), kept);
    }
}

// A profile written as a blob into the store's file (by another tool) is kept aside with
// its bytes, like an unreadable text, and the new profile saved over the key leaves it be.
TEST(StorageFile, AProfileStoredAsABlobIsKeptAsideNotReplaced) {
    gbtest::ExpectErrorLogs expected;
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    // The length is given because the text starts with a zero byte, which would end a C string at
    // once. The 11 bytes are two control bytes, the brace, "Level" with its two quotes, and 0xff.
    const std::string bytes("\x00\x01{\"Level\"\xff", 11);
    {
        // Creates the file with its kv table, which the INSERT below needs. The block ends the
        // store's life before SQLite opens the file directly.
        auto store = eng::MakeSqliteStore(path);
        store->SetString("other", "x");
        ASSERT_TRUE(store->Flush());
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO kv (key, type, value) VALUES ('USER_DATA_PREF', 2, ?1)", -1,
                                     &insert, nullptr),
                  SQLITE_OK);
        // SQLITE_STATIC makes SQLite use the buffer without copying it, so `bytes` must stay
        // unchanged until the statement has run.
        sqlite3_bind_blob(insert, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // Must come before the close: sqlite3_close refuses a connection that still has an
        // unfinished statement.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    gb::SetGameStore(eng::MakeSqliteStore(path));
    EXPECT_FALSE(UserData::LoadData("USER_DATA_PREF"));
    UserData{}.SaveData("USER_DATA_PREF");  // the new profile's first save
    ASSERT_TRUE(gb::GameStore().Flush());
    // A new store over the same path has to find the values in the file, not in the first store's
    // memory.
    gb::SetGameStore(eng::MakeSqliteStore(path));  // the next start
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", "<none>"), bytes);
    EXPECT_TRUE(UserData::LoadData("USER_DATA_PREF").has_value());
    // No fixture does this here, and the store should let go of the file before `dir` goes out of
    // scope.
    gb::SetGameStore(nullptr);
}

TEST_F(Storage, FromJsonOverwritesThePresentMembersAndLeavesTheRecordAloneOnBadText) {
    UserData u = Sample();
    // A list in the text replaces the old one and is not merged: Manta and Dozir give way to
    // Kraken alone.
    u.FromJson(R"({"Level": 2, "listFishUnlocked": ["Kraken"]})");
    UserData expected = Sample();
    expected.Level = 2;
    expected.listFishUnlocked = {"Kraken"};
    EXPECT_EQ(u, expected);

    // PlayerName is fine here and only Level is wrong, yet the name must not change either: a
    // failed read applies nothing, as the last comparison shows.
    EXPECT_THROW(u.FromJson(R"({"PlayerName": "x", "Level": false})"), gb::json::RecordError);
    EXPECT_THROW(u.FromJson("not json"), gb::json::RecordError);
    EXPECT_EQ(u, expected);
}

TEST_F(Storage, ANameThatIsNoUtf8IsStillSavedAndReadBack) {
    UserData u;
    u.PlayerName = "Fin\xff";  // typed on a keyboard layout we do not expect
    // 0xff cannot occur in UTF-8. Reading a text with such a byte is refused, so saving has to
    // replace it, or the player's own profile would be unreadable at the next start.
    u.SaveData("USER_DATA_PREF");
    const std::optional<UserData> back = UserData::LoadData("USER_DATA_PREF");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PlayerName, "Fin\xEF\xBF\xBD");  // U+FFFD in place of the stray byte
}

TEST(UserDataRecord, AddFishIdPlayedKeepsEachHeroOnce) {
    UserData u;
    u.AddFishIdPlayed("Gladiator");
    u.AddFishIdPlayed("Manta");
    // The repeat neither adds a second entry nor moves the first one; the order of first play
    // stays.
    u.AddFishIdPlayed("Gladiator");
    EXPECT_EQ(u.TutorialFishPlayedList, (std::vector<std::string>{"Gladiator", "Manta"}));
}

}  // namespace
