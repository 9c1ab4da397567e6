// Analytics events written as JSON lines to a local journal file, so nothing is lost
// while offline; an uploader can send the journal in batches later.
#pragma once

#include <fstream>
#include <mutex>
#include <string>

#include "game/services/EventAnalyticsClient.h"

namespace gb {

class EventJournal final : public IEventAnalyticsClient {
public:
    /// Appends to `path`; when it cannot be opened, events are logged and dropped.
    explicit EventJournal(const std::string& path);
    /// One line: {"event": name, "params": {name: value, ...}}. Flushed per line, so a
    /// crash loses at most the line being written.
    void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;

private:
    std::mutex mutex_;
    std::ofstream out_;
    std::string path_;
};

}  // namespace gb
