// The interface's icons: our own vector pictures (content/art/icon/<name>.svg, written
// by scripts/make-art.py in the art's palette and line weight), never letters or text
// glyphs standing in for a symbol. One icon means one thing everywhere it appears:
//
//   Settings  opens the settings          Back   leaves a screen
//   Prev/Next browse a list               Pause  pauses the match
//   Lock      won on the track, not yet   Video  a rewarded video unlocks it
//   Head      fish heads (the track's currency)
//   Check     owned: ready to choose
//
// A missing icon file is named in the log once (PictureOf) and its place stays empty:
// the button around it still works.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"
#include "game/panels/PanelStyle.h"

namespace gb {

enum class Icon { Settings, Back, Prev, Next, Pause, Lock, Video, Head, Check };

/// The art name of an icon ("icon/Settings").
std::string IconArt(Icon icon);

/// A box of `size` (see panel::MakeBox) showing `icon`, tinted by `tint`; it never
/// takes the pointer.
eng::Image* MakeIcon(eng::GameObject& parent, const std::string& name, Icon icon, eng::Vec2 size, eng::Vec2 pos = {},
                     eng::Vec2 anchor = {0.5f, 0.5f}, eng::Color tint = {1, 1, 1, 1});

/// A round button of one of the game's styles that shows only `icon` (its label stays
/// empty; the name says what it does for tests and the focus order).
eng::Button* MakeIconButton(eng::GameObject& parent, const std::string& name, Icon icon, eng::Vec2 size, eng::Vec2 pos,
                            eng::Vec2 anchor, panel::ButtonStyle style);

/// A button with `icon` before its label: the label moves right to make room.
eng::Button* MakeIconLabelButton(eng::GameObject& parent, const std::string& name, Icon icon, const std::string& label,
                                 eng::Vec2 size, eng::Vec2 pos, eng::Vec2 anchor, panel::ButtonStyle style,
                                 float fontSize = panel::Type::Body);

/// Shows or hides the icon of a button made by MakeIconLabelButton; the label is
/// centred on the face while the icon is hidden (a claim that plays no video).
void ShowButtonIcon(eng::Button& button, bool shown);

}  // namespace gb
