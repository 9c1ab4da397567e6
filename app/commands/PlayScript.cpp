/*
 * Turns a script's text into a list of checked steps, or into one message naming the line that was
 * refused and why. ParsePlayScript cuts the text into lines; Words splits a line into words, and
 * StepOf makes a ScriptStep of them, with kVerbs saying which arguments and options a verb takes.
 * The first bad line ends the parse, so a caller gets the whole script or none of it. Nothing is
 * kept between calls.
 */
#include "app/commands/PlayScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace gb::app {
namespace {

using Kind = ScriptStep::Kind;

/// What each verb takes: its text argument(s), and whether a wait's options follow.
enum class Args { None, Number, Text, TextAndOptionalText, Point };

struct Verb {
    std::string_view name;
    Kind kind;
    Args args;
    bool waits;  ///< takes `within` and `fast`
};

// StepOf searches this table by name and VerbOf by kind, so one row ties a verb's spelling to its
// kind both ways. A new Kind needs a row here, or no script can name it and VerbOf answers "?".
constexpr std::array kVerbs{
    Verb{"wait", Kind::Wait, Args::Number, true},
    Verb{"until-shown", Kind::UntilShown, Args::Text, true},
    Verb{"until-prefix", Kind::UntilPrefix, Args::Text, true},
    Verb{"until-pressable", Kind::UntilPressable, Args::Text, true},
    Verb{"until-playing", Kind::UntilPlaying, Args::None, true},
    Verb{"click", Kind::Click, Args::Text, true},
    Verb{"click-if", Kind::ClickIf, Args::Text, false},
    Verb{"tap", Kind::Tap, Args::Text, true},
    Verb{"click-at", Kind::ClickAt, Args::Point, false},
    Verb{"tap-at", Kind::TapAt, Args::Point, false},
    Verb{"key", Kind::Key, Args::Text, false},
    Verb{"hold", Kind::Hold, Args::Text, false},
    Verb{"release", Kind::Release, Args::Text, false},
    Verb{"type", Kind::Type, Args::Text, false},
    Verb{"shot", Kind::Shot, Args::TextAndOptionalText, false},
    Verb{"background", Kind::Background, Args::None, false},
    Verb{"foreground", Kind::Foreground, Args::None, false},
};

/// Splits a line into words; a quoted word keeps its spaces. Empty when a quote is
/// left open (the line is refused).
std::optional<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start. Inside an unquoted word it is an
        // ordinary character: ab"c is one word of four characters.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character the backslash stays, so a quoted \n gives two
                // characters, not a line break. The size check keeps a backslash that ends the
                // line from reading past it.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) word += line[i++];
                else word += c;
            }
            if (!closed) return std::nullopt;
            // A quoted word ends at its quote: "a"b is two words, as a reader expects.
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // An empty pair of quotes still counts as a word, so StepOf can refuse it where a text is
        // needed.
        out.push_back(std::move(word));
    }
    return out;
}

