// The profile on disk under abrupt ends: a writer killed at random moments of its saves
// and flushes, a disk that refuses a flush, a kill right after going to the background,
// and damaged store files at start-up.
//
// The killed writers are child processes (fork) running the game's own profile service
// over the SQLite store; the parent checks the file after every kill. The number of
// random kills defaults to a quick count; GB_PROFILE_KILL_RUNS=500 runs the full
// measurement (its figures are printed).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProfileTestSupport.h"
#include "engine/kv/StoreCheck.h"
#include "game/profile/PrefsHelper.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using gb::PrefsHelper;
using gb::PrefsKeys::USER_DATA_PREF;
using gb::PrefsKeys::USER_PLAYED_COUNT;

/// The profile of writer generation g. Every member depends on g, so a profile mixed
/// from two generations is told apart; every third one has a name long enough to
/// spill over several database pages.
gb::UserData Generation(int g) {
    gb::UserData u;
    u.Level = g;
    u.LoseMatch = g % 2;
    u.WinMatch = g * 3;
    u.MatchStarted = g * 5;
    u.PlayerName = "gen " + std::to_string(g) + std::string(g % 3 == 0 ? 9000 : 10, static_cast<char>('a' + g % 26));
    u.FishIdSelected = "hero" + std::to_string(g);
    for (int i = 0; i < g % 7; ++i) u.listFishUnlocked.push_back("fish" + std::to_string(g) + "_" + std::to_string(i));
    u.DefaultProgressionInfo.CurrentFragmentProgression = g;
    u.DefaultProgressionInfo.TargetFragmentProgression = g + 1;
    u.GameCountBetweenLevelProgress = g;
    return u;
}

/// Writes `value` whole or exits: the parent reads what the child got to disk.
void Report(int fd, int value) {
    if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) ::_exit(20);
}

/// The body of a writer child: the game's profile service over the store at `path`,
/// writing generation after generation. Odd generations go out the way a pause does
/// (dirty record, pause save, flush), even ones the way the end of a match does (forced
/// save, then the played count, which flushes). Each flushed generation is reported.
[[noreturn]] void WriterChild(const std::string& path, int reportFd) {
    eng::log::SetEnabled(false);  // a line per save would only slow the child down
    eng::Engine engine;
    gb::SetGameStore(eng::MakeSqliteStore(path));
    auto* profile = gb::UserDataService::Instance();
    if (!profile->Load()) ::_exit(3);
    int g = profile->UserPlayedCount();
    Report(reportFd, -1);  // ready
    for (;;) {
        ++g;
        profile->UserData = Generation(g);
        if (g % 2) {
            profile->SetDirty();
            PrefsHelper::SetInt(USER_PLAYED_COUNT, g);
            if (!PrefsHelper::ApplicationPause(engine, true)) ::_exit(4);
        } else {
            profile->Save(true);
            profile->UserPlayedCount(g);
            if (!PrefsHelper::Save()) ::_exit(5);
        }
        Report(reportFd, g);
    }
}

/// Reads whole ints from `fd` until the writer's end is closed.
std::vector<int> ReadReports(int fd) {
    std::vector<int> values;
    int v = 0;
    while (::read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v)) values.push_back(v);
    return values;
}

/// What the store at `path` holds, read the way the game reads it at start-up.
struct Stored {
    std::string integrity;
    int playedCount = -1;
    std::optional<gb::UserData> profile;
    bool keptAside = false;  // some text was set aside as unreadable
};
Stored ReadStore(const std::string& path) {
    Stored s;
    s.integrity = eng::CheckStoreFileIntegrity(path);
    gb::SetGameStore(eng::MakeSqliteStore(path));
    s.playedCount = gb::GameStore().GetInt(USER_PLAYED_COUNT, -1);
    s.profile = gb::UserData::LoadData(USER_DATA_PREF);
    for (const auto& key : gb::GameStore().Keys())
        if (key.find("_UNREADABLE_") != std::string::npos) s.keptAside = true;
    gb::SetGameStore(nullptr);  // closes the file before the next child opens it
    return s;
}

void WriteGeneration(const std::string& path, int g) {
    gb::SetGameStore(eng::MakeSqliteStore(path));
    Generation(g).SaveData(USER_DATA_PREF);
    gb::GameStore().SetInt(USER_PLAYED_COUNT, g);
    ASSERT_TRUE(gb::GameStore().Flush());
    gb::SetGameStore(nullptr);
}

int KillRuns() {
    const char* env = std::getenv("GB_PROFILE_KILL_RUNS");
    const int runs = env ? std::atoi(env) : 0;
    return runs > 0 ? runs : 40;
}

