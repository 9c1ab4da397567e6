/*
 * Draws labels straight onto the canvas from the current values of the fish and the floating
 * texts, keeping nothing between calls. The caller converts a fish's position to pixels itself,
 * while floating texts are found through the engine and converted here.
 */
#include "game/match/view/NameTags.h"

#include <algorithm>
#include <string>

#include "game/fish/FishBehavior.h"
#include "game/screens/PointFloating.h"

namespace gb {

void DrawNameTag(eng::Canvas2D& c, const FishBehavior& fish, eng::Vec2 at, float len) {
    float tagY = at.y - len * 1.7f - 14;
    // A half length of 50 gives a bar 90 wide; one of 20 would give 36, so it is raised to 40.
    float barW = std::max(40.0f, len * 1.8f);
    // A fish with no maximum health gets an empty bar instead of a division by zero.
    float hp = fish.MaxHealth > 0 ? std::clamp(fish.Health / fish.MaxHealth, 0.0f, 1.0f) : 0;
    c.FillRect({at.x - barW / 2, tagY + 12, barW, 5}, {0, 0, 0, 0.55f});
    c.FillRect({at.x - barW / 2, tagY + 12, barW * hp, 5},
               fish.isPlayer ? eng::Color{0.3f, 1, 0.4f, 1} : eng::Color{1, 0.35f, 0.3f, 1});
    std::string name = fish.Data.Name.empty() ? fish.Data.FishData.Id : fish.Data.Name;
    c.DrawText(name, {at.x - 100, tagY - 10, 200, 20}, 16,
               fish.Data.IsBoss ? eng::Color{1, 0.8f, 0.3f, 1} : eng::Color{1, 1, 1, 1});
}

void DrawFloatingTexts(eng::Canvas2D& c, eng::Engine& engine, const std::function<eng::Vec2(eng::Vec3)>& toScreen) {
    for (auto* text : engine.FindObjectsOfType<PointFloating>()) {
        if (text->mPoint.empty()) continue;
        eng::Vec2 at = toScreen(text->transform().Position());
        eng::Color col = text->mPoint[0] == '+' ? eng::Color{0.4f, 1, 0.5f, 1} : eng::Color{1, 0.4f, 0.35f, 1};
        c.DrawText(text->mPoint, {at.x - 60, at.y - 40, 120, 30}, 24, col);
    }
}

}  // namespace gb
