// RemoteConfigManager against a scripted client, and the lookups of RemoteConfigData.
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "game/config/RemoteConfigManager.h"
#include "tests/support/LogCapture.h"

namespace gb {
namespace {

using eng::log::Level;

/// A client whose completions the test fires by hand, as the main-thread queue would.
class FakeRemoteClient : public IRemoteConfigClient {
public:
    // The callback is only kept, so the manager stays at this step until the test calls
    // dependencyDone. An empty callback member means that the manager never asked for that step.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        dependencyDone = std::move(done);
    }
    void SetDefaults(std::map<std::string, std::string> d) override {
        defaultsSet = true;
        defaults = std::move(d);
    }
    void FetchAsync(std::chrono::seconds expiration, std::function<void(FetchTaskResult)> done) override {
        fetchExpiration = expiration;
        fetchDone = std::move(done);
    }
    FetchInfo LastFetch() const override { return lastFetch; }
    void ActivateAsync(std::function<void(bool)> done) override { activateDone = std::move(done); }
    // Keys come back in the order the test listed them, which lets a test check the order of the
    // rebuilt document. With throwOnKeys set, the call fails as a broken client would.
    std::vector<std::string> ActiveKeys() const override {
        if (throwOnKeys) throw std::runtime_error("client broke");
        std::vector<std::string> keys;
        for (auto& [k, v] : values) keys.push_back(k);
        return keys;
    }
    // The first entry with the key wins, and an unknown key gives empty text.
    std::string GetValueString(const std::string& key) const override {
        for (auto& [k, v] : values)
            if (k == key) return v;
        return {};
    }

    std::function<void(DependencyStatus)> dependencyDone;
    std::function<void(FetchTaskResult)> fetchDone;
    std::function<void(bool)> activateDone;
    bool defaultsSet = false;
    std::map<std::string, std::string> defaults;
    // Starts at -1 so that an expiration of zero passed by the manager can be told from no fetch
    // at all.
    std::chrono::seconds fetchExpiration{-1};
    FetchInfo lastFetch;
    std::vector<std::pair<std::string, std::string>> values;  // in the service's order
    bool throwOnKeys = false;
};

class FakeAnalytics : public IEventAnalyticsClient {
public:
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override {
        // Throws before recording, so a failed event never appears in events.
        if (throwOnLog) throw std::runtime_error("analytics down");
        events.push_back({name, parameters});
    }
    struct Event {
        std::string name;
        std::vector<EventParameter> parameters;
    };
    std::vector<Event> events;
    bool throwOnLog = false;
};

// The 45 is chosen apart from the record's constructor default of 20, so a test can tell whether
// the asset was read. The nested record shows whether members missing from another text are filled
// in from here.
constexpr const char* kShipped = R"({"AdsInterval": 45, "knock_back_data": {"distance": 1}})";

class RemoteConfigManagerTest : public testing::Test {
protected:
    // The manager member is already built when this body runs, so the asset is there in time only
    // because the manager reads it after construction.
    RemoteConfigManagerTest() { content.Write("configs/remoteconfig", kShipped); }

    /// Init up to a started fetch.
    void StartFetch() {
        // Each completion has to be fired in turn: the dependency check first, and only its
        // Available result makes the manager call FetchAsync. The asserts stop a test from calling
        // an empty callback.
        manager->Init();
        ASSERT_TRUE(client.dependencyDone);
        client.dependencyDone(DependencyStatus::Available);
        ASSERT_TRUE(client.fetchDone);
    }
    /// A fetch that completes with `values` and is activated.
    void SucceedWith(std::vector<std::pair<std::string, std::string>> values) {
        StartFetch();
        // Values and status are set before fetchDone fires, because the manager asks for the last
        // fetch inside that callback and goes on to activation only when it reads Success.
        client.values = std::move(values);
        client.lastFetch.status = LastFetchStatus::Success;
        client.fetchDone(FetchTaskResult::Completed);
        ASSERT_TRUE(client.activateDone);
        // Activation is the last step: the cache is written and the completion event raised only
        // after this call.
        client.activateDone(true);
    }

