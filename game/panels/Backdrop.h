// A full-screen picture behind a panel (the sea of the ocean map, behind the map, the
// end screen and the loading screen): stretched over the canvas, keeping its aspect,
// so a picture whose edges fade into the panel's backdrop colour shows no seam on a
// wider or taller window. It is soft, so it is rasterised at half the pixels it covers
// (a quarter of the work) and stretched: opening a screen at a large window costs no
// visible stall. It takes no taps.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"

namespace gb::panel {

/// The share of its pixels a backdrop picture is rasterised at (Image::pictureDetail).
inline constexpr float kBackdropDetail = 0.5f;

/// The picture as the first child of `root` (so it is drawn under everything else),
/// tinted by `tint`; without a picture, a plain box of `fallback`.
eng::Image* AddBackdrop(eng::GameObject& root, std::shared_ptr<const eng::VectorPicture> picture, eng::Color tint,
                        eng::Color fallback);

}  // namespace gb::panel
