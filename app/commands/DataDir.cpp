/*
 * Chooses the data folder, checks that it can be used in the requested way, and returns the paths
 * inside it. ResolveDataDir picks the root, creates it for ReadWrite, confirms it is a folder,
 * then tries a write and examines the profile store. The first failure is thrown as DataDirError.
 */
#include "app/commands/DataDir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/kv/KeyValueStore.h"

namespace gb::app {
namespace {

/// Why no new file can be made in `folder`; empty when one can.
std::string WriteProblem(const std::filesystem::path& folder) {
    std::string pattern = (folder / ".write-test-XXXXXX").string();
    // mkstemp overwrites the six X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    ::unlink(name.data());
    return {};
}

}  // namespace

DataDir ResolveDataDir(const std::string& override, DataAccess access) {
    namespace fs = std::filesystem;
    fs::path root;
    if (!override.empty()) {
        root = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        root = fs::path(xdg) / "gillblade";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        root = fs::path(home) / ".local" / "share" / "gillblade";
    } else {
        throw DataDirError("no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
    }
    std::error_code ec;
    if (access == DataAccess::ReadWrite) fs::create_directories(root, ec);
    // is_directory can set ec itself; the last !ec keeps that error instead of replacing it with
    // the general one chosen here.
    if (!ec && !fs::is_directory(root, ec) && !ec)
        ec = std::make_error_code(fs::exists(root, ec) ? std::errc::not_a_directory
                                                       : std::errc::no_such_file_or_directory);
    if (ec) throw DataDirError("cannot use the data folder " + root.string() + ": " + ec.message());
    DataDir dirs{root.string(), (root / "settings.json").string(), (root / "profile.db").string(),
                 (root / "gillblade.log").string(), (root / "replays").string()};
    // Read-only callers leave here, before the write test would put a temporary file in the folder
    // and before the store is examined.
    if (access == DataAccess::ReadOnly) return dirs;
    if (const std::string problem = WriteProblem(root); !problem.empty())
        throw DataDirError("cannot write to the data folder " + root.string() + ": " + problem);
    if (auto problem = eng::StoreFileProblem(dirs.storeFile))
        throw DataDirError("cannot use the profile store: " + *problem + "; it is left as it is");
    return dirs;
}

}  // namespace gb::app
