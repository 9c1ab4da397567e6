// The data folder's files when they are not what the game left there: a named pipe, a
// link to /dev/zero, a folder, a regular file far too big. The game never blocks or
// reads without end on them: the settings, the journal and the log are refused and the
// game goes on without them; a profile store it cannot trust stops the start with
// status 2 rather than start a profile that saves nothing. Nothing there is touched.
//
// Also here: the settings file's permissions, the analytics report on a read-only
// folder, and a missing content folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/Settings.h"
#include "server/SqliteEventStore.h"
#include "engine/core/Log.h"
#include "engine/kv/KeyValueStore.h"
#include "game/services/EventJournal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kStartSeconds = 20;

/// Runs the binary's entry point in this (child) process with stdout and stderr sent to
/// `output` (nothing when empty).
int RunGillbladeTo(const std::string& output, std::vector<std::string> args) {
    const int fd = ::open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    args.insert(args.begin(), "gillblade");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return gb::app::Run(static_cast<int>(argv.size()), argv.data());
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Oddity { NamedPipe, LinkToZero, Folder, Oversized };

struct OddityCase {
    const char* name;
    Oddity oddity;
};

struct DataFile {
    const char* name;     // in the data folder
    std::uint64_t limit;  // the largest the game accepts (the oversized case is one more)
    /// The game's use of the file, in a child: 0 when it did what the file's policy says.
    std::function<int(const fs::path& data)> use;
    /// A log is only appended to: a big one is used, not refused.
    bool bigIsFine = false;
};

/// The start-up of `play`, up to the point where a bad profile store stops it.
int StartStopsWithStatus2(const fs::path& data) {
    return RunGillbladeTo("", {"--data-dir", data.string(), "play", "--headless"}) == 2 ? 0 : 3;
}

const std::vector<DataFile>& DataFiles() {
    static const std::vector<DataFile> files = {
        {"settings.json", gb::app::kMaxSettingsBytes,
         [](const fs::path& data) {
             const std::string path = (data / "settings.json").string();
             if (gb::app::SettingsText(gb::app::LoadSettings(path)) != gb::app::SettingsText(gb::app::GameSettings{}))
                 return 3;                                                       // the defaults are used
             return gb::app::SaveWindowSettings(path, 800, 600, false) ? 4 : 0;  // and nothing written
         }},
        {"profile.db", eng::kMaxStoreFileBytes,
         [](const fs::path& data) {
             // The store itself refuses too, whoever opens it: memory only, saving nothing.
             auto store = eng::MakeSqliteStore((data / "profile.db").string());
             store->SetInt("wins", 1);
             if (store->Flush()) return 4;
             return StartStopsWithStatus2(data);
         }},
        {"profile.db-wal", eng::kMaxStoreFileBytes, [](const fs::path& data) { return StartStopsWithStatus2(data); }},
        {"analytics.jsonl", gb::kMaxJournalBytes,
         [](const fs::path& data) {
             gb::EventJournal journal((data / "analytics.jsonl").string());
             return journal.Append(gb::JournalChannel::Events, "probe", {}) == 0 ? 0 : 3;
         }},
        {"analytics.jsonl.ack", gb::kMaxJournalStateBytes,
         [](const fs::path& data) {
             gb::EventJournal journal((data / "analytics.jsonl").string());
             return journal.Append(gb::JournalChannel::Events, "probe", {}) == 0 ? 0 : 3;
         }},
        {"gillblade.log", 0,
         [](const fs::path& data) {
             eng::log::SetFile((data / "gillblade.log").string());
             eng::log::Warn("a line for the log file");
             eng::log::SetFile({});
             return 0;
         },
         true},
    };
    return files;
}

constexpr OddityCase kOddities[] = {{"named_pipe", Oddity::NamedPipe},
                                    {"link_to_dev_zero", Oddity::LinkToZero},
                                    {"folder", Oddity::Folder},
                                    {"oversized", Oddity::Oversized}};

struct Found {
    mode_t type = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const Found&) const = default;
};

Found LookAt(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return {};
    return {static_cast<mode_t>(st.st_mode & S_IFMT), st.st_ino, S_ISREG(st.st_mode) ? st.st_size : 0};
}

class DataFolderFile : public testing::TestWithParam<std::tuple<std::size_t, OddityCase>> {};

