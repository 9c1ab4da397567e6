// The player's country: the device language's table, the geolocation lookup against a
// loopback service with each way it can fail, and the device identifier kept across
// starts on one data folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DeviceLocale.h"
#include "engine/core/Engine.h"
#include "engine/kv/DeviceStore.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"
#include "game/core/Store.h"
#include "game/services/AnalyticService.h"
#include "game/services/DeviceInfo.h"
#include "game/services/LocationService.h"
#include "tests/support/CountingStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace gbtest {
namespace {

TEST(LocationLanguage, LocalesMapToTheTablesCountriesOddCodesIncluded) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The codes are the table's own and are checked as they stand; Greek giving JR is expected
    // here. Both separators, either letter case, an encoding suffix and the older code iw for
    // Hebrew are covered.
    const Case cases[] = {
        {"vi_VN.UTF-8", "Vietnamese", "VN"},
        {"el_GR.UTF-8", "Greek", "JR"},
        {"bg_BG", "Bulgarian", "BJ"},
        {"cs_CZ.UTF-8", "Czech", "HK"},
        {"fo_FO", "Faroese", "FU"},
        {"sr_RS@latin", "SerboCroatian", "SP"},
        {"hr-HR", "SerboCroatian", "SP"},
        {"nl_NL", "Dutch", "BE"},
        {"eu_ES", "Basque", "US"},
        {"ca_ES", "Catalan", "ES"},
        {"pt-BR", "Portuguese", "PT"},
        {"nb_NO", "Norwegian", "NO"},
        {"iw_IL", "Hebrew", "IL"},
        {"zh_TW.UTF-8", "ChineseTraditional", "CN"},
        {"zh-Hans-CN", "ChineseSimplified", "CN"},
        {"zh", "Chinese", "CN"},
        {"EN_gb", "English", "US"},
        // Languages the table does not have, and none at all, map like Unknown.
        {"sw_KE", "Unknown", "US"},
        {"C", "Unknown", "US"},
        {"POSIX", "Unknown", "US"},
        {"", "Unknown", "US"},
        {"C.UTF-8", "Unknown", "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The lookup has two steps, locale to language name and name to country. The locale's
        // region is not the answer: EN_gb gives US and pt-BR gives PT. For Chinese, the region or
        // script does pick the language name.
        const std::string language = gb::LocationService::LanguageOfLocale(c.locale);
        EXPECT_EQ(language, c.language);
        EXPECT_EQ(gb::LocationService::CountryOfLanguage(language), c.country);
    }
    EXPECT_EQ(gb::LocationService::CountryOfLanguage("Esperanto"), "US");
}

TEST(LocationLanguage, LcAllOverridesLangAndEmptyValuesCountAsUnset) {
    EXPECT_EQ(eng::LocaleFromEnvironment("vi_VN.UTF-8", "en_US.UTF-8"), "vi_VN.UTF-8");
    EXPECT_EQ(eng::LocaleFromEnvironment("", "fr_FR"), "fr_FR");
    // A null pointer is what getenv returns for a variable that is not set. It is treated like an
    // empty value, and with neither present the result is empty, which maps to Unknown.
    EXPECT_EQ(eng::LocaleFromEnvironment(nullptr, "fr_FR"), "fr_FR");
    EXPECT_EQ(eng::LocaleFromEnvironment(nullptr, nullptr), "");
}

/// A LocationService in a headless engine, its device set to Vietnamese, asking a
/// loopback geolocation service whose answer each test chooses.
class LocationLookup : public testing::Test {
protected:
    void SetUp() override {
        gb::SetGameStore(eng::MakeMemoryStore());
        // The handler runs on a server thread and reads status and body without a lock, so tests
        // set them before they start a lookup. The counter and the stall flag are atomic because
        // they are touched while a request is running.
        server.server.Get("/json", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            if (stall) server.gate.Wait(std::chrono::seconds(10));
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
    }

    /// Adds the service (it refreshes when it starts, on the first frame).
    gb::LocationService& Make(bool network = true) {
        auto* o = engine.CreateObject("LocationService");
        service = o->AddComponent<gb::LocationService>();
        service->serverURL = server.Url("/json");
        service->DeviceLocale = [] { return std::string("vi_VN.UTF-8"); };
        service->NetworkReachable = [this, network] { return network && networkUp; };
        service->connectTimeoutMs = 500;
        // Half a second ends a stalled request well within the five seconds that StepUntilAnswered
        // allows.
        service->totalTimeoutMs = 500;
        return *service;
    }
    /// Steps frames until the lookup in flight has an outcome (at most ~5 s of real time).
    void StepUntilAnswered() {
        engine.StepFrame(1.0 / 60);
        for (int i = 0; i < 500 && service->IsRefreshing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.StepFrame(1.0 / 60);
        }
        ASSERT_FALSE(service->IsRefreshing());
    }

    eng::Engine engine;
    gb::LocationService* service = nullptr;
    std::atomic<int> requests{0};
    std::atomic<bool> stall{false};
    int status = 200;
    // Germany differs from the Vietnamese device on purpose: DE can come only from the lookup and
    // VN only from the language, so the code tells which path was taken.
    std::string body = R"({"status":"success","country":"Germany","countryCode":"DE"})";
    bool networkUp = true;
    // Last: it stops (releasing a stalled handler) before the members its handler reads go.
    LoopbackHttpServer server;
};

TEST_F(LocationLookup, ASuccessfulLookupSetsTheCountryOnceForTheRun) {
    LogCapture log;
    gb::LocationService& s = Make();
    StepUntilAnswered();
    EXPECT_EQ(s.countryCode, "DE");
    // The language's country is kept in its own field, so a successful lookup does not overwrite
    // the fallback.
    EXPECT_EQ(s.languageCountryCode, "VN");
    EXPECT_TRUE(s.isInit);
    EXPECT_EQ(s.GetCountryCode(), "DE");
    EXPECT_TRUE(log.Contains("RefeshLocation2:: DE"));
    EXPECT_TRUE(log.Contains("GetCountryCode:: DE"));
    // Later online matches do not ask again.
    s.RefeshLocation();
    StepUntilAnswered();
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(LocationLookup, AnswersThatAreNotASuccessFallBackToTheLanguageCountry) {
    struct Case {
        const char* name;
        int status;
        // Most bodies carry DE although they must be refused, so an answer taken by mistake would
        // show up as DE instead of VN. The 503 row has a perfectly good body: the HTTP status
        // decides first.
        const char* body;
        bool errorLine;  // an unreadable answer is reported at error level
        const char* logged;
    };
    const Case cases[] = {
        {"status fail", 200, R"({"status":"fail","message":"private range","countryCode":"DE"})", false,
         "answered status \"fail\""},
        {"no status", 200, R"({"countryCode":"DE"})", false, "answered status \"\""},
        {"malformed JSON", 200, R"({"status":"success","countryCode":)", true, "GetLocation error::"},
        {"not an object", 200, R"(["success"])", true, "GetLocation error::"},
        {"code of the wrong type", 200, R"({"status":"success","countryCode":49})", true, "GetLocation error::"},
        {"HTTP error", 503, R"({"status":"success","countryCode":"DE"})", false, "Error While Sending: HTTP 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        body = c.body;
        LogCapture log;
        std::unique_ptr<ExpectErrorLogs> expected;
        // Created before the service starts and kept in a pointer outside the if, so that it lasts
        // until the end of the case. It is made only for rows whose answer cannot be read.
        if (c.errorLine) expected = std::make_unique<ExpectErrorLogs>();
        gb::LocationService& s = Make();
        StepUntilAnswered();
        EXPECT_EQ(s.countryCode, "VN");
        EXPECT_FALSE(s.isInit);
        EXPECT_EQ(s.GetCountryCode(), "VN");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("RefeshLocation1:: VN"));
        // Compares both ways: the error line must appear for unreadable answers and must be absent
        // for those that are merely refused.
        EXPECT_EQ(log.Contains(eng::log::Level::Error, "GetLocation error::"), c.errorLine);
        // The fixture's engine is shared by the cases, so the old service has to be gone before
        // the next one is made. Flushing destroys it now, without stepping another frame.
        engine.Destroy(service->gameObject());
        engine.FlushDestroyed();
    }
}

// Only two ASCII letters are a country; a forged answer neither becomes the player's
// country nor writes a line of its own (or an escape sequence) into the log.
TEST_F(LocationLookup, OnlyTwoAsciiLettersAreTakenAsTheCountry) {
    struct Case {
        const char* name;
        std::string code;  // as JSON text
        const char* country;
    };
    const Case cases[] = {
        {"capitals", "DE", "DE"},
        {"lower case is normalised", "de", "DE"},
        {"three letters", "DEU", "VN"},
        {"one letter", "D", "VN"},
        {"empty", "", "VN"},
        {"a digit", "D1", "VN"},
        {"a forged line with a colour", "D\\n\\u001b[31mE", "VN"},
        {"non-ASCII letters", "\xc3\x85\xc3\x84", "VN"},
        {"fullwidth letters", "\xef\xbc\xa4\xef\xbc\xa5", "VN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = R"({"status":"success","country":"Somewhere","countryCode":")" + c.code + R"("})";
        LogCapture log;
        gb::LocationService& s = Make();
        StepUntilAnswered();
        EXPECT_EQ(s.GetCountryCode(), c.country);
        // VN marks the refused rows, since no row answers with it. A refused code also leaves
        // isInit unset, so a later refresh may try again.
        EXPECT_EQ(s.isInit, std::string(c.country) != "VN");
        for (const LogCapture::Line& line : log.Lines()) {
            // The refused text is mentioned in the warning, so it must be cleaned or left out
            // there. A raw line break would let the answer add a log line that looks genuine.
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find('\x1b'), std::string::npos) << line.text;
        }
        if (std::string(c.country) == "VN") {
            EXPECT_TRUE(log.Contains(eng::log::Level::Warn, "which is no country code"));
        }
        engine.Destroy(service->gameObject());
        engine.FlushDestroyed();
    }
}

TEST_F(LocationLookup, AFailedLookupIsTriedAgainByTheNextRefresh) {
    body = R"({"status":"fail"})";
    gb::LocationService& s = Make();
    StepUntilAnswered();
    EXPECT_EQ(s.GetCountryCode(), "VN");
    // Changed while no request is running; the next lookup reads it.
    body = R"({"status":"success","countryCode":"BR"})";
    s.RefeshLocation();  // the next online match
    StepUntilAnswered();
    // The failed lookup did not set isInit, so the second refresh sent a request of its own.
    EXPECT_EQ(requests.load(), 2);
    EXPECT_EQ(s.GetCountryCode(), "BR");
    EXPECT_TRUE(s.isInit);
}

TEST_F(LocationLookup, AHangingServiceNeitherHoldsAFrameNorKeepsTheCountryEmpty) {
    stall = true;
    LogCapture log;
    gb::LocationService& s = Make();
    engine.StepFrame(1.0 / 60);  // starts the lookup and returns while the service stalls
    EXPECT_TRUE(s.IsRefreshing());
    // Reading the country does not wait for the lookup: the language's value is returned until an
    // answer arrives.
    EXPECT_EQ(s.GetCountryCode(), "VN");  // the language country answers meanwhile
    s.RefeshLocation();                   // joins the lookup in flight
    StepUntilAnswered();                  // the client's timeout ends it
    EXPECT_EQ(s.countryCode, "VN");
    EXPECT_FALSE(s.isInit);
    EXPECT_TRUE(log.Contains(eng::log::Level::Warn, "Error While Sending:"));
    server.gate.Open();
    // The handler counts a request before it stalls, so a second one would show here. The refresh
    // made during the lookup added none.
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(LocationLookup, WithoutANetworkNothingIsSentAndTheLanguageCountryIsUsed) {
    LogCapture log;
    gb::LocationService& s = Make(false);
    engine.StepFrame(1.0 / 60);
    // Reachability is checked before anything is sent, so one frame is enough to reach the
    // fallback and no lookup is left in flight.
    EXPECT_FALSE(s.IsRefreshing());
    EXPECT_EQ(s.countryCode, "VN");
    EXPECT_TRUE(log.Contains("Error While Sending: no network"));
    EXPECT_EQ(requests.load(), 0);
    // Back online, the next match start finds the country.
    s.NetworkReachable = [] { return true; };
    s.RefeshLocation();
    StepUntilAnswered();
    EXPECT_EQ(s.GetCountryCode(), "DE");
}

TEST_F(LocationLookup, AnUnreachableServiceFallsBackToo) {
    gb::LocationService& s = Make();
    // Replaced after Make but before the first frame, and so in time for the service's first
    // lookup.
    s.serverURL = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/json";
    StepUntilAnswered();
    EXPECT_EQ(s.GetCountryCode(), "VN");
    EXPECT_FALSE(s.isInit);
}

TEST(DeviceIdentifier, IsMadeOnceAndKeptAcrossStartsOnOneDataFolder) {
    TempDir dir("gb_device_id");
    const std::string file = dir.File("profile.db");
    std::string first;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Both rounds open the same file. The second can match the first only if the identifier
        // was really written to it.
        gb::SetGameStore(eng::MakeDeviceStore(file));
        {
            eng::Engine engine;
            auto* s = engine.CreateObject("LocationService")->AddComponent<gb::LocationService>();
            s->DeviceLocale = [] { return std::string("en_US"); };
            engine.StepFrame(1.0 / 60);
            // The identifier is 32 lower-case hexadecimal digits, without separators.
            ASSERT_EQ(s->deviceId.size(), 32u);
            EXPECT_EQ(s->deviceId.find_first_not_of("0123456789abcdef"), std::string::npos);
            if (start == 0) first = s->deviceId;
            else EXPECT_EQ(s->deviceId, first);
        }
        // Replaces the file's store after the engine is gone, so that the next round opens the
        // file anew instead of reading values still held in memory.
        gb::SetGameStore(eng::MakeMemoryStore());
    }
    // Another device (another data folder) gets another identifier.
    auto other = eng::MakeMemoryStore();
    EXPECT_NE(gb::DeviceIdentifier(*other), first);
}

// The attribution id and the device identifier are one value. A store from before,
// holding both, keeps the one analytics already reported, whichever start reads first.
TEST(DeviceIdentifier, TwoStoredIdentifiersBecomeTheOneAnalyticsReported) {
    // Two values of the usual length of 32 that cannot be confused, so the result shows which key
    // won.
    const std::string mine(32, 'a'), reported(32, 'b');
    struct Case {
        const char* name;
        std::string device, old;  // "" : the key is absent
        bool refuseFlush;
        std::string expected;
        bool oldKeyLeft;
    };
    const Case cases[] = {
        {"both, different", mine, reported, false, reported, false},
        {"only the old one", "", reported, false, reported, false},
        {"only the device's", mine, "", false, mine, false},
        {"both, the store refusing writes", mine, reported, true, reported, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = std::make_unique<CountingStore>();
        // Ownership moves to the game store below, so this reference is how the test still reaches
        // the keys and the flush switch.
        CountingStore& store = *owned;
        if (!c.device.empty()) store.SetString("DEVICE_ID_PREF", c.device);
        if (!c.old.empty()) store.SetString("ATTRIBUTION_DEVICE_ID", c.old);
        store.refuseFlush = c.refuseFlush;
        gb::SetGameStore(std::move(owned));
        eng::Engine engine;
        auto* analytics = engine.CreateObject("AnalyticService")->AddComponent<gb::AnalyticService>();
        // Analytics reads first and the plain identifier second. The second call must agree even
        // after the first has already merged the keys.
        EXPECT_EQ(analytics->GetAttributionId(), c.expected);
        EXPECT_EQ(gb::DeviceIdentifier(store), c.expected);
        // The old key goes only once the merged value has been flushed. If the store refuses, the
        // old key stays, so a later start can still find the reported identifier.
        EXPECT_EQ(store.HasKey("ATTRIBUTION_DEVICE_ID"), c.oldKeyLeft);
        if (!c.refuseFlush) {
            EXPECT_EQ(store.GetString("DEVICE_ID_PREF", ""), c.expected);
        }
        gb::SetGameStore(eng::MakeMemoryStore());
    }
}

TEST(DeviceIdentifier, ANewIdentifierIsFlushedAndIsTheAttributionId) {
    auto owned = std::make_unique<CountingStore>();
    CountingStore& store = *owned;
    gb::SetGameStore(std::move(owned));
    {
        eng::Engine engine;
        auto* analytics = engine.CreateObject("AnalyticService")->AddComponent<gb::AnalyticService>();
        const std::string id = analytics->GetAttributionId();
        EXPECT_EQ(id.size(), 32u);
        // Flushed at creation, not at some later save. If the game died first, the next start
        // would otherwise make up a different identifier.
        EXPECT_GE(store.flushes, 1);
        EXPECT_EQ(gb::DeviceIdentifier(store), id);
        // Just one key is written. Asking for the attribution id must not bring the old key back.
        EXPECT_EQ(store.Keys(), std::vector<std::string>{"DEVICE_ID_PREF"});
    }
    gb::SetGameStore(eng::MakeMemoryStore());
}

TEST(SafeArea, ThePortraitInsetIsAQuarterOfTheNotchAndLandscapeHasNone) {
    // The notch is 2400 - 2320 = 80 pixels, and a quarter of it is 20. The same heights in
    // landscape give 0.
    EXPECT_FLOAT_EQ(gb::NotchInset(gb::NotchScreenOrientaton::Portrait, 2400, 2320), 20);
    EXPECT_FLOAT_EQ(gb::NotchInset(gb::NotchScreenOrientaton::Landscape, 2400, 2320), 0);
    EXPECT_EQ(gb::DeviceProfile::GetDeviceProfile(), gb::ProfileRange::Unknow);
}

// The platform's safe area, as the window hands it to the engine, moves and shrinks a
// panel: in portrait by a quarter of the notch (pixels as they are without a canvas),
// in landscape by the side insets in the canvas's own units.
TEST(SafeArea, ThePlatformsSafeAreaShrinksThePanel) {
    struct Case {
        const char* name;
        gb::NotchScreenOrientaton orientation;
        eng::Vec2 screen, safeOrigin, safeSize;
        bool underCanvas;
        // In portrait, with a centred pivot, a size of -25 and a shift of -7.5 put the top edge 20
        // lower, a quarter of the 80-pixel notch, and the bottom edge 5 higher. In landscape the
        // width shrinks by 1920 - 1800 = 120. At scale 2 the missing 240 pixels are again 120
        // canvas units.
        eng::Vec2 position, sizeDelta;
    } cases[] = {
        {"portrait notch",
         gb::NotchScreenOrientaton::Portrait,
         {1080, 2400},
         {0, 80},
         {1080, 2320},
         false,
         {0, -7.5f},
         {0, -25}},
        {"landscape notch, canvas scale 1",
         gb::NotchScreenOrientaton::Landscape,
         {1920, 1080},
         {60, 0},
         {1800, 1080},
         true,
         {0, 0},
         {-120, 0}},
        {"landscape notch, canvas scale 2",
         gb::NotchScreenOrientaton::Landscape,
         {3840, 2160},
         {120, 0},
         {3600, 2160},
         true,
         {0, 0},
         {-120, 0}},
        {"no safe area given: the whole screen",
         gb::NotchScreenOrientaton::Landscape,
         {1920, 1080},
         {},
         {},
         true,
         {0, 0},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Engine engine;
        engine.input().SetScreenSize(c.screen);
        engine.input().SetSafeArea(c.safeOrigin, c.safeSize);
        eng::GameObject* root = engine.CreateObject("Root");
        // The reference resolution sets the canvas scale: a 3840 x 2160 screen over 1920 x 1080
        // gives 2.
        if (c.underCanvas) root->AddComponent<eng::UICanvas>()->referenceResolution = {1920, 1080};
        eng::GameObject* panelGo = engine.CreateObject("Panel", root);
        auto* rect = panelGo->AddComponent<eng::RectTransform>();
        rect->Stretch(0);
        // The panel starts off centre so that the horizontal handling can be seen: portrait leaves
        // the 40 alone, landscape sets it to 0.
        rect->SetAnchoredPosition({40, 0});
        panelGo->AddComponent<gb::DetectNotchScreen>()->GameOrientation = c.orientation;
        LogCapture log;
        engine.StepFrame(1.0 / 60);
        EXPECT_NEAR(rect->AnchoredPosition().x, c.orientation == gb::NotchScreenOrientaton::Portrait ? 40 : 0, 1e-3);
        EXPECT_NEAR(rect->AnchoredPosition().y, c.position.y, 1e-3);
        EXPECT_NEAR(rect->sizeDelta.x, c.sizeDelta.x, 1e-3);
        EXPECT_NEAR(rect->sizeDelta.y, c.sizeDelta.y, 1e-3);
        // A safe area of zero size means that none was given. The whole screen is then used, the
        // panel does not shrink, and the log line names the screen size.
        const eng::Vec2 safe = c.safeSize.x > 0 ? c.safeSize : c.screen;
        EXPECT_TRUE(log.Contains(fmt::format("Panel ::areaSafe:: ({}, {})", safe.x, safe.y)));
    }
}

}  // namespace
}  // namespace gbtest