    gbtest::TempContentDir content;
    gbtest::CountingStore store;
    FakeRemoteClient client;
    FakeAnalytics analytics;
    // Built after the client, analytics and store it refers to, and destroyed before them. A test
    // may replace or reset it to play a later start or an early end.
    std::unique_ptr<RemoteConfigManager> manager = std::make_unique<RemoteConfigManager>(client, analytics, store);
    std::vector<bool> raised;
    // Records each completion event with its flag, so a test can tell an event carrying false from
    // no event.
    eng::ConnectionId conn = manager->onRemoteConfigFetchComplete.Connect([this](bool ok) { raised.push_back(ok); });
};

TEST_F(RemoteConfigManagerTest, FailedDependencyCheckLeavesEverythingOff) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::LogCapture log;
    manager->Init();
    client.dependencyDone(DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(RemoteConfigManager::IsAnalyticInitSuccess());
    // The fake fills fetchDone only in FetchAsync, so an empty one proves that no fetch was begun.
    EXPECT_FALSE(client.fetchDone);
    EXPECT_EQ(manager->GetDependencyStatus(), DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.Contains(Level::Error, "UnavailableMissing"));
}

TEST_F(RemoteConfigManagerTest, ModulesFollowTheSceneSwitches) {
    // The switch has to be set before the dependency check completes, since that is when modules
    // are started. Only the fetch is left out: the manager still counts as initialized and
    // analytics still comes up.
    manager->enableRemoteConfig = false;
    manager->Init();
    client.dependencyDone(DependencyStatus::Available);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_TRUE(RemoteConfigManager::IsAnalyticInitSuccess());
    EXPECT_FALSE(client.fetchDone);
}

TEST_F(RemoteConfigManagerTest, FirstStartWithoutCacheUsesTheShippedAsset) {
    gbtest::LogCapture log;
    StartFetch();
    EXPECT_TRUE(log.Contains("Load EnableRemoteConfigModule"));
    EXPECT_TRUE(client.defaultsSet);
    // The client is given an empty set of defaults; the shipped values come from the manager's own
    // text, not from the client.
    EXPECT_TRUE(client.defaults.empty());
    // Zero asks for fresh values at each start, however recent the last fetch was.
    EXPECT_EQ(client.fetchExpiration, std::chrono::seconds(0));
    EXPECT_EQ(manager->DefaultsRemoteConfig(), kShipped);
    const RemoteConfigData r = manager->ParseConfig();
    EXPECT_EQ(r.AdsInterval, 45);
    ASSERT_TRUE(r.knock_back_data);
}

TEST_F(RemoteConfigManagerTest, CachedTextWinsOverTheAsset) {
    store.SetString("CONFIG_REMOTE_LOCAL", R"({"AdsInterval": 7})");
    StartFetch();
    // The cached 7 beats the asset's 45. The cache has no knock_back_data, so the next check finds
    // the asset's record, which shows the two texts are read one over the other.
    EXPECT_EQ(manager->ParseConfig().AdsInterval, 7);
    EXPECT_TRUE(manager->ParseConfig().knock_back_data) << "members the cache leaves out keep the asset's";
}

TEST_F(RemoteConfigManagerTest, EmptyCachedTextGivesTheShippedRecord) {
    store.SetString("CONFIG_REMOTE_LOCAL", "");
    StartFetch();
    EXPECT_EQ(manager->DefaultsRemoteConfig(), "");
    EXPECT_EQ(manager->ParseConfig().AdsInterval, 45);
}

TEST_F(RemoteConfigManagerTest, DamagedCacheFallsBackToTheAsset) {
    const gbtest::ExpectErrorLogs errorsExpected;
    // The object breaks off after the colon. The damage is noticed while the text is being loaded,
    // the error names the key, and the asset's text is taken whole.
    store.SetString("CONFIG_REMOTE_LOCAL", "{\"AdsInterval\": ");
    gbtest::LogCapture log;
    StartFetch();
    EXPECT_EQ(manager->DefaultsRemoteConfig(), kShipped);
    EXPECT_TRUE(log.Contains(Level::Error, "CONFIG_REMOTE_LOCAL"));
}

TEST_F(RemoteConfigManagerTest, NoCacheAndNoAssetGivesConstructorDefaults) {
    // This second directory takes the place of the fixture's, so the asset written by the fixture
    // is not found and AdsInterval ends at the constructor's 20 instead of 45.
    gbtest::TempContentDir empty;
    StartFetch();
    EXPECT_EQ(manager->DefaultsRemoteConfig(), "");
    EXPECT_EQ(manager->ParseConfig().AdsInterval, 20);
}

TEST_F(RemoteConfigManagerTest, EveryFetchOutcomeThatEndsWithoutValues) {
    const gbtest::ExpectErrorLogs errorsExpected;
    using TP = std::chrono::system_clock::time_point;
    struct Case {
        FetchTaskResult task;
        LastFetchStatus status;
        FetchFailureReason reason;
        Level level;
        std::string line;
        // The flags expected from onRemoteConfigFetchComplete. A cancelled or faulted task raises
        // false; a completed task whose last fetch did not succeed raises nothing, so a listener
        // must not count on an event for each fetch.
        std::vector<bool> raised;
    };
    const Case cases[] = {
        {FetchTaskResult::Cancelled, {}, {}, Level::Warn, "[RemoteConfig] Fetch canceled.", {false}},
        {FetchTaskResult::Faulted, {}, {}, Level::Error, "[RemoteConfig] Fetch encountered an error.", {false}},
        // No source configured: the same line, routine (the cached or shipped values are the plan).
        {FetchTaskResult::Faulted,
         LastFetchStatus::Failure,
         FetchFailureReason::NotConfigured,
         Level::Info,
         "[RemoteConfig] Fetch encountered an error.",
         {false}},
        {FetchTaskResult::Completed,
         LastFetchStatus::Pending,
         {},
         Level::Error,
         "[RemoteConfig] Latest Fetch call still pending.",
         {}},
        {FetchTaskResult::Completed,
         LastFetchStatus::Failure,
         FetchFailureReason::Throttled,
         Level::Error,
         "[RemoteConfig] Fetch throttled until 2024-03-01 12:00:00",
         {}},
        {FetchTaskResult::Completed,
         LastFetchStatus::Failure,
         FetchFailureReason::Error,
         Level::Error,
         "[RemoteConfig] Fetch failed for unknown reason",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Client, store and manager are new for each case, so a callback or stored text from one
        // row cannot satisfy the checks of the next.
        FakeRemoteClient fresh;
        gbtest::CountingStore s;
        RemoteConfigManager m(fresh, analytics, s);
        std::vector<bool> seen;
        m.onRemoteConfigFetchComplete.Connect([&](bool ok) { seen.push_back(ok); });
        m.Init();
        fresh.dependencyDone(DependencyStatus::Available);
        // The last time is the end of throttling: 1709294400 seconds after the epoch is 2024-03-01
        // 12:00:00 UTC, the text the throttled row expects. The other rows carry it too, but their
        // lines do not show it.
        fresh.lastFetch = {c.status, c.reason, TP{}, TP{std::chrono::seconds(1709294400)}};
        // A usable value lies ready in the client, so the empty store at the end shows that the
        // manager ignores it unless the fetch succeeded.
        fresh.values = {{"AdsInterval", "1"}};
        gbtest::LogCapture log;
        fresh.fetchDone(c.task);
        EXPECT_TRUE(log.Contains(c.level, c.line));
        EXPECT_EQ(seen, c.raised);
        // No outcome in the table may reach activation, the step that would put the fetched values
        // in force.
        EXPECT_FALSE(fresh.activateDone);
        EXPECT_FALSE(m.IsRemoteConfigFetchComplete());
        EXPECT_FALSE(s.HasKey("CONFIG_REMOTE_LOCAL"));
    }
}

TEST_F(RemoteConfigManagerTest, SuccessfulFetchIsActivatedCachedAndFlushed) {
    gbtest::LogCapture log;
    // The client delivers each value as text. The rebuilt document holds them as JSON values, so
    // "30" becomes a number and "true" a boolean.
    SucceedWith({{"AdsInterval", "30"}, {"AB_Offer", "true"}});
    EXPECT_TRUE(log.Contains(Level::Info, "[RemoteConfig] Fetch completed successfully!"));
    // SucceedWith sets only the status of the last fetch, so its time is still the epoch.
    EXPECT_TRUE(log.Contains(Level::Info,
                             "[RemoteConfig] Remote data loaded and ready (last fetch time 1970-01-01 00:00:00)."));
    // The keys keep the client's order. Sorted by bytes, AB_Offer would come first, because 'B' is
    // lower than 'd'.
    const std::string expected = R"({"AdsInterval":30,"AB_Offer":true})";
    EXPECT_TRUE(log.Contains("ShowAllConfigs::: " + expected));
    EXPECT_EQ(store.GetString("CONFIG_REMOTE_LOCAL", ""), expected);
    // The new text is flushed at once, and one fetch costs one flush.
    EXPECT_EQ(store.flushes, 1);
    EXPECT_TRUE(manager->IsRemoteConfigFetchComplete());
    EXPECT_EQ(raised, std::vector<bool>{true});

    // The fetched keys replace the shipped values; the rest keep them.
    const RemoteConfigData r = manager->ParseConfig();
    EXPECT_EQ(r.AdsInterval, 30);
    EXPECT_TRUE(r.AB_Offer);
    // Neither the fetched document nor the shipped one names AdsFirstShow, so this 2 is the
    // record's own default, the third and last source of a value.
    EXPECT_EQ(r.AdsFirstShow, 2);
    ASSERT_TRUE(r.knock_back_data) << "left out by the server: the shipped record's";
    EXPECT_EQ(r.knock_back_data->distance, 1.0f);
}

// A partial document used to replace the whole configuration (every nested record
// gone), after which the match set-up silently swapped in the shipped file instead.
TEST_F(RemoteConfigManagerTest, APartialDocumentIsCachedAsReceivedAndReadOverTheShippedOneAtEveryStart) {
    SucceedWith({{"knock_back_data", R"({"distance":3})"}});
    // A value that is itself JSON is nested as an object, not stored as a quoted string. Nothing
    // from the shipped text is mixed into the cache, so the shipped values are read anew at each
    // parse.
    EXPECT_EQ(store.GetString("CONFIG_REMOTE_LOCAL", ""), R"({"knock_back_data":{"distance":3}})");
    // The first pass reads through the manager that fetched, the second through one that found
    // only the cache. Both must give distance 3 from the document and 45 from the asset.
    for (int start = 0; start < 2; ++start) {
        const RemoteConfigData r = manager->ParseConfig();
        ASSERT_TRUE(r.knock_back_data);
        EXPECT_EQ(r.knock_back_data->distance, 3.0f);
        EXPECT_EQ(r.AdsInterval, 45) << "absent from the document: the shipped value";
        // The next start: a new manager whose fetch fails, reading the cache.
        FakeRemoteClient offline;
        manager = std::make_unique<RemoteConfigManager>(offline, analytics, store);
        gbtest::LogCapture log;
        manager->Init();
        offline.dependencyDone(DependencyStatus::Available);
        // The cached text is in force once the dependency check is done, before any fetch has
        // ended, so a start without a network need not wait for it.
        EXPECT_EQ(manager->DefaultsRemoteConfig(), R"({"knock_back_data":{"distance":3}})");
        // A document that names only some members is a normal case and must load without a line at
        // Error level.
        for (const auto& line : log.Lines()) EXPECT_LT(line.level, Level::Error) << line.text;
    }
}

// A key with a '"' was inserted unescaped, which broke the whole document.
TEST_F(RemoteConfigManagerTest, KeysAreEscapedWhenTheDocumentIsRebuilt) {
    // The key holds a quote and a backslash, and both must be escaped in the stored text.
    // AdsInterval comes after it, so reading 30 back shows that the document is still whole beyond
    // the odd key.
    SucceedWith({{"odd\"key\\", "1"}, {"AdsInterval", "30"}});
    EXPECT_EQ(store.GetString("CONFIG_REMOTE_LOCAL", ""), R"({"odd\"key\\":1,"AdsInterval":30})");
    EXPECT_EQ(manager->ParseConfig().AdsInterval, 30);
}

TEST_F(RemoteConfigManagerTest, NoRemoteKeysKeepsTheCacheAndStoresItAgain) {
    store.SetString("CONFIG_REMOTE_LOCAL", R"({"AdsInterval": 7})");
    SucceedWith({});
    // The space after the colon is still there: with no remote keys the text in force is stored as
    // it stands, not parsed and written anew. It still costs a flush, and the fetch still counts
    // as complete.
    EXPECT_EQ(store.GetString("CONFIG_REMOTE_LOCAL", ""), R"({"AdsInterval": 7})");
    EXPECT_EQ(store.flushes, 1);
    EXPECT_EQ(manager->ParseConfig().AdsInterval, 7);
    EXPECT_TRUE(manager->IsRemoteConfigFetchComplete());
}

TEST_F(RemoteConfigManagerTest, UnusableRemoteValuesNeverReplaceTheCache) {
    const gbtest::ExpectErrorLogs errorsExpected;
    store.SetString("CONFIG_REMOTE_LOCAL", R"({"AdsInterval": 7})");
    // Two ways to be unusable: thirty is not JSON at all, while "30" in quotes is valid JSON but a
    // string where the record needs a number. The second shows that the document is also checked
    // against the record before it replaces the cache.
    for (auto values : {std::vector<std::pair<std::string, std::string>>{{"AdsInterval", "thirty"}},
                        std::vector<std::pair<std::string, std::string>>{{"AdsInterval", "\"30\""}}}) {
        gbtest::LogCapture log;
        client.values = values;
        // Called directly, with no Init or fetch before it, because this is the step that rebuilds
        // the document from the client's values and stores it.
        manager->ShowAllConfigs();
        EXPECT_TRUE(log.Contains(Level::Error, "GetRemoteConfigJson: "));
        EXPECT_EQ(store.GetString("CONFIG_REMOTE_LOCAL", ""), R"({"AdsInterval": 7})");
        client.values.clear();
    }
    // Now the client itself fails while listing its keys. The manager must catch the exception and
    // log its text under the same prefix as a bad value.
    client.throwOnKeys = true;
    gbtest::LogCapture log;
    manager->ShowAllConfigs();
    EXPECT_TRUE(log.Contains(Level::Error, "GetRemoteConfigJson: client broke"));
}

TEST_F(RemoteConfigManagerTest, CompletionAfterTheManagerIsGoneIsDropped) {
    StartFetch();
    // The client still holds the fetch callback after its manager is destroyed, as happens when
    // the game closes during a fetch. The callback has to notice this and return before it asks
    // for activation.
    manager.reset();
    client.lastFetch.status = LastFetchStatus::Success;
    client.fetchDone(FetchTaskResult::Completed);  // must not touch the dead manager
    EXPECT_FALSE(client.activateDone);
}

TEST(RemoteConfigParse, BrokenTextLogsParseConfigErrorAndGivesDefaults) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::CountingStore store;
    FakeRemoteClient client;
    FakeAnalytics analytics;
    gbtest::TempContentDir content;
    // The trailing comma leaves the object unfinished. The 3 before it must not be used: a text
    // that fails to parse gives the whole record its defaults, so AdsInterval is 20.
    content.Write("configs/remoteconfig", R"({"AdsInterval": 3,)");
    RemoteConfigManager m(client, analytics, store);
    m.Init();
    client.dependencyDone(DependencyStatus::Available);
    // Capturing starts after Init and the dependency check, so the error looked for is the one
    // logged by ParseConfig itself.
    gbtest::LogCapture log;
    const RemoteConfigData r = m.ParseConfig();
    EXPECT_TRUE(log.Contains(Level::Error, "ParseConfig: error: "));
    EXPECT_EQ(r.AdsInterval, 20);
    // The nested tutorial record has defaults of its own, which must survive the failed parse as
    // well.
    EXPECT_EQ(r.sessionTutorial.FishId, std::vector<std::string>{"Gladiator"});
}

