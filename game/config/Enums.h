// Enumerations shared across the game. Their numbers are what records store in JSON
// and what the code compares, so a value never changes its number once shipped.
#pragma once

namespace gb {

/// The match controller's state. `Tututorial` is declared for stored-value
/// compatibility and never entered.
enum class GameState : int { Ready = 0, Tututorial = 1, ReadyToPlay = 2, Playing = 3, Pausing = 4, End = 5, Win = 6 };

enum class FishState : int { Idle = 0, Move = 1, Hitted = 2, Dead = 3 };

enum class DamageSource : int { Strike = 0, PowerStrike = 1, Slash = 2, Boundary = 3, Unknow = 4 };

enum class StrikeType : int { Normal = 0, Power = 1 };

enum class TypeCollect : int {
    Energy = 0,
    Sushi = 1,
    HealthBottle = 2,
    BigHealthBottle = 3,
    Apple = 4,
    Bread = 5,
    Ham = 6
};

/// Kind of a floating number shown over a fish.
enum class PointType : int { Dame = 0, Heal = 1, Score = 2 };

/// Passive skills of heroes. Note the gap before `FirstPlayImmortal5s`.
enum class SkillEnum : int {
    EncreaseDoubleEnergyGetShushi = 0,
    Immortal10s = 1,
    StartWith3Horn = 2,
    Energy9PointsAddittional = 3,
    Gain4sShieldPerKill = 4,
    RushSpawnDart = 5,
    FireDartPerKill = 6,
    ExpandPerKill = 7,
    RushSpawnInk = 8,
    NoStaminaComsume = 9,
    ExpandAtBegin = 10,
    GainSizeAfterEatAlgaes = 11,
    GainSpeedAfterEatAlgaes = 12,
    GainSizeAfterKillEnemies = 13,
    ResetSizeAfterKillEnemies = 14,
    GainShieldAfterKillEnemies = 15,
    GainShieldAfterKillBoss = 16,
    GainSpeedRushWhenFullEnergy = 17,
    GainShieldAfterKillEnemies_2 = 18,
    ReviveOncePerGame = 19,
    GainSpeedAfterEatSushi = 20,
    RushSpawnChillyWave = 21,
    RushSpawnClone = 22,
    FishClonePassive = 23,
    FirstPlayImmortal5s = 100,
};

/// What a bot level prefers to chase.
enum class TargetEnum : int { Fish = 0, Collectable = 1, Moving = 2, Player = 3, None = 4 };

enum class GameMode : int { Online = 0, Offline = 1 };

/// What a shop item or a track step is. `Variant` is ours: a colour variant of a hero or
/// a glove (VariantData), won on the track once the catalogue's items are all given.
enum class ShopItemType : int { Fish = 0, Blade = 1, Map = 2, Variant = 3 };
enum class FishUnlockType : int { Progression = 0, VideoReward = 1, Free = 2 };
enum class BladeUnlockType : int { VideoReward = 0, Progression = 1, Free = 2 };
enum class MapUnlockType : int { Progression = 0, ProgressionSkipReward = 1, Free = 2 };
/// How a hero is unlocked outside the shop (heroes with `VideoReward` are trial-offer candidates).
enum class UnlockType : int { None = 0, VideoReward = 1, Fragment = 2 };
/// Special presentation of a map on the ocean map screen.
enum class MapEvent : int { Default = 0, Hidden = 100 };

// MessageBusType lives with the bus in game/core/MessageBus.h.

}  // namespace gb
