// The in-place picture of a hero holding its glove: the body, fins, eye and the
// glove's blade drawn from UI shapes, in the same hues as the match draws the fish.
// It stands where the preview rig of the fish presentation will render the hero's
// real model; FishRenderTexture::Init is the call that rig keeps.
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

/// The preview: a box whose children are the shapes of one hero with one glove.
class FishRenderTexture : public eng::Component {
public:
    eng::Ref<eng::Image> body, tail, finTop, finBottom, eye, pupil, grip, blade;
    std::string fishId, bladeId;
    /// Shows the hero `fishId` holding the glove `bladeId`; `locked` draws it greyed.
    void Init(const std::string& fishId, const std::string& bladeId, bool locked = false);

    /// Builds the shapes under `parent` (filling its rectangle) and returns the preview.
    static FishRenderTexture* Build(eng::GameObject& parent);
};

}  // namespace gb
