// Where analytics events go once the game has named them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace gb {

/// A value of an analytics parameter given by name. Null entries are skipped.
using EventValue = std::variant<std::nullptr_t, int32_t, int64_t, float, double, bool, std::string>;
/// Named parameters in the order they are sent.
using EventDictionary = std::vector<std::pair<std::string, EventValue>>;

struct EventParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
};

class IEventAnalyticsClient {
public:
    virtual ~IEventAnalyticsClient() = default;
    /// May throw on a broken client; callers catch and log.
    virtual void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) = 0;
};

}  // namespace gb
