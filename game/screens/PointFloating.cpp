/*
 * Plays a floating text as one coroutine per showing, with mSequence holding the handle of the one
 * in progress. Init resets the object and starts Animate, which raises it, gives it back to its
 * own parent, fades it out and retires it. Because Init can start from any stage of an earlier
 * showing, it puts back everything that showing may have changed.
 */
#include "game/screens/PointFloating.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace gb {

void PointFloating::Awake() { originalParent = gameObject()->parent(); }

void PointFloating::Init(const std::string& text, eng::Vec3 position, eng::Transform* follow) {
    if (mSequence) StopRoutine(mSequence);
    mSequence = 0;
    ++showing;
    // A text cut short while riding along goes home first.
    if (originalParent && gameObject()->parent() != originalParent) gameObject()->SetParent(originalParent, false);
    effectParent = follow;
    shownFor = follow ? follow->gameObject()->Weak() : std::weak_ptr<eng::GameObject>{};
    mPoint = text;
    textAlpha = 1;
    transform().SetLocalPosition(position);
    gameObject()->SetActive(true);
    if (follow) gameObject()->SetParent(follow->gameObject(), true);
    mSequence = StartRoutine(Animate(position));
}

eng::Routine PointFloating::Animate(eng::Vec3 position) {
    const float from = position.y, to = position.y + 3;
    float t = 0;
    // The rise: a frame at a time so it rides along with what it follows.
    while (t < 0.5f) {
        co_await eng::NextFrame();
        t += engine().time().deltaTime;
        eng::Vec3 p = transform().LocalPosition();
        // The height is worked out from the start each frame, not added up: at t = 0.25 the ease
        // gives 1 - 0.5^3 = 0.875, so y is from + 2.625.
        p.y = from + (to - from) * eng::tween::Evaluate(eng::tween::Ease::OutCubic, std::min(t / 0.5f, 1.0f));
        transform().SetLocalPosition(p);
    }
    co_await eng::WaitSeconds(0.25f);
    if (originalParent) gameObject()->SetParent(originalParent, true);
    effectParent = nullptr;
    co_await eng::WaitSeconds(0.25f);
    for (t = 0; t < 0.25f;) {
        co_await eng::NextFrame();
        t += engine().time().deltaTime;
        textAlpha = std::max(0.0f, 1 - t / 0.25f);
    }
    textAlpha = 0;
    // Cleared at the end so that the next Init does not try to stop a finished routine.
    mSequence = 0;
    shownFor.reset();
    gameObject()->SetActive(false);
    if (!originalParent) {
        engine().Destroy(gameObject());
        // Leaves here because the object must not be moved once it has been given up for
        // destruction.
        co_return;
    }
    transform().SetPosition({kParked, kParked, kParked});
}

}  // namespace gb
