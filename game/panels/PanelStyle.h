// The look shared by the game's panels: one palette and small builders for the
// pieces every panel is made of (canvas, boxes, labels, buttons with a focus ring).
//
// Sizes are reference units of a 1920×1080 canvas that scales with the window (half
// width, half height matching), so a panel keeps its proportions at any window size.
// Text is DejaVu Sans, drawn by the backend.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIElements.h"

namespace gb::panel {

/// Deep-water blues with a coral accent.
struct Palette {
    static constexpr eng::Color Abyss{0.027f, 0.086f, 0.169f, 1};   // backdrop
    static constexpr eng::Color Deep{0.047f, 0.157f, 0.282f, 1};    // cards, tracks
    static constexpr eng::Color Reef{0.082f, 0.255f, 0.420f, 1};    // raised parts
    static constexpr eng::Color Coral{1.0f, 0.478f, 0.349f, 1};     // main action
    static constexpr eng::Color Lagoon{0.247f, 0.816f, 0.788f, 1};  // progress, focus
    static constexpr eng::Color Foam{0.957f, 0.945f, 0.910f, 1};    // text
    static constexpr eng::Color Mist{0.624f, 0.714f, 0.800f, 1};    // secondary text
    static constexpr eng::Color Dim{0.01f, 0.03f, 0.07f, 0.78f};    // behind a popup
};

/// The type scale: every label of a panel takes one of these sizes (reference units),
/// so a screen reads as one hierarchy and no two panels disagree by a few pixels.
struct Type {
    static constexpr float Display = 72;  // the one big call to action (PLAY), a popup's title
    static constexpr float Title = 56;    // a screen's or card's title, a hero's name
    static constexpr float Heading = 44;  // section heads, main buttons
    static constexpr float Body = 36;     // running text, secondary buttons
    static constexpr float Label = 28;    // cell names, small buttons, stat names
    static constexpr float Caption = 22;  // badges, legends, counts
};

/// The spacing unit: margins, gaps and insets are whole multiples of it.
inline constexpr float kSpace = 8;
/// The one corner radius of cards, cells, boxes and badges. Buttons are pills (their
/// height's half) so that a button never reads as a card.
inline constexpr float kCorner = 24;

/// The button styles. Primary is the screen's main answer (coral, dark label; one a
/// screen), Secondary every other action (reef, light label), Quiet a way out that
/// should not draw the eye (deep, grey label).
enum class ButtonStyle { Primary, Secondary, Quiet };
struct ButtonColors {
    eng::Color fill, text;
};
ButtonColors ColorsOf(ButtonStyle style);

/// A full-screen canvas object under `parent`, its own backdrop colour drawn on it.
eng::GameObject* MakeCanvas(eng::GameObject& parent, const std::string& name, int sortingOrder, bool navigation,
                            eng::Color backdrop = Palette::Abyss);

/// A child with a rectangle: anchored at `anchor` (pivot too), `size` units, moved by `pos`.
eng::GameObject* MakeBox(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {},
                         eng::Vec2 anchor = {0.5f, 0.5f});

eng::Image* AddImage(eng::GameObject& o, eng::Color color, eng::UIShape shape = eng::UIShape::RoundedRect,
                     float cornerRadius = 24);

/// A label filling its own box.
eng::Text* MakeLabel(eng::GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                     eng::Color color, eng::Vec2 size, eng::Vec2 pos = {}, eng::Vec2 anchor = {0.5f, 0.5f},
                     eng::TextAlign align = {});

/// A rounded button with a centred label and a ring that shows while it has the focus.
eng::Button* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 size,
                        eng::Vec2 pos, eng::Vec2 anchor, eng::Color fill, eng::Color text, float fontSize);

/// A button of one of the game's styles (see ButtonStyle).
eng::Button* MakeButton(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 size,
                        eng::Vec2 pos, eng::Vec2 anchor, ButtonStyle style, float fontSize = Type::Body);

/// A card: a rounded Deep box with the one corner radius (see MakeBox for the placing).
eng::GameObject* MakeCard(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos = {},
                          eng::Vec2 anchor = {0.5f, 0.5f}, eng::Color fill = Palette::Deep);

/// A popup's card: a rounded box of `size` in the middle of `root` (whose canvas
/// backdrop dims what lies under the popup).
eng::GameObject* MakePopupCard(eng::GameObject& root, eng::Vec2 size);

/// A bar that shows progress and takes no input: a rounded track of `size` at `pos`
/// (see MakeBox) and a Lagoon fill stretched over it up to the slider's value, both
/// with corners of `cornerRadius`. The range and the value are the caller's to set.
struct ProgressBar {
    eng::GameObject* track = nullptr;
    eng::Image* fill = nullptr;
    eng::Slider* slider = nullptr;
};
ProgressBar MakeProgressBar(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                            float cornerRadius, eng::Color trackColor = Palette::Abyss,
                            eng::Vec2 anchor = {0.5f, 0.5f});

/// The label of a button made by MakeButton (nullptr for another button).
eng::Text* ButtonLabel(eng::Button& button);

/// `text` broken into lines at blanks so each line fits `maxWidth` reference units at
/// `fontSize` (by the layout's text estimate); a word longer than a line keeps its line.
std::string Wrapped(const std::string& text, float fontSize, float maxWidth);

}  // namespace gb::panel
