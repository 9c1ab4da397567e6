/*
 * Fills the manager's records in two layers: the shipped content first, then the overrides stored
 * as JSON text. Load must run them in that order, since LoadContent assigns every record afresh
 * and would wipe out an override applied earlier. An override is parsed into a separate candidate
 * and moved in only once it passes, so a refused one changes nothing. Saving goes the other way
 * and writes the record in memory as text under the key that loading reads.
 */
#include "game/config/GameConfigManager.h"

#include "engine/core/Log.h"
#include "game/config/Assets.h"
#include "game/core/Store.h"

namespace gb {
namespace {

template <class T>
void LoadInto(T& record, std::string_view asset) {
    // An asset that gives no record resets the field to `T{}` instead of keeping what it held, so
    // a repeated load never leaves a stale record behind.
    record = LoadRecordAsset<T>(asset).value_or(T{});
}

/// Why a record that read well still cannot be played with; empty when it can.
std::string Unplayable(const GamePlayConfig&) { return {}; }
std::string Unplayable(const FishDataConfig& c) {
    // A match needs a hero, a glove and a map: every scene set-up picks the first one
    // of each, and the pools are built from these lists.
    if (c.FishDatas.empty()) return "it lists no hero (FishDatas is empty)";
    if (c.BladeDatas.empty()) return "it lists no glove (BladeDatas is empty)";
    if (c.MapDatas.empty()) return "it lists no map (MapDatas is empty)";
    return {};
}

/// Replaces `record` by the override stored under `key`, if any. `label` prefixes the
/// log lines ("LoadGamePlayConfig").
template <class T>
void LoadOverride(eng::KeyValueStore& store, const char* key, const char* label, T& record) {
    if (!store.HasKey(key)) return;
    const std::string text = store.GetString(key);
    eng::log::Info("{}:: {}", label, text);
    try {
        T candidate = json::ParseRecord<T>(text);
        // The overload for `T` decides: a FishDataConfig text with heroes and gloves but an empty
        // MapDatas parses well and is still refused here, while a GamePlayConfig that parses
        // always passes.
        if (const std::string why = Unplayable(candidate); !why.empty()) {
            eng::log::Error("{}:: stored override \"{}\" is refused, the shipped record stays in force: {}", label, key,
                            why);
            return;
        }
        record = std::move(candidate);
    } catch (const json::RecordError& e) {
        eng::log::Error("{}:: stored override \"{}\" is unusable, the shipped record stays in force: {}", label, key,
                        e.what());
    }
}

template <class T>
void SaveOverride(eng::KeyValueStore& store, const char* key, const char* label, const T& record) {
    // The whole text is built before the store is touched, so a record that fails to convert
    // returns before SetString and the earlier override survives.
    std::string text;
    try {
        text = json::ToJsonText(record);
    } catch (const json::RecordError& e) {
        eng::log::Error("{}:: cannot be saved, the stored override stays as it was: {}", label, e.what());
        return;
    }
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
    // Glove shapes take their own loader, which also checks the parsed values against their
    // bounds.
    GloveShapes = LoadGloveShapes();
}

// Without a stored key this leaves GamePlayConfig as it is, so after a key is removed only
// LoadContent brings the shipped values back.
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
