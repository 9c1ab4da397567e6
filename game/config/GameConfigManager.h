// Holds the game's data records for the whole run: gameplay tuning, the catalogue of
// heroes, bosses, gloves and maps, their assets, and the bot records.
#pragma once

#include <string>

#include "engine/kv/KeyValueStore.h"
#include "game/core/Singleton.h"
#include "game/config/BotConfigs.h"
#include "game/config/FishAssetsConfig.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GamePlayConfig.h"
#include "game/config/GloveShapes.h"

namespace gb {

/// Store keys of the developer panel's overrides.
inline constexpr const char* GAME_PLAY_CONFIG_KEY = "GamePlayConfigKey";
inline constexpr const char* FISH_DATA_CONFIG_KEY = "FishDataConfigKey";

/// Scene-bound singleton (GameConfigManager::Instance()).
class GameConfigManager : public SingletonMono<GameConfigManager> {
public:
    /// Reads and writes overrides in gb::GameStore() (looked up at each call, so the app
    /// may install its store after the component exists).
    GameConfigManager() = default;
    /// Uses `store` instead (tools, tests); it must outlive the manager.
    explicit GameConfigManager(eng::KeyValueStore& store);

    /// The boot step: reads the shipped records from the content folder (Assets.h
    /// layout), then the developer overrides (gameplay first). A missing or unusable
    /// content file leaves that record at its code defaults (logged); an unusable
    /// override leaves the shipped record in force (logged). Never throws.
    void Load();

    /// Reads every shipped record from the content folder.
    void LoadContent();

    /// When the store holds "GamePlayConfigKey": logs "LoadGamePlayConfig:: <text>" and
    /// replaces GamePlayConfig by a record read from that text; members the text leaves
    /// out get the code defaults, not the shipped values. Text that does not parse or
    /// holds a wrong-typed or out-of-range value is logged and ignored (the stored key is
    /// kept for the developer to fix or reset).
    void LoadGamePlayConfig();
    /// Logs "SaveGamePlayConfig:: <json>", stores it under "GamePlayConfigKey" and flushes.
    /// A record that has no JSON form (a non-finite number) is logged and not stored.
    void SaveGamePlayConfig();
    /// As LoadGamePlayConfig, for FishDataConfig under "FishDataConfigKey". An override
    /// that lists no hero, no glove or no map cannot start a match: it is refused with
    /// an error line and the shipped catalogue stays in force.
    void LoadFishDataConfig();
    /// As SaveGamePlayConfig, for FishDataConfig ("SaveFishDataConfig:: ").
    void SaveFishDataConfig();

    gb::GamePlayConfig GamePlayConfig;
    gb::BotLevelConfig BotLevelConfig;
    gb::FishDataConfig FishDataConfig;
    gb::FishAssetsConfig FishAssetsConfig;
    FlagAssetConfig FlagAssetsConfig;
    gb::BotNameConfig BotNameConfig;
    /// Where each glove's swing connects, per level (configs/gloves).
    gb::GloveShapesConfig GloveShapes;

private:
    eng::KeyValueStore& Store() const;

    eng::KeyValueStore* store = nullptr;  // null: gb::GameStore()
};

}  // namespace gb
