/*
 * Assembles panel pieces out of engine objects and components. MakeBox does the placing for
 * labels, buttons, cards and bars, and the other builders add images, texts or controls to the box
 * it returns. The builders hand back the object or component the caller is likely to adjust next,
 * and they keep no state of their own. Wrapped is separate: it breaks a string into lines by
 * estimated width, before the string is given to a label.
 */
#include "game/panels/PanelStyle.h"

#include "engine/core/Engine.h"

namespace gb::panel {

eng::GameObject* MakeCanvas(eng::GameObject& parent, const std::string& name, int sortingOrder, bool navigation,
                            eng::Color backdrop) {
    eng::GameObject* o = parent.engine().CreateObject(name, &parent);
    auto* canvas = o->AddComponent<eng::UICanvas>();
    canvas->referenceResolution = {1920, 1080};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    canvas->navigation = navigation;
    // On the canvas object itself: it covers the screen and is not one of the
    // children that show and hide motions move.
    auto* bg = o->AddComponent<eng::Image>();
    bg->shape = eng::UIShape::Rect;
    // With an alpha below 1, such as the 0.78 of Palette::Dim, what lies under the panel shows
    // through.
    bg->color = backdrop;
    return o;
}

eng::GameObject* MakeBox(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                         eng::Vec2 anchor) {
    eng::GameObject* o = parent.engine().CreateObject(name, &parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    // Both anchors sit on one point, so the box keeps its size when the parent's changes. With the
    // pivot there too, pos is the gap between matching edges: anchor {0.5, 0} and pos {0, 110} put
    // the bottom edge 110 units above the parent's bottom, whatever the height.
    rt->SetAnchors(anchor, anchor);
    rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return o;
}

eng::Image* AddImage(eng::GameObject& o, eng::Color color, eng::UIShape shape, float cornerRadius) {
    auto* img = o.AddComponent<eng::Image>();
    img->color = color;
    img->shape = shape;
    img->cornerRadius = cornerRadius;
    return img;
}

eng::Text* MakeLabel(eng::GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                     eng::Color color, eng::Vec2 size, eng::Vec2 pos, eng::Vec2 anchor, eng::TextAlign align) {
    eng::GameObject* o = MakeBox(parent, name, size, pos, anchor);
    auto* t = o->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

eng::Button* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 size,
                        eng::Vec2 pos, eng::Vec2 anchor, eng::Color fill, eng::Color text, float fontSize) {
    eng::Engine& e = parent.engine();
    eng::GameObject* o = MakeBox(parent, name, size, pos, anchor);
    // The ring is drawn first (behind the face), a little larger than it.
    eng::GameObject* ringGo = e.CreateObject("FocusRing", o);
    // A negative inset grows the ring 10 units past the box on each side, and the radius below
    // grows by the same 10 to stay parallel to the face. For a button 80 high the face has radius
    // 40, and the ring is 100 high with radius 50.
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-10);
    eng::Image* ring = AddImage(*ringGo, Palette::Lagoon, eng::UIShape::RoundedRect, size.y * 0.5f + 10);
    // The ring reaches past the button, so it must not catch the pointer there. It starts disabled
    // and is handed to the button as its focusGraphic.
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    eng::GameObject* faceGo = e.CreateObject("Face", o);
    faceGo->AddComponent<eng::RectTransform>()->Stretch(0);
    eng::Image* face = AddImage(*faceGo, fill, eng::UIShape::RoundedRect, size.y * 0.5f);
    // ButtonLabel finds this child by its name, so the two must change together.
    eng::GameObject* labelGo = e.CreateObject("Label", o);
    labelGo->AddComponent<eng::RectTransform>()->Stretch(0);
    auto* t = labelGo->AddComponent<eng::Text>();
    t->text = label;
    t->fontSize = fontSize;
    t->color = text;
    auto* b = o->AddComponent<eng::Button>();
    b->targetGraphic = face;
    b->focusGraphic = ring;
    return b;
}

ButtonColors ColorsOf(ButtonStyle style) {
    // There is no default case, so a compiler's switch warning can point out a style added to the
    // enum but not here. A value outside the enum falls through to Secondary's colours.
    switch (style) {
        case ButtonStyle::Primary: return {Palette::Coral, Palette::Abyss};
        case ButtonStyle::Secondary: return {Palette::Reef, Palette::Foam};
        case ButtonStyle::Quiet: return {Palette::Deep, Palette::Mist};
    }
    return {Palette::Reef, Palette::Foam};
}

eng::Button* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 size,
                        eng::Vec2 pos, eng::Vec2 anchor, ButtonStyle style, float fontSize) {
    const ButtonColors c = ColorsOf(style);
    return MakeButton(parent, name, label, size, pos, anchor, c.fill, c.text, fontSize);
}

