// The two numbered map-unlock reports follow the shipped track: the first and the
// second map it unlocks send "Unlock_map1" and "Unlock_map2", every other map nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/config/Assets.h"
#include "game/config/ProgressionMap.h"
#include "game/core/Store.h"
#include "game/services/AnalyticService.h"

namespace {

gb::ProgressionMap ShippedTrack() {
    const auto text = gb::LoadTextAsset(gb::PROGRESSION_MAP_ASSET);
    EXPECT_TRUE(text.has_value());
    return gb::json::ParseRecord<gb::ProgressionMap>(text.value_or("{}"));
}

/// The maps of the shipped ordered list, in their order.
std::vector<std::string> TrackMaps(const gb::ProgressionMap& track) {
    std::vector<std::string> maps;
    for (const auto& step : track.ListProgressUnlockInOrder)
        if (step.type == gb::ShopItemType::Map && !step.id.empty()) maps.push_back(step.id);
    return maps;
}

TEST(MapUnlockEvents, TheShippedTracksFirstTwoMapsAreMapOneAndMapTwo) {
    gb::SetGameStore(eng::MakeMemoryStore());
    const gb::ProgressionMap track = ShippedTrack();
    const std::vector<std::string> maps = TrackMaps(track);
    ASSERT_GE(maps.size(), 3u) << "the shipped track unlocks at least three maps";

    eng::Engine engine;
    auto* service = engine.CreateObject("AnalyticService")->AddComponent<gb::AnalyticService>();
    int days = 1;
    service->DaysSinceFirstPlay = [&] { return days; };
    service->MapUnlockOrder = [&](const std::string& id) { return gb::MapUnlockOrdinal(track, id); };

    service->UnlockMapEvent(maps[0]);
    days = 5;
    service->UnlockMapEvent(maps[1]);
    service->UnlockMapEvent(maps[2]);      // a third map has no report of its own
    service->UnlockMapEvent("CoralReef");  // the starting map is never unlocked by the track
    service->UnlockMapEvent("NoSuchMap");
    EXPECT_EQ(service->Names(), (std::vector<std::string>{"Unlock_map1", "unlock_map1_d1", "Unlock_map2"}));
}

TEST(MapUnlockEvents, AMapNamedTwiceKeepsItsFirstPlaceAndFillersAreNotCounted) {
    using gb::ShopItemType;
    gb::ProgressionMap track;
    track.ListProgressUnlockInOrder = {{"A", ShopItemType::Map, 1},
                                       {"", ShopItemType::Map, 1},
                                       {"Koi", ShopItemType::Fish, 1},
                                       {"A", ShopItemType::Map, 1},
                                       {"B", ShopItemType::Map, 1}};
    track.ListProgressLoop = {{"C", ShopItemType::Map, 1}};
    EXPECT_EQ(gb::MapUnlockOrdinal(track, "A"), 1);
    EXPECT_EQ(gb::MapUnlockOrdinal(track, "B"), 2);
    EXPECT_EQ(gb::MapUnlockOrdinal(track, "C"), 0);
    EXPECT_EQ(gb::MapUnlockOrdinal(track, "Koi"), 0);
}

}  // namespace
