/*
 * Keeps one process-wide record behind a mutex: readers get a copy of it once one has been set,
 * and until then a default record with only the processor count filled in, which is not stored.
 */
#include "engine/core/DeviceHardware.h"

#include <mutex>
#include <optional>
#include <thread>

namespace eng {
namespace {

std::mutex& Lock() {
    static std::mutex m;
    return m;
}

std::optional<DeviceHardware>& Reported() {
    static std::optional<DeviceHardware> reported;
    return reported;
}

}  // namespace

DeviceHardware ReadDeviceHardware() {
    std::lock_guard<std::mutex> guard(Lock());
    if (Reported()) return *Reported();
    DeviceHardware h;
    h.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    return h;
}

void SetDeviceHardware(DeviceHardware hardware) {
    std::lock_guard<std::mutex> guard(Lock());
    Reported() = std::move(hardware);
}

}  // namespace eng
