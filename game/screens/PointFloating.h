// Stand-in for a floating text over the arena (damage, healing, kill points): shows a
// text at a place for 1.25 s of game time, then parks itself. Replaced by the HUD
// feature's animated version (rise, re-parent, fade), which keeps `Init`.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace gb {

class PointFloating : public eng::Cloneable<PointFloating> {
public:
    /// Shows `text` at local `position`; `follow` (may be null) is the transform the
    /// text rides along with for its first half.
    void Init(const std::string& text, eng::Vec3 position, eng::Transform* follow);

    std::string mPoint;          // the text shown
    eng::Vec3 shownAt;           // where it was placed
    bool followed = false;       // it was given something to follow
    int timesShown = 0;

private:
    uint64_t hideCall = 0;
};

}  // namespace gb
