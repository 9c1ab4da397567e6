// The store and whole-file writes when the disk or the folder works against them: a
// "-shm" file that cannot be made, a file-size limit hit in the middle of a write.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/kv/AtomicFile.h"
#include "engine/kv/KeyValueStore.h"
#include "tests/engine/kv/KvTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SqliteStoreShm, AStoreWhoseShmFileCannotBeMadeStillLoadsAndSaves) {
    kvtest::TempDir dir;
    const std::string path = dir.File("profile.db");
    {
        auto store = eng::MakeSqliteStore(path);
        store->SetString("hero", "Gladiator");
        ASSERT_TRUE(store->Flush());
    }
    // A directory where SQLite wants to create its shared-memory file.
    std::filesystem::remove(path + "-shm");
    std::filesystem::create_directory(path + "-shm");

    gbtest::LogCapture log;
    auto store = eng::MakeSqliteStore(path);
    EXPECT_EQ(store->GetString("hero"), "Gladiator");  // the saved profile is there
    store->SetInt("wins", 3);
    EXPECT_TRUE(store->Flush());  // and writes are kept
    EXPECT_TRUE(log.Contains(eng::log::Level::Warn, "opened for this process alone"));
    store.reset();

    std::filesystem::remove(path + "-shm");
    auto again = eng::MakeSqliteStore(path);
    EXPECT_EQ(again->GetInt("wins"), 3);
}

// Moving a damaged store aside replaces an older copy, but not a pipe of that name.
TEST(SqliteStoreAside, ANamedPipeWhereTheDamagedCopyGoesIsLeftAndTheStoreUntouched) {
    const gbtest::ExpectErrorLogs errorsExpected;
    kvtest::TempDir dir;
    const std::string path = dir.File("profile.db");
    std::ofstream(path) << "not a database at all";
    ASSERT_EQ(::mkfifo((path + ".corrupt").c_str(), 0600), 0);
    auto store = eng::MakeSqliteStore(path);
    store->SetInt("wins", 1);
    EXPECT_FALSE(store->Flush()) << "working from memory only";
    EXPECT_TRUE(std::filesystem::is_fifo(path + ".corrupt"));
    EXPECT_EQ(ReadAll(path), "not a database at all");
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    kvtest::TempDir dir;
    const std::string path = dir.File("settings.json");
    ASSERT_FALSE(eng::WriteFileAtomically(path, "first"));
    ASSERT_FALSE(eng::WriteFileAtomically(path, "second"));
    EXPECT_EQ(ReadAll(path), "second");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 1);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAsItWas) {
    kvtest::TempDir dir;
    const std::string path = dir.File("settings.json");
    ASSERT_FALSE(eng::WriteFileAtomically(path, "{\"kept\": true}"));

    // In a child: a 1 KiB file-size limit, SIGXFSZ ignored as the game does, then a
    // write that cannot fit. A full disk fails the same way (ENOSPC instead of EFBIG).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto problem = eng::WriteFileAtomically(path, std::string(64 * 1024, 'x'));
        _exit(problem ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have been reported as failed";
    EXPECT_EQ(ReadAll(path), "{\"kept\": true}");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 1) << "the temporary file must be removed";
}

TEST(AtomicFile, AFolderThatCannotBeWrittenIsAnError) {
    EXPECT_TRUE(eng::WriteFileAtomically("/proc/gillblade-test/settings.json", "x"));
}

}  // namespace
