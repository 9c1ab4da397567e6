// Animation parameters: what a body's logic asks for and a renderer reads.
//
// Logic sets triggers, booleans and integers by name; the presentation side reads them
// each frame. A trigger stays set until a reader consumes it or it is reset.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Copied.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace eng {

class Animator : public Copied<Animator> {
public:
    void SetTrigger(const std::string& name) {
        triggers_[name] = true;
        triggerSet.Emit(name);
    }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    bool IsTriggerSet(const std::string& name) const { return Find(triggers_, name, false); }
    /// Reads and clears a trigger.
    bool ConsumeTrigger(const std::string& name) {
        auto it = triggers_.find(name);
        if (it == triggers_.end() || !it->second) return false;
        it->second = false;
        return true;
    }
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const { return Find(bools_, name, false); }
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const { return Find(ints_, name, 0); }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const { return Find(floats_, name, 0.0f); }
    /// Playback speed the renderer applies to the body's animation.
    float speed = 1;

    /// Raised when logic sets a trigger (a body's timeline can start on it).
    Signal<const std::string&> triggerSet;

    Animator() = default;
    /// The settings a copy keeps (see Copied.h); anything else starts as in a new component.
    static constexpr auto CopiedFields() {
        return std::make_tuple(&Animator::speed, &Animator::bools_, &Animator::ints_, &Animator::floats_);
    }

private:
    template <typename M, typename V>
    static V Find(const M& m, const std::string& k, V fallback) {
        auto it = m.find(k);
        return it == m.end() ? fallback : it->second;
    }
    std::unordered_map<std::string, bool> triggers_;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, int> ints_;
    std::unordered_map<std::string, float> floats_;
};

}  // namespace eng