TEST_P(DataFolderFile, IsRefusedWithoutBlockingAndLeftAsItIs) {
    const DataFile& file = DataFiles()[std::get<0>(GetParam())];
    const Oddity oddity = std::get<1>(GetParam()).oddity;
    gbtest::TempDir dir("gb_datafile");
    const fs::path path = dir.path / file.name;
    switch (oddity) {
        case Oddity::NamedPipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Oddity::LinkToZero: fs::create_symlink("/dev/zero", path); break;
        case Oddity::Folder: fs::create_directory(path); break;
        case Oddity::Oversized:
            // Sparse: the size without the disk space.
            std::ofstream(path).close();
            fs::resize_file(path, (file.bigIsFine ? 256ull * 1024 * 1024 : file.limit) + 1);
            break;
    }
    const Found before = LookAt(path);

    const gbtest::ChildOutcome child = gbtest::RunInChild(kStartSeconds, [&] { return file.use(dir.path); });
    EXPECT_TRUE(child.Ok()) << child.Describe();
    if (file.bigIsFine && oddity == Oddity::Oversized) {
        EXPECT_GT(LookAt(path).size, before.size) << "a big log is still appended to";
    } else {
        EXPECT_EQ(LookAt(path), before) << "the file was changed or replaced";
    }
    if (oddity == Oddity::LinkToZero) {
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DataFolderFile,
                         testing::Combine(testing::Range<std::size_t>(0, 6), testing::ValuesIn(kOddities)),
                         [](const testing::TestParamInfo<DataFolderFile::ParamType>& param) {
                             std::string name = DataFiles()[std::get<0>(param.param)].name;
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name + "_" + std::get<1>(param.param).name;
                         });

/// Sets the umask for a scope.
struct Umask {
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

mode_t Permissions(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

// The file holds the developer access code and the ad SDK key.
TEST(SettingsFilePermissions, ANewFileIsTheOwnersAloneAndARewriteKeepsTheModeItHas) {
    gbtest::TempDir dir("gb_settingsmode");
    const fs::path path = dir.path / "settings.json";
    for (mode_t mask : {mode_t{077}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        const Umask scoped(mask);
        fs::remove(path);
        (void)gb::app::LoadSettings(path.string());
        EXPECT_EQ(Permissions(path), 0600u);
    }
    ::chmod(path.c_str(), 0640);
    const Umask scoped(077);
    ASSERT_TRUE(gb::app::SaveWindowSettings(path.string(), 800, 600, false));
    EXPECT_EQ(Permissions(path), 0640u);
    ASSERT_TRUE(gb::app::SaveSettings(path.string(), gb::app::GameSettings{}));
    EXPECT_EQ(Permissions(path), 0640u);
}

// The report only reads: a folder it cannot write is no reason to refuse it.
TEST(AnalyticsReadOnly, TheReportReadsAJournalInAFolderItCannotWrite) {
    gbtest::TempDir dir("gb_analyticsro");
    std::ofstream(dir.path / "analytics.jsonl")
        << R"({"seq":1,"ch":"events","t":1766545200123,"event":"battle_1_win","params":{}})"
        << "\n";
    ::chmod(dir.path.c_str(), 0555);
    const std::string output =
        (fs::temp_directory_path() / ("gb_analyticsro_out_" + std::to_string(::getpid()))).string();
    const gbtest::ChildOutcome child = gbtest::RunInChild(kStartSeconds, [&] {
        // Root writes anywhere: become nobody, for whom the folder is read-only.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return 9;
        return RunGillbladeTo(output, {"--data-dir", dir.path.string(), "analytics"});
    });
    ::chmod(dir.path.c_str(), 0755);
    const std::string out = ReadText(output);
    fs::remove(output);
    EXPECT_TRUE(child.Ok()) << child.Describe() << "\n" << out;
    EXPECT_NE(out.find("battle_1_win"), std::string::npos) << out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator{}), 1) << "nothing was written";
}

struct ContentCommand {
    const char* name;
    std::vector<std::string> args;  // the content folder goes where "DIR" stands
};

class MissingContent : public testing::TestWithParam<ContentCommand> {};

TEST_P(MissingContent, IsNamedWithStatus2) {
    gbtest::TempDir dir("gb_nocontent");
    std::ofstream(dir.path / "a-file") << "x";
    for (const fs::path& folder : {dir.path / "no-content", dir.path / "a-file"}) {
        SCOPED_TRACE(folder.string());
        std::vector<std::string> args = GetParam().args;
        for (auto& a : args)
            if (a == "DIR") a = folder.string();
            else if (a == "DATA") a = dir.File("data");
        const std::string output = dir.File("output");
        const gbtest::ChildOutcome child = gbtest::RunInChild(kStartSeconds,
                                                              [&] { return RunGillbladeTo(output, args); });
        const std::string out = ReadText(output);
        EXPECT_TRUE(child.Ok(2)) << child.Describe() << "\n" << out;
        // Said as what it is, before anything looks for a map or a record in it.
        EXPECT_NE(out.find("content folder \"" + folder.string() + "\""), std::string::npos) << out;
        EXPECT_EQ(out.find("unknown map"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MissingContent,
    testing::Values(ContentCommand{"simulate", {"--content", "DIR", "simulate"}},
                    ContentCommand{"play", {"--data-dir", "DATA", "--content", "DIR", "play", "--headless"}},
                    ContentCommand{"after_the_command", {"simulate", "--content", "DIR"}},
                    ContentCommand{"validate_content", {"validate-content", "--content", "DIR"}}),
    [](const testing::TestParamInfo<ContentCommand>& param) { return std::string(param.param.name); });

}  // namespace

// The same report over a back office's store: every player's events, each once.
TEST(AnalyticsStore, TheReportReadsABackOfficesStoreAndRefusesAMissingOne) {
    gbtest::TempDir dir("gb_analyticsstore");
    const std::string db = (dir.path / "events.db").string();
    {
        gb::server::SqliteEventStore store(db);
        gb::server::CollectorBatch batch;
        batch.journal = "j1";
        for (uint64_t seq = 1; seq <= 3; ++seq)
            batch.events.push_back({seq, "events", 1766545200123, seq == 3 ? "battle_1_win" : "battle_1_start", {}});
        store.Store(batch, "d1");
        store.Store(batch, "d1");  // a repeat changes nothing
    }
    const std::string output = (dir.path / "out.txt").string();
    const gbtest::ChildOutcome child = gbtest::RunInChild(kStartSeconds, [&] {
        return RunGillbladeTo(output, {"--data-dir", dir.path.string(), "analytics", "--store", db});
    });
    const std::string out = ReadText(output);
    EXPECT_TRUE(child.Ok()) << child.Describe() << "\n" << out;
    EXPECT_NE(out.find("3 events"), std::string::npos) << out;
    EXPECT_NE(out.find("started 2, won 1"), std::string::npos) << out;
    const gbtest::ChildOutcome missing = gbtest::RunInChild(kStartSeconds, [&] {
        return RunGillbladeTo(output, {"--data-dir", dir.path.string(), "analytics", "--store", db + ".none"});
    });
    EXPECT_TRUE(missing.Ok(1)) << missing.Describe();
}
