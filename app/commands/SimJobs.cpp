/*
 * Plays a batch of matches, either in a plain loop in the calling process or spread over forked
 * children, and gathers the results in a MatchRun. Each child writes encoded lines into its own
 * pipe. The parent polls all pipes, cuts the bytes into lines, decodes them and calls onMatch,
 * then reaps the children, sorts by index and checks the count. A problem on the way is put in the
 * error field while the results already received are kept.
 */
#include "app/commands/SimJobs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#if !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace gb {

namespace {

// The %a form loses no bits: 0.5 prints as 0x1p-1 and strtod reads back exactly that value. A
// decimal print with few digits would round.
std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// Takes a whole word and uses strtod, because stream extraction cannot be relied on for
// hexadecimal floats. The end pointer must reach the word's end, so "0x1p-1z" is refused.
bool ReadDouble(std::istream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

MatchRun RunHere(const SimulationOptions& options, void (*onMatch)(const MatchResult&, void*), void* context) {
    MatchRun run;
    for (int i = 0; i < options.matches; ++i) {
        run.matches.push_back(SimulateMatch(options, i));
        // The reference points into the vector, and the next push_back may move its elements, so a
        // callback must copy whatever it wants to keep.
        if (onMatch) onMatch(run.matches.back(), context);
    }
    return run;
}

}  // namespace

std::string EncodeMatchResult(const MatchResult& m) {
    std::ostringstream out;
    // The order here must match DecodeMatchResult field by field. Spaces are the only separators,
    // so each field has to print as one word. A missing rankAtDeath travels as -1.
    out << m.index << ' ' << m.seed << ' ' << m.win << ' ' << m.rank << ' ' << m.rankAtDeath.value_or(-1) << ' '
        << m.kills << ' ' << m.heads << ' ' << Hex(m.timeSurvived) << ' ' << Hex(m.matchLength) << ' ' << m.bossesMet
        << ' ' << m.bossesBeaten << ' ' << m.gloveLevel << ' ' << Hex(m.longestStill) << ' ' << m.causeOfDeath << ' ' << m.cut << ' '
        << Hex(m.virtualSeconds) << ' ' << Hex(m.wallSeconds);
    return out.str();
}

std::optional<MatchResult> DecodeMatchResult(const std::string& line) {
    std::istringstream in(line);
    MatchResult m;
    int rankAtDeath = -1;
    if (!(in >> m.index >> m.seed >> m.win >> m.rank >> rankAtDeath >> m.kills >> m.heads)) return std::nullopt;
    if (!ReadDouble(in, m.timeSurvived) || !ReadDouble(in, m.matchLength)) return std::nullopt;
    if (!(in >> m.bossesMet >> m.bossesBeaten >> m.gloveLevel) || !ReadDouble(in, m.longestStill)) return std::nullopt;
    if (!(in >> m.causeOfDeath >> m.cut)) return std::nullopt;
    if (!ReadDouble(in, m.virtualSeconds) || !ReadDouble(in, m.wallSeconds)) return std::nullopt;
    std::string rest;
    // Anything after the last field makes the line malformed, which catches an encoder that gained
    // a field the decoder does not know.
    if (in >> rest) return std::nullopt;
    if (rankAtDeath >= 0) m.rankAtDeath = rankAtDeath;
    return m;
}

#if defined(__EMSCRIPTEN__)

MatchRun RunMatches(const SimulationOptions& options, int, void (*onMatch)(const MatchResult&, void*), void* context) {
    return RunHere(options, onMatch, context);
}

#else

MatchRun RunMatches(const SimulationOptions& options, int jobs, void (*onMatch)(const MatchResult&, void*),
                    void* context) {
    // No worker is started without a match to play: 8 jobs for 3 matches become 3, and 0 jobs
    // become 1.
    jobs = std::clamp(std::min(jobs, options.matches), 1, kMaxJobs);
    if (jobs == 1 || options.journal) return RunHere(options, onMatch, context);

    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    // Sized up front with fd and pid at -1, so if starting stops early the loops below skip the
    // slots that were never filled. Workers already running are still read and reaped.
    std::vector<Worker> workers(static_cast<size_t>(jobs));
    MatchRun run;
    std::fflush(nullptr);  // nothing buffered may be written twice
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            run.error = std::string("no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            run.error = std::string("no worker process: ") + std::strerror(errno);
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {  // the worker: its matches, one line each, then out without cleanup
            close(fds[0]);
            // Drops the read ends inherited from earlier workers. If a copy stayed open here, a
            // sibling would block on a full pipe instead of failing once the parent closes its
            // end.
            for (const Worker& other : workers)
                if (other.fd >= 0) close(other.fd);
            FILE* out = fdopen(fds[1], "w");
            bool ok = out != nullptr;
            // With 3 workers and 8 matches, worker 1 plays 1, 4 and 7. The flush after each line
            // lets the parent report a match as soon as it ends, and _exit would discard anything
            // still buffered.
            for (int i = w; ok && i < options.matches; i += jobs)
                ok = std::fprintf(out, "%s\n", EncodeMatchResult(SimulateMatch(options, i)).c_str()) > 0 &&
                     std::fflush(out) == 0;
            _exit(ok ? 0 : 1);
        }
        // End of file reaches the parent only when every write end is closed. Closing it before
        // the next fork also keeps later workers from inheriting it.
        close(fds[1]);
        workers[static_cast<size_t>(w)] = {pid, fds[0], {}};
    }

    // Read every worker's lines as they come, so none blocks on a full pipe.
    size_t open = 0;
    for (const Worker& w : workers) open += w.fd >= 0;
    while (open > 0) {
        std::vector<pollfd> polls;
        for (const Worker& w : workers)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            run.error = std::string("waiting for the workers failed: ") + std::strerror(errno);
            break;
        }
        for (const pollfd& p : polls) {
            // A worker that has exited may raise only POLLHUP; the read then returns 0 and the
            // pipe is retired below.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == p.fd; });
            char buf[8192];
            const ssize_t got = read(w.fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            // A read can end in the middle of a line, so the tail waits in pending for the next
            // one. A tail that never gets its newline is not decoded and shows up in the final
            // count.
            w.pending.append(buf, static_cast<size_t>(got));
            for (size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                const std::string line = w.pending.substr(0, nl);
                w.pending.erase(0, nl + 1);
                if (auto m = DecodeMatchResult(line)) {
                    run.matches.push_back(*m);
                    if (onMatch) onMatch(run.matches.back(), context);
                } else if (!run.error) {
                    run.error = "a worker sent a malformed result: " + line;
                }
            }
        }
    }
    for (Worker& w : workers) {
        // A pipe is still open here only after poll failed. It must be closed before waiting, or a
        // worker blocked on a full pipe would never exit and waitpid would hang.
        if (w.fd >= 0) close(w.fd);
        if (w.pid < 0) continue;
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!run.error && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            run.error = "worker " + std::to_string(w.pid) + " failed (status " + std::to_string(status) + ")";
    }
    std::sort(run.matches.begin(), run.matches.end(),
              [](const MatchResult& a, const MatchResult& b) { return a.index < b.index; });
    // Catches losses the exit statuses do not show, and leaves an earlier, more specific error in
    // place.
    if (!run.error && static_cast<int>(run.matches.size()) != options.matches)
        run.error = "the workers returned " + std::to_string(run.matches.size()) + " of " +
                    std::to_string(options.matches) + " matches";
    return run;
}

#endif

}  // namespace gb
