// Helpers shared by the tween tests.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"

namespace eng::tween::testing {

// Collects what a setter received, so a test can tell "never called" from "called
// with the start value".
struct Recorder {
    std::vector<float> values;
    Setter<float> Set() {
        return [this](float v) { values.push_back(v); };
    }
    float Last() const { return values.empty() ? std::nanf("") : values.back(); }
};

inline TweenOptions Linear() {
    TweenOptions o;
    o.ease = Ease::Linear;
    return o;
}

// A manager stepped with equal scaled and real time, a recorder and a completion count.
class TweenFixture : public ::testing::Test {
protected:
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) m.Step(dt, dt);
    }
    std::function<void()> CountCompletion() {
        return [this] { ++completed; };
    }
    TweenManager m;
    Recorder rec;
    int completed = 0;
};

}  // namespace eng::tween::testing
