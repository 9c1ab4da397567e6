// The gameplay tuning record: one shipped record (content/catalogue/gameplay.json),
// optionally replaced at boot by the developer panel's override under
// "GamePlayConfigKey". Defaults below are what a new record starts with; members the
// text leaves out keep them (not the shipped record's values).
#pragma once

#include <vector>

#include "game/core/JsonRecord.h"

namespace gb {

/// Points awarded at a kill count.
struct FishLevelUpPoint {
    int KillCount = 0;
    int KillPoint = 0;
};
GB_JSON_RECORD(FishLevelUpPoint, KillCount, KillPoint)

/// Members marked "panel only" are shown and edited by the developer panel but read by
/// no gameplay code; "not read" ones are kept so stored overrides keep their shape.
struct GamePlayConfig {
    float CameraSpeed = 24;                         // panel only
    float RotateSpeed = 750;                        // degrees per second of a rendered body's turn
    int MaxEnergy = 30;                             // panel only
    int MaxBot = 0;                                 // bots kept in a match; -1: each map entry's own count
    float SpawnBotInterval = 2;                     // seconds between bot spawns
    int Fg1Speed = 25;                              // panel only
    int Fg2Speed = 17;                              // panel only
    int EnergyShushiValue = 7;                      // not read
    int EngergyValue = 3;                           // panel only
    int EnvergySkillValue = 9;                      // not read
    float MaxBotRotationPerSecond = 360;            // panel only
    int TimeMatch = 120;                            // seconds on the clock of an ordinary match
    int TimeMatchTuutorial = 30;                    // seconds on the clock of a scripted first match
    int TotalRevivePerMap = 1;                      // revives offered per match
    float TimeplayToRevive = 15;                    // seconds of play before a revive may be offered
    float TimeoutRevive = 5;                        // revive popup countdown, seconds
    float TimetoSkipRevive = 3;                     // seconds before the revive popup's skip shows
    float TimeDeadAnim = 3;                         // seconds of the death slow-down and end wait
    float ZoomDeadFactor = 0.7f;                    // not read
    int MaxNumberHeadAnim = 11;                     // most heads animated on the progression screen
    bool IsDebug = false;                           // bot debug labels and level names in bot names
    int SushiValue = 0;                             // not read
    int EnergyValue = 0;                            // not read
    float ScalePerSushi = 0.005f;                   // scale gained per sushi
    float ScalePerKill = 0.01f;                     // panel only
    float MaxScale = 3;                             // upper bound of a hero's or bot's scale
    float MaxScaleBoss = 2;                         // upper bound of a boss's scale
    float NormalGloveScale = 0.6f;                  // glove scale on the progression screen
    float PowerUpGloveScale = 1;                    // panel only
    float LevelUpGloveScale = 1.5f;                 // panel only
    float MaximumGloveScale = 3;                    // panel only
    std::vector<FishLevelUpPoint> ListFishLevelUp;  // ascending KillCount; see GetFishPoint
    float MinScaleSpeed = 0.5f;                     // not read (the remote GamePlayMinScaleSpeed is used)
    float MaxScaleSpeed = 1;                        // not read
    float StepScaleSpeed = 0.1f;                    // not read
    float SpeedRatio = 1;                           // move-speed ratio
    float RushRatio = 1;                            // rush-speed ratio
    float ExpandPerKillTimeout = 3;
    float ExpandPerKillSize = 1.3f;
    float DartFloatingTimeout = 4;
    float IntervalDartFloating = 0.5f;
    float DartForwardSpeed = 3;
    float DartForwardTimeout = 3;
    float IntervalInkFloating = 0.75f;
    float InkFloatingTimeout = 4;
    float PreExpandSkill = 0.3f;
    float ReviveShieldTimeout = 2;
    int NumberAlgaesToGainSize = 15;
    float SizeGainAfterEatAlgaes = 0.05f;
    int NumberAlgaesToGainSpeed = 15;
    float SpeedGainAfterEatAlgaes = 0.1f;
    int NumberKillToGainSize = 5;
    float SizePercentGainAfterKillEnemies = 0.07f;
    int NumberKillToResetSize = 20;
    int NumberKillToGainShield = 3;
    float TimeoutShieldFromKillEnemies = 4;
    float TimeoutShieldFromKillBoss = 6;
    float PercentFullManaToActiveSkill = 0.6f;
    float SpeedGainWhenFullEnergy = 10;
    float PercentEnergyCost = 1.1f;
    int NumberSushiToActiveGainSpeed = 5;
    float SpeedPercentGainAfterEatSushi = 0.15f;
    int NumberKillToGainShield_2 = 5;
    float TimeoutShieldFromKillEnemies_2 = 6;
    float ChillyWaveTimeout = 4;
    float IntervalChillyWaveFloating = 1;
    float ChillyWaveDebuffDuration = 2;
    float ChillyWaveReduceSpeedPercent = 0.3f;
    float IntervalRushSpawnClone = 1;
    float CloneRushSpawnScale = 0.75f;
    int CloneRushSpawnAILevel = 5;  // bound of a rush clone's bot level
    // The form rule of the bot line-up (game/config/LineupForm.h): losses in a row
    // before the next line-up is eased (0: never), rungs each further loss moves it
    // down, wins in a row before it is tightened (0: never).
    int FormLossesBeforeEasing = 3;
    int FormRungsPerLoss = 1;
    int FormWinsBeforeTightening = 3;
    // What a kill pays beyond the kill-count table (FishCore.h, KillPoints): the
    // share of the victim's points a bot takes when it kills, in percent (bots race
    // each other for the board; the player takes none), and a boss's extra points
    // and heads for the player who beats it.
    int BotKillBountyPercent = 0;
    int BossKillPoints = 0;
    int BossKillHeads = 1;
    // Points a landed strike scores its striker, in percent of the damage dealt.
    int HitPointsPercent = 0;
    // Losses in a row a profile needs before a match offers the revive (0: every
    // match, within TotalRevivePerMap and TimeplayToRevive).
    int ReviveAfterLosses = 0;

