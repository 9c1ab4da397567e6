/*
 * Drives the panel manager through a panel's life cycle: tests register panels whose content
 * writes its callbacks to a log, then show, hide or close them while stepping time, and compare
 * status, log and child poses. A panel starts Invalid, is Ready once built, and then moves through
 * Showing, shown, Hiding and Hidden; without an animation, a show or hide completes inside the
 * call, so those checks run no frame. Scripted panels displace the canvas's children along a curve
 * and have to bring them back to their captured pose. The remaining cases cover delayed
 * destruction, back key routing, bad ids, failing templates, adopted content and clip animations.
 */
#include <gtest/gtest.h>

#include "tests/support/ScreensFixture.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::tween::Curve;
using eng::tween::Ease;
using gb::GUIAnimationType;
using gb::GUIAnimShowHide;
using gb::GUIName;
using gb::GUIStatus;
using Log = std::vector<std::string>;

// These ids serve only as distinct slots here: each test registers its own content under them, so
// nothing depends on the screens they are named after.
constexpr int kA = GUIName::GUI_SettingsHandler;
constexpr int kB = GUIName::GUI_RatingHandler;
constexpr int kC = GUIName::GUI_UICreditsHandler;

class GUIManagerTest : public screenstest::ScreensFixture {
protected:
    // Registers a recording panel that animates by curve, with one motion for both directions. A
    // curve value is the share of the motion's offset: 1 is fully displaced and 0 is at rest, so a
    // usual show runs from 1 to 0 and a hide from 0 to 1.
    gb::GUIHandlerBase* Scripted(int id, Log* log, Curve show, Curve hide,
                                 GUIAnimShowHide motion = GUIAnimShowHide::MoveHorizontal) {
        gb::GUIHandlerBase* h = gui->RegisterPanel(id, RecordingPanel(log));
        h->guiAnimType = GUIAnimationType::Scripting;
        h->showAnim = h->hideAnim = motion;
        h->showCurve = std::move(show);
        h->hideCurve = std::move(hide);
        return h;
    }
    // Lists the canvas's direct children in the order that CapturedPositions uses, so index i
    // means the same child in both. The canvas has to exist, so call this after Init or a show;
    // the pointers belong to the panel and die with it.
    std::vector<eng::Transform*> Children(gb::GUIHandlerBase* h) {
        std::vector<eng::Transform*> out;
        for (auto& c : h->GuiCanvas()->gameObject()->children()) out.push_back(&c->transform());
        return out;
    }
    // Checks that an animation left no residue on the children. The expected scales are the ones
    // the recording panel gives its children, 1 for child 0 and 1.5 for child 1, so a zoom that
    // isn't undone shows up as well.
    void ExpectAtRest(gb::GUIHandlerBase* h) {
        auto kids = Children(h);
        // Guards the indexing below. A failed ASSERT returns from this helper only, and the
        // calling test carries on.
        ASSERT_EQ(kids.size(), h->CapturedPositions().size());
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(kids[i]->LocalPosition(), h->CapturedPositions()[i]) << "child " << i;
            EXPECT_EQ(kids[i]->LocalScale().x, 1 + 0.5f * static_cast<float>(i)) << "child " << i;
        }
    }
};

TEST_F(GUIManagerTest, APanelWithoutAnimationIsShownWithinTheCall) {
    Log log;
    gui->RegisterPanel(kA, RecordingPanel(&log));
    EXPECT_TRUE(gui->ShowGUI(kA));
    EXPECT_TRUE(gui->IsShowed(kA));
    EXPECT_TRUE(gui->HasGUIShowed());
    // No frame has been stepped yet, so all three callbacks must have come from inside ShowGUI, in
    // this order.
    EXPECT_EQ(log, (Log{"Show", "OnBeginShowing", "OnEndShowing"}));
    EXPECT_TRUE(H(kA)->GuiObject()->activeInHierarchy());
    EXPECT_EQ(H(kA)->GuiObject()->parent()->name, "GUIRoot");
    EXPECT_TRUE(gui->IsGUI(kA, gui->GetGUI(kA)));
    EXPECT_FALSE(gui->IsGUI(kB, gui->GetGUI(kA)));
    EXPECT_NE(gui->GetGUI<screenstest::Recorder>(kA), nullptr);

    // With the default hide action the object is kept and merely deactivated, which is why it can
    // still be queried after the hide.
    gui->HideGUI(kA);
    EXPECT_EQ(H(kA)->Status(), GUIStatus::Hidden);
    EXPECT_FALSE(H(kA)->GuiObject()->activeSelf());
    EXPECT_EQ(log, (Log{"Show", "OnBeginShowing", "OnEndShowing", "OnBeginHidding", "OnEndHidding", "Hide"}));
}

