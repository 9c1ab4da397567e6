// The player's fish: a FishBehavior that adds the player's rules for its command, the
// energy and power-up display, the heads taken, the multi-kill streak, the "+points" text at a
// victim, the sounds, vibrations and analytics of the player's actions, the still copy
// of the fish for the result screens, the world slow-down at death and the hand-over
// of the death to the match controller. One lives in the match scene; it is
// initialised for every match and never pooled.
#pragma once

#include "game/fish/CharacterEnergyBar.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Copied.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Object.h"
#include "game/fish/FishBehavior.h"
#include "game/match/WorldSlowdown.h"
#include "game/match/PlayerFeedback.h"

namespace gb {

class GamePlayManager;

/// The player's own screen as far as the fish needs it: ink splashed over the whole
/// view while the fish is inked (a bot's ink cloud hit it). Whatever shows the match
/// implements it and hands it in.
class InkScreen : public eng::RefTarget {
public:
    virtual void ShowInk() = 0;

protected:
    ~InkScreen() = default;
};

/// The seam between the player's input and play: called with the player's command the
/// moment the fish takes it (after whatever drove it wrote it, before its presses are
/// cleared), once per frame the fish takes one. A recorder reads it there; a replay
/// writes the recorded command into it there. A frozen fish takes no command and the
/// seam is not called. Presses landed at once by another driver (the autopilot's
/// strikes, through TakePresses) do not pass here.
class CommandSeam : public eng::RefTarget {
public:
    virtual void AtSeam(FishCommand& command) = 0;

protected:
    ~CommandSeam() = default;
};

class PlayerController : public eng::Copied<PlayerController, FishBehavior> {
public:
    /// Still copy of the fish's looks, made at death and at a win (null: none).
    eng::GameObject* CloneFishBeforeKilled = nullptr;
    /// Heads taken this match per victim hero id; bosses are not counted.
    std::map<std::string, int> listFishHeadCollected;
    /// One entry per victim in kill order: the victim's glove id (bosses included).
    std::vector<std::string> listHeadInOrder;
    /// What dealt the damage of the fish's last death: nothing yet, the play zone (a
    /// hit with no dealer), a boss (clones of a boss count as the boss) or a bot. Set
    /// by Killed from the dealer of the killing hit, never guessed from where the fish
    /// was: a fish struck down outside the ring died by the strike.
    enum class KilledBy { Nobody, Zone, Bot, Boss };
    KilledBy killedBy = KilledBy::Nobody;
    int currentKillStreak = 0;
    double lastKillTime = -1e9;  ///< real time of the last kill
    float killStreakInterval = 5;
    /// Frozen: the per-frame behaviour is skipped, the command is not taken and its
    /// presses are dropped.
    bool isStopAll = false;
    /// The energy slots over the fish.
    CharacterEnergyBar EnergyBar;
    /// Handed in by the match controller before Init: the controller the player's
    /// deaths, kills and energy are reported to.
    eng::Ref<GamePlayManager> Manager;
    /// Handed in by the composition root: the screen the ink effect plays on.
    eng::InterfaceRef<InkScreen> Hud;
    /// Handed in by the scene's builder: the sounds and rumbles of the player's actions,
    /// and the world's slow motion at its death. Unset: silent, no slow motion.
    eng::InterfaceRef<PlayerFeedback> Feedback;
    eng::InterfaceRef<WorldSlowdown> Slowdown;
    /// Set by whoever records or replays the match (unset: nobody looks).
    eng::InterfaceRef<CommandSeam> Seam;

    PlayerController() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::tuple<>(); }

    /// Shows or hides the fish (object and name tag).
    void SetActive(bool active);
    /// Freezes the fish (death, last fish standing).
    void StopAll();
    /// The still copy for the result screens, parked far from the arena.
    void CloneFish();
    /// End of the match: the pooled parts go back, the scale resets.
    void ReturnToPool2();
    void UpdateRanking(int rank);
    FishRenderer* GetRenderer() const { return fishRenderer; }

    void Init(FishBase data, eng::Vec3 position, MatchContext* match) override;
    void Continue(FishData fishData) override;
    void Revive(float timeImportal) override;
    void UpdateEnergy(float value) override;
    void CollectShushi() override;
    void UpdateKill(FishBehavior& fishKilled) override;
    void Killed(FishBehavior* killer, bool isPlayerKilled) override;
    void UpgradeFishSword() override;
    void UpdatePoint(int32_t point) override;
    void AddScale(float scale) override;
    void SpawnDartFloating(bool isFromPlayer) override;
    void SpawnChillyWaveFloating(bool isFromPlayer) override;
    void OnFishGotInk() override;
    /// No base call: the player's fish is only hidden, never pooled.
    void ReturnToPool() override;
    bool TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer) override;

protected:
    void Update() override;
    /// No base call: sounds and analytics of the strike.
    void OnStrike(StrikeData strikeData) override;
    /// The player's rules for its command (see the file comment).
    bool TakesSteering() const override;
    bool TakesPress(StrikeType type) const override;

private:
    void Sfx(const char* name);
    void Rumble(PlayerFeedback::Rumble rumble);
};

}  // namespace gb