// A plain decimal number. strtod rather than from_chars: the browser build's C++
// library has no from_chars for floating point. strtod also reads hexadecimal, "inf",
// leading blanks and a leading '+', none of which a script means: the characters are
// checked first.
std::optional<double> Number(const std::string& word) {
    if (word.empty() || word.front() == '+') return std::nullopt;
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    // The character check lets shapes such as "1-2" and "1e" through. strtod stops early on them,
    // so end falls short of the word's end and they are refused here. "1e999" is read whole but
    // overflows to infinity, which isfinite turns away.
    if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// With no dot or slash allowed, ScriptRunner can add ".png" and join the name to its folder as it
// stands.
bool ValidShotName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// Empty pieces are kept, so that StepOf can refuse them: "A||B" gives "A", "" and "B". A text
// without a bar gives itself, and an empty text gives one empty entry, so the result is never
// empty.
std::vector<std::string> Choices(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        out.push_back(text.substr(start, bar - start));
    out.push_back(text.substr(start));
    return out;
}

/// The step of one line's words, or why it is refused.
std::variant<ScriptStep, std::string> StepOf(const std::vector<std::string>& w) {
    // Needs at least one word in w; ParsePlayScript skips the lines that have none.
    const Verb* verb = nullptr;
    for (const Verb& v : kVerbs)
        if (v.name == w[0]) verb = &v;
    if (!verb) return "unknown step \"" + w[0] + "\"";
    ScriptStep s;
    s.kind = verb->kind;
    s.fast = s.kind == Kind::Wait ? 6 : 1;
    // The first word not read yet. Each read moves it on at once, which is why the refusals below
    // quote w[next - 1].
    size_t next = 1;
    auto missing = [&](const char* what) { return std::string(verb->name) + " needs " + what; };
    switch (verb->args) {
        case Args::None: break;
        case Args::Number: {
            if (next >= w.size()) return missing("a number of seconds");
            const auto v = Number(w[next++]);
            if (!v || *v < 0 || *v > kMaxScriptWaitSeconds) return "\"" + w[next - 1] + "\" is not 0 to 3600 seconds";
            s.seconds = *v;
            break;
        }
        case Args::Text:
        case Args::TextAndOptionalText:
            if (next >= w.size() || w[next].empty()) return missing("a text");
            s.text = w[next++];
            if (verb->args == Args::TextAndOptionalText) {
                if (!ValidShotName(s.text))
                    return "\"" + s.text + "\" is not a shot name (letters, digits, '-' and '_', up to 64)";
                if (next < w.size()) s.description = w[next++];
            }
            break;
        case Args::Point:
            // X, then Y, under the same rule; both ends of the range, 0 and 1, are accepted.
            for (double* at : {&s.x, &s.y}) {
                if (next >= w.size()) return missing("a point X Y (fractions of the window)");
                const auto v = Number(w[next++]);
                if (!v || *v < 0 || *v > 1) return "\"" + w[next - 1] + "\" is not a fraction from 0 to 1";
                *at = *v;
            }
            break;
    }
    // Filled for each kind of step, so a verb without a text, such as until-playing, gets one
    // empty choice. The check for empty alternatives is therefore kept to the verbs that look for
    // a text.
    s.choices = Choices(s.text);
    const bool looksForText = s.kind == Kind::UntilShown || s.kind == Kind::UntilPrefix ||
                              s.kind == Kind::UntilPressable || s.kind == Kind::Click || s.kind == Kind::ClickIf ||
                              s.kind == Kind::Tap;
    // An empty alternative would match any unnamed control.
    if (looksForText)
        for (const auto& c : s.choices)
            if (c.empty()) return "\"" + s.text + "\" has an empty alternative";
    // Options may come in either order, and a repeated one overrides the earlier. Words left over
    // after a verb that takes no options end up here too: "key P Q" is refused for its "Q".
    while (next < w.size()) {
        const std::string& option = w[next++];
        if (!verb->waits || (option != "within" && option != "fast"))
            return "unexpected \"" + option + "\" after " + std::string(verb->name);
        if (s.kind == Kind::Wait && option == "within") return "a wait's own length is its limit: no within";
        if (next >= w.size()) return option + " needs a number";
        const auto v = Number(w[next++]);
        if (option == "within") {
            if (!v || *v <= 0 || *v > kMaxScriptWaitSeconds) return "within takes 0 to 3600 seconds";
            s.within = *v;
        } else {
            // Comparing with floor refuses 2.5 but accepts 6.0 as 6. The range is tested before
            // the cast below, so the value always fits an int.
            if (!v || *v < 1 || *v > kMaxScriptFast || *v != std::floor(*v)) return "fast takes a whole 1 to 60";
            s.fast = static_cast<int>(*v);
        }
    }
    // A plain wait can never run out: its limit is its own length and a second.
    if (s.kind == Kind::Wait) s.within = s.seconds + 1;
    return s;
}

}  // namespace

std::string_view VerbOf(ScriptStep::Kind kind) {
    for (const Verb& v : kVerbs)
        if (v.kind == kind) return v.name;
    return "?";
}

std::variant<PlayScript, std::string> ParsePlayScript(std::string_view text) {
    if (text.size() > kMaxScriptBytes) return "the script is over 256 KiB";
    PlayScript script;
    int lineNumber = 0;
    // start may equal the size: a text that ends in a newline has one last, empty line, and an
    // empty text is a script with no steps.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Moved on before anything can skip the line, so the `continue` below cannot loop on the
        // same line. The line number also counts skipped lines, and so agrees with what an editor
        // shows.
        start = end + 1;
        ++lineNumber;
        // Takes off the carriage return of a file with Windows line ends, which would otherwise
        // stick to the line's last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto here = [&](const std::string& why) { return "line " + std::to_string(lineNumber) + ": " + why; };
        if (line.find('\0') != std::string_view::npos) return here("a NUL byte");
        const auto words = Words(line);
        if (!words) return here("a quote is not closed");
        // Only the first word is tested, so a comment may be indented, while a '#' further along
        // is an ordinary word. Skipped lines leave before the step limit and do not count towards
        // it.
        if (words->empty() || (*words)[0].starts_with('#')) continue;
        auto step = StepOf(*words);
        if (auto* why = std::get_if<std::string>(&step)) return here(*why);
        if (script.steps.size() >= kMaxScriptSteps) return here("more than 10,000 steps");
        auto& s = std::get<ScriptStep>(step);
        s.line = lineNumber;
        script.steps.push_back(std::move(s));
        if (end == text.size()) break;
    }
    return script;
}

}  // namespace gb::app
