// The browser page's network reachability: navigator.onLine, the browser's own idea
// of whether the device is connected. A page cannot open sockets to probe hosts, and
// the fetches themselves report a server that cannot be reached. In node (the
// simulator check) there is no navigator and the answer is yes.
#include "engine/net/NetworkMonitor.h"

#include <emscripten/emscripten.h>

namespace eng {

NetworkMonitor::NetworkMonitor(Options options) : state(std::make_shared<State>()) {
    state->options = std::move(options);
}
NetworkMonitor::~NetworkMonitor() = default;
void NetworkMonitor::Start() {}
bool NetworkMonitor::Reachable() const { return HasRoute(); }
bool NetworkMonitor::CheckNow() { return HasRoute(); }
bool NetworkMonitor::HasRoute() {
    return emscripten_run_script_int("(typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0") != 0;
}
bool NetworkMonitor::UrlHostPort(const std::string&, std::string&, int&) { return false; }
bool NetworkMonitor::ProbeHost(const std::string&, long) { return HasRoute(); }

}  // namespace eng
