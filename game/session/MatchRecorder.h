// Recording a match as it is played, and the two facts a replay is checked against:
// the result line and the hash of the final state of every fish.
//
// The composition root records: it fills the setup when it starts the match
// (RecordingSetup), keeps a CommandRecorder on the player's fish, which reads the
// player's whole command at the seam where the fish takes it (PlayerController's
// CommandSeam), ends every frame with its length, and finishes with FinishRecording
// once the end screen is up. Nothing here draws a random number or changes the match:
// it only reads, so a recorded match plays exactly as an unrecorded one.
//
// A replay of a person's match puts a CommandPlayback in the recorder's place: the HUD
// stops collecting input and the recorded command is written at the same seam, frame
// by frame. A simulated match is replayed by flying the recorded autopilot again: its
// strikes land the moment it makes them (TakePresses), off the seam, so its recorded
// commands hold its steering only.
#pragma once

#include <cstdint>
#include <string>

#include "game/fish/FishCommand.h"
#include "game/match/MatchRecording.h"
#include "game/match/PlayerController.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchStart.h"

namespace gb {

/// The setup part of a recording of the match `options` is about to start with `seed`,
/// with the profile's facts as they stand (call before StartMatch) and this build's
/// fingerprints.
MatchRecording RecordingSetup(const MatchStartOptions& options, uint64_t seed);

/// Reads the player's command at the seam; one recorded frame per EndFrame.
class CommandRecorder final : public CommandSeam {
public:
    /// Sets itself as the seam of the scene's player (the scene must outlive it or
    /// drop it: the seam is a weak reference).
    explicit CommandRecorder(GamePlayScene& scene);
    /// After a frame of `dt`: adds the frame with the command the fish took in it (an
    /// empty command when it took none: frozen, dead, not yet in play).
    void EndFrame(MatchRecording& recording, double dt);
    void AtSeam(FishCommand& command) override { taken = command; }

private:
    FishCommand taken;
};

/// Writes the recorded commands at the seam, in the HUD's place (its CollectsInput
/// off): the command of frame N is what the fish takes in frame N.
class CommandPlayback final : public CommandSeam {
public:
    CommandPlayback(GamePlayScene& scene, const MatchRecording& recording);
    /// Before frame `frame`: its recorded length (the caller steps the engine by it).
    double BeginFrame(size_t frame);
    void AtSeam(FishCommand& command) override { command = next; }

private:
    const MatchRecording& recording;
    FishCommand next;
};

class MatchPause;
/// Gives a recorded answer as the player gave it: freezes or releases the match
/// (`pause`, when there is one), answers the panel that asks (the revive offer, the
/// hero trial or offer: hidden and its action called), or pauses the engine.
void ApplyAnswer(eng::Engine& engine, MatchPause* pause, RecordedAnswer::Kind kind);

/// The result as the end screen shows it ("win, rank 1, kills 2, heads 2, 20.00 s";
/// "not ended" when no end screen is up), from the end screen's record and the player.
std::string ResultLine(const GamePlayScene& scene);

/// A hash of the state of every fish in the match: the player's and each bot's id,
/// points, kills, glove level, health, energy, size, heading, position and life.
uint64_t FinalStateHash(const GamePlayScene& scene);

/// Stores the result line and the final state hash.
void FinishRecording(MatchRecording& recording, const GamePlayScene& scene);

}  // namespace gb
