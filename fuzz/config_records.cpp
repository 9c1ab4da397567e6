// Every configuration record the game reads from content, stored overrides and the
// remote configuration, read from arbitrary text. The first byte picks the record.
//
// Properties: reading never crashes and fails only with RecordError; a record that
// was read writes back without error (no number without a JSON form) and that text
// reads back to a record that writes the very same text.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/config/BotConfigs.h"
#include "game/config/FishAssetsConfig.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GamePlayConfig.h"
#include "game/core/JsonRecord.h"
#include "game/config/RemoteConfigData.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    T record;
    try {
        record = gb::json::ParseRecord<T>(text);
    } catch (const gb::json::RecordError&) {
        return;  // refused with a typed error: what bad text must get
    }
    const std::string once = gb::json::ToJsonText(record);
    const T back = gb::json::ParseRecord<T>(once);
    gbfuzz::Check(gb::json::ToJsonText(back) == once, "written record reads back to the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view text = gbfuzz::Text(data + 1, size - 1);
    switch (data[0] % 8) {
        case 0: RoundTrip<gb::GamePlayConfig>(text); break;
        case 1: RoundTrip<gb::FishDataConfig>(text); break;
        case 2: RoundTrip<gb::FishAssetsConfig>(text); break;
        case 3: RoundTrip<gb::BotLevelConfig>(text); break;
        case 4: RoundTrip<gb::BotNameConfig>(text); break;
        case 5: RoundTrip<gb::FlagAssetConfig>(text); break;
        case 6: RoundTrip<gb::FishTextureConfig>(text); break;
        default: RoundTrip<gb::RemoteConfigData>(text); break;
    }
    return 0;
}
