/*
 * Keeps named text callbacks in one process-wide map and runs the matching one afresh on each
 * read, so no text is cached.
 */
#include "engine/core/Probe.h"

#include <map>

namespace eng {
namespace {

std::map<std::string, std::function<std::string()>, std::less<>>& Probes() {
    // Built on first use, so other static initialisers can already register probes.
    static std::map<std::string, std::function<std::string()>, std::less<>> probes;
    return probes;
}

}  // namespace

void SetProbe(const std::string& name, std::function<std::string()> read) {
    if (read) {
        Probes()[name] = std::move(read);
    } else {
        Probes().erase(name);
    }
}

std::optional<std::string> ReadProbe(const std::string& name) {
    auto it = Probes().find(name);
    if (it == Probes().end()) return std::nullopt;
    return it->second();
}

}  // namespace eng
