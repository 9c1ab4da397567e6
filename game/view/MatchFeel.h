// The weight of a match, on our own effects: what the window adds to the picture when
// something happens to the player. It watches the match once a frame, before the world
// is drawn, and never writes to it; a headless match has no view and so none of this.
//
// - A landed strike of the player's: a hit-stop. The view's own clock (swim waves, the
//   glove's swing, sparks and bursts) holds for kHitStop seconds, so the blade reads
//   as stopping in the target. The match runs on underneath: the rules, the replay and
//   the simulator never see it.
// - The player hit, or the player killing: a small screen shake (the drawn view's
//   centre wobbles for a quarter of a second; a kill shakes harder), and a brief red
//   edge when the player is the one hit.
// - A kill of the player's: a burst of gold sparks and a ring where the victim died.
// - The player levelling up or its glove growing a level: a ring and a short line
//   ("Level 3!", "Glove upgraded!") that pops over the fish and fades.
// - A boss: the HUD's warning ("A boss is coming!") gets a pulsing red edge; when the
//   boss enters the match a second banner ("The boss has arrived!") and a ring mark
//   its arrival.
// - The zone: when a shrink starts, "The zone is closing in!" is announced; from five
//   seconds before a shrink to its end the circle it shrinks to is drawn, and while it
//   moves, chevrons on its edge slide inwards.
//
// Reduced motion (the settings' switch): no shake, no flashes (the red edges, the
// boss's pulse, the white hit glow), no pops (texts appear at their size and fade) and
// no sliding chevrons. The hit-stop stays: a held frame is not motion.
//
// Seams: the shake, the hit-stop and the flashes last a fraction of a second of real
// time and are cut the moment the match stops playing (the pause panel, the revive
// offer, the end); banners and flourishes only show while it plays. A death in the
// slow-down still shakes, for its real quarter second. A replay draws the same match
// through the same view, so it shows the same effects.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas2D.h"

namespace gb {

/// Where the match's announcements (the boss's warning and arrival, the zone closing,
/// victory) start, as a share of the view's height from its top: under the clock and
/// the zone's line, above the player's fish and its tag, which sit at the middle.
inline constexpr float kAnnouncementTop = 0.2f;

class FishBehavior;
class GamePlayManager;
struct WorldView;

class MatchFeel {
public:
    static constexpr float kHitStop = 0.07f;    // seconds the drawn frame holds on a landed strike
    static constexpr float kShakeTime = 0.25f;  // seconds a shake lasts
    static constexpr float kHitShake = 0.22f;   // world units: the player hit
    static constexpr float kKillShake = 0.38f;  // world units: the player killing

    /// Reads what changed in the match since the last frame. `now` is real time in
    /// seconds; `reducedMotion` the player's switch.
    void Observe(const GamePlayManager* match, double now, bool reducedMotion);

    /// The view's own clock: real time less every hit-stop so far.
    double ViewClock() const { return viewClock_; }
    bool HitStopping() const { return now_ < hitStopUntil_; }
    /// The drawn view's offset this frame, in the camera's right and up, world units.
    eng::Vec2 Shake() const;
    /// 0..1: how strongly the red edge of a hit shows this frame.
    float HitFlash() const;

    /// Bursts, rings and flourish lines in the world (over the fish, under the HUD).
    void DrawWorld(eng::Canvas2D& c, const WorldView& v);
    /// Banners and screen edges over everything but the HUD's own panels.
    /// `bossWarning`: the HUD's boss warning is up.
    void DrawOverlay(eng::Canvas2D& c, bool bossWarning);

private:
    struct Watched {
        int hitsTaken = 0, kills = 0, level = 0, gloveLevel = 0;
        bool dead = false;
        bool boss = false;
        bool lastHitByPlayer = false;
        eng::Vec2 at;  // x-z, last seen
    };
    struct Burst {
        eng::Vec2 at;  // x-z
        double start = 0;
        float size = 1;
        eng::Color color;
        int sparks = 0;
    };
    struct Flourish {
        const FishBehavior* fish = nullptr;
        std::string text;
        double start = 0;
        eng::Color color;
    };
    struct Banner {
        std::string text;
        double start = -1e9;
        eng::Color color;
    };
    void Watch(const FishBehavior& fish, const FishBehavior* player, bool playing);
    void KillBurst(eng::Vec2 at);
    void ShakeBy(float amplitude);
    void ObserveZone(const GamePlayManager* match);

    bool reduced_ = false;
    bool playing_ = false;
    double now_ = 0, viewClock_ = 0;
    bool started_ = false;
    double hitStopUntil_ = -1;
    double shakeStart_ = -1e9;
    float shakeAmplitude_ = 0;
    double hitFlashStart_ = -1e9;
    std::unordered_map<const FishBehavior*, Watched> watched_;
    std::vector<Burst> bursts_;
    std::vector<Flourish> flourishes_;
    Banner arrival_, zoneBanner_;
    bool zoneWasShrinking_ = false;
    float zoneTarget_ = -1;  // the radius the running or coming round shrinks to
    double lastArrival_ = -1e9;
    bool playerKilled_ = false;  // the player's kills rose this frame
};

}  // namespace gb
