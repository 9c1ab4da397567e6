// The `analytics` subcommand: reads an analytics journal (one JSON event a line, as
// the game writes it) and prints what an operator asks first: events per name, the
// tutorial funnel, the first-day events, matches and win rate, and advert impressions
// and revenue per format.
//
// Counts are of the event-analytics channel ("events"), where every event the game
// reports arrives exactly once; the engine and attribution copies are only totalled.
// The local journal keeps what was not yet acknowledged by a collector; with a
// collector configured, run the command on the collector's store for the full history.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/commands/DataDir.h"
#include "game/services/EventJournal.h"

namespace gb::app {

/// The report of `entries` (`skipped`: lines that did not parse).
std::string FormatAnalyticsReport(const std::vector<JournalEntry>& entries, std::size_t skipped);

/// Registers `analytics [--journal FILE]`; FILE defaults to the data folder's
/// analytics.jsonl, read without needing to write there (a read-only folder will do).
/// A journal that cannot be read (missing, not a regular file, too big) ends with exit
/// code 1.
void AddAnalyticsCommand(CLI::App& app, DataDirSetup setup);

}  // namespace gb::app
