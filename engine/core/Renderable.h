// Base of every component that draws something. Rendering backends find drawables
// through it; layer tools set its sorting layer.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace eng {

class Renderable : public Component {
public:
    /// Named draw layer; layers are drawn in the order the renderer is told.
    std::string sortingLayer = "Default";
    /// Order within the layer: higher draws later (on top).
    int sortingOrder = 0;
};

}  // namespace eng
