// The one logger of the process (spdlog underneath).
//
// Every module logs through these functions so that a single switch turns all
// diagnostics on or off, and tests can capture what was logged.
//
// One logger for all threads: any thread may log, and each line reaches the sinks
// whole (they are written under one lock), so matches on several threads interleave
// lines, never parts of lines. The switch, the levels and the file are the process's.
//
// Two sinks with a level each: the terminal shows warnings and errors (what a player
// or operator must see), the log file keeps info lines too (what support reads after
// the fact). Debug lines reach neither unless the run asks for them (SetLevel(Debug):
// the --debug option, GameService::IsDebug, or GB_LOG_DEBUG in the environment).
//
// Every line is made printable before it reaches a sink or an observer (Printable):
// text from outside (a network answer, a stored value, a file or player name) cannot
// start a line of its own or send the terminal an escape sequence, whichever call
// logged it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <spdlog/fmt/fmt.h>

namespace eng::log {

enum class Level { Trace, Debug, Info, Warn, Error };

/// Sends one line to the log unless logging is switched off.
void Write(Level level, std::string_view text);

/// The global on/off switch. When off nothing reaches any sink (default: on).
void SetEnabled(bool enabled);
bool IsEnabled();

/// Also write the log to this file (appending). Empty path: console only. The file is
/// flushed on every warning and error and at least once a second otherwise, so a run
/// that crashes leaves its log behind. Only a regular file is used (or a new one made):
/// anything else at the path (a named pipe, a device, a folder) is warned about on the
/// console and the log stays on the console alone.
void SetFile(const std::string& path);

/// Lowest level written to both sinks, the terminal never below Warn unless `level` is
/// Debug or Trace (a debug run shows everything everywhere). So SetLevel(Warn) is "warnings
/// and errors only" (--quiet), SetLevel(Info) the normal run, SetLevel(Debug) a debug run.
/// Default: Info (the terminal Warn); Debug when GB_LOG_DEBUG is set.
void SetLevel(Level level);
/// The levels in force: the terminal's and the log file's.
Level ConsoleLevel();
Level FileLevel();

/// `text` with every control character escaped, for a log line or a terminal: "\n",
/// "\r", "\t", other C0 controls and DEL as "\xNN", C1 controls (U+0080..U+009F) as
/// "\u0080".., and bytes that are not UTF-8 as "\xNN". Printable UTF-8 (a player's
/// "Zoë") passes unchanged, and so does a backslash: the point is that nothing outside
/// can forge a line or drive the terminal, not a reversible encoding.
std::string Printable(std::string_view text);

/// A hook that sees every line that passes the switch (tests use it to assert on log
/// texts). Returns an id for RemoveObserver.
using Observer = std::function<void(Level, std::string_view)>;
int AddObserver(Observer observer);
void RemoveObserver(int id);

template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Debug(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Debug, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace eng::log
