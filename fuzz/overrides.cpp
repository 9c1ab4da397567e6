// The developer overrides stored in the key-value store ("GamePlayConfigKey",
// "FishDataConfigKey") as the boot reads them over the shipped records. The first byte
// picks the key. Properties: never crashes; an override is either taken whole or
// refused, and the catalogue in force can always start a match (a hero, a glove and a
// map); what the manager saves reads back.
#include <cstdint>
#include <string>

#include "engine/kv/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/GameConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    if (size == 0) return 0;
    static const gb::FishDataConfig shippedCatalogue = [] {
        auto store = eng::MakeMemoryStore();
        gb::GameConfigManager m(*store);
        m.LoadContent();
        return m.FishDataConfig;
    }();
    auto store = eng::MakeMemoryStore();
    gb::GameConfigManager m(*store);
    m.FishDataConfig = shippedCatalogue;
    const bool gameplay = data[0] % 2 == 0;
    store->SetString(gameplay ? gb::GAME_PLAY_CONFIG_KEY : gb::FISH_DATA_CONFIG_KEY,
                     std::string(gbfuzz::Text(data + 1, size - 1)));
    if (gameplay) {
        m.LoadGamePlayConfig();
        m.SaveGamePlayConfig();
    } else {
        m.LoadFishDataConfig();
        const auto& c = m.FishDataConfig;
        gbfuzz::Check(!c.FishDatas.empty() && !c.BladeDatas.empty() && !c.MapDatas.empty(),
                      "the catalogue in force can start a match");
        m.SaveFishDataConfig();
    }
    const char* key = gameplay ? gb::GAME_PLAY_CONFIG_KEY : gb::FISH_DATA_CONFIG_KEY;
    try {
        if (gameplay) (void)gb::json::ParseRecord<gb::GamePlayConfig>(store->GetString(key));
        else (void)gb::json::ParseRecord<gb::FishDataConfig>(store->GetString(key));
    } catch (const gb::json::RecordError&) {
        gbfuzz::Fail("what the manager saved does not read back");
    }
    return 0;
}
