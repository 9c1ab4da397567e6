// Writers of paths a player or operator gives: settings.json, screenshots, the analytics
// journal and its state file, and the commands that take such a path. Only a regular
// file (or nothing, in a folder that exists) is ever written; a named pipe, a device, a
// folder or a link to one is left exactly as it was, and a missing folder is not made.
//
// Each write runs in a child process with a time limit: a writer that opens a named
// pipe waits for a reader for ever, and must fail its case rather than stall the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/Commands.h"
#include "app/commands/Settings.h"
#include "engine/sdl/Png.h"
#include "game/services/EventJournal.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kWriterSeconds = 20;

enum class Target { MissingFolder, NamedPipe, DeviceNode, Folder, LinkToPipe, LinkToFile, GoodPath };

struct TargetCase {
    const char* name;
    Target target;
};

constexpr TargetCase kTargets[] = {
    {"missing_folder", Target::MissingFolder}, {"named_pipe", Target::NamedPipe},
    {"device_node", Target::DeviceNode},       {"folder", Target::Folder},
    {"link_to_a_pipe", Target::LinkToPipe},    {"link_to_a_file", Target::LinkToFile},
    {"good_path", Target::GoodPath},
};

bool IsWritten(Target t) { return t == Target::LinkToFile || t == Target::GoodPath; }

/// Makes what the case puts at `dir`/`name` and returns the path to hand the writer.
std::string MakeTarget(Target t, const fs::path& dir, const std::string& name) {
    const fs::path path = dir / name;
    switch (t) {
        case Target::MissingFolder: return (dir / "no-such-folder" / name).string();
        case Target::NamedPipe: EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Target::DeviceNode:
            // A copy of /dev/null's node where we may make one; elsewhere the node itself,
            // which a process that cannot make nodes cannot replace either.
            if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return "/dev/null";
            break;
        case Target::Folder: fs::create_directory(path); break;
        case Target::LinkToPipe:
            EXPECT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
            fs::create_symlink(dir / "pipe", path);
            break;
        case Target::LinkToFile:
            std::ofstream(dir / "real-file") << "old";
            fs::create_symlink(dir / "real-file", path);
            break;
        case Target::GoodPath: break;
    }
    return path.string();
}

/// What stands at a path, to tell that a refused write left it alone.
struct Standing {
    bool exists = false;
    mode_t type = 0;
    ino_t inode = 0;
    bool operator==(const Standing&) const = default;
};

Standing Look(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<mode_t>(st.st_mode & S_IFMT), st.st_ino};
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int RunGillbladeQuietly(std::vector<std::string> args) {
    // The child's own output is of no interest here; only its status.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    args.insert(args.begin(), "gillblade");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return gb::app::Run(static_cast<int>(argv.size()), argv.data());
}

struct Writer {
    const char* name;
    const char* file;  // the name it writes in the case's folder
    /// True when it reports the file written.
    std::function<bool(const std::string& path)> write;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"settings", "settings.json",
         [](const std::string& path) { return gb::app::SaveSettings(path, gb::app::GameSettings{}); }},
        {"screenshot", "shot.png",
         [](const std::string& path) {
             const std::vector<uint8_t> pixels(4 * 4 * 4, 200);
             return eng::WritePngRgba(path, 4, 4, pixels);
         }},
        {"journal", "session.jsonl",
         [](const std::string& path) {
             gb::EventJournal journal(path);
             return journal.Append(gb::JournalChannel::Events, "probe", {}) != 0;
         }},
        // The case's path is the state file of a journal beside it, written when a
        // batch is acknowledged.
        {"journal_state", "session.jsonl.ack",
         [](const std::string& path) {
             gb::EventJournal journal(path.substr(0, path.size() - 4));
             if (journal.Append(gb::JournalChannel::Events, "probe", {}) == 0) return false;
             journal.Acknowledge(journal.ReadBatch(10));
             return journal.AckedSeq() != 0;
         }},
    };
    return writers;
}

class OutputPaths : public testing::TestWithParam<std::tuple<std::size_t, TargetCase>> {};

