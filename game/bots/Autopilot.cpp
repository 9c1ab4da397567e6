#include "game/bots/Autopilot.h"

#include <algorithm>

#include "game/screens/EndGameV2.h"
#include "game/panels/GUIManagerBase.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/arena/EnvironmentManager.h"
#include "game/pickups/Collectable.h"
#include "game/match/GamePlayManager.h"
#include "game/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

/// The brain bound to the player's fish and its command.
class Autopilot::Pilot final : public BotBrain {
public:
    Pilot(PlayerController& player, Autopilot& owner) : player(player), owner(owner), alive(&player) {}

    /// Where the habits steer, overriding the brain's heading until cleared.
    std::optional<eng::Vec2> heading;

    /// The thumb lifts: no steering from the next frame on.
    void ReleaseThumb() {
        if (PlayerController* p = alive.get()) {
            p->Command.steer = {};
            p->Command.steering = false;
        }
    }

    PlayerController& player;
    Autopilot& owner;
    eng::Ref<PlayerController> alive;  ///< the pilot may outlive the fish as a scene goes

    void Steer(eng::Vec2 direction) {
        // Screen y grows downwards; the heading is y-up.
        const eng::Vec2 d = direction.Normalized() * owner.ThumbTravel;
        const eng::Vec2 deflection = FadingJoystick::Deflection(owner.ThumbAt, owner.ThumbAt + eng::Vec2{d.x, -d.y},
                                                                owner.ThumbTravel);
        player.Command.steer = deflection;
        player.Command.steering = FadingJoystick::Steers(deflection, true);
    }

protected:
    FishBehavior& BrainFish() override { return player; }
    const FishBehavior& BrainFish() const override { return player; }

    // Only the direction is overridden: the brain goes on thinking and striking while a habit
    // holds the thumb.
    void SteerBrainFish(eng::Vec2 direction) override { Steer(heading.value_or(direction)); }

    void StrikeBrainFish(StrikeType type) override {
        ++owner.strikesPressed;
        (type == StrikeType::Power ? player.Command.powerStrike : player.Command.strike) = true;
        player.TakePresses();
    }
};

// Pilot is a complete type only in this source file, so the deletion has to be compiled here; the
// header knows just its name.
void Autopilot::PilotDeleter::operator()(Pilot* p) const { delete p; }

const BotBrain* Autopilot::Brain() const { return pilot.get(); }

// Update no longer runs once disabled, so nothing else would lift the thumb off the stick.
void Autopilot::OnDisable() {
    if (pilot) pilot->ReleaseThumb();
}

void Autopilot::TapCoaching(UIGamePlay& hud) {
    if (!hud.IsInteractable()) {  // frozen: nothing to read until the overlay shows
        shownStep = TutorialState::None;
        return;
    }
    if (hud.currentTutorialState != shownStep) {  // a new overlay: read it first
        shownStep = hud.currentTutorialState;
        shownSince = engine().RealtimeSinceStartup();
    }
    if (engine().RealtimeSinceStartup() - shownSince < TapDelay) return;
    bool tapped = true;
    switch (hud.currentTutorialState) {
        case TutorialState::Strike:
            // The strike target appears half a second into the step: wait for it.
            tapped = engine().RealtimeSinceStartup() - shownSince >= std::max(TapDelay, 0.6f);
            if (tapped) hud.OnTutorialStrikeTap();
            break;
        case TutorialState::Run: hud.OnTutorialRunTap(); break;
        case TutorialState::Dash: hud.OnTutorialDashTap(); break;
        case TutorialState::None: tapped = false; break;
    }
    // The tap's strike or dash lands as the pilot taps (the fish has had its frame).
    if (FishBehavior* fish = hud.PlayerFish.get(); fish && tapped) fish->TakePresses();
}

void Autopilot::PressRetry() {
    auto* gui = GUIManagerBase::Instance();
    auto* end = gui ? gui->GetGUI<EndGameV2>(GUIName::GUI_EndGameV2Handler) : nullptr;
    if (!end || !gui->IsShowed(GUIName::GUI_EndGameV2Handler)) {
        // Hiding the panel forgets the time, so each showing gets the full RetryDelay.
        endShownSince.reset();
        return;
    }
    const double now = engine().RealtimeSinceStartup();
    if (!endShownSince) endShownSince = now;
    if (now - *endShownSince < RetryDelay) return;
    // Cleared before the click, so if the panel stays up the next press waits another RetryDelay
    // instead of coming every frame.
    endShownSince.reset();
    end->OnRetryClick();
}