    /// Points for reaching `curKillCount` kills: the `KillPoint` of the first entry of
    /// `ListFishLevelUp` (in list order) whose `KillCount` is at least `curKillCount`;
    /// 0 when none qualifies or the list is empty.
    int GetFishPoint(int curKillCount) const;
};
GB_JSON_RECORD(GamePlayConfig, CameraSpeed, RotateSpeed, MaxEnergy, MaxBot, SpawnBotInterval, Fg1Speed, Fg2Speed,
               EnergyShushiValue, EngergyValue, EnvergySkillValue, MaxBotRotationPerSecond, TimeMatch,
               TimeMatchTuutorial, TotalRevivePerMap, TimeplayToRevive, TimeoutRevive, TimetoSkipRevive, TimeDeadAnim,
               ZoomDeadFactor, MaxNumberHeadAnim, IsDebug, SushiValue, EnergyValue, ScalePerSushi, ScalePerKill,
               MaxScale, MaxScaleBoss, NormalGloveScale, PowerUpGloveScale, LevelUpGloveScale, MaximumGloveScale,
               ListFishLevelUp, MinScaleSpeed, MaxScaleSpeed, StepScaleSpeed, SpeedRatio, RushRatio,
               ExpandPerKillTimeout, ExpandPerKillSize, DartFloatingTimeout, IntervalDartFloating, DartForwardSpeed,
               DartForwardTimeout, IntervalInkFloating, InkFloatingTimeout, PreExpandSkill, ReviveShieldTimeout,
               NumberAlgaesToGainSize, SizeGainAfterEatAlgaes, NumberAlgaesToGainSpeed, SpeedGainAfterEatAlgaes,
               NumberKillToGainSize, SizePercentGainAfterKillEnemies, NumberKillToResetSize, NumberKillToGainShield,
               TimeoutShieldFromKillEnemies, TimeoutShieldFromKillBoss, PercentFullManaToActiveSkill,
               SpeedGainWhenFullEnergy, PercentEnergyCost, NumberSushiToActiveGainSpeed, SpeedPercentGainAfterEatSushi,
               NumberKillToGainShield_2, TimeoutShieldFromKillEnemies_2, ChillyWaveTimeout, IntervalChillyWaveFloating,
               ChillyWaveDebuffDuration, ChillyWaveReduceSpeedPercent, IntervalRushSpawnClone, CloneRushSpawnScale,
               CloneRushSpawnAILevel, FormLossesBeforeEasing, FormRungsPerLoss, FormWinsBeforeTightening,
               BotKillBountyPercent, BossKillPoints, BossKillHeads, HitPointsPercent,
               ReviveAfterLosses)

}  // namespace gb
