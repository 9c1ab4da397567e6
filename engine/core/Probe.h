// Named read-outs of live state for tools outside the program: the browser page's
// test driver reads them (engine/web/PageHost.cpp exports ReadProbe to the page), a
// desktop debugger could. A probe returns text, JSON by convention; it is called on
// the main thread, between frames, and must only read.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace eng {

/// Registers (or replaces) the probe `name`. An empty function removes it.
void SetProbe(const std::string& name, std::function<std::string()> read);
/// The probe's current text; nothing when no such probe is registered.
std::optional<std::string> ReadProbe(const std::string& name);

}  // namespace eng
