// Plays a PlayScript in the game's window (play --script FILE): the steps run from the
// frame callback, an action and the steps after it in the same frame, a wait holding
// until its condition is met. The engine runs on a clock the runner advances by
// exactly 1/60 s a frame, and the window draws with the software renderer and no
// frame pacing, so a script plays the same on a slow machine as on a fast one and
// the pictures are the same everywhere. A wait may fast-forward: the engine runs
// several frames for each one drawn (the world and the UI drawn only on the last).
//
// The end: once the last step has run the window closes as a player closes it (the
// profile saved). A wait that runs out writes failed.png into the shot folder, logs
// the step and what the screen shows, and closes the window too; Failed() tells.
#pragma once

#include <memory>
#include <string>

#include "app/commands/PlayCommand.h"
#include "app/commands/PlayScript.h"
#include "app/commands/ScreenReader.h"

namespace gb::app {

/// The engine's clock, one frame a step, advanced by whoever drives the frames.
class FrameClock final : public eng::Clock {
public:
    double Now() const override { return now; }
    double now = 0;
};

class ScriptRunner {
public:
    static constexpr double kFrame = 1.0 / 60;

    /// `shotDir`: an existing folder the shots are written into (NAME.png).
    ScriptRunner(PlayScript script, std::string shotDir);

    /// What RunWindowed needs to play the script.
    WindowedDriver Driver();

    bool Finished() const { return next_ == script_.steps.size() && !failed_; }
    bool Failed() const { return failed_; }
    int ShotsWritten() const { return shots_; }

private:
    void Frame(eng::SdlApp& app, eng::Engine& engine);
    /// Runs the current phase of an action step: true when the step is done, false
    /// when the frame ends first (the step goes on next frame). Sets failed_ when the
    /// action cannot be done.
    bool Act(const ScriptStep& s, eng::SdlApp& app, eng::Engine& engine);
    /// Whether a wait's condition holds now.
    bool Holds(const ScriptStep& s, eng::SdlApp& app, eng::Engine& engine) const;
    void Fail(const std::string& why, eng::SdlApp& app, eng::Engine& engine);
    void Stop();

    PlayScript script_;
    std::string shotDir_;
    std::shared_ptr<FrameClock> clock_ = std::make_shared<FrameClock>();
    size_t next_ = 0;
    double waitStart_ = -1;
    /// Frames the current action has ended so far (a key's down and up a frame
    /// apart; a click's frames for the panel to hear it).
    int phase_ = 0;
    bool stopped_ = false, failed_ = false;
    int shots_ = 0;
};

}  // namespace gb::app
