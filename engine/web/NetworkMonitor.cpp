// The browser page's network reachability: navigator.onLine, the browser's own idea
// of whether the device is connected, and no when no service is configured (nothing
// could answer). A page cannot open sockets to probe hosts, and the fetches
// themselves report a server that cannot be reached. In node (the simulator check)
// there is no navigator and a configured service counts as reachable.
#include "engine/net/NetworkMonitor.h"

#include <emscripten/emscripten.h>

namespace eng {

NetworkMonitor::NetworkMonitor(Options options) : state(std::make_shared<State>()) {
    state->options = std::move(options);
}
NetworkMonitor::~NetworkMonitor() = default;
void NetworkMonitor::Start() {}
bool NetworkMonitor::WaitForFirstRound(double) { return true; }
bool NetworkMonitor::HasHosts() const {
    for (const std::string& url : state->options.probeUrls)
        if (!url.empty()) return true;
    return false;
}
bool NetworkMonitor::Reachable() const { return HasHosts() && HasRoute(); }
bool NetworkMonitor::CheckNow() { return Reachable(); }
bool NetworkMonitor::HasRoute() {
    return emscripten_run_script_int("(typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0") != 0;
}
bool NetworkMonitor::UrlHostPort(const std::string&, std::string&, int&) { return false; }
bool NetworkMonitor::ProbeHost(const std::string&, long) { return HasRoute(); }

}  // namespace eng