TEST_F(GUIManagerTest, ASecondShowStartsNoSecondAnimation) {
    Log log;
    Scripted(kA, &log, Curve::Eased(1, 0, 0.3f, Ease::OutCubic), Curve::Eased(0, 1, 0.3f, Ease::InCubic));
    EXPECT_TRUE(gui->ShowGUI(kA));
    EXPECT_EQ(H(kA)->Status(), GUIStatus::Showing);
    Frames(3);
    // Repeating the request in mid-animation still returns true: the panel is on its way, so the
    // call counts as granted without a second Show or OnBeginShowing.
    EXPECT_TRUE(gui->ShowGUI(kA));
    EXPECT_EQ(Count(log, "OnBeginShowing"), 1);
    // The three frames plus 0.35 s outlast the 0.3 s curve. A restarted or doubled animation would
    // show in the counts below.
    Seconds(0.35);
    EXPECT_TRUE(gui->IsShowed(kA));
    EXPECT_EQ(Count(log, "Show"), 1);
    EXPECT_EQ(Count(log, "OnEndShowing"), 1);
    ExpectAtRest(H(kA));
}

TEST_F(GUIManagerTest, HidingDuringAShowRestartsTheHideCurveAndEndsWithEveryChildAtRest) {
    Log log;
    // The hide curve starts at 0.5, so a hide that picked up where the show was would
    // not be at half a screen's width on its first frame.
    gb::GUIHandlerBase* h = Scripted(kA, &log, Curve::Eased(1, 0, 0.5f, Ease::Linear),
                                     Curve::Eased(0.5f, 1, 0.3f, Ease::Linear));
    gui->ShowGUI(kA);
    auto kids = Children(h);
    const float width = 1920;  // the canvas laid out at its reference size, headless
    // The first curve sample is applied within ShowGUI, so the panel never appears at rest for a
    // frame: value 1 times 1920 puts the child one full width to the right.
    EXPECT_FLOAT_EQ(kids[0]->LocalPosition().x, h->CapturedPositions()[0].x + width);
    Seconds(0.2);
    ASSERT_EQ(h->Status(), GUIStatus::Showing);

    // After 0.2 s of the 0.5 s linear show the curve stands near 0.6, about 1152 units off. The
    // hide has to jump to its own start, 0.5 times 1920 = 960, and the two are far enough apart to
    // tell which curve is in charge.
    gui->HideGUI(kA);
    EXPECT_EQ(h->Status(), GUIStatus::Hiding);
    for (size_t i = 0; i < kids.size(); ++i)
        EXPECT_FLOAT_EQ(kids[i]->LocalPosition().x, h->CapturedPositions()[i].x + width * 0.5f);
    Seconds(0.4);
    EXPECT_EQ(h->Status(), GUIStatus::Hidden);
    EXPECT_FALSE(h->GuiObject()->activeSelf());
    ExpectAtRest(h);
    // An interrupted show never reports its end, so content can't count on OnEndShowing coming
    // before OnBeginHidding.
    EXPECT_EQ(Count(log, "OnEndShowing"), 0);
    EXPECT_EQ(log, (Log{"Show", "OnBeginShowing", "OnBeginHidding", "OnEndHidding", "Hide"}));

    // And the other way round: a show during the hide runs the show from its start.
    gui->ShowGUI(kA);
    // Hiding at once, before the show has run a frame, sets up the reverse interruption.
    gui->HideGUI(kA);
    Frames(2);
    gui->ShowGUI(kA);
    EXPECT_EQ(h->Status(), GUIStatus::Showing);
    EXPECT_FLOAT_EQ(kids[0]->LocalPosition().x, h->CapturedPositions()[0].x + width);
    Seconds(0.6);
    EXPECT_TRUE(h->IsShowed());
    ExpectAtRest(h);
}

