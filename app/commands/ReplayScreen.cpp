/*
 * Connects the watcher's presses and the window's canvas to a ReplayViewer. Step turns presses
 * into viewer calls and then advances the replay; Draw shows the match through a MatchView and
 * puts the status strip on top.
 */
#include "app/commands/ReplayScreen.h"

namespace gb::app {

bool ReplayScreen::Step(const eng::Input& in, double realSeconds) {
    using eng::Key;
    using eng::PadButton;
    ReplayViewer& v = *viewer_;
    if (in.GetKeyDown(Key::Escape) || in.GetPadButtonDown(PadButton::Back) || in.GetPadButtonDown(PadButton::East))
        return false;
    if (in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::P) || in.GetPadButtonDown(PadButton::South)) v.TogglePause();
    if (in.GetKeyDown(Key::Plus) || in.GetPadButtonDown(PadButton::RightShoulder)) v.Faster();
    if (in.GetKeyDown(Key::Minus) || in.GetPadButtonDown(PadButton::LeftShoulder)) v.Slower();
    if (in.GetKeyDown(Key::Left) || in.GetPadButtonDown(PadButton::DpadLeft)) v.Seek(-ReplayViewer::kSeekSeconds);
    if (in.GetKeyDown(Key::Right) || in.GetPadButtonDown(PadButton::DpadRight)) v.Seek(ReplayViewer::kSeekSeconds);
    // Comes after the presses, so a pause, seek or change of speed already counts for this frame's
    // time.
    v.Advance(realSeconds);
    return true;
}

void ReplayScreen::Draw(eng::Canvas2D& canvas) {
    ReplayViewer& v = *viewer_;
    // Also true on the first draw, when viewOf_ is still null.
    if (viewOf_ != &v.engine()) {
        view_ = std::make_unique<MatchView>(v.engine());
        viewOf_ = &v.engine();
    }
    view_->Draw(canvas);
    // The camera's aspect is the recording's (it decides what a match counts as in
    // view), so the picture is not fitted to the window here.
    const eng::Vec2 size = canvas.Size();
    // 5% of the height, but at least 28 pixels: 1080 gives 54, 400 gives 28.
    const float height = std::max(28.0f, size.y * 0.05f);
    const eng::Rect strip{0, size.y - height, size.x, height};
    canvas.FillRect(strip, {0, 0, 0, 0.6f});
    canvas.DrawText("REPLAY  " + v.Strip(), strip, height * 0.55f, {1, 1, 1, 1});
}

}  // namespace gb::app
