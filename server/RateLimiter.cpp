/*
 * Buckets refill lazily: a stored count is brought up to date when Allow looks at its key, so no
 * timer runs. One mutex guards the map.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace gb::server {

double RateLimiter::Refilled(const Bucket& b, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - b.at).count();
    return std::min(limits_.burst, b.tokens + std::max(0.0, seconds) * limits_.perSecond);
}

bool RateLimiter::Allow(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        // A bucket that has refilled completely behaves just like a new one, so forgetting it
        // changes no later answer.
        if (buckets_.size() >= limits_.maxKeys) {
            std::erase_if(buckets_, [&](const auto& kv) { return Refilled(kv.second, now) >= limits_.burst; });
            if (buckets_.size() >= limits_.maxKeys) return false;
        }
        it = buckets_.emplace(key, Bucket{limits_.burst, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = Refilled(b, now);
    b.at = now;
    // A refusal keeps the refill just written, so fractions of a token still add up.
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

std::size_t RateLimiter::Keys() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace gb::server
