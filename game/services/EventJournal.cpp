#include "game/services/EventJournal.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace gb {

EventJournal::EventJournal(const std::string& path) : out_(path, std::ios::app), path_(path) {
    if (!out_) eng::log::Error("Analytics journal {} cannot be opened; events will be dropped", path);
}

void EventJournal::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::json line{{"event", name}, {"params", params}};
    std::lock_guard lock(mutex_);
    if (!out_) return;
    out_ << line.dump() << '\n';
    out_.flush();
}

}  // namespace gb