eng::GameObject* MakeCard(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                          eng::Vec2 anchor, eng::Color fill) {
    eng::GameObject* card = MakeBox(parent, name, size, pos, anchor);
    AddImage(*card, fill, eng::UIShape::RoundedRect, kCorner);
    return card;
}

eng::GameObject* MakePopupCard(eng::GameObject& root, eng::Vec2 size) {
    eng::GameObject* card = MakeBox(root, "Card", size);
    AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, kCorner);
    return card;
}

ProgressBar MakeProgressBar(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                            float cornerRadius, eng::Color trackColor, eng::Vec2 anchor) {
    ProgressBar bar;
    bar.track = MakeBox(parent, name, size, pos, anchor);
    AddImage(*bar.track, trackColor, eng::UIShape::RoundedRect, cornerRadius);
    eng::GameObject* fill = parent.engine().CreateObject("Fill", bar.track);
    auto* fillRect = fill->AddComponent<eng::RectTransform>();
    fillRect->Stretch(0);
    bar.fill = AddImage(*fill, Palette::Lagoon, eng::UIShape::RoundedRect, cornerRadius);
    // The slider sits on the track and drives the rectangle of the track's child, so moving or
    // hiding the track takes the whole bar along.
    bar.slider = bar.track->AddComponent<eng::Slider>();
    bar.slider->fillRect = fillRect;
    bar.slider->interactable = false;  // it shows progress; nobody drags it
    return bar;
}

eng::Text* ButtonLabel(eng::Button& button) {
    eng::GameObject* o = button.gameObject();
    // Looks at direct children only and takes the first one with the name, so a label nested
    // deeper is not found.
    for (size_t i = 0; i < o->ChildCount(); ++i)
        if (o->GetChild(i)->name == "Label") return o->GetChild(i)->GetComponent<eng::Text>();
    return nullptr;
}

std::string Wrapped(const std::string& text, float fontSize, float maxWidth) {
    std::string out, line, word;
    // Moves the finished word onto the current line, or closes that line and starts the next with
    // the word. An empty word is skipped, which folds runs of blanks into one space and drops
    // leading ones.
    auto flushWord = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        // The test on line keeps a word wider than maxWidth from pushing out an empty line before
        // it. If five characters fit, "aa bb cc" first gathers "aa bb"; adding "cc" is too wide,
        // so the result is "aa bb", a line break, then "cc".
        if (!line.empty() && eng::EstimateTextSize(joined, fontSize).x > maxWidth) {
            out += line + "\n";
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    // Going byte by byte does not split UTF-8 characters, since the bytes of a multi-byte
    // character never equal a blank or a newline.
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            // A newline in the text is a forced break: the line is closed even when empty, so two
            // in a row leave a blank line. The word before it has to be flushed first, or it would
            // land after the break.
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    // The last word usually has no blank after it, so it is still waiting here. The last line gets
    // no newline of its own.
    flushWord();
    return out + line;
}

}  // namespace gb::panel
