// Where the collector keeps what it acknowledged, and what the dashboard reads back.
//
// The key of an event is (journal id, seq): the uploader's promise is that no two
// events of one journal share a number, and a batch sent again carries the same pairs,
// so a store keeps the first copy and counts the rest as repeats. Each event also
// carries the device it came from (the collector URL's `device`, else the journal id):
// the key of the experiments' assignments and of every per-player figure.
//
// The dashboard's figures are computed from one summary per device (Figures.h), so a
// store only has to give those summaries; the figures themselves have one owner.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/services/EventJournal.h"
#include "server/CollectorBatch.h"

namespace gb::server {

/// The store could not do what was asked (disk full, database damaged, server gone).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoreOutcome {
    std::size_t stored = 0;   // new events
    std::size_t repeats = 0;  // events the store already had
};

/// What the figures need of one device's events on the "events" channel.
struct DeviceSummary {
    std::string device;
    int64_t firstDay = 0;
    std::set<int64_t> days;  // days with at least one event
    bool gameplayShow = false, tutorialStrike = false, tutorialRun = false, tutorialDash = false;
    int64_t matchesWon = 0, matchesLost = 0;
    int64_t adImpressions = 0;
    double adRevenue = 0;
    /// The "lvl" user property the device reported last ("" when none).
    std::string level;
    /// Experiment → arm, from the assignments the configuration endpoint recorded.
    std::map<std::string, std::string> arms;
};

/// Advert impressions of one format on one day.
struct AdDay {
    std::string format;
    int64_t day = 0;
    int64_t impressions = 0;
    double revenue = 0;
};

/// One stored event with its origin (for `gillblade analytics` and the tests).
struct StoredEvent {
    std::string journal;
    std::string device;
    JournalEntry entry;
};

class EventStore {
public:
    virtual ~EventStore() = default;
    /// Stores the batch's events for `device`, all or none, and returns only once they
    /// are durable. Throws StoreError.
    virtual StoreOutcome Store(const CollectorBatch& batch, const std::string& device) = 0;
    /// Keeps `value` as the device's property `name` (the latest write wins). Throws
    /// StoreError.
    virtual void SetUserProperty(const std::string& device, const std::string& name, const std::string& value,
                                 int64_t timeMs) = 0;
    virtual std::vector<DeviceSummary> Summaries() = 0;
    virtual std::vector<AdDay> AdsPerDay() = 0;
    /// Every event, in (time, journal, seq) order.
    virtual std::vector<StoredEvent> Events() = 0;
    /// What the store is, for the log and the status endpoint.
    virtual std::string Describe() const = 0;
};

/// The user property an experiment's assignment is recorded under.
inline std::string ExperimentProperty(const std::string& experiment) { return "experiment_" + experiment; }

}  // namespace gb::server