// ---- events ------------------------------------------------------------------------

TEST_F(RemoteConfigManagerTest, EventNamesAndParameterNamesAreValidated) {
    // Spaces and hyphens both become underscores, in event names here and in parameter names
    // below.
    manager->LogEvent("level up-now");
    // One entry for each kind of value. The null one is left out, so six entries give five
    // parameters and those after it move up one place.
    manager->LogEvent("ad shown", EventDictionary{{"ad-type", std::string("video")},
                                                  {"missing", nullptr},
                                                  {"count", int32_t{3}},
                                                  {"big", int64_t{1} << 40},
                                                  {"ratio", 0.5f},
                                                  {"ok", true}});
    manager->LogEvent("plain", EventDictionary{});
    ASSERT_EQ(analytics.events.size(), 3u);
    EXPECT_EQ(analytics.events[0].name, "level_up_now");
    const auto& p = analytics.events[1].parameters;
    EXPECT_EQ(analytics.events[1].name, "ad_shown");
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].name, "ad_type");
    EXPECT_EQ(std::get<std::string>(p[0].value), "video");
    // The client sees only text, 64-bit integers and doubles: the 32-bit 3 is widened, and the
    // flag at the end is sent as the text "true".
    EXPECT_EQ(std::get<int64_t>(p[1].value), 3);
    // 2 to the power of 40 does not fit in 32 bits, so a narrowing on the way would show here.
    EXPECT_EQ(std::get<int64_t>(p[2].value), int64_t{1} << 40);
    // 0.5 is exact in both float and double, so the widened value can be compared for equality.
    EXPECT_EQ(std::get<double>(p[3].value), 0.5);
    EXPECT_EQ(std::get<std::string>(p[4].value), "true");
    // An empty dictionary still sends the event, just without parameters.
    EXPECT_TRUE(analytics.events[2].parameters.empty());
}

