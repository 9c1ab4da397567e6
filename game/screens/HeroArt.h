// The preview of a hero holding its glove for the selection screens: the hero's body
// and its glove at level 1 drawn from the same SVG art the match uses ("fish/<id>",
// "glove/<id>_1" under content/art), rasterised for the pixels the preview covers.
// A hero or glove whose art file is missing (logged once, by name) is drawn from UI
// shapes instead: body, fins, eye and blade in the hero's hue. An empty id draws nothing
// of that half: a hero cell shows the hero alone, a glove cell the glove alone (filling
// the box), and no stand-in shape fills the gap.
//
// This file is the one owner of "draw this hero's or glove's picture": the preview
// below, and ShowHeroPicture / ShowGlovePicture for a single image (grid cells, offers).
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"

namespace gb {

/// The hue a hero's fish is drawn in, stable per hero id (the match uses it too).
eng::Color HeroColor(const std::string& heroId);
/// The steel tint of a glove's blade, stable per glove id.
eng::Color GloveColor(const std::string& gloveId);
eng::Color FromHsv(float h, float s, float v);
/// `c` with its colour channels mixed towards grey by `amount` (0..1): locked art.
eng::Color Greyed(eng::Color c, float amount = 0.75f);

/// Where a level-1 glove's mitt and blade sit across its picture (0..1 of the width):
/// the picture leaves room on the right for the longer blades of levels 2 and 3, so a
/// box showing the glove alone moves right by (0.5 - this) of its width to centre it.
inline constexpr float kGloveLevel1Centre = 0.35f;

/// The tint of art that is locked: dimmed and cooled, still recognisable.
inline constexpr eng::Color kLockedArtTint{0.38f, 0.42f, 0.48f, 1};

/// The picture of content/art/<name>.svg for a UI image, or nothing (a warning naming
/// it, once) when the file is missing or over the art limits (kArtLimits). Read once
/// and shared by every thread.
std::shared_ptr<const eng::VectorPicture> PictureOf(const std::string& name);

/// Puts hero `heroId`'s picture on `img`, tinted by `tint`. Without art (logged by
/// PictureOf) the image is made clear rather than left to draw its plain shape.
bool ShowHeroPicture(eng::Image& img, const std::string& heroId, eng::Color tint = {1, 1, 1, 1});
/// The same for glove `gloveId` at `level` (1..3, "glove/<id>_<level>").
bool ShowGlovePicture(eng::Image& img, const std::string& gloveId, int level = 1, eng::Color tint = {1, 1, 1, 1});

/// The preview: a box whose children are the shapes of one hero with one glove.
class FishRenderTexture : public eng::Component {
public:
    eng::Ref<eng::Image> body, tail, finTop, finBottom, eye, pupil, grip, blade;
    /// The art: the body's picture and the glove's, over the shapes they replace.
    eng::Ref<eng::Image> bodyArt, gloveArt;
    std::string fishId, bladeId;
    /// Shows the hero `fishId` holding the glove `bladeId`; `locked` draws it greyed.
    /// An empty `fishId` shows the glove alone across the box; an empty `bladeId` the
    /// hero alone. A colour variant given for either (a VariantData id) draws in its
    /// picture; one whose picture is missing draws the item's own.
    void Init(const std::string& fishId, const std::string& bladeId, bool locked = false,
              const std::string& bodyVariant = {}, const std::string& gloveVariant = {});

    /// Builds the shapes under `parent` (filling its rectangle) and returns the preview.
    static FishRenderTexture* Build(eng::GameObject& parent);
};

}  // namespace gb
