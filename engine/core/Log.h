// The one logger of the process (spdlog underneath).
//
// Every module logs through these functions so that a single switch turns all
// diagnostics on or off, and tests can capture what was logged.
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

/// Lowest level that reaches the sinks (default Info; Debug when GB_LOG_DEBUG is set).
void SetLevel(Level level);

/// A hook that sees every line that passes the switch (tests use it to assert on log
/// texts). Returns an id for RemoveObserver.
using Observer = std::function<void(Level, std::string_view)>;
int AddObserver(Observer observer);
void RemoveObserver(int id);

template <typename... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Debug(fmt::format_string<A...> f, A&&... a) { Write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Warn(fmt::format_string<A...> f, A&&... a) { Write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <typename... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace eng::log