TEST_F(RemoteConfigManagerTest, NullParameterAndClientFailureAreLoggedNotThrown) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::LogCapture log;
    // A null parameter costs a warning that names it, not an exception; the client is not failing
    // yet.
    manager->LogEvent("e", EventDictionary{{"who", nullptr}});
    EXPECT_TRUE(log.Contains(Level::Warn, "LogEvent:: Parameter who is null"));
    analytics.throwOnLog = true;
    EXPECT_NO_THROW(manager->LogEvent("e"));
    EXPECT_NO_THROW(manager->LogEvent("e", EventDictionary{{"n", int32_t{1}}}));
    // One line for each call, so both forms of LogEvent, with and without parameters, catch the
    // client's exception. A caller in the game never has to guard an event.
    EXPECT_EQ(log.Count("analytics down"), 2);
}

// ---- RemoteConfigData lookups ------------------------------------------------------

TEST(RemoteConfigData, LevelUpDataByKillTakesTheHighestReachedStep) {
    RemoteConfigData r;
    EXPECT_EQ(r.GetLevelUpDataByKill(5), nullptr) << "no table at all";
    r.level_up_datas = LevelUpDatas{
        {{.levelID = 0, .kill_required = 0}, {.levelID = 1, .kill_required = 3}, {.levelID = 2, .kill_required = 6}}};
    // The steps start at 0, 3 and 6 kills. Five kills reach 3 but not 6, so level 1 applies;
    // exactly 6 is already level 2, and 100 stays on the last step.
    const std::pair<int, int> cases[] = {{0, 0}, {5, 1}, {6, 2}, {100, 2}};
    for (auto [kill, level] : cases) EXPECT_EQ(r.GetLevelUpDataByKill(kill)->levelID, level) << kill;
    // The lowest step now needs one kill, so zero kills reach none and the result is null. Callers
    // must expect this even when a table is present.
    r.level_up_datas->data = {{.levelID = 0, .kill_required = 1}, {.levelID = 1, .kill_required = 3}};
    EXPECT_EQ(r.GetLevelUpDataByKill(0), nullptr);
    // A table that is present but empty is a separate case from no table at all, and gives null
    // too.
    r.level_up_datas->data.clear();
    EXPECT_EQ(r.GetLevelUpDataByKill(0), nullptr);
}

