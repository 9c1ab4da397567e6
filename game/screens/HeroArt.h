// The preview of a hero holding its glove for the selection screens: the hero's body
// and its glove at level 1 drawn from the same SVG art the match uses ("fish/<id>",
// "glove/<id>_1" under content/art), rasterised for the pixels the preview covers.
// A hero or glove whose art file is missing (logged once, by name) is drawn from UI
// shapes instead: body, fins, eye and blade in the hero's hue.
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

/// The picture of content/art/<name>.svg for a UI image, or nothing (a warning naming
/// it, once) when the file is missing or over the art limits (kArtLimits). Read once
/// and shared by every thread.
std::shared_ptr<const eng::VectorPicture> PictureOf(const std::string& name);

/// The preview: a box whose children are the shapes of one hero with one glove.
class FishRenderTexture : public eng::Component {
public:
    eng::Ref<eng::Image> body, tail, finTop, finBottom, eye, pupil, grip, blade;
    /// The art: the body's picture and the glove's, over the shapes they replace.
    eng::Ref<eng::Image> bodyArt, gloveArt;
    std::string fishId, bladeId;
    /// Shows the hero `fishId` holding the glove `bladeId`; `locked` draws it greyed. A
    /// colour variant given for either (a VariantData id) draws in its picture; one whose
    /// picture is missing draws the item's own.
    void Init(const std::string& fishId, const std::string& bladeId, bool locked = false,
              const std::string& bodyVariant = {}, const std::string& gloveVariant = {});

    /// Builds the shapes under `parent` (filling its rectangle) and returns the preview.
    static FishRenderTexture* Build(eng::GameObject& parent);
};

}  // namespace gb