void Autopilot::Update() {
    GamePlayManager* gm = GamePlayManager::Instance;
    PlayerController* player = gm ? gm->Player : nullptr;
    UIGamePlay* hud = gm ? Hud.get() : nullptr;
    if (hud && hud->currentTutorialState != TutorialState::None) TapCoaching(*hud);
    PressRetry();
    const bool playing = gm && player && gm->CurState() == GameState::Playing && player->isInited && !player->isDead;
    if (!playing) {
        if (wasPlaying && pilot) pilot->ReleaseThumb();
        wasPlaying = false;
        return;
    }
    if (!pilot || &pilot->player != player) pilot.reset(new Pilot(*player, *this));
    if (!wasPlaying) {  // the match (re)started: a fresh mind at the fish's place
        AIProfile profile = Profile;
        profile.reactionTime *= Skill.reactionScale;
        profile.attackDelay *= Skill.reactionScale;
        pilot->ResetBrain(profile, player->transform().Position(), player->Data.FishData.PowerStrikeCoolDown);
        pilot->heading.reset();
        habitClock = 0;
        lastLookAt = player->transform().Position().XZ();
        looksWithoutHeadway = 0;
        sideFor = 0;
        lastHealth = player->Health;
        wasPlaying = true;
    }

    if (player->Health < lastHealth) {
        const eng::Vec3 at = player->transform().Position();
        auto* env = EnvironmentManager::Instance;
        const bool burning = env && env->playZone && env->playZone->IsOutside(at);
        if (!burning) {
            FishBehavior* attacker = nullptr;
            float best = 0;
            for (eng::Collider* c : eng::PhysicsSystem::Of(engine()).OverlapCircle(at.XZ(), BotBrain::kPowerReach)) {
                FishBehavior* f = BotBrain::FishOf(*c);
                if (!f || f == player || f->isDead) continue;
                const float d = eng::Vec2::Distance(f->transform().Position().XZ(), at.XZ());
                if (!attacker || d < best) {
                    attacker = f;
                    best = d;
                }
            }
            if (attacker) pilot->ReactToHit(DamageSource::Strike, attacker);
        }
    }
    lastHealth = player->Health;
    pilot->ThinkFrame(engine().time().deltaTime);
    habitClock -= engine().time().deltaTime;
    if (habitClock <= 0) {
        Habits(*player);
        habitClock = std::max(0.1f, pilot->aiProfile.reactionTime);
    }
}

