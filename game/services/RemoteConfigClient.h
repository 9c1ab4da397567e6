// The client side of remote configuration: what the configuration service needs from
// whatever fetches the operator's parameters.
//
// Every asynchronous operation completes by handing its continuation to the poster
// given at construction (the game passes the main-thread queue), so completions never
// run on a worker thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace gb {

/// Hands a continuation to the thread that owns game state.
using MainThreadPoster = std::function<void(std::function<void()>)>;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

/// How the asynchronous fetch task itself ended.
enum class FetchTaskResult { Cancelled, Faulted, Completed };

enum class LastFetchStatus { Success, Failure, Pending };
/// NotConfigured: the operator set no source to fetch from, which is a choice, not a fault.
enum class FetchFailureReason { None, Throttled, Error, NotConfigured };

/// The outcome of the most recent fetch.
struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason failureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};
    /// Meaningful when failureReason is Throttled: no fetch before this moment.
    std::chrono::system_clock::time_point throttledEndTime{};
};

class IRemoteConfigClient {
public:
    virtual ~IRemoteConfigClient() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// In-app defaults: values reported for keys the service never sent.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    /// Fetches the operator's parameters. A cache expiration of 0 always asks the server.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(FetchTaskResult)> done) = 0;
    virtual FetchInfo LastFetch() const = 0;
    /// Makes the last fetched values the active ones. `done(true)` when something changed.
    virtual void ActivateAsync(std::function<void(bool)> done) = 0;
    /// Keys of the active values, in the order the service listed them.
    virtual std::vector<std::string> ActiveKeys() const = 0;
    /// The active value of a key as text (for our service: the JSON text of the member).
    virtual std::string GetValueString(const std::string& key) const = 0;
};

}  // namespace gb
