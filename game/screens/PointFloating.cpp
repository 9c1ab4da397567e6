#include "game/screens/PointFloating.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace gb {

void PointFloating::Init(const std::string& text, eng::Vec3 position, eng::Transform* follow) {
    auto& tweens = eng::TweenSystem::Of(engine());
    tweens.Kill(hideCall);
    mPoint = text;
    shownAt = position;
    followed = follow != nullptr;
    ++timesShown;
    transform().SetLocalPosition(position);
    gameObject()->SetActive(true);
    eng::GameObject* go = gameObject();
    hideCall = tweens.DelayedCall(1.25f, [go] { go->SetActive(false); }, false, this, go->Weak());
}

}  // namespace gb