void Autopilot::Habits(PlayerController& player) {
    const eng::Vec2 here = player.transform().Position().XZ();
    // A MaxHealth of zero counts as full health, which avoids the division and keeps the
    // low-health habits quiet.
    const float health = player.MaxHealth > 0 ? player.Health / player.MaxHealth : 1;
    std::optional<eng::Vec2> heading;

    // The ring first: nothing is worth burning for.
    PlayZone* ring = nullptr;
    eng::Vec2 toCentre{};
    float edgeNearness = 0;  // 0 at the centre, 1 at the edge
    auto* env = EnvironmentManager::Instance;
    if (PlayZone* zone = env ? env->playZone : nullptr; zone && zone->Radius() > 0) {
        const eng::Vec2 centre = zone->Center().XZ();
        const float distance = eng::Vec2::Distance(here, centre);
        toCentre = (centre - here).Normalized();
        edgeNearness = std::min(1.0f, distance / zone->Radius());
        // With a radius of 40 and a margin of 6 the pilot turns back beyond 34. A margin wider
        // than the ring gives 0, so it heads for the centre from anywhere else.
        const float turnAt = std::max(0.0f, zone->Radius() - Skill.ringMargin);
        if (distance > turnAt) heading = toCentre;
        ring = zone;
    }
    // Remembered before the retreat below can set a heading, so that a bottle may cancel a retreat
    // but not the way back to the ring.
    const bool toRing = heading.has_value();

    // The fish around, and the best healing pick-up in sight.
    std::vector<const FishBehavior*> seen;  // a fish has several colliders
    int threats = 0;
    eng::Vec2 threatSum{};
    Collectable* bottle = nullptr;
    float bottleWorth = 0;
    // The circle covers the wider of the two ranges, so fish beyond kThreatRange can turn up and
    // are dropped again below.
    const float look = std::max(PilotSkill::kThreatRange, pilot->aiProfile.scanRange);
    for (eng::Collider* c : eng::PhysicsSystem::Of(engine()).OverlapCircle(here, look)) {
        if (FishBehavior* f = BotBrain::FishOf(*c)) {
            if (f == &player || f->isDead || f->isTutorialBot) continue;
            // Without this, a fish with three colliders would count as three threats and drag the
            // centroid towards itself.
            if (std::find(seen.begin(), seen.end(), f) != seen.end()) continue;
            seen.push_back(f);
            const eng::Vec2 at = f->transform().Position().XZ();
            if (eng::Vec2::Distance(at, here) > PilotSkill::kThreatRange) continue;
            ++threats;
            threatSum = threatSum + at;
            continue;
        }
        // Any pick-up that heals: a bottle, or food on the way; its worth is what it
        // restores for the way there. One the fish is on top of and has not taken
        // cannot be taken (yet); one in the burning water is not worth the burn.
        auto* b = c->gameObject()->GetComponent<Collectable>();
        if (!b || b->HealthValue <= 0 || !b->gameObject()->activeInHierarchy() || !b->CanCatch()) continue;
        const float d = eng::Vec2::Distance(b->transform().Position().XZ(), here);
        if (d < 1 || (ring && ring->IsOutside(b->transform().Position()))) continue;
        // Healing 30 at distance 4 is worth 30 / 6 = 5 and beats healing 50 at distance 18, worth
        // 50 / 20 = 2.5. The added 2 keeps very near pick-ups from swamping the rest.
        const float worth = b->HealthValue / (d + 2);
        if (!bottle || worth > bottleWorth) {
            bottle = b;
            bottleWorth = worth;
        }
    }

    // An outnumberedAt of zero or less switches the crowd habit off.
    const bool crowded = Skill.outnumberedAt > 0 && threats >= Skill.outnumberedAt;
    const bool low = health < Skill.fleeBelow && threats > 0;
    if (!heading && (crowded || low) && threats > 0) {
        const eng::Vec2 centroid = threatSum * (1.0f / static_cast<float>(threats));
        eng::Vec2 away = (here - centroid).Normalized();
        // Running towards the edge would trade the fish for the zone.
        away = (away + toCentre * edgeNearness).Normalized();
        heading = away;
    }

    // A bottle already being chased is left alone, so repeated looks do not start the same chase
    // again.
    if (bottle && health < Skill.bottleBelow && pilot->currentChasingTarget.bottle.get() != bottle) {
        pilot->ChaseBottle(*bottle);
        if (heading && !crowded && !toRing) heading.reset();  // a drink beats a retreat from one fish
    }

    if (FishBehavior* target = pilot->currentChasingTarget.fish.get(); target && Skill.strongerBy > 0 && !heading) {
        // With strongerBy at 1.5 and 100 health, an ordinary fish is left above 150. A boss is
        // left above 300, or whenever the player is below two thirds of full health.
        const bool outmatched = target->Data.IsBoss ? health * Skill.strongerBy < 1.0f ||
                                                          target->Health > player.Health * Skill.strongerBy * 2
                                                    : target->Health > player.Health * Skill.strongerBy;
        if (outmatched) pilot->RandomMoveOppositeTo(target->transform().Position());
    }

    // Round whatever the heading runs into: no headway for two looks, slide sideways.
    const float sinceLook = std::max(0.1f, pilot->aiProfile.reactionTime);
    const bool headway = eng::Vec2::Distance(here, lastLookAt) > BotBrain::kStuckRange;
    lastLookAt = here;
    sideFor -= sinceLook;
    // Counts only looks that want a heading and found the fish within kStuckRange of its last
    // place; anything else starts again from zero.
    looksWithoutHeadway = heading && !headway ? looksWithoutHeadway + 1 : 0;
    if (looksWithoutHeadway >= 2 && sideFor <= 0) {
        // The side flips before use, so from its initial +1 the first slide goes right and the
        // next one left. No flip happens while a slide is still running.
        side = -side;
        sideFor = BotBrain::kStuckSeconds;
        looksWithoutHeadway = 0;
    }
    if (heading && sideFor > 0) {
        // A quarter turn of the heading: (0, 1) with side -1 gives (1, 0), and 0.3 of the heading
        // is added to keep some push forward.
        const eng::Vec2 across{-heading->y * side, heading->x * side};
        heading = (across + *heading * 0.3f).Normalized();
    }

    // An empty heading is stored as well, which hands steering back to the brain.
    pilot->heading = heading;
    // ThinkFrame has already run this frame, so the new heading is applied here instead of waiting
    // for the next one.
    if (heading) pilot->Steer(*heading);
}

std::string PilotProfileId(const std::string& wanted, const RemoteConfigData& rc) {
    // The wanted id is not checked against the records; an unknown one ends in FindPilotProfile's
    // default profile.
    if (!wanted.empty()) return wanted;
    if (!rc.aiProfiles || rc.aiProfiles->records.empty()) return {};
    for (const AIProfile& p : rc.aiProfiles->records)
        if (p.id == "hunter") return p.id;
    return rc.aiProfiles->records.front().id;
}

AIProfile FindPilotProfile(const std::string& id, const RemoteConfigData& rc) {
    if (rc.aiProfiles)
        for (const AIProfile& p : rc.aiProfiles->records)
            if (p.id == id) return p;
    return {};
}

}  // namespace gb