// Samples each motion at a known curve value. At 0.5 the horizontal motion adds 960 to child 0's
// captured x of 100, the vertical one adds 540 to y, a rotation reaches 45 of its 90 degrees, Zoom
// halves the scale and Direct leaves the pose alone.
TEST_F(GUIManagerTest, EachMotionMovesTheChildrenByItsOffsetTimesTheCurve) {
    struct Case {
        GUIAnimShowHide motion;
        eng::Vec3 position, euler;
        float scale;  // of child 0 (captured 1)
    } cases[] = {
        {GUIAnimShowHide::MoveHorizontal, {100 + 1920 * 0.5f, 0, 0}, {}, 1},
        {GUIAnimShowHide::MoveVertical, {100, 1080 * 0.5f, 0}, {}, 1},
        {GUIAnimShowHide::RotateX, {100, 0, 0}, {45, 0, 0}, 1},
        {GUIAnimShowHide::RotateY, {100, 0, 0}, {0, 45, 0}, 1},
        {GUIAnimShowHide::RotateZ, {100, 0, 0}, {0, 0, 45}, 1},
        {GUIAnimShowHide::Zoom, {100, 0, 0}, {}, 0.5f},
        {GUIAnimShowHide::Direct, {100, 0, 0}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.motion));
        Log log;
        // The show curve is flat at 0.5 for a second, so the expected pose doesn't depend on how
        // much time has passed when it is read.
        gb::GUIHandlerBase* h = Scripted(kA, &log, Curve::Eased(0.5f, 0.5f, 1, Ease::Linear),
                                         Curve::Eased(0, 1, 0.1f, Ease::Linear), c.motion);
        gui->ShowGUI(kA);
        eng::Transform* t = Children(h)[0];
        EXPECT_NEAR(t->LocalPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(t->LocalPosition().y, c.position.y, 1e-3);
        for (int axis = 0; axis < 3; ++axis) {
            float got = axis == 0   ? t->LocalEulerAngles().x
                        : axis == 1 ? t->LocalEulerAngles().y
                                    : t->LocalEulerAngles().z;
            float want = axis == 0 ? c.euler.x : axis == 1 ? c.euler.y : c.euler.z;
            EXPECT_NEAR(got, want, 1e-2) << "axis " << axis;
        }
        EXPECT_NEAR(t->LocalScale().x, c.scale, 1e-5);
        Seconds(1.1);
        EXPECT_TRUE(h->IsShowed());
        // The curve ended at 0.5, not 0, so the children are at rest only because finishing a show
        // restores the captured pose instead of keeping the last sample.
        ExpectAtRest(h);
        // Next case: a fresh panel.
        h->hideAction = gb::GUIHideAction::Destroy;
        gui->HideGUI(kA);
        // Covers the 0.1 s hide curve and the 0.2 s wait before destruction, 0.3 s in all.
        Seconds(0.5);
        EXPECT_EQ(h->Status(), GUIStatus::Invalid);
    }
}

