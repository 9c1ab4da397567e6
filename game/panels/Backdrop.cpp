/*
 * Builds a full-canvas image object under a panel's root from a picture or a plain colour and
 * returns the image.
 */
#include "game/panels/Backdrop.h"

#include "engine/ui/RectTransform.h"
#include "game/panels/PanelStyle.h"

namespace gb::panel {

eng::Image* AddBackdrop(eng::GameObject& root, std::shared_ptr<const eng::VectorPicture> picture, eng::Color tint,
                        eng::Color fallback) {
    eng::GameObject* o = MakeBox(root, "Backdrop", {1920, 1080});
    o->GetComponent<eng::RectTransform>()->Stretch(0);
    // The colour has to be chosen here, before the move below empties picture.
    eng::Image* img = AddImage(*o, picture ? tint : fallback, eng::UIShape::Rect);
    img->picture = std::move(picture);
    img->pictureDetail = kBackdropDetail;
    img->raycastTarget = false;
    return img;
}

}  // namespace gb::panel
