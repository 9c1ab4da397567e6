#include "engine/core/StopRequest.h"

#include <atomic>
#include <csignal>

namespace eng {
namespace {

// Lock-free, so setting it from a signal handler is safe.
std::atomic<bool> gStop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnStopSignal(int) { gStop.store(true, std::memory_order_relaxed); }

}  // namespace

void InstallStopSignalHandlers() {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
}

bool StopRequested() { return gStop.load(std::memory_order_relaxed); }
void RequestStop() { gStop.store(true, std::memory_order_relaxed); }
void ClearStopRequest() { gStop.store(false, std::memory_order_relaxed); }

}  // namespace eng