TEST_F(GUIManagerTest, APanelHiddenWithDestroyIsRebuiltFromItsTemplate) {
    Log log;
    int builds = 0;
    gb::GUIHandlerBase* h = gui->RegisterPanel(kA, RecordingPanel(&log, 10, 2, &builds));
    h->hideAction = gb::GUIHideAction::Destroy;
    gui->ShowGUI(kA);
    // A weak reference can tell that the object is really gone, which a raw pointer or the panel's
    // status could not.
    std::weak_ptr<eng::GameObject> first = h->GuiObject()->Weak();
    gui->HideGUI(kA);
    EXPECT_EQ(h->Status(), GUIStatus::Hidden);
    Seconds(0.1);
    EXPECT_EQ(h->Status(), GUIStatus::Hidden);  // destroyed only 0.2 s after hiding
    // Together with the 0.1 s above this makes 0.25 s, just past the 0.2 s wait.
    Seconds(0.15);
    EXPECT_EQ(h->Status(), GUIStatus::Invalid);
    EXPECT_TRUE(first.expired());

    // Init alone rebuilds the tree and stops at Ready. The show after it uses that tree, so the
    // template has run twice in total, not three times.
    EXPECT_TRUE(h->Init());
    EXPECT_EQ(h->Status(), GUIStatus::Ready);
    EXPECT_TRUE(gui->ShowGUI(kA));
    EXPECT_TRUE(gui->IsShowed(kA));
    EXPECT_EQ(builds, 2);

    // A show during the 0.2 s wait keeps the panel instead of losing it under the show.
    gui->HideGUI(kA);
    Frames(2);
    gui->ShowGUI(kA);
    // Runs well past the moment the pending destruction would have struck. The unchanged build
    // count proves that the same tree was kept, not quietly rebuilt.
    Seconds(0.5);
    EXPECT_TRUE(gui->IsShowed(kA));
    EXPECT_EQ(builds, 2);
}

// Puts one panel in each state that CloseAll has to tell apart: shown, showing, ready, hidden, and
// shown but exempted by id.
TEST_F(GUIManagerTest, CloseAllHidesShowingAndShownPanelsAndLeavesReadyAndHiddenOnes) {
    Log showed, showing, ready, hidden, spared;
    gui->RegisterPanel(kA, RecordingPanel(&showed));
    Scripted(kB, &showing, Curve::Eased(1, 0, 1, Ease::Linear), Curve::Eased(0, 1, 1, Ease::Linear));
    gui->RegisterPanel(kC, RecordingPanel(&ready));
    gui->RegisterPanel(GUIName::GUI_ShopHandler, RecordingPanel(&hidden));
    gui->RegisterPanel(GUIName::GUI_MapOceanHandler, RecordingPanel(&spared));
    gui->ShowGUI(kA);
    gui->ShowGUI(kB);
    // Builds the panel without showing it, which calls none of the logged callbacks.
    H(kC)->Init();
    gui->ShowGUI(GUIName::GUI_ShopHandler);
    gui->HideGUI(GUIName::GUI_ShopHandler);
    gui->ShowGUI(GUIName::GUI_MapOceanHandler);
    // Drops the entries of its own show and hide, so anything logged from here on would come from
    // CloseAll.
    hidden.clear();

    gui->CloseAll(GUIName::GUI_MapOceanHandler);
    EXPECT_EQ(H(kA)->Status(), GUIStatus::Hidden);
    // CloseAll goes through the normal hide, so an animated panel is only Hiding when the call
    // returns, while the unanimated one is already Hidden.
    EXPECT_EQ(H(kB)->Status(), GUIStatus::Hiding);
    EXPECT_EQ(H(kC)->Status(), GUIStatus::Ready);
    EXPECT_TRUE(ready.empty());
    EXPECT_EQ(H(GUIName::GUI_ShopHandler)->Status(), GUIStatus::Hidden);
    EXPECT_TRUE(hidden.empty());
    EXPECT_TRUE(gui->IsShowed(GUIName::GUI_MapOceanHandler));
    gui->CloseAll();
    EXPECT_FALSE(gui->IsShowed(GUIName::GUI_MapOceanHandler));
}