TEST(ProfileOnDisk, AWriterKilledAtRandomMomentsLeavesTheLastFlushedProfileOrTheOneBefore) {
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    WriteGeneration(path, 0);

    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 8000);
    const int runs = KillRuns();
    int lastReported = 0, atLast = 0, atNext = 0, generations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriterChild(path, fds[1]);
        }
        ::close(fds[1]);
        int ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "run " << run;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::vector<int> reports = ReadReports(fds[0]);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "run " << run << ": the writer stopped by itself, status " << status;
        const int before = lastReported;
        if (!reports.empty()) lastReported = reports.back();
        generations += lastReported - before;

        const Stored s = ReadStore(path);
        ASSERT_EQ(s.integrity, "ok") << "run " << run;
        ASSERT_FALSE(s.keptAside) << "run " << run;
        ASSERT_TRUE(s.profile) << "run " << run;
        ASSERT_TRUE(s.playedCount == lastReported || s.playedCount == lastReported + 1)
            << "run " << run << ": on disk " << s.playedCount << ", last reported " << lastReported;
        // Never a mixture: the profile and the count are of one generation.
        ASSERT_EQ(*s.profile, Generation(s.playedCount)) << "run " << run;
        (s.playedCount == lastReported ? atLast : atNext) += 1;
        lastReported = s.playedCount;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[ figures  ] %d kills, %d flushed generations (%.1f per run); read back: last reported %d, "
        "flushed but not yet reported %d; %.1f s\n",
        runs, generations, static_cast<double>(generations) / runs, atLast, atNext, seconds);
    RecordProperty("kills", runs);
    RecordProperty("generations", generations);
}

// A flush the disk refuses (here a file-size limit, as a full disk would): the flush
// says so, the game goes on, and the profile flushed before is what the file holds.
TEST(ProfileOnDisk, AFlushTheDiskRefusesReportsFailureAndKeepsThePreviousProfile) {
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    WriteGeneration(path, 1);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Engine engine;
        gb::SetGameStore(eng::MakeSqliteStore(path));
        auto* profile = gb::UserDataService::Instance();
        if (!profile->Load()) ::_exit(3);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        std::error_code ec;
        const auto wal = fs::file_size(path + "-wal", ec);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::max<rlim_t>(fs::file_size(path), ec ? 0 : wal);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);

        gbtest::LogCapture log;
        profile->UserData = Generation(2);
        profile->UserData.PlayerName.assign(300000, 'x');  // far more than the file may grow
        profile->SetDirty();
        if (PrefsHelper::ApplicationPause(engine, true)) ::_exit(5);
        if (!log.Contains(eng::log::Level::Error, "saving to disk failed")) ::_exit(6);
        // The game keeps running: frames, saves and further refused flushes.
        for (int i = 0; i < 30; ++i) engine.StepFrame(1.0 / 60);
        profile->AddLevel(1, true);
        if (PrefsHelper::Save()) ::_exit(7);
        if (profile->UserData.Level != 3) ::_exit(8);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const Stored s = ReadStore(path);
    EXPECT_EQ(s.integrity, "ok");
    EXPECT_EQ(s.playedCount, 1);
    ASSERT_TRUE(s.profile);
    EXPECT_EQ(*s.profile, Generation(1));
}

// Going to the background, then killed: what was written before is on disk, every time.
TEST(ProfileOnDisk, EverythingWrittenBeforeGoingToTheBackgroundSurvivesAKill) {
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    WriteGeneration(path, 1);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    constexpr int kRuns = 100;
    int survived = 0;
    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            eng::log::SetEnabled(false);
            eng::Engine engine;
            gb::SetGameStore(eng::MakeSqliteStore(path));
            auto* profile = gb::UserDataService::Instance();
            if (!profile->Load()) ::_exit(3);
            // Changes of every kind nobody flushed: the dirty record, a flag, a float.
            profile->UserData.Level = 1000 + run;
            profile->UserData.EnableMusic = run % 2 == 0;
            profile->SetDirty();
            PrefsHelper::SetInt("isFirstKill", run);
            PrefsHelper::SetFloat("total_time", static_cast<float>(run) * 1.5f);
            PrefsHelper::ApplicationPause(engine, true);
            Report(fds[1], run);
            // Still running when the kill comes: later changes that are never flushed.
            for (int i = 0;; ++i) {
                profile->UserData.Level = -i;
                profile->SetDirty();
                profile->Save(false);
                PrefsHelper::SetInt("isFirstKill", -i);
            }
        }
        ::close(fds[1]);
        int paused = -1;
        const bool reported = ::read(fds[0], &paused, sizeof paused) == static_cast<ssize_t>(sizeof paused);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        ASSERT_TRUE(reported) << "run " << run;

        gb::SetGameStore(eng::MakeSqliteStore(path));
        const std::optional<gb::UserData> u = gb::UserData::LoadData(USER_DATA_PREF);
        const bool ok = u && u->Level == 1000 + run && u->EnableMusic == (run % 2 == 0) &&
                        gb::GameStore().GetInt("isFirstKill", -1) == run &&
                        gb::GameStore().GetFloat("total_time", -1) == static_cast<float>(run) * 1.5f;
        gb::SetGameStore(nullptr);
        EXPECT_TRUE(ok) << "run " << run;
        survived += ok ? 1 : 0;
    }
    std::printf("[ figures  ] killed after going to the background: %d of %d kept everything written before\n",
                survived, kRuns);
    EXPECT_EQ(survived, kRuns);
}

