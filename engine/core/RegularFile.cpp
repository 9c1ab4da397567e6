/*
 * Opens, reads and creates files with POSIX calls, and reports failures as phrases instead of
 * throwing them as errors of its own. ReadRegularFile goes through OpenRegularFile, which decides
 * whether the path may be used at all. A writer replacing a file calls ResolveOutputPath for the
 * real destination, CreateTempBeside for a temporary next to it and WriteAll to fill it; the
 * rename is the caller's step. Descriptors travel in FileHandle, so an early return closes them.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace eng {
namespace {

std::string NotRegular(mode_t mode) { return "is " + DescribeFileType(mode) + ", not a regular file"; }

std::string Errno(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

/// Why nothing can be created at `path` when nothing stands there: its folder.
std::string FolderProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    // A bare name such as "save.dat" has no parent path and belongs to the current folder.
    const std::string folder = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return errno == ENOENT ? "folder " + folder + " does not exist" : Errno(("folder " + folder).c_str(), errno);
    }
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return {};
}

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave the handle empty.
    if (this != &other) {
        Reset();
        fd_ = other.Release();
    }
    return *this;
}

bool FileHandle::Reset() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    // Cleared even when close fails: the number may already be free and reused, so a second close
    // could hit another file.
    fd_ = -1;
    return rc == 0;
}

std::string DescribeFileType(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "an unknown kind of file";
}

OpenedFile OpenRegularFile(const std::string& path, int flags, std::uint64_t maxBytes, mode_t mode) {
    OpenedFile out;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // Saved first, because the stat below may overwrite errno.
        const int error = errno;
        // A named pipe without a reader refuses a non-blocking open for writing (ENXIO)
        // and a folder any open for writing (EISDIR): say what stands there instead.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            out.problem = NotRegular(st.st_mode);
        } else if (error == ENOENT && !(flags & O_CREAT)) {
            out.missing = true;
        } else if (error == ENOENT) {
            out.problem = "cannot be created: " + FolderProblem(path);
        } else {
            out.problem = Errno("cannot be opened", error);
        }
        return out;
    }
    // From here the handle owns the descriptor, so each refusal below closes it by returning.
    FileHandle file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.problem = Errno("cannot be examined", errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.problem = NotRegular(st.st_mode);
        return out;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The limit is inclusive: a file of exactly maxBytes passes.
    if (size > maxBytes) {
        out.problem = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                      " a file of its kind may have";
        return out;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    out.size = size;
    // Moved out only after all checks, so a result with a problem never carries an open file.
    out.file = std::move(file);
    return out;
}

FileText ReadRegularFile(const std::string& path, std::uint64_t maxBytes) {
    FileText out;
    OpenedFile opened = OpenRegularFile(path, O_RDONLY, maxBytes);
    out.missing = opened.missing;
    out.problem = std::move(opened.problem);
    // Covers both a refused file and a missing one; for the latter, problem stays empty.
    if (!opened.file) return out;
    out.bytes.reserve(static_cast<std::size_t>(opened.size));
    char buf[64 * 1024];
    // Reads until end of file, not up to the size seen at opening, since the file may change
    // meanwhile; that size only serves the reserve.
    for (;;) {
        const ssize_t n = ::read(opened.file.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.problem = Errno("cannot be read", errno);
            out.bytes.clear();
            return out;
        }
        if (n == 0) break;
        // Checked before appending. With a limit of 100000, a full first read of 65536 fits, but a
        // second of 44464 would make 110000, so the text is dropped and the problem set.
        if (out.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.problem = "grew past " + std::to_string(maxBytes) + " bytes while it was read";
            out.bytes.clear();
            return out;
        }
        out.bytes.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Each way out sets either path or problem, so a caller can test problem alone.
OutputTarget ResolveOutputPath(const std::string& path) {
    OutputTarget out;
    if (path.empty()) {
        out.problem = "is an empty path";
        return out;
    }
    struct stat st {};
    // Unlike stat, lstat reports a link itself, which lets links be told apart from the files they
    // point to.
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            out.path = path;
        } else if (!S_ISLNK(st.st_mode)) {
            out.problem = NotRegular(st.st_mode);
        } else if (struct stat target{}; ::stat(path.c_str(), &target) != 0) {
            out.problem = Errno("is a symbolic link to nothing usable", errno);
        } else if (!S_ISREG(target.st_mode)) {
            out.problem = "is a symbolic link to " + DescribeFileType(target.st_mode) + ", not to a regular file";
        } else {
            std::error_code ec;
            // The real path is returned because renaming over the link's own name would replace
            // the link, not its target.
            const auto real = std::filesystem::canonical(path, ec);
            if (ec) out.problem = "is a symbolic link that cannot be followed: " + ec.message();
            else out.path = real.string();
        }
        return out;
    }
    // Here errno still comes from the failed lstat. ENOENT and ENOTDIR go on to FolderProblem,
    // which names the folder at fault: for "a/b" where "a" is a plain file, it says that "a" is
    // not a folder.
    if (errno != ENOENT && errno != ENOTDIR) {
        out.problem = Errno("cannot be examined", errno);
        return out;
    }
    if (std::string folder = FolderProblem(path); !folder.empty()) out.problem = "cannot be created: " + folder;
    else out.path = path;
    return out;
}

TempFile CreateTempBeside(const std::string& target, mode_t mode) {
    namespace fs = std::filesystem;
    TempFile out;
    const fs::path t(target);
    // The same folder as the target, because a rename cannot cross from one file system to
    // another.
    const fs::path folder = t.has_parent_path() ? t.parent_path() : fs::path(".");
    thread_local std::mt19937_64 gen{
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<std::uint64_t>(::getpid())};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    int error = EEXIST;
    // Only a name already taken is worth another try; other errors end the loop at once. The
    // initial EEXIST lets the first round run.
    for (int attempt = 0; attempt < 64 && error == EEXIST; ++attempt) {
        std::string suffix(6, 'x');
        // The array size is 37 with the terminating zero, so the remainder is taken by 36 and
        // never picks that zero.
        for (char& c : suffix) c = kChars[gen() % (sizeof kChars - 1)];
        const std::string name = (folder / ("." + t.filename().string() + ".tmp-" + suffix)).string();
        // O_EXCL with O_NOFOLLOW: never a file or link someone left under that name.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            out.file = FileHandle(fd);
            out.path = name;
            return out;
        }
        error = errno;
    }
    out.problem = std::strerror(error);
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: if 6 of 10 bytes are accepted, the next round
        // sends the remaining 4.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace eng
