#include "app/commands/PanelOverlays.h"

#include <algorithm>
#include <string>

#include "game/boot/GameService.h"
#include "game/screens/GUIManagerBase.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/Loading.h"

namespace gb::app {
namespace {

constexpr eng::Color kInk{1, 1, 1, 1};
constexpr eng::Color kGold{1, 0.9f, 0.5f, 1};
constexpr eng::Color kDeep{0.03f, 0.12f, 0.22f, 1};

float Unit(const eng::Canvas2D& c) { return c.Size().y / 1080.0f; }

bool Clicked(const eng::Input& in, const eng::Rect& r) {
    for (const eng::PointerEvent& e : in.PointerEvents())
        if (e.phase == eng::PointerPhase::Up && r.Contains(e.position)) return true;
    return false;
}

bool BackPressed(const eng::Input& in) {
    return in.GetKeyDown(eng::Key::Escape) || in.GetPadButtonDown(eng::PadButton::Back);
}

bool ConfirmPressed(const eng::Input& in) {
    return in.GetKeyDown(eng::Key::Enter) || in.GetPadButtonDown(eng::PadButton::South);
}

void DrawQuestion(eng::Canvas2D& c, const std::string& title, const std::string& hint) {
    const eng::Vec2 s = c.Size();
    const float u = Unit(c);
    c.FillRect({0, 0, s.x, s.y}, {0, 0, 0, 0.45f});
    c.DrawText(title, {0, s.y * 0.35f, s.x, 120 * u}, 110 * u, kGold);
    c.DrawText(hint, {0, s.y * 0.35f + 140 * u, s.x, 60 * u}, 40 * u, kInk);
}

void DrawLoading(eng::Canvas2D& c, const Loading::Data* data) {
    const eng::Vec2 s = c.Size();
    const float u = Unit(c);
    const float v = data && data->GetProgress ? std::clamp(data->GetProgress(), 0.0f, 1.0f) : 0.0f;
    c.FillRect({0, 0, s.x, s.y}, kDeep);
    c.DrawText("GILLBLADE", {0, s.y * 0.3f, s.x, 160 * u}, 140 * u, kGold);
    const eng::Rect bar{s.x * 0.2f, s.y * 0.7f, s.x * 0.6f, 36 * u};
    c.FillRoundedRect(bar, 18 * u, {1, 1, 1, 0.15f});
    if (v > 0) c.FillRoundedRect({bar.x, bar.y, bar.w * v, bar.h}, 18 * u, {0.35f, 0.8f, 1, 1});
    c.DrawText(std::to_string(static_cast<int>(v * 100)) + "%", {0, bar.y + 50 * u, s.x, 50 * u}, 40 * u, kInk);
}

void DrawHome(eng::Canvas2D& c, const eng::Input& in, const HomeScreen::Data& d) {
    const eng::Vec2 s = c.Size();
    const float u = Unit(c);
    c.FillRect({0, 0, s.x, s.y}, kDeep);
    c.DrawText(d.PlayerName, {0, s.y * 0.22f, s.x, 120 * u}, 100 * u, kGold);
    c.DrawText("Level " + std::to_string(d.Level) + "     Matches played " + std::to_string(d.PlayedCount),
               {0, s.y * 0.22f + 140 * u, s.x, 60 * u}, 44 * u, kInk);
    const eng::Rect play{s.x * 0.5f - 220 * u, s.y * 0.58f, 440 * u, 140 * u};
    c.FillRoundedRect(play, 40 * u, {0.95f, 0.55f, 0.2f, 1});
    c.DrawText("PLAY", play, 80 * u, kInk);
    c.DrawText("Enter or click: play     Esc: quit", {0, s.y * 0.86f, s.x, 50 * u}, 34 * u, {1, 1, 1, 0.7f});
    if (ConfirmPressed(in) || Clicked(in, play)) {
        if (d.OnPlay) d.OnPlay();
    } else if (BackPressed(in) && d.OnQuit) {
        d.OnQuit();
    }
}

}  // namespace

void DrawPanelOverlays(eng::Canvas2D& canvas, const eng::Input& in, bool autoplay) {
    auto* gui = GUIManagerBase::Instance();
    if (!gui) return;
    if (gui->IsShowing(GUIName::GUI_HomeHandler)) {
        // Copied: Play may close the panel and drop its record.
        if (auto* d = gui->LastData<HomeScreen::Data>(GUIName::GUI_HomeHandler)) DrawHome(canvas, in, HomeScreen::Data(*d));
    } else if (gui->IsShowing(GUIName::GUI_LoadingHandler)) {
        DrawLoading(canvas, gui->LastData<Loading::Data>(GUIName::GUI_LoadingHandler));
    } else if (gui->IsShowing(GUIName::GUI_ReviveHandler)) {
        auto* d = gui->LastData<RevivePopup::Data>(GUIName::GUI_ReviveHandler);
        DrawQuestion(canvas, "Revive?", "Space: watch an advert and revive     Enter: no thanks");
        const bool skip = autoplay || ConfirmPressed(in) || in.GetPadButtonDown(eng::PadButton::East);
        const bool revive = !skip && in.GetKeyDown(eng::Key::Space);
        if (d && (skip || revive)) {
            RevivePopup::Data data = *d;
            gui->HideGUI(GUIName::GUI_ReviveHandler);
            if (revive && data.OnRevive) data.OnRevive();
            if (skip && data.OnSkip) data.OnSkip();
        }
    } else if (gui->IsShowing(GUIName::GUI_TryAndOfferHandler)) {
        auto* d = gui->LastData<TryAndOffer::Data>(GUIName::GUI_TryAndOfferHandler);
        const bool trial = d && d->PopupType == TryAndOffer::PopupType::Try;
        DrawQuestion(canvas, (trial ? "Try " : "Unlock ") + (d ? d->FishId : std::string()) + "?",
                     trial ? "Space: try this hero     Enter: no thanks" : "Enter: no thanks");
        const bool close = autoplay || ConfirmPressed(in) || BackPressed(in);
        const bool take = !close && trial && in.GetKeyDown(eng::Key::Space);
        if (d && (close || take)) {
            TryAndOffer::Data data = *d;
            gui->HideGUI(GUIName::GUI_TryAndOfferHandler);
            if (take && data.OnTry) data.OnTry();
            if (close && data.OnClose) data.OnClose();
        }
    } else if (gui->IsShowing(GUIName::GUI_EndGameV2Handler)) {
        auto* d = gui->LastData<EndGameV2::Data>(GUIName::GUI_EndGameV2Handler);
        // During the scripted first matches the only way on is the next match.
        auto* service = GameService::Instance();
        const bool scripted = service && service->TutorialSession() > 0;
        DrawQuestion(canvas, d && d->IsWin ? "Victory!" : "Defeated",
                     scripted ? "Space or Enter: next match" : "Enter: home     Space: play again");
        const bool again = autoplay || in.GetKeyDown(eng::Key::Space) || (scripted && ConfirmPressed(in));
        const bool home = !again && !scripted && (ConfirmPressed(in) || BackPressed(in));
        if (d && (again || home)) {
            EndGameV2::Data data = *d;
            gui->HideGUI(GUIName::GUI_EndGameV2Handler);
            if (again && data.OnRetry) data.OnRetry();
            if (home && data.OnHome) data.OnHome();
        }
    }
}

}  // namespace gb::app
