// Small builders for UI trees in tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/ui/UICanvas.h"

namespace uitest {

class UIFixture : public ::testing::Test {
protected:
    eng::Engine engine;

    eng::GameObject* MakeCanvas(int sortingOrder = 0, float match = 0.5f) {
        eng::GameObject* o = engine.CreateObject("Canvas");
        auto* c = o->AddComponent<eng::UICanvas>();
        c->sortingOrder = sortingOrder;
        c->matchWidthOrHeight = match;
        return o;
    }
    /// A child with a fixed-size rectangle anchored at `anchor` (pivot = anchor).
    eng::GameObject* MakeBox(eng::GameObject* parent, eng::Vec2 size, eng::Vec2 pos = {},
                             eng::Vec2 anchor = {0.5f, 0.5f}) {
        eng::GameObject* o = engine.CreateObject("Box", parent);
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->pivot = anchor;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return o;
    }
    /// A box with an image and a button on it.
    eng::Button* MakeButton(eng::GameObject* parent, eng::Vec2 size, eng::Vec2 pos = {},
                            eng::Vec2 anchor = {0.5f, 0.5f}) {
        eng::GameObject* o = MakeBox(parent, size, pos, anchor);
        o->AddComponent<eng::Image>();
        return o->AddComponent<eng::Button>();
    }
    void Press(eng::Vec2 p, eng::PointerPhase phase, int id = 0) { engine.input().AddPointerEvent({id, p, phase}); }
    /// One frame at a 1280×720 screen with the events queued since the last one.
    void Frame() {
        engine.input().SetScreenSize({1280, 720});
        engine.StepFrame(1.0 / 60);
        engine.input().BeginFrame();
    }
};

inline float Area(std::span<const eng::Vec2> poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        eng::Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

}  // namespace uitest
