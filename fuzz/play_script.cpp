// A play script (play --script FILE) from arbitrary text. Properties: never crashes;
// a script it accepts keeps to the limits the runner relies on (shot names that stay
// in their folder, finite waits, a frame rate it can run).
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

#include "app/commands/PlayScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const auto parsed = gb::app::ParsePlayScript(gbfuzz::Text(data, size));
    const auto* script = std::get_if<gb::app::PlayScript>(&parsed);
    if (!script) return 0;
    gbfuzz::Check(script->steps.size() <= gb::app::kMaxScriptSteps, "no more steps than the limit");
    for (const auto& s : script->steps) {
        gbfuzz::Check(std::isfinite(s.within) && s.within > 0, "a wait that can run out");
        gbfuzz::Check(s.fast >= 1 && s.fast <= gb::app::kMaxScriptFast, "a frame rate the runner can step");
        using K = gb::app::ScriptStep::Kind;
        if (s.kind == K::UntilShown || s.kind == K::Click || s.kind == K::ClickIf || s.kind == K::Tap ||
            s.kind == K::UntilPressable || s.kind == K::UntilPrefix)
            for (const auto& c : s.choices) gbfuzz::Check(!c.empty(), "no empty label to look for");
        if (s.kind == gb::app::ScriptStep::Kind::Shot)
            gbfuzz::Check(s.text.find('/') == std::string::npos && s.text.find('.') == std::string::npos,
                          "a shot's file stays in its folder");
    }
    return 0;
}
