/*
 * Turns world positions into points on the minimap and keeps one icon for each fish it has been
 * told about. Show reads the arena's edges and derives the zone's circle from them, then listens
 * to the zone so that later size changes rescale that circle. Position updates go through ToMap,
 * which depends on the edges and map size Show stored, so before a first Show they have no real
 * mapping to use. Hiding, destroying or showing again drops the zone connection.
 */
#include "game/screens/UIMap.h"

#include <algorithm>
#include <cmath>

#include "game/fish/FishBehavior.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"

namespace gb {

void MapPlayerIcon::UpdateIcon(bool player) {
    isPlayer = player;
    color = player ? eng::Color{0.30f, 1.0f, 0.40f, 1} : eng::Color{1.0f, 0.30f, 0.28f, 1};
}

bool UIMap::Show(GUIParameters parameters) {
    mapWidth = playerIconHolder.x;
    mapHeight = playerIconHolder.y;
    // Showing twice without a Hide between would otherwise leave the earlier handler connected
    // beside the new one.
    Unsubscribe();
    if (EnvironmentManager* env = EnvironmentManager::Instance) {
        if (env->Top) environmentTop = env->Top->transform().Position().z;
        if (env->Bottom) environmentBottom = env->Bottom->transform().Position().z;
        if (env->Left) environmentLeft = env->Left->transform().Position().x;
        if (env->Right) environmentRight = env->Right->transform().Position().x;
        if (PlayZone* zone = env->playZone) {
            // The mask is sized for the full zone; the zone may already be smaller.
            const float sx = zone->transform().LocalScale().x;
            // Example: original scale 4 and current scale 2 give size 0.5, so a radius of 10 now
            // means 20 when full. In an arena 100 wide on a 1000-unit map the full mask is 400,
            // and SetPlayZoneSize(0.5) brings it to 200.
            const float size = zone->originalScale.x != 0 ? sx / zone->originalScale.x : 1.0f;
            const float fullRadius = size > 0 ? zone->Radius() / size : zone->Radius();
            const float w = environmentRight - environmentLeft, h = environmentTop - environmentBottom;
            playZoneMask = {w != 0 ? 2 * fullRadius / std::fabs(w) * mapWidth : 0,
                            h != 0 ? 2 * fullRadius / std::fabs(h) * mapHeight : 0};
            playZoneCenter = ToMap(zone->Center());
            playZoneMaskAtShow = playZoneMask;
            SetPlayZoneSize(size);
            subscribedZone = zone;
            eng::Ref<UIMap> self = this;
            zoneConnection = zone->PlayZoneSizeChanged.Connect([self](float s) {
                if (UIMap* m = self.get()) m->SetPlayZoneSize(s);
            });
        }
    }
    return GUIBase::Show(std::move(parameters));
}

void UIMap::Hide(GUIParameters parameters) {
    Unsubscribe();
    GUIBase::Hide(std::move(parameters));
}

void UIMap::OnDestroy() {
    Unsubscribe();
    GUIBase::OnDestroy();
}

void UIMap::Unsubscribe() {
    if (PlayZone* zone = subscribedZone.get(); zone && zoneConnection)
        zone->PlayZoneSizeChanged.Disconnect(zoneConnection);
    zoneConnection = 0;
    subscribedZone = nullptr;
}

// Linear and unclamped: with edges at -50 and 50 and a 1000-unit map, x = 25 lands at 750 and x =
// 60 at 1100. An arena with no extent on an axis gives 0 there.
eng::Vec2 UIMap::ToMap(eng::Vec3 world) const {
    const float w = environmentRight - environmentLeft, h = environmentTop - environmentBottom;
    return {w != 0 ? (world.x - environmentLeft) / w * mapWidth : 0,
            h != 0 ? (world.z - environmentBottom) / h * mapHeight : 0};
}

float UIMap::ArenaAspect() const {
    const float w = std::fabs(environmentRight - environmentLeft), h = std::fabs(environmentTop - environmentBottom);
    return w > 0 && h > 0 ? w / h : 1.0f;
}

MapPlayerIcon& UIMap::IconOf(const FishBehavior& fish) {
    auto [it, fresh] = playerIcons.try_emplace(&fish);
    if (fresh) it->second.UpdateIcon(fish.isPlayer);
    return it->second;
}

void UIMap::Place(MapPlayerIcon& icon, const FishBehavior& fish) const {
    // A fish is never off the map: past an edge (a teleport, an arena without walls)
    // its arrow waits on the edge.
    const eng::Vec2 at = ToMap(fish.transform().Position());
    icon.anchoredPosition = {std::clamp(at.x, 0.0f, std::max(0.0f, mapWidth)),
                             std::clamp(at.y, 0.0f, std::max(0.0f, mapHeight))};
    const eng::Vec2 dir{fish.CurDirection.x, fish.CurDirection.z};
    // A fish with no heading keeps its last rotation.
    if (dir.SqrMagnitude() > 1e-12f) {
        const eng::Vec2 n = dir.Normalized();
        // acos covers just 0 to 180 degrees, so the sign of n.y picks the half: heading (0, -1)
        // gives 90, then -90. The clamp keeps rounding from pushing acos out of its domain.
        const float angle = std::acos(std::clamp(n.x, -1.0f, 1.0f)) * eng::kRad2Deg;
        icon.rotation = n.y >= 0 ? angle : -angle;
    }
}

void UIMap::UpdatePlayerLocaltion(const FishBehavior& fish) { Place(IconOf(fish), fish); }

void UIMap::UpdatePlayerLocaltion(const std::vector<FishBehavior*>& fishes) {
    for (const FishBehavior* f : fishes)
        if (f) Place(IconOf(*f), *f);
}

// Icons are keyed by the fish's address, and a position update after this call makes a new one.
void UIMap::RemovePlayerIcon(const FishBehavior& fish) { playerIcons.erase(&fish); }

void UIMap::UpdateIconVisibility(const FishBehavior& fish, bool show) {
    if (auto it = playerIcons.find(&fish); it != playerIcons.end()) it->second.Show(show);
}

void UIMap::SetPlayZoneSize(float size) { playZoneMask = playZoneMaskAtShow * size; }

}  // namespace gb
