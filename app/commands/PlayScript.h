// A play script: the input a scripted run of the game gives its window (play
// --script FILE), with waits for what the screen shows and named screenshots at marked
// points. It drives the real screens as a player's hands would, so one run of the game
// can be photographed in several states (scripts/gallery.sh).
//
// The text: one step a line; `#` starts a comment line; blank lines are skipped. A
// step is a verb and its arguments, separated by spaces; an argument with spaces is
// written in double quotes (\" and \\ inside them for a quote and a backslash).
// Waits end on a condition, or fail the run when `within` game seconds pass first
// (the default 10); `fast N` runs N engine frames for each frame drawn while waiting
// (1 to 60; the long stretches of a match go quickly that way).
//
//   wait SECONDS                   game seconds (fast 6 unless given)
//   until-shown TEXT               until a panel or the HUD shows TEXT exactly
//   until-prefix TEXT              until a visible text starts with TEXT
//   until-pressable LABEL          until the control labelled LABEL can be pressed
//   until-playing                  until a match is being played
//   click LABEL / tap LABEL        waits until pressable, then a mouse click / a finger's tap
//   click-if LABEL                 clicks it when it can be pressed now, else goes on
//   click-at X Y / tap-at X Y      at a point given as fractions (0..1) of the window
//   key NAME                       the key down, and up a frame later (SDL's key names:
//   hold NAME / release NAME       "Return", "Escape", "Left", "P", "Tab")
//   type TEXT                      typed text (to the focused field)
//   shot NAME [DESCRIPTION]        writes NAME.png into the run's shot folder
//   background / foreground        the system sends the game away / brings it back
//
// TEXT and LABEL of the waits may list alternatives with `|` ("PLAY|Not now": either).
// `within SECONDS` and `fast N` may follow an until-step, a click or a tap; a plain
// wait takes `fast` only (its own length is its limit).
//
// Decisions of ours: a shot's NAME is letters, digits, '-' and '_' only (up to 64),
// so a script can never write outside its folder; a script is at most 256 KiB and
// 10,000 steps, a wait at most an hour of game time. A line that breaks any rule is
// refused with its line number, and nothing of the script runs.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gb::app {

struct ScriptStep {
    enum class Kind {
        Wait,
        UntilShown,
        UntilPrefix,
        UntilPressable,
        UntilPlaying,
        Click,
        ClickIf,
        Tap,
        ClickAt,
        TapAt,
        Key,
        Hold,
        Release,
        Type,
        Shot,
        Background,
        Foreground,
    };
    Kind kind = Kind::Wait;
    /// The text, label(s), key name or shot name.
    std::string text;
    /// A shot's description (for the gallery's contact sheet).
    std::string description;
    /// The alternatives of a wait's or a click's text (split at '|').
    std::vector<std::string> choices;
    double seconds = 0;   ///< wait's length
    double x = 0, y = 0;  ///< click-at / tap-at, fractions of the window
    double within = 10;   ///< the game seconds a wait may take
    int fast = 1;         ///< engine frames a drawn frame while waiting
    int line = 0;         ///< where it stands in the script
};

struct PlayScript {
    std::vector<ScriptStep> steps;
};

inline constexpr std::size_t kMaxScriptBytes = 256 * 1024;
inline constexpr std::size_t kMaxScriptSteps = 10000;
inline constexpr double kMaxScriptWaitSeconds = 60 * 60;
inline constexpr int kMaxScriptFast = 60;

/// The script in `text`, or why it is refused ("line 4: ...").
std::variant<PlayScript, std::string> ParsePlayScript(std::string_view text);

/// The script's text form of a step's verb ("until-shown").
std::string_view VerbOf(ScriptStep::Kind kind);

}  // namespace gb::app
