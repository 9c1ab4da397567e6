// Opens the developer panel (GameConfig, GUI_GameConfigHandler) with what this run lets
// it do: the operator's access code, the game's quit, and, while a match is loaded,
// the hooks that pause and resume it, switch its input controls, raise its camera
// notification and leave it for the hero screen. The hooks look the match up when
// they run, so a panel left open while a match ends touches nothing.
#pragma once

#include <functional>
#include <string>

namespace gb {

/// Registers the panel's template with the panel manager (done with the other panels).
void RegisterDeveloperPanel();

/// Shows the panel. `onQuit` ends the game (the panel's clear cache).
void OpenDeveloperPanel(const std::string& accessCode, std::function<void()> onQuit);

/// What the hidden controls of the hero selection, settings and pause panels run: opens
/// the panel with `accessCode`. An empty function when the code cannot open it (empty:
/// the operator turned the panel off; not six digits: logged as a warning), so the
/// presses do nothing at all.
std::function<void()> DeveloperPanelOpener(const std::string& accessCode, std::function<void()> onQuit);

}  // namespace gb
