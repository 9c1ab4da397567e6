// Clip-based panel motion and the decorative element animators of panels.
//
// A clip is a tween sequence built for a panel when it is played, with the length the
// handler waits for. Both clips and element animators run on real (unscaled) time:
// panels must still move while a match is paused by a time scale of 0.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace gb {

struct GUIAnimClip {
    /// Seconds the handler waits for the clip.
    float length = 0;
    /// Builds the clip's tweens for the built panel (its root object).
    std::function<eng::tween::Sequence(eng::GameObject& panel)> build;
};

/// The animation player of a panel's content: clips by name.
class GUIAnimPlayer {
public:
    void AddClip(const std::string& name, GUIAnimClip clip) { clips_[name] = std::move(clip); }
    const GUIAnimClip* Find(const std::string& name) const;
    /// Plays a clip on the panel, stopping the one playing. False (nothing played) for
    /// an unknown name or a clip without a builder.
    bool Play(const std::string& name, eng::GameObject& panel);
    /// Stops the playing clip where it is.
    void Stop(eng::Engine& engine);

private:
    std::map<std::string, GUIAnimClip> clips_;
    eng::tween::TweenId playing_ = 0;
};

/// A decorative animator on a panel's child (a pulsing button, a blinking hint). The
/// handler plays those with autoPlay when the panel starts showing and forces every one
/// to its end when the panel has hidden.
class GUIAnimation : public eng::Component {
public:
    bool autoPlay = true;
    /// Passes; -1 repeats until forced to the end.
    int loops = 1;
    bool yoyo = false;
    /// The tweens of one pass, built for this object when played.
    std::function<eng::tween::Sequence(eng::GameObject& self)> motion;

    /// Starts from the beginning (restarts when playing). Nothing without a motion.
    void Play();
    /// Jumps to where the animation ends (an endless one: the end of its pass) and stops.
    void ForceEnd();
    bool IsPlaying() const;

protected:
    void OnDestroy() override;

private:
    eng::tween::TweenId playing_ = 0;
};

}  // namespace gb
