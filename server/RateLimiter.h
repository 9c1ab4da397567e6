// Requests per key (a device), as token buckets: `burst` requests at once, then
// `perSecond`. Memory is bounded: at most `maxKeys` buckets; when full, buckets that
// have refilled completely (their device went quiet) are forgotten, and while none
// has, a new key is refused as if over its rate, so a flood of made-up ids costs a
// fixed amount of memory, never more.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gb::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        double perSecond = 10;
        double burst = 30;
        std::size_t maxKeys = 100000;
    };
    explicit RateLimiter(Limits limits) : limits_(limits) {}

    /// Takes one request of `key` at `now`; false when it is over its rate.
    bool Allow(const std::string& key, Clock::time_point now = Clock::now());
    std::size_t Keys() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    double Refilled(const Bucket& b, Clock::time_point now) const;

    Limits limits_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace gb::server
