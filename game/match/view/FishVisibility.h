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

}  // namespace gb