// The panels sit on layers 10, 20 and 30. The highest one declines the key, so it is passed over
// rather than blocking those below, and layer 20 counts as the top.
TEST_F(GUIManagerTest, TheBackKeyReachesOnlyTheTopShownPanelThatTakesIt) {
    Log low, high, ignoring;
    gui->RegisterPanel(kA, RecordingPanel(&low, 10));
    gui->RegisterPanel(kB, RecordingPanel(&high, 20));
    gb::GUIHandlerBase* over = gui->RegisterPanel(kC, RecordingPanel(&ignoring, 30));
    over->processBackKey = false;
    gui->ShowGUI(kA);
    gui->ShowGUI(kB);
    gui->ShowGUI(kC);
    // Set after the show because the content doesn't exist until its template has run.
    gui->GetGUI<screenstest::Recorder>(kB)->hideOnBack = true;

    gbtest::LogCapture logs;
    engine.input().SetKey(eng::Key::Escape, true);
    Frames(1);
    EXPECT_EQ(Count(high, "OnBackKeyAndroid"), 1);
    EXPECT_EQ(Count(low, "OnBackKeyAndroid"), 0);  // not the same press, though the top one closed
    EXPECT_EQ(Count(ignoring, "OnBackKeyAndroid"), 0);
    EXPECT_TRUE(logs.Contains("--layer gui on top : 20"));
    EXPECT_EQ(H(kB)->Status(), GUIStatus::Hidden);

    engine.input().SetKey(eng::Key::Escape, false);
    Frames(1);
    EXPECT_EQ(Count(low, "OnBackKeyAndroid"), 0);  // held, not pressed again
    // The pad's Back button is a fresh press. With layer 20 hidden and layer 30 still declining,
    // it falls to layer 10.
    engine.input().SetPadButton(eng::PadButton::Back, true);
    Frames(1);
    EXPECT_EQ(Count(low, "OnBackKeyAndroid"), 1);
    EXPECT_FALSE(gui->IsGUIOnTop(""));
    EXPECT_FALSE(gui->IsGUIOnTop("NoSuchPanel"));
}

TEST_F(GUIManagerTest, UnknownIdsAreIgnoredAndPanelsWithoutAScreenStillOpen) {
    gbtest::LogCapture logs;
    EXPECT_FALSE(gui->ShowGUI(99));
    EXPECT_FALSE(gui->ShowGUI(-1));
    gui->HideGUI(99);
    EXPECT_FALSE(gui->IsShowed(99));
    EXPECT_EQ(gui->GetGUI(99), nullptr);
    EXPECT_EQ(gui->LastData<gb::RevivePopup::Data>(99), nullptr);
    EXPECT_TRUE(logs.Contains(eng::log::Level::Warn, "no panel with id 99"));

    int skipped = 0;
    gb::RevivePopup::Data data;
    data.OnSkip = [&] { ++skipped; };
    EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_ReviveHandler, {data}));
    EXPECT_TRUE(logs.Contains("ReviveHandler has no screen yet"));
    EXPECT_TRUE(gui->IsShowing(GUIName::GUI_ReviveHandler));
    gui->HideGUI(GUIName::GUI_ReviveHandler);
    EXPECT_FALSE(gui->IsShowing(GUIName::GUI_ReviveHandler));
    // The data handed to ShowGUI outlives the hide, callbacks included, so a test can press a
    // button of a panel that has no screen.
    auto* kept = gui->LastData<gb::RevivePopup::Data>(GUIName::GUI_ReviveHandler);
    ASSERT_NE(kept, nullptr);
    kept->OnSkip();
    EXPECT_EQ(skipped, 1);
    // Asking for a type other than the one stored gives null instead of a misread record.
    EXPECT_EQ(gui->LastData<gb::EndGameV2::Data>(GUIName::GUI_ReviveHandler), nullptr);  // another record
    // Lists the panel even though it is hidden again, and leaves out the refused ids 99 and -1.
    EXPECT_EQ(gui->shownOrder, (std::vector<int>{GUIName::GUI_ReviveHandler}));
}

TEST_F(GUIManagerTest, ATemplateThatFailsLeavesThePanelInvalidAndRefusesTheShow) {
    gbtest::ExpectErrorLogs expected;
    gbtest::LogCapture logs;
    int calls = 0;
    gui->RegisterPanel(kA, [&](eng::GameObject&) -> eng::GameObject* {
        ++calls;
        throw std::runtime_error("no art");
    });
    // The template's exception has to be caught inside the manager and turned into a refused show;
    // if it escaped, the checks below would not run.
    EXPECT_FALSE(gui->ShowGUI(kA));
    EXPECT_EQ(H(kA)->Status(), GUIStatus::Invalid);
    EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "Error:no art"));
    EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "Invalid status!"));

    // A tree without a content is refused the same way, and nothing of it is left.
    gui->RegisterPanel(kB, [&](eng::GameObject& parent) { return engine.CreateObject("Bare", &parent); });
    EXPECT_FALSE(gui->ShowGUI(kB));
    // Destruction is deferred, so the rejected tree has to be flushed before looking it up by
    // name.
    engine.FlushDestroyed();
    EXPECT_EQ(engine.FindObject("Bare"), nullptr);
    EXPECT_TRUE(logs.Contains("has no GUIBase"));
}

