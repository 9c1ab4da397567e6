// A headless engine with the panel manager, and a recording panel to build from.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UICanvas.h"
#include "game/panels/GUIManagerBase.h"

namespace screenstest {

/// A content that writes down every hook it hears.
class Recorder : public gb::GUIBase {
public:
    // Not owned; while it is null, Note drops every entry, and a vector set here must outlive the
    // panel.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        if (log) log->push_back(what);
    }
    bool Show(gb::GUIParameters p) override {
        Note("Show");
        // Noted before the base runs, so hooks the base fires during this call land after "Show"
        // in the log.
        return GUIBase::Show(std::move(p));
    }
    void Hide(gb::GUIParameters p) override {
        Note("Hide");
        GUIBase::Hide(std::move(p));
    }
    void OnBeginShowing() override { Note("OnBeginShowing"); }
    void OnEndShowing() override { Note("OnEndShowing"); }
    void OnBeginHidding() override { Note("OnBeginHidding"); }
    void OnEndHidding() override { Note("OnEndHidding"); }
    void OnBackKeyAndroid() override {
        Note("OnBackKeyAndroid");
        // Goes through the override above, so one back key logs "OnBackKeyAndroid" and then
        // "Hide".
        if (hideOnBack) Hide({});
    }
    bool hideOnBack = false;
};

class ScreensFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    eng::Engine engine;
    gb::GUIManagerBase* gui = nullptr;

    void SetUp() override { gui = gb::GUIManagerBase::Instance(); }

    /// A template: a canvas of the given order with `children` boxes placed apart,
    /// and a Recorder writing into `log`. Counts its builds in `builds`.
    gb::GUITemplate RecordingPanel(std::vector<std::string>* log, int sortingOrder = 10, int children = 2,
                                   int* builds = nullptr) {
        // Captures the fixture and both raw pointers, so the template must not be built after any
        // of them is gone.
        return [this, log, sortingOrder, children, builds](eng::GameObject& parent) {
            if (builds) ++*builds;
            eng::GameObject* root = engine.CreateObject("Panel", &parent);
            root->AddComponent<eng::UICanvas>()->sortingOrder = sortingOrder;
            for (int i = 0; i < children; ++i) {
                eng::GameObject* c = engine.CreateObject("Child" + std::to_string(i), root);
                auto* rt = c->AddComponent<eng::RectTransform>();
                // Child 0 sits at (100, 0) with x scale 1, child 1 at (200, -50) with x scale 1.5,
                // so each child's placement can be told apart.
                rt->SetAnchoredPosition({100.0f * static_cast<float>(i + 1), -50.0f * static_cast<float>(i)});
                c->transform().SetLocalScale({1 + 0.5f * static_cast<float>(i), 1, 1});
            }
            // The log is attached only after AddComponent returns; a hook fired while the
            // component is being added would go unrecorded.
            root->AddComponent<Recorder>()->log = log;
            return root;
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(kFrame);
            // Comes after the step, so input a test sets before calling Frames reaches the first
            // StepFrame.
            engine.input().BeginFrame();
        }
    }
    // Truncates and adds one frame, so the wait is not cut short by rounding: 0.5 s gives 30 + 1 =
    // 31 frames, and 0 s still runs one.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame) + 1); }
    gb::GUIHandlerBase* H(int id) { return gui->GetHandler<gb::GUIHandlerBase>(id); }
    static int Count(const std::vector<std::string>& log, const std::string& what) {
        // Compares whole entries, so counting "Show" does not pick up "OnBeginShowing".
        return static_cast<int>(std::count(log.begin(), log.end(), what));
    }
};

}  // namespace screenstest
