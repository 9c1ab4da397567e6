// What a recording must have been played by to be replayed: the rules and the content.
//
// kRulesFingerprint is the hash of the summaries of a fixed set of simulated matches
// (four per map from seed 1, for a new profile and for one ten matches in, so the
// bosses play too; the simulator's tests compute it and compare). Any change
// of what a match does changes it, so it names the rules of this build. When a change
// of the rules is meant, the test prints the new value: check the simulator's output
// for the change you expect and store it here. Every recording carries the value it
// was made under, and one made under other rules is refused, never replayed wrongly.
//
// ContentFingerprint hashes the shipped content that decides a match: every JSON file
// of the catalogue, the configs and the arenas (names and bytes, in name order). The
// art and the sound are left out: they change how a match looks and sounds, not what
// it does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gb {

inline constexpr uint64_t kRulesFingerprint = 0xdaee1e4c72f2be63ull;

/// FNV-1a, 64 bits, continuing from `hash`.
constexpr uint64_t Fnv1a(std::string_view text, uint64_t hash = 0xcbf29ce484222325ull) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

/// The hash of the content folder's rule files (see above); computed once per folder.
uint64_t ContentFingerprint();

/// Why `recording`'s fingerprints do not let it be replayed here; empty when they do.
/// The first words are "recorded under other rules" or "recorded with other content".
std::string FingerprintRefusal(uint64_t rulesFingerprint, uint64_t contentFingerprint);

}  // namespace gb
