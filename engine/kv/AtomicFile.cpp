/*
 * Writes through a temporary file made by mkstemp, then syncs, closes and renames it, in that
 * order. The first failing step is remembered, the later ones except the close are skipped, and
 * the temporary is unlinked. Syncing the folder comes last and its result is ignored.
 */
#include "engine/kv/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace eng {
namespace {

std::string Failure(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // write may take only a part: when 60 of 100 bytes are accepted, 40 remain for the next
        // turn.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Using the target's folder keeps both names on one file system, which rename requires.
    std::string pattern = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp fills in the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Failure("cannot create a temporary file", errno);
    int error = 0;
    const char* step = nullptr;
    auto fail = [&](const char* what) {
        // Keeps the first failure, so a later close error cannot hide it.
        if (!step) step = what, error = errno;
    };
    if (!WriteAll(fd, bytes, error)) step = "cannot write";
    else if (::fsync(fd) != 0) fail("cannot sync");
    // mkstemp makes the file 0600; a settings file is the player's to read and edit
    // like any other file they own.
    if (!step) (void)::fchmod(fd, 0644);
    if (::close(fd) != 0) fail("cannot close");
    if (!step && ::rename(name.data(), path.c_str()) != 0) fail("cannot replace the file");
    if (step) {
        ::unlink(name.data());
        return Failure(step, error);
    }
    // The rename is durable only once the folder's entry is on disk.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

}  // namespace eng
