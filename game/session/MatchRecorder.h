// Recording a match as it is played, and the two facts a replay is checked against:
// the result line and the hash of the final state of every fish.
//
// The composition root records: it fills the setup when it starts the match
// (RecordingSetup), adds each frame's length and the player's command after the frame's
// input was collected (PlayerCommandOfFrame), and finishes with FinishRecording once
// the end screen is up. Nothing here draws a random number or changes the match: it
// only reads, so a recorded match plays exactly as an unrecorded one.
//
// Until the fish takes its whole input as one command, the recorded command holds the
// steering the match hands the player's fish (the joystick when it is shown); strikes
// reach the fish through the HUD and are not in it yet. A simulated match is replayed
// by flying the recorded autopilot again, which needs none of it.
#pragma once

#include <cstdint>
#include <string>

#include "game/fish/FishCommand.h"
#include "game/match/MatchRecording.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchStart.h"

namespace gb {

/// The setup part of a recording of the match `options` is about to start with `seed`,
/// with the profile's facts as they stand (call before StartMatch) and this build's
/// fingerprints.
MatchRecording RecordingSetup(const MatchStartOptions& options, uint64_t seed);

/// The player's command of the frame just collected (see above).
FishCommand PlayerCommandOfFrame(const GamePlayScene& scene);

/// The result as the end screen shows it ("win, rank 1, kills 2, heads 2, 20.00 s";
/// "not ended" when no end screen is up), from the end screen's record and the player.
std::string ResultLine(const GamePlayScene& scene);

/// A hash of the state of every fish in the match: the player's and each bot's id,
/// points, kills, glove level, health, energy, size, heading, position and life.
uint64_t FinalStateHash(const GamePlayScene& scene);

/// Stores the result line and the final state hash.
void FinishRecording(MatchRecording& recording, const GamePlayScene& scene);

}  // namespace gb
