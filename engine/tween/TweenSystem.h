// Plugs the tween manager into the engine's frame: tweens step once per frame after
// the per-frame updates, with the frame's scaled and unscaled time.
#pragma once

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenSystem final : public EngineSystem {
public:
    tween::TweenManager& manager() { return manager_; }
    void Update(Engine& engine) override { manager_.Step(engine.time().deltaTime, engine.time().unscaledDeltaTime); }

    /// The engine's tween manager, adding the system on first use.
    static tween::TweenManager& Of(Engine& engine) {
        auto* s = engine.GetSystem<TweenSystem>();
        if (!s) s = engine.AddSystem<TweenSystem>();
        return s->manager();
    }

private:
    tween::TweenManager manager_;
};

}  // namespace eng
