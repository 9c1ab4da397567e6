// Runs a piece of a test in a forked child that is killed when it takes too long, so
// code that could block for ever (opening a named pipe) or read without end (a link to
// /dev/zero) fails its test instead of stalling the whole run.
//
// The child shares the parent's files and memory as they were at the fork; what it
// finds out it reports through its exit code (gtest assertions inside it are not seen
// by the parent, and the error lines it logs are expected: it exists to meet bad
// input). It ends with _exit: no destructors, no exit handlers.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/LogCapture.h"

namespace gbtest {

struct ChildOutcome {
    bool exited = false;
    int code = -1;   // the exit code when `exited`
    int signal = 0;  // the signal that ended it otherwise (SIGALRM: it ran out of time)
    bool Ok(int expected = 0) const { return exited && code == expected; }
    std::string Describe() const {
        if (exited) return "exited with " + std::to_string(code);
        if (signal == SIGALRM) return "did not finish in time (hung or ran on)";
        return "killed by signal " + std::to_string(signal);
    }
};

/// Runs `body` in a child process given `seconds` to finish; its return value is the
/// child's exit code.
inline ChildOutcome RunInChild(unsigned seconds, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        const ExpectErrorLogs errorsAreTheChildsBusiness;
        const int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome out;
    out.exited = WIFEXITED(status);
    if (out.exited) out.code = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
    return out;
}

}  // namespace gbtest
