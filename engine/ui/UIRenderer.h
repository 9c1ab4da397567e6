// Draws a UI draw list through any Canvas2D, so every backend shows the UI alike.
#pragma once

#include <span>

#include "engine/ui/Canvas2D.h"
#include "engine/ui/UICanvas.h"

namespace eng {

/// Draws the commands in order. A whole shape goes out as its own Canvas2D call
/// (FillRect, FillRoundedRect, FillEllipse); a partly filled or turned one as a
/// polygon. A fill of 0 draws nothing.
void DrawUIList(Canvas2D& canvas, std::span<const UIDrawCommand> commands);

/// The outline of a command's shape with its fill applied and its turn, in screen
/// pixels, ready for Canvas2D::FillPolygon (empty when nothing shows).
std::vector<Vec2> FilledShapeOutline(const UIDrawCommand& cmd);

}  // namespace eng
