/*
 * Fills a temporary file beside the resolved target, then syncs, sets the mode, closes and renames
 * it in that order; the first failing step skips the rename and names the error.
 */
#include "engine/kv/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/RegularFile.h"

namespace eng {
namespace {

std::string Failure(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    namespace fs = std::filesystem;
    const OutputTarget target = ResolveOutputPath(path);
    if (!target.problem.empty()) return target.problem;
    struct stat old {};
    const bool replacing = ::stat(target.path.c_str(), &old) == 0;

    // Being in the target's own folder keeps both on one file system, which rename needs.
    TempFile temp = CreateTempBeside(target.path, newFileMode);
    if (!temp.file) return "cannot create a temporary file: " + temp.problem;
    int error = 0;
    const char* step = nullptr;
    // Keeps the first failure only, saving errno before the later close or unlink can change it.
    auto fail = [&](const char* what) {
        if (!step) step = what, error = errno;
    };
    if (!WriteAll(temp.file.Get(), bytes)) fail("cannot write");
    else if (::fsync(temp.file.Get()) != 0) fail("cannot sync");
    // The mask drops the file type bits: 0100644 becomes 0644.
    if (!step && replacing && ::fchmod(temp.file.Get(), old.st_mode & 07777) != 0) fail("cannot keep the permissions");
    // Runs even after a failure, so the descriptor is released before the unlink.
    if (!temp.file.Reset()) fail("cannot close");
    if (!step && ::rename(temp.path.c_str(), target.path.c_str()) != 0) fail("cannot replace the file");
    if (step) {
        ::unlink(temp.path.c_str());
        return Failure(step, error);
    }
    // The rename is durable only once the folder's entry is on disk.
    const fs::path t(target.path);
    // A bare name such as "a.db" has no parent path, so the current folder is synced.
    const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace eng