TEST_P(OutputPaths, OnlyARegularFileOrANewOneInAnExistingFolderIsWritten) {
    const Writer& writer = Writers()[std::get<0>(GetParam())];
    const TargetCase c = std::get<1>(GetParam());
    gbtest::TempDir dir("gb_outpath");
    const std::string path = MakeTarget(c.target, dir.path, writer.file);
    const Standing before = Look(path);

    const gbtest::ChildOutcome child = gbtest::RunInChild(kWriterSeconds, [&] { return writer.write(path) ? 0 : 1; });
    ASSERT_TRUE(child.exited) << child.Describe();

    if (!IsWritten(c.target)) {
        EXPECT_EQ(child.code, 1) << "the write must be reported as failed";
        EXPECT_EQ(Look(path), before) << "what stood at the path was replaced";
        EXPECT_FALSE(fs::exists(dir.path / "no-such-folder")) << "a missing folder was made";
        if (c.target == Target::LinkToPipe) {
            EXPECT_TRUE(fs::is_fifo(dir.path / "pipe"));
        }
        return;
    }
    EXPECT_EQ(child.code, 0);
    if (c.target == Target::LinkToFile) {
        EXPECT_TRUE(fs::is_symlink(path)) << "the link is kept";
        EXPECT_NE(Slurp(dir.path / "real-file"), "old") << "the file it points to is written";
    } else {
        EXPECT_TRUE(fs::is_regular_file(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputPaths,
                         testing::Combine(testing::Range<std::size_t>(0, 4), testing::ValuesIn(kTargets)),
                         [](const testing::TestParamInfo<OutputPaths::ParamType>& param) {
                             return std::string(Writers()[std::get<0>(param.param)].name) + "_" +
                                    std::get<1>(param.param).name;
                         });

/// The commands check a typed path before they start, and end with status 2.
struct PathOption {
    const char* name;
    const char* file;
    std::function<std::vector<std::string>(const std::string& dataDir, const std::string& path)> args;
};

const std::vector<PathOption>& PathOptions() {
    static const std::vector<PathOption> options = {
        {"play_screenshot", "shot.png",
         [](const std::string& data, const std::string& path) {
             return std::vector<std::string>{"--data-dir", data, "play", "--headless", "--screenshot", path};
         }},
        {"simulate_journal", "session.jsonl",
         [](const std::string&, const std::string& path) {
             return std::vector<std::string>{"simulate", "--matches", "1", "--journal", path};
         }},
    };
    return options;
}

class PathOptionRefused : public testing::TestWithParam<std::tuple<std::size_t, TargetCase>> {};

TEST_P(PathOptionRefused, WithStatus2AndNothingReplaced) {
    const PathOption& option = PathOptions()[std::get<0>(GetParam())];
    const TargetCase c = std::get<1>(GetParam());
    gbtest::TempDir dir("gb_outopt");
    const std::string data = dir.File("data");
    const std::string path = MakeTarget(c.target, dir.path, option.file);
    const Standing before = Look(path);

    const gbtest::ChildOutcome child = gbtest::RunInChild(kWriterSeconds,
                                                          [&] { return RunGillbladeQuietly(option.args(data, path)); });
    EXPECT_TRUE(child.Ok(2)) << child.Describe();
    EXPECT_EQ(Look(path), before);
    EXPECT_FALSE(fs::exists(dir.path / "no-such-folder"));
}

INSTANTIATE_TEST_SUITE_P(Commands, PathOptionRefused,
                         testing::Combine(testing::Range<std::size_t>(0, 2),
                                          testing::Values(kTargets[0], kTargets[1], kTargets[2], kTargets[3],
                                                          kTargets[4])),
                         [](const testing::TestParamInfo<PathOptionRefused::ParamType>& param) {
                             return std::string(PathOptions()[std::get<0>(param.param)].name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// An existing journal's state file may also be anything: the journal path alone being
// fine is not enough.
TEST(PathOptionRefused, AJournalWhoseStateFileIsAPipe) {
    gbtest::TempDir dir("gb_outack");
    const std::string path = dir.File("session.jsonl");
    ASSERT_EQ(::mkfifo((path + ".ack").c_str(), 0600), 0);
    const gbtest::ChildOutcome child = gbtest::RunInChild(kWriterSeconds, [&] {
        return RunGillbladeQuietly({"simulate", "--matches", "1", "--journal", path});
    });
    EXPECT_TRUE(child.Ok(2)) << child.Describe();
    EXPECT_TRUE(fs::is_fifo(path + ".ack"));
}

}  // namespace
