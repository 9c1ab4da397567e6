// The operator's configuration file for the back office (`<server folder>/config.json`):
// the remote configuration document the game reads, and the experiments run on it.
//
//   {"document": {<members of the game's remote configuration record>},
//    "experiments": [
//      {"name": "revive",
//       "arms": [{"name": "control", "share": 0.5, "overrides": {}},
//                {"name": "no_revive", "share": 0.5, "overrides": {"AB_Revive": false}}]}]}
//
// Decisions of ours:
//  - An arm's `share` is the fraction of all players it takes (0..1); the shares of one
//    experiment add up to at most 1, and the rest of the players are not enrolled (they
//    get the document as it is). Experiments are independent: each one buckets players
//    by its own hash, so one player may be in an arm of every experiment.
//  - A player's bucket is a stable hash (64-bit FNV-1a) of "<experiment>/<device id>":
//    the same on every machine, every build and every restart, and it does not move
//    when other experiments are added. Changing an arm's share moves only the players
//    at the boundary.
//  - An override replaces the document's member as a whole (the game's own rule for a
//    nested record). Two experiments may not override the same member: a player in
//    both would make the two comparisons meaningless.
//  - Every member of the document and of every override must be a member of the
//    game's record, and every arm's document must read with the game's record reader
//    (types, ranges): a typo would otherwise be ignored by every game silently.
//  - Names of experiments and arms: 1 to 40 letters, digits or underscores (they
//    become analytics property names).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace gb::server {

/// Largest configuration file that is read.
inline constexpr std::size_t kMaxServeConfigBytes = 1024 * 1024;
inline constexpr std::size_t kMaxExperiments = 32;
inline constexpr std::size_t kMaxArms = 8;

struct ExperimentArm {
    std::string name;
    double share = 0;
    nlohmann::ordered_json overrides = nlohmann::ordered_json::object();
};

struct Experiment {
    std::string name;
    std::vector<ExperimentArm> arms;
};

struct ServeConfig {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    std::vector<Experiment> experiments;
};

/// (experiment name, arm name) for every experiment the device is enrolled in, in the
/// file's order of experiments.
using Assignment = std::vector<std::pair<std::string, std::string>>;

/// The file's text → a checked configuration, or the reason it is refused (naming the
/// experiment, arm or member at fault). Never throws, whatever the bytes.
struct ServeConfigResult {
    std::optional<ServeConfig> config;
    std::string problem;
};
ServeConfigResult ParseServeConfig(std::string_view text);

/// Where `deviceId` falls in [0, 1) for experiment `experiment`.
double Bucket(std::string_view experiment, std::string_view deviceId);
/// The arms `deviceId` is enrolled in.
Assignment Assign(const ServeConfig& config, std::string_view deviceId);
/// The document one device is served: the document with its arms' overrides applied and
/// an "experiments" member (experiment → arm) naming the assignment; the game's record
/// reader ignores that member.
nlohmann::ordered_json DocumentFor(const ServeConfig& config, const Assignment& assignment);

/// A device id, journal id, experiment or arm name we accept: 1..`max` characters of
/// letters, digits, '_' and '-'.
bool IsPlainId(std::string_view id, std::size_t max = 64);

/// The text a new server folder starts with: the shipped document, no experiments.
std::string StarterConfigText(const std::string& shippedDocument);

}  // namespace gb::server
