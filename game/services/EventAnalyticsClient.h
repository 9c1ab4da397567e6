// Where analytics events go once the game has named them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gb {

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