// --- damaged files at start-up ----------------------------------------------------------

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// A store file with a profile and enough other entries to span many pages.
std::string HealthyStoreBytes(const profiletest::TempDir& dir) {
    const std::string path = dir.File("healthy.db");
    gb::SetGameStore(eng::MakeSqliteStore(path));
    Generation(3).SaveData(USER_DATA_PREF);
    for (int i = 0; i < 200; ++i) gb::GameStore().SetString("filler" + std::to_string(i), std::string(300, 'f'));
    EXPECT_TRUE(gb::GameStore().Flush());
    gb::SetGameStore(nullptr);  // the last connection checkpoints the WAL into the file
    std::string bytes = ReadFile(path);
    fs::remove(path);
    return bytes;
}

struct DamageCase {
    const char* name;
    std::string (*damage)(const std::string& healthy);
};
const DamageCase kDamage[] = {
    {"TruncatedToHalf", [](const std::string& h) { return h.substr(0, h.size() / 2); }},
    {"TruncatedInsideTheHeader", [](const std::string& h) { return h.substr(0, 50); }},
    {"RandomBytes",
     [](const std::string&) {
         std::mt19937 rng(99);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         return bytes;
     }},
    {"PagesOverwrittenWithJunk",
     [](const std::string& h) {
         std::string bytes = h;
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
         return bytes;
     }},
};
class DamagedStoreFile : public testing::TestWithParam<DamageCase> {};
INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreFile, testing::ValuesIn(kDamage),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(DamagedStoreFile, TheGameStartsWithANewProfileSaysSoAndKeepsTheDamagedFile) {
    profiletest::TempDir dir;
    const std::string damaged = GetParam().damage(HealthyStoreBytes(dir));
    const std::string path = dir.File("profile.db");
    WriteFile(path, damaged);

    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture log;
    eng::Engine engine;
    profiletest::LoadCatalogue();
    gb::SetGameStore(eng::MakeSqliteStore(path));
    auto* profile = gb::UserDataService::Instance();
    profile->Load();
    // Either the file was recognised as damaged, or the profile text in it was: a new
    // profile either way, and an error line saying what was done.
    EXPECT_TRUE(profile->IsNewUser());
    EXPECT_EQ(profile->UserData.Level, 1);
    EXPECT_TRUE(log.Contains(eng::log::Level::Error, "profile.db") ||
                log.Contains(eng::log::Level::Error, "USER_DATA_PREF"));
    profile->Save(true);
    EXPECT_TRUE(PrefsHelper::Save());
    gb::SetGameStore(nullptr);

    // The damaged bytes are still somewhere in the folder, untouched.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path() != path && ReadFile(entry.path()) == damaged) kept = true;
    EXPECT_TRUE(kept) << "the damaged file was not kept aside";
    // And the new profile is what the next start reads.
    const Stored next = ReadStore(path);
    EXPECT_EQ(next.integrity, "ok");
    ASSERT_TRUE(next.profile);
    EXPECT_EQ(next.profile->Level, 1);
}

TEST(ProfileOnDisk, ABrokenProfileTextInASoundFileIsKeptAsideAcrossRestarts) {
    profiletest::TempDir dir;
    const std::string path = dir.File("profile.db");
    const std::string broken = Generation(4).ToJSonString().substr(0, 120);
    gb::SetGameStore(eng::MakeSqliteStore(path));
    gb::GameStore().SetString(USER_DATA_PREF, broken);
    ASSERT_TRUE(gb::GameStore().Flush());
    gb::SetGameStore(nullptr);

    {
        gbtest::ExpectErrorLogs expected;
        gbtest::LogCapture log;
        eng::Engine engine;
        profiletest::LoadCatalogue();
        gb::SetGameStore(eng::MakeSqliteStore(path));
        auto* profile = gb::UserDataService::Instance();
        EXPECT_FALSE(profile->Load());
        EXPECT_TRUE(log.Contains(eng::log::Level::Error, "kept under 'USER_DATA_PREF_UNREADABLE_1'"));
        profile->UserData.Level = 2;
        profile->Save(true);
        EXPECT_TRUE(PrefsHelper::ApplicationPause(engine, true));
        gb::SetGameStore(nullptr);
    }
    gb::SetGameStore(eng::MakeSqliteStore(path));
    EXPECT_EQ(gb::GameStore().GetString("USER_DATA_PREF_UNREADABLE_1", ""), broken);
    const auto u = gb::UserData::LoadData(USER_DATA_PREF);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->Level, 2);
    gb::SetGameStore(nullptr);
}

}  // namespace