TEST(RemoteConfigData, HeroByIdCarriesRemoteStatsOverACatalogueCopy) {
    const gbtest::ExpectErrorLogs errorsExpected;
    FishDataConfig catalogue;
    catalogue.FishDatas = {{.Id = "Shark",
                            .HP = 1,
                            .StrikeDamage = 1,
                            .PowerStrikeDamage = 1,
                            .PowerStrikeCoolDown = 1,
                            .MoveSpeed = 1,
                            .RushSpeed = 8,
                            .MaxEnergy = 9,
                            .Skills = {SkillEnum::ExpandAtBegin}},
                           {.Id = "Eel"}};
    // The five numbers are HP, strike damage, power strike damage, move speed and power strike
    // cool-down, matched by position. They differ from each other and from the catalogue's 1, so a
    // swapped or uncopied field would show below.
    HeroRemoteDatas remote{{{"Shark", 100, 20, 40, 6, 2.5f}, {"Ghost", 1, 1, 1, 1, 1}}};
    const std::optional<FishData> f = remote.GetFishByID("Shark", catalogue);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->HP, 100.0f);
    EXPECT_EQ(f->StrikeDamage, 20.0f);
    EXPECT_EQ(f->PowerStrikeDamage, 40.0f);
    EXPECT_EQ(f->MoveSpeed, 6.0f);
    EXPECT_EQ(f->PowerStrikeCoolDown, 2.5f);
    // Rush speed, energy and skills have no remote counterpart, so the result keeps the
    // catalogue's.
    EXPECT_EQ(f->RushSpeed, 8.0f);
    EXPECT_EQ(f->MaxEnergy, 9.0f);
    EXPECT_EQ(f->Skills, std::vector<SkillEnum>{SkillEnum::ExpandAtBegin});
    EXPECT_EQ(catalogue.FishDatas[0].HP, 1.0f) << "the catalogue is untouched";

    // A hero must be in both lists under the same spelling: Eel is only in the catalogue, Ghost
    // only in the remote data, and shark differs from Shark in its first letter. Each gives no
    // result and an error with the id.
    for (const char* missing : {"Eel", "Ghost", "shark"}) {
        gbtest::LogCapture log;
        EXPECT_FALSE(remote.GetFishByID(missing, catalogue)) << missing;
        EXPECT_TRUE(log.Contains(Level::Error, std::string("hero not valid ") + missing));
    }
}

}  // namespace
}  // namespace gb

namespace gb {
namespace {

// A manager built without clients must bear each public call. Init, LogEvent and ShowAllConfigs
// each log an error of their own, and the manager stays uninitialized.
TEST(RemoteConfigUnbound, InitAndEventsWithoutClientsAreLoggedNotFatal) {
    const gbtest::ExpectErrorLogs errorsExpected;
    RemoteConfigManager m;
    gbtest::LogCapture log;
    m.Init();
    m.LogEvent("e");
    m.ShowAllConfigs();
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "without a remote configuration client"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "no analytics client"));
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "GetRemoteConfigJson: "));
}

}  // namespace
}  // namespace gb
