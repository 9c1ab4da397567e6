// The badge on an ocean-map button: how many maps the player can sail to, the
// unlocked maps plus the one every player starts with. It counts again each time the
// button becomes visible, so a map won at the end of a match shows on the next screen.
//
//   MapButtonCount::Attach(*mapButton);
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"

namespace gb {

class MapButtonCount : public eng::Component {
public:
    eng::Ref<eng::Text> text;

    /// The number shown: the profile's unlocked maps + 1 (1 without a profile).
    static int Count();
    /// Gives `button` a badge on its upper right corner, half outside it so it never
    /// covers the label, with this component on it.
    static MapButtonCount* Attach(eng::Button& button);

    /// Writes the count into the text.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace gb
