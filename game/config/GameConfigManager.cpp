#include "game/config/GameConfigManager.h"

#include "engine/core/Log.h"
#include "game/config/Assets.h"
#include "game/core/Store.h"

namespace gb {
namespace {

template <class T>
void LoadInto(T& record, std::string_view asset) {
    record = LoadRecordAsset<T>(asset).value_or(T{});
}

/// Replaces `record` by the override stored under `key`, if any. `label` prefixes the
/// log lines ("LoadGamePlayConfig").
template <class T>
void LoadOverride(eng::KeyValueStore& store, const char* key, const char* label, T& record) {
    if (!store.HasKey(key)) return;
    const std::string text = store.GetString(key);
    eng::log::Info("{}:: {}", label, text);
    try {
        record = json::ParseRecord<T>(text);
    } catch (const json::RecordError& e) {
        eng::log::Error("{}:: stored override \"{}\" is unusable, the shipped record stays in force: {}", label, key,
                        e.what());
    }
}

template <class T>
void SaveOverride(eng::KeyValueStore& store, const char* key, const char* label, const T& record) {
    const std::string text = json::ToJsonText(record);
    eng::log::Info("{}:: {}", label, text);
    store.SetString(key, text);
    store.Flush();
}

}  // namespace

GameConfigManager::GameConfigManager(eng::KeyValueStore& store_) : store(&store_) {}

eng::KeyValueStore& GameConfigManager::Store() const { return store ? *store : GameStore(); }

void GameConfigManager::Load() {
    LoadContent();
    LoadGamePlayConfig();
    LoadFishDataConfig();
}

void GameConfigManager::LoadContent() {
    LoadInto(GamePlayConfig, "catalogue/gameplay");
    LoadInto(FishDataConfig, "catalogue/fish");
    LoadInto(FishAssetsConfig, "catalogue/fish_assets");
    LoadInto(BotLevelConfig, "catalogue/bot_levels");
    LoadInto(BotNameConfig, "catalogue/bot_names");
    LoadInto(FlagAssetsConfig, "catalogue/flags");
}

void GameConfigManager::LoadGamePlayConfig() {
    LoadOverride(Store(), GAME_PLAY_CONFIG_KEY, "LoadGamePlayConfig", GamePlayConfig);
}
void GameConfigManager::SaveGamePlayConfig() {
    SaveOverride(Store(), GAME_PLAY_CONFIG_KEY, "SaveGamePlayConfig", GamePlayConfig);
}
void GameConfigManager::LoadFishDataConfig() {
    LoadOverride(Store(), FISH_DATA_CONFIG_KEY, "LoadFishDataConfig", FishDataConfig);
}
void GameConfigManager::SaveFishDataConfig() {
    SaveOverride(Store(), FISH_DATA_CONFIG_KEY, "SaveFishDataConfig", FishDataConfig);
}

}  // namespace gb
