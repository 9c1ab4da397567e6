// A bot's fish: a FishBehavior whose command comes from the bot brain (BotBrain.h).
// The brain speaks at its reaction ticks, writing the bot's Command as it decides; the
// bot takes the command right after the think, in the frames its brain spoke, and
// holds its course in between. A bot's presses are always taken: its brain paces its
// own strikes (the profile's attack delay, twice the hero's power cool-down), and the
// fish's strike cooldown and energy check have never held a bot back. Bots are taken from the pool "bot", numbered
// and initialised by BotManager, and handed back to it when they die.
//
// Every override calls the base first. A bot's glove never damages a boss; being
// struck by a fish may turn the bot on its attacker or make it flee (the profile's
// revenge switches); its points go to the match ranking.
#pragma once

#include <string>

#include "engine/core/Copied.h"
#include "game/bots/BotBrain.h"
#include "game/config/BotConfigs.h"
#include "game/fish/FishBehavior.h"

namespace gb {

class BotManager;

class BotController : public eng::Copied<BotController, FishBehavior>, public BotBrain {
public:
    /// The level record the bot was spawned with; only its `Level` name is shown.
    BotLevelBase BotLevel;
    /// The bot's id in the match (100 and up), given by BotManager.
    int BotID = 0;
    /// The manager that spawned the bot and is told of its death; handed in at spawn.
    eng::Ref<BotManager> Manager;

    // Debug labels (shown only with GamePlayConfig.IsDebug): what they read and
    // whether they are shown. Drawing reads them.
    std::string energyText, statusText, profileText;
    bool debugLabelsShown = false;
    /// False while hidden in grass (body, name tag and health bar).
    bool isVisible = true;

    BotController() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::make_tuple(&BotController::isDebug); }

    /// Makes the bot live at `position` (world) with hero and glove of `fishData`,
    /// remembering `botLevel` and starting the brain with `aiProfile`.
    /// Makes the bot live in `match` (see FishBehavior::Init) with its level record and
    /// AI profile.
    void InitBot(const BotLevelBase& botLevel, FishBase fishData, eng::Vec3 position, const AIProfile& aiProfile,
                 MatchContext* match);
    /// Freezes the decision loop (the fish keeps its own update).
    void StopAI() { isAIProcessing = false; }
    /// Sets health and its maximum (coaching).
    void SetHP(float current, float max);
    /// Hides the bot when grass is within 3 units of it and `player` is more than 15
    /// units away; shows it otherwise. Returns whether it is shown.
    bool UpdateBotVisibility(const FishBehavior& player);
    /// The name given at InitBot (the name label may show more).
    const std::string& CachedName() const { return cachedName; }

    bool CanCatchBoss() override;
    bool TakeDamage(float damage, DamageSource dmgSource, FishBehavior* damageDealer) override;
    void Killed(FishBehavior* killer, bool isPlayerKilled) override;
    void UpdatePoint(int32_t point) override;
    void UpdateEnergy(float value) override;
    void UpdateKill(FishBehavior& fishKilled) override;
    void ReturnToPool() override;

protected:
    void Update() override;

    FishBehavior& BrainFish() override { return *this; }
    const FishBehavior& BrainFish() const override { return *this; }
    void SteerBrainFish(eng::Vec2 direction) override;
    void StrikeBrainFish(StrikeType type) override;
    bool TakesPress(StrikeType type) const override {
        (void)type;
        return true;
    }

private:
    void RefreshEnergyLabel();
    void ApplyVisibility(bool shown);
    std::string cachedName;
    /// The brain wrote the command this frame: the bot takes it after the think.
    bool brainSpoke = false;
};

}  // namespace gb
