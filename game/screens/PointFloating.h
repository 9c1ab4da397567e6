// A floating text over the arena: damage ("-" amount) and healing ("+" amount) over a
// fish, or the points of a kill at the victim's place. The match controller keeps them
// in fixed rings and reuses them; none is destroyed while its ring lives.
//
// One showing, all on game time as one sequence: the text rises 3 units over 0.5 s
// (easing out), riding along with the fish it follows; after 0.25 s more it is handed
// back to its own parent where it stands; after another 0.25 s it fades out over
// 0.25 s. Then it is switched off and parked far away (1000000 on every axis), or,
// without a parent of its own, destroyed. A new Init cuts a showing short.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace gb {

class PointFloating : public eng::Cloneable<PointFloating> {
public:
    /// Shows `text` at local `position`; `follow` (may be null) is the transform the
    /// text rides along with for its first half.
    void Init(const std::string& text, eng::Vec3 position, eng::Transform* follow);

    std::string mPoint;   // the text shown
    float textAlpha = 1;  // the text's opacity (the fade)
    eng::GameObject* originalParent = nullptr;
    eng::Transform* effectParent = nullptr;
    /// The object the text is shown for (what it follows), for the whole showing,
    /// also after it is handed back: a fish that is not drawn (hidden in grass, off
    /// screen) must not give itself away by its numbers. Empty for a text that follows
    /// nothing.
    std::weak_ptr<eng::GameObject> shownFor;
    /// Counts the showings (each Init), so the window can tell a new number from the
    /// same text shown again by a ring's reused slot.
    uint32_t showing = 0;
    /// Where a finished text is parked for reuse.
    static constexpr float kParked = 1000000.0f;

protected:
    void Awake() override;

private:
    eng::Routine Animate(eng::Vec3 position);
    eng::RoutineHandle mSequence = 0;
};

}  // namespace gb
