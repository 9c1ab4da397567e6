// Whether a fish is drawn at all this frame. A bot hidden in grass keeps playing but
// shows neither body, glove, name tag nor bars; everything that draws a fish asks here
// so the world and the tags never disagree.
#pragma once

#include "game/fish/FishBehavior.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishRenderer.h"

namespace gb {

/// False while the fish's body is switched off (a bot hidden in grass). A fish
/// without a renderer or body is shown: there is nothing that hid it.
inline bool IsFishShown(const FishBehavior& fish) {
    const FishRenderer* r = fish.fishRenderer;
    const FishBody* body = r ? r->GetFishBody() : nullptr;
    return !body || body->visible;
}

/// True while the fish swims in the burning water (its body's burning effect is on).
/// Every fish shows it alike, bots as well as the player.
inline bool IsBurning(const FishBehavior& fish) {
    const FishRenderer* r = fish.fishRenderer;
    const FishBody* body = r ? r->GetFishBody() : nullptr;
    return body && body->burning;
}

/// The colour a burning fish glows in.
inline constexpr eng::Color kFishBurn{1.0f, 0.42f, 0.08f, 1};

}  // namespace gb
