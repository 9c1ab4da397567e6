// The dashboard's figures, computed from the store's per-device summaries (one owner
// for every figure, whichever store holds the events).
//
// Definitions (decisions of ours):
//  - A player is a device with at least one event on the "events" channel; its first
//    day is the day (UTC, of the events' own times) of its first such event.
//  - New players of a day: first day that day. Returning: active that day, first day
//    before it.
//  - Day-1 (day-7) return: of the players whose first day is at least 1 (7) days
//    before the last day in the store, the share active exactly 1 (7) days after their
//    first day. The last day in the store stands for "today", so a seeded store always
//    gives the same figures.
//  - Tutorial funnel: players who reached the match screen ("gameplay_show"), then the
//    coaching's strike, run and dash steps, then a first won match.
//  - Matches and win rate by profile level: won and lost matches of each device, under
//    the level it reported last (its "lvl" user property; "?" when it never did).
//  - Intervals are 95 %: Wilson's for shares, the normal one for a mean per player.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "server/EventStore.h"
#include "server/ServeConfig.h"

namespace gb::server {

/// The figures as the dashboard reads them (GET /api/figures). `experiments`: the
/// configuration being served, so every declared arm shows, even one without players.
nlohmann::json ComputeFigures(const std::vector<DeviceSummary>& devices, const std::vector<AdDay>& ads,
                              const std::vector<Experiment>& experiments);

/// "YYYY-MM-DD" of a day number (days since 1970-01-01).
std::string DayText(int64_t day);

}  // namespace gb::server
