// The minimap: one arrow per fish over a small picture of the arena, and the play
// zone's circle. It is the content of the minimap panel (GUI_UIMapHandler), adopted
// from the match scene; the match opens it with the match and closes it for the
// coaching.
//
// Mapping: the holder is `mapWidth` x `mapHeight` units with its anchor at the bottom
// left. A fish at the arena's left-bottom corner sits at (0, 0), at the right-top one
// at (mapWidth, mapHeight); the arrow turns with the fish's heading (degrees from +x,
// counter-clockwise as the map shows it). The player's arrow is green, every other
// fish's red. An arrow never leaves the map: a fish past an edge is shown on the edge. A bot hidden in grass hides its arrow too, so the map gives no hiding
// fish away. Icons are made at first sight of a fish and dropped only when a bot dies.
//
// Decisions of ours: the holder is 1000 x 1000 units (the view fits it to the arena's
// shape on screen); the zone's mask is a circle whose diameter at show time is the
// zone's full diameter in map units, centred where the zone is.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "game/panels/GUIBase.h"

namespace gb {

class FishBehavior;
class PlayZone;

/// One fish's arrow on the minimap.
struct MapPlayerIcon {
    eng::Vec2 anchoredPosition;  ///< in holder units from the bottom-left corner
    float rotation = 0;          ///< degrees, counter-clockwise from +x
    eng::Color color{1, 0.25f, 0.25f, 1};
    bool isPlayer = false;
    bool shown = true;  ///< the icon's image enabled

    /// Green for the player's fish, red for every other one.
    void UpdateIcon(bool player);
    void Show(bool show) {
        if (shown != show) shown = show;
    }
};

class UIMap : public eng::Cloneable<UIMap, GUIBase> {
public:
    /// The holder's size (the map's units).
    eng::Vec2 playerIconHolder{1000, 1000};
    /// The zone's circle on the map: its size (diameter in map units, both axes) and
    /// centre; the size read at show time is what SetPlayZoneSize scales.
    eng::Vec2 playZoneMask{0, 0};
    eng::Vec2 playZoneCenter{0, 0};
    float environmentTop = 0, environmentBottom = 0, environmentLeft = 0, environmentRight = 0;
    float mapWidth = 0, mapHeight = 0;
    float alpha = 1;
    std::map<const FishBehavior*, MapPlayerIcon> playerIcons;

    bool Show(GUIParameters parameters) override;
    void Hide(GUIParameters parameters) override;

    /// The player's fish, every frame.
    void UpdatePlayerLocaltion(const FishBehavior& fish);
    /// The bots (the bot spawner, every frame).
    void UpdatePlayerLocaltion(const std::vector<FishBehavior*>& fishes);
    /// A bot died: its icon goes.
    void RemovePlayerIcon(const FishBehavior& fish);
    void UpdateIconVisibility(const FishBehavior& fish, bool show);
    /// The zone's size as a fraction of its full size.
    void SetPlayZoneSize(float size);
    void SetAlpha(float a) { alpha = a; }

    /// Where a world point lands in holder units.
    eng::Vec2 ToMap(eng::Vec3 world) const;
    /// The arena's width over its depth (1 before the first show).
    float ArenaAspect() const;

protected:
    void OnDestroy() override;

private:
    MapPlayerIcon& IconOf(const FishBehavior& fish);
    void Place(MapPlayerIcon& icon, const FishBehavior& fish) const;
    void Unsubscribe();
    eng::Vec2 playZoneMaskAtShow{0, 0};
    eng::Ref<PlayZone> subscribedZone;
    eng::ConnectionId zoneConnection = 0;
};

}  // namespace gb
