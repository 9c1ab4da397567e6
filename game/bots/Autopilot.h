// Plays the player's fish with the bot brain's decisions, writing the player's command
// (FishBehavior::Command) as a person's thumbs would make it, in the HUD's place (one
// driver per fish: whoever adds the pilot turns the HUD's CollectsInput off). It never
// touches the HUD's joystick or buttons:
//  - steering: the pilot's thumb is a handle dragged from ThumbAt, ThumbTravel pixels
//    towards the heading, read with the joystick's own arithmetic
//    (FadingJoystick::Deflection), so the headings carry the same pixel rounding a
//    thumb on the stick gave; it is written as the pilot looks and taken at the fish's
//    next frame (the pilot thinks after the fish has swum), and lifted (no steering)
//    whenever the pilot is not playing;
//  - strikes: presses of the command, landed at once through TakePresses, so they
//    strike in the frame the pilot decides, by the player's rules (strike cooldown,
//    energy for a power strike, a running match).
//
// Differences from a bot, because a person sees less than the code does: the pilot
// does not learn who struck it; when its health drops inside the play zone it takes
// the nearest live fish within power-strike reach for the attacker and answers by
// its profile's revenge rules.
//
// On top of the brain the pilot has a person's habits, by its Skill (PilotSkill.h):
// it turns back before the ring's edge and out of the burning water, runs from a
// crowd or when low (away from the threats, bending towards the ring's centre), goes
// for bottles when hurt and leaves fights it would lose. It looks again only as often
// as its reaction time lets it (the profile's reaction time times the skill's
// factor); between looks the thumb stays where it was. A heading that runs into a rock
// (the way back into the ring often does) is bent to slide along it, first to one
// side, then to the other.
//
// Used by the match simulator and available to a developer build as a demo mode. Put
// it on any object of the match scene; it finds the match controller through
// GamePlayManager::Instance. It plays only while the match is in Playing; before
// that it taps through the coaching's overlays as a newcomer does (a tap is the
// coaching's, not a button of the HUD), landing the tap's strike at once as well.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "game/bots/BotBrain.h"
#include "game/bots/PilotSkill.h"
#include "game/config/RemoteConfigData.h"
#include "game/input/FadingJoystick.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

class PlayerController;
class UIGamePlay;

class Autopilot : public eng::Copied<Autopilot> {
public:
    /// The decisions' tuning (an AI profile of the remote record).
    AIProfile Profile;
    /// The person's habits; average unless told otherwise.
    PilotSkill Skill = FindPilotSkill("average").value_or(PilotSkill{});
    /// The match's HUD the pilot taps through the coaching, handed in by AddAutopilot.
    eng::Ref<UIGamePlay> Hud;
    /// Screen point where the pilot's thumb lands (pixels), and how far it drags for a
    /// full deflection (the joystick's travel).
    eng::Vec2 ThumbAt{200, 500};
    float ThumbTravel = FadingJoystick::kHandleRange;

    /// Real seconds the pilot looks at a coaching overlay before tapping it, as a
    /// player reads it. The pilot taps through the coaching of a new profile, so a
    /// match on a fresh profile plays to its end.
    float TapDelay = 0.5f;
    /// Real seconds the pilot looks at the end screen (a real panel) before pressing
    /// its retry button. The revive offer it lets run out, declining it.
    float RetryDelay = 2;

    /// Strikes the pilot pressed (taken or not by the fish).
    int strikesPressed = 0;

    Autopilot() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Autopilot::Profile, &Autopilot::Skill, &Autopilot::ThumbAt, &Autopilot::ThumbTravel);
    }

    /// The brain (for inspection; it steers only the player's fish).
    const BotBrain* Brain() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void TapCoaching(UIGamePlay& hud);
    void PressRetry();
    /// One look around with the skill's habits (see the file comment).
    void Habits(PlayerController& player);
    class Pilot;
    struct PilotDeleter {
        void operator()(Pilot* p) const;
    };
    std::unique_ptr<Pilot, PilotDeleter> pilot;
    bool wasPlaying = false;
    float lastHealth = 0;
    float habitClock = 0;
    /// Going round something the habits' heading runs into: where the fish was at
    /// the last look, looks in a row without headway, and the side it slides to
    /// (+1 left, -1 right) until `sideFor` seconds have passed.
    eng::Vec2 lastLookAt{};
    int looksWithoutHeadway = 0;
    float side = 1, sideFor = 0;
    TutorialState shownStep = TutorialState::None;
    double shownSince = 0;
    std::optional<double> endShownSince;
};

/// The autopilot's AI profile id: `wanted` when given, else "hunter" when the records
/// have it, else their first; empty when there are no records.
std::string PilotProfileId(const std::string& wanted, const RemoteConfigData& rc);
/// The AI profile record of `id`, or a default profile when there is none.
AIProfile FindPilotProfile(const std::string& id, const RemoteConfigData& rc);

}  // namespace gb
