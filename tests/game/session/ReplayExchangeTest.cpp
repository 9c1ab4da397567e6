// Replays handed to and taken from the player: a picked file either plays in the
// viewer or is refused with the one line the settings panel shows, and a download is
// named by its UTC time.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchSimulator.h"
#include "game/session/ReplayExchange.h"

namespace {

using namespace gb;

// Simulates one match, derives bad variants from it and checks what CheckLoadedReplay answers to
// each, then checks the names ReplayDownloadName gives to two times. The recording is shared by
// const reference, so a case that needs an edited one changes its own copy. The log guard works
// through its lifetime: the scope that holds one runs silent, and the log is switched on when it
// ends.
struct QuietExchangeLog {
    QuietExchangeLog() { eng::log::SetEnabled(false); }
    ~QuietExchangeLog() { eng::log::SetEnabled(true); }
};

// Simulated on the first call and kept for the rest of the run, so later calls return the same
// seed and frames at no cost.
const MatchRecording& LoadableMatch() {
    static const MatchRecording recording = [] {
        QuietExchangeLog quiet;
        SimulationOptions o;
        o.playedBefore = 5;
        o.matchTime = 8;
        o.seed = 9;
        MatchRecording r;
        SimulateMatch(o, 0, &r);
        return r;
    }();
    return recording;
}

TEST(ReplayExchangeTest, APickedFileIsPlayedOrRefusedWithTheLineShownOnScreen) {
    QuietExchangeLog quiet;
    const std::string good = EncodeRecording(LoadableMatch());
    MatchRecording otherRules = LoadableMatch();
    // Flipping the lowest bit gives a value that differs from the real fingerprint, whatever that
    // is.
    otherRules.rulesFingerprint ^= 1;
    MatchRecording otherContent = LoadableMatch();
    otherContent.contentFingerprint ^= 1;
    MatchRecording advert = LoadableMatch();
    advert.unreplayable = "the revive went through an advert";
    struct Case {
        const char* what;
        std::string bytes;
        std::string pickProblem;
        bool plays;
        // Only the start is compared. Where a case gives just the common prefix, the size check in
        // the loop still demands a reason after it.
        std::string messageStart;
    };
    const std::vector<Case> cases = {
        {"a recording of this build", good, "", true, "Replay loaded"},
        {"other rules", EncodeRecording(otherRules), "", false, "Replay not loaded: recorded under other rules"},
        {"other content", EncodeRecording(otherContent), "", false, "Replay not loaded: recorded with other content"},
        {"an advert's match", EncodeRecording(advert), "", false, "Replay not loaded: this match cannot be replayed"},
        {"cut short", good.substr(0, good.size() / 2), "", false, "Replay not loaded: "},
        {"not a recording", "a shopping list\n", "", false, "Replay not loaded: "},
        {"empty", "", "", false, "Replay not loaded: "},
        // Over the cap though it starts as a recording: refused before it is read.
        {"too big", good + std::string(kMaxLoadedReplayBytes, '\0'), "", false,
         "Replay not loaded: the file is too big"},
        {"the page could not read it", "", "the file is too big", false, "Replay not loaded: the file is too big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedReplay loaded = CheckLoadedReplay(c.bytes, c.pickProblem);
        EXPECT_EQ(loaded.recording.has_value(), c.plays);
        // A backward search from position 0 can match only at 0, so this is a starts-with test.
        EXPECT_EQ(loaded.message.rfind(c.messageStart, 0), 0u) << loaded.message;
        if (!c.plays) {
            EXPECT_GT(loaded.message.size(), std::string("Replay not loaded: ").size()) << "names no reason";
        }
    }
    // The message does not show which match was decoded, so the seed and frame count are compared
    // with the source.
    const LoadedReplay loaded = CheckLoadedReplay(good);
    ASSERT_TRUE(loaded.recording);
    EXPECT_EQ(loaded.recording->seed, LoadableMatch().seed);
    EXPECT_EQ(loaded.recording->frames.size(), LoadableMatch().frames.size());
}

TEST(ReplayExchangeTest, TheDownloadIsNamedByItsUtcTime) {
    using namespace std::chrono;
    // 2027-01-02 00:07:05 UTC, and a time late in a December evening.
    const sys_seconds early = sys_days{year{2027} / January / 2} + hours{0} + minutes{7} + seconds{5};
    // One second before the year turns: a shift to a zone ahead of UTC would change the day, month
    // and year in the name.
    const sys_seconds late = sys_days{year{2026} / December / 31} + hours{23} + minutes{59} + seconds{59};
    EXPECT_EQ(ReplayDownloadName(early), "gillblade-replay-20270102-000705.gbreplay");
    EXPECT_EQ(ReplayDownloadName(late), "gillblade-replay-20261231-235959.gbreplay");
}

}  // namespace