// Registers an existing component instead of a template. It gets the same callbacks as a built
// panel, but its object belongs to the scene and can be destroyed without the manager being asked.
TEST_F(GUIManagerTest, AContentAlreadyInASceneIsAdoptedAndForgottenWithIt) {
    Log log;
    eng::GameObject* o = engine.CreateObject("Minimap");
    auto* content = o->AddComponent<screenstest::Recorder>();
    content->log = &log;
    gui->RegisterPanel(GUIName::GUI_UIMapHandler, content);
    EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_UIMapHandler));
    EXPECT_EQ(gui->GetGUI(GUIName::GUI_UIMapHandler), content);
    gui->HideGUI(GUIName::GUI_UIMapHandler);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(log, (Log{"Show", "OnBeginShowing", "OnEndShowing", "OnBeginHidding", "OnEndHidding", "Hide"}));

    engine.Destroy(o);
    engine.FlushDestroyed();
    // The panel must notice the loss itself: it falls back to Invalid and GetGUI gives null rather
    // than a dangling pointer.
    EXPECT_EQ(H(GUIName::GUI_UIMapHandler)->Status(), GUIStatus::Invalid);
    EXPECT_EQ(gui->GetGUI(GUIName::GUI_UIMapHandler), nullptr);
}

TEST_F(GUIManagerTest, ClipPanelsWaitForTheirClipAndElementAnimatorsFollowThePanel) {
    Log log;
    gb::GUIHandlerBase* h = gui->RegisterPanel(kA, RecordingPanel(&log));
    h->guiAnimType = GUIAnimationType::AnimationClip;
    float faded = 0;
    // A clip is a length plus a function that builds the sequence for the panel's object. Here
    // both last 0.3 s, so the value reaches 1 as the panel becomes shown.
    h->showAnimClip = gb::GUIAnimClip{0.3f, [&](eng::GameObject&) {
                                          eng::tween::Sequence s;
                                          s.Append(eng::tween::Tweener::FromTo(0.0f, 1.0f, 0.3f,
                                                                               [&](float v) { faded = v; }));
                                          return s;
                                      }};
    // Builds the tree before the show, so that the decoration can be attached to a child and is in
    // place when the panel starts its animators.
    ASSERT_TRUE(h->Init());
    // A looping decoration on a child.
    auto* deco = h->GuiCanvas()->gameObject()->GetChild(0)->AddComponent<gb::GUIAnimation>();
    deco->loops = -1;
    // Starts outside the motion's range of 0 to 10, so a value that was never written can't pass
    // for a real one.
    float spin = -1;
    deco->motion = [&](eng::GameObject&) {
        eng::tween::Sequence s;
        s.Append(eng::tween::Tweener::FromTo(
            0.0f, 10.0f, 1.0f, [&](float v) { spin = v; }, Ease::Linear));
        return s;
    };

    gui->ShowGUI(kA);
    EXPECT_EQ(h->Status(), GUIStatus::Showing);
    EXPECT_TRUE(deco->IsPlaying());
    Seconds(0.2);
    EXPECT_EQ(h->Status(), GUIStatus::Showing);
    EXPECT_GT(faded, 0);
    // Brings the total to 0.35 s, past the clip's 0.3 s. The endlessly looping decoration doesn't
    // hold the panel in Showing.
    Seconds(0.15);
    EXPECT_TRUE(h->IsShowed());
    EXPECT_FLOAT_EQ(faded, 1);

    gui->HideGUI(kA);  // no hide clip: hidden within the call
    EXPECT_EQ(h->Status(), GUIStatus::Hidden);
    EXPECT_FALSE(deco->IsPlaying());
    // About 0.35 s into a 1 s linear pass the value would be near 3.5, so 10 can only come from
    // completing the pass on the hide.
    EXPECT_FLOAT_EQ(spin, 10);  // forced to the end of its pass
}

}  // namespace
