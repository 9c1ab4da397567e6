/*
 * Builds images and buttons that carry a vector picture. Both button builders make their icon
 * through MakeIcon, as a child named "Icon" of the button's object. ShowButtonIcon later finds the
 * child by that name and sets the label's offset again, so the name and the gap of two kSpace must
 * stay the same in both places.
 */
#include "game/screens/Icons.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/HeroArt.h"

namespace gb {

std::string IconArt(Icon icon) {
    switch (icon) {
        case Icon::Settings: return "icon/Settings";
        case Icon::Back: return "icon/Back";
        case Icon::Prev: return "icon/Prev";
        case Icon::Next: return "icon/Next";
        case Icon::Pause: return "icon/Pause";
        case Icon::Lock: return "icon/Lock";
        case Icon::Video: return "icon/Video";
        case Icon::Head: return "icon/Head";
        case Icon::Check: return "icon/Check";
    }
    // Reached only by a value outside the enum.
    return "icon/Check";
}

eng::Image* MakeIcon(eng::GameObject& parent, const std::string& name, Icon icon, eng::Vec2 size, eng::Vec2 pos,
                     eng::Vec2 anchor, eng::Color tint) {
    eng::GameObject* o = panel::MakeBox(parent, name, size, pos, anchor);
    eng::Image* img = panel::AddImage(*o, tint, eng::UIShape::Rect);
    img->picture = PictureOf(IconArt(icon));
    // As a target, the icon could take the press meant for the button under it.
    img->raycastTarget = false;
    return img;
}

eng::Button* MakeIconButton(eng::GameObject& parent, const std::string& name, Icon icon, eng::Vec2 size, eng::Vec2 pos,
                            eng::Vec2 anchor, panel::ButtonStyle style) {
    eng::Button* b = panel::MakeButton(parent, name, "", size, pos, anchor, style);
    const float side = std::min(size.x, size.y) * 0.56f;
    MakeIcon(*b->gameObject(), "Icon", icon, {side, side});
    return b;
}

eng::Button* MakeIconLabelButton(eng::GameObject& parent, const std::string& name, Icon icon, const std::string& label,
                                 eng::Vec2 size, eng::Vec2 pos, eng::Vec2 anchor, panel::ButtonStyle style,
                                 float fontSize) {
    eng::Button* b = panel::MakeButton(parent, name, label, size, pos, anchor, style, fontSize);
    // The tighter limit wins: a height of 60 and a font size of 30 give min(36, 42) = 36.
    const float side = std::min(size.y * 0.6f, fontSize * 1.4f);
    // The icon and the label as one group centred on the face.
    const float labelWidth = eng::EstimateTextSize(label, fontSize).x;
    const float gap = panel::kSpace * 2;
    // Measured from the button's centre, MakeIcon's default anchor. With side 36, gap 16 and a
    // label 100 wide, left is -76 and the icon's centre -58.
    const float left = -(side + gap + labelWidth) / 2;
    MakeIcon(*b->gameObject(), "Icon", icon, {side, side}, {left + side / 2, 0});
    if (eng::Text* t = panel::ButtonLabel(*b)) {
        auto* rt = t->gameObject()->GetComponent<eng::RectTransform>();
        // Only the left offset grows, so a label centred in its rectangle moves by half of it: 26
        // for an offset of 52, which puts a label 100 wide at -24 to 76, right after the gap.
        rt->SetOffsets({side + gap, 0}, {0, 0});
    }
    return b;
}

void ShowButtonIcon(eng::Button& button, bool shown) {
    eng::GameObject* o = button.gameObject();
    eng::GameObject* icon = nullptr;
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (o->GetChild(i)->name == "Icon") icon = o->GetChild(i);
    // A button without such a child keeps its label where it is.
    if (!icon) return;
    icon->SetActive(shown);
    if (eng::Text* t = panel::ButtonLabel(button)) {
        // The side is read back from the icon, since the font size it was derived from is not
        // known here.
        const float side = icon->GetComponent<eng::RectTransform>()->sizeDelta.x;
        t->gameObject()->GetComponent<eng::RectTransform>()->SetOffsets({shown ? side + panel::kSpace * 2 : 0, 0},
                                                                       {0, 0});
    }
}

}  // namespace gb
