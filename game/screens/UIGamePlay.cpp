/*
 * Turns a person's input into the player's fish command and holds the values and effect objects of
 * the match HUD. Update writes the steering first, then either hands the frame to the coaching or
 * reads keys, pad and pointers; strikes end in Press, and pausing in OnRestartClicked.
 * PlayerCommand is the shared gate for writes to the command, so turning CollectsInput off
 * silences them together. Whether the input controls are shown also decides whether pointer
 * presses and the pause key are heard.
 */
#include "game/screens/UIGamePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Constants.h"
#include "game/core/Utils.h"
#include "game/fish/FishBehavior.h"
#include "game/input/HudLayout.h"
#include "game/screens/PauseGame.h"

namespace gb {

void UIGamePlay::Awake() {
    // The parts the scene has not placed itself: shown objects under the HUD, the
    // coaching's overlays and the effects hidden until they run.
    auto part = [this](eng::GameObject*& slot, const char* name, bool shown) {
        // An object the scene has already placed is kept as it is, including its active state.
        if (slot) return;
        slot = engine().CreateObject(name, gameObject());
        slot->SetActive(shown);
    };
    part(UIStrike, "UIStrike", true);
    part(UISpeedUp, "UISpeedUp", true);
    part(RankGo, "RankGo", true);
    part(KilledGo, "KilledGo", true);
    part(BossAppear, "BossAppear", false);
    part(WinGo, "WinGo", false);
    part(InkOnCamera, "InkOnCamera", false);
    part(tutorialStrike, "TutorialStrike", false);
    part(tutorialRun, "TutorialRun", false);
    part(tutorialDash, "TutorialDash", false);
    if (!UIGameCanvas) UIGameCanvas = gameObject()->AddComponent<eng::CanvasGroup>();
}

// Takes the zero of the power indicator from the unscaled clock and arms the one announcement. The
// flag is true by default, so nothing is announced before this has run.
void UIGamePlay::Start() {
    strikeHoldTime = engine().time().unscaledTime;
    isPowerUpReachedFullInvoked = false;
}

void UIGamePlay::UpdateEnergy(float current, float max) {
    eng::log::Debug("Update Energy {} {}", current, max);
    energyCurrent = current;
    energyMax = max;
    // A max of zero or less gives an empty bar instead of a division by zero; 3 of 12 gives 0.25.
    EnergySlider = max > 0 ? current / max : 0;
    powerBG.fillAmount = EnergySlider;
}

void UIGamePlay::UpdateTimeSurvive(float time) {
    timeTextRed = time <= 10;
    TimeSurviveText = Utils::CalTime(time);
}

// --- effects ----------------------------------------------------------------------

void UIGamePlay::RunEffect(eng::GameObject* effect, eng::RoutineHandle& routine, float seconds) {
    if (!gameObject()->activeInHierarchy() || !effect) return;
    // The earlier run must end, or its hide would cut the new one short: ink started at 0 s and
    // again at 2 s stays until 4.5 s, not 2.5 s.
    if (routine) StopRoutine(routine);
    // Object and wait are passed as parameters, not captured: the lambda is a temporary that is
    // gone before the wait ends, while parameters are copied into the coroutine's own frame.
    routine = StartRoutine([](eng::GameObject* go, float wait) -> eng::Routine {
        go->SetActive(true);
        co_await eng::WaitSeconds(wait);
        go->SetActive(false);
    }(effect, seconds));
}

void UIGamePlay::StopEffect(eng::GameObject* effect, eng::RoutineHandle& routine) {
    if (routine) StopRoutine(routine);
    routine = 0;
    // A stopped routine does not reach its own hide, so the object is hidden here.
    if (effect) effect->SetActive(false);
}

void UIGamePlay::StartBossAppearEffect() { RunEffect(BossAppear, bossAppearEffect, 3.0f); }
void UIGamePlay::StarWinEffect() { RunEffect(WinGo, winEffect, 2.5f); }
void UIGamePlay::StartInkEffect() { RunEffect(InkOnCamera, inkEffect, 2.5f); }

void UIGamePlay::StopAllEffect() {
    StopEffect(BossAppear, bossAppearEffect);
    StopEffect(WinGo, winEffect);
}

// --- buttons and counters ---------------------------------------------------------------

void UIGamePlay::ShowInputBtn(bool isActive) {
    // Parts that are not set are skipped. UIStrike's state is also what IsInputShown reads, so
    // hiding the controls shuts off the pause key and the on-screen buttons as well.
    for (eng::GameObject* go : {UIStrike, UISpeedUp, UIJoystick, RankGo, KilledGo})
        if (go) go->SetActive(isActive);
}

bool UIGamePlay::PlayerAlive() const {
    const FishBehavior* player = PlayerFish.get();
    return player && !player->isDead;
}

FishCommand* UIGamePlay::PlayerCommand() const {
    FishBehavior* player = PlayerFish.get();
    return player && CollectsInput ? &player->Command : nullptr;
}

void UIGamePlay::PlaySound(const char* name) {
    if (PlayerFeedback* f = Feedback.get()) f->PlaySound(name);
}

void UIGamePlay::CollectSteering() {
    FishCommand* command = PlayerCommand();
    if (!command) return;
    const bool shown = UIJoystick && UIJoystick->activeInHierarchy() && Joystick;
    // A hidden joystick writes a zero direction, so the last one does not linger in the command.
    command->steer = shown ? Joystick->Direction() : eng::Vec2{};
    command->steering = shown && FadingJoystick::Steers(Joystick->Direction(), Joystick->IsHeld());
}

// A disabled HUD gets no Update to clear the steering, so it is dropped here.
void UIGamePlay::OnDisable() {
    if (FishCommand* command = PlayerCommand()) command->steering = false;
}

// Sets the flag and does not clear it; that is left to whoever consumes the command. The
// conditional picks which of the two fields is assigned.
void UIGamePlay::Press(StrikeType type) {
    FishCommand* command = PlayerCommand();
    // The buttons wait for the coaching, which the match sets up before it starts.
    if (!command || !PlayerAlive() || !IsTutorialDone()) return;
    (type == StrikeType::Power ? command->powerStrike : command->strike) = true;
}

void UIGamePlay::OnStrikeButtonRelease() { Press(StrikeType::Normal); }
void UIGamePlay::OnPowerStrikeButtonRelease() { Press(StrikeType::Power); }

void UIGamePlay::OnPowerUpReachedFull() { PlaySound(SoundName::Channeling); }

// Expects a living player: Update returns before this call when there is none, which is why the
// fish is read without a check.
void UIGamePlay::UpdatePowerIndicator() {
    if (!powerBG.enabled) return;
    const FishBehavior* player = PlayerFish.get();
    const float coolDown = player->Data.FishData.PowerStrikeCoolDown;
    const float elapsed = static_cast<float>(engine().time().unscaledTime - strikeHoldTime);
    // Not clamped: with a cool-down of 8 s, 2 s gives 0.25 and 12 s gives 1.5. Without a cool-down
    // it is full at once.
    powerBG.fillAmount = coolDown > 0 ? elapsed / coolDown : 1.0f;
    if (!isPowerUpReachedFullInvoked && elapsed > coolDown) {
        isPowerUpReachedFullInvoked = true;
        OnPowerUpReachedFull();
    }
    if (FishCommand* command = PlayerCommand()) command->channel = elapsed > 0.2f;
}

// --- pause --------------------------------------------------------------------------------

void UIGamePlay::OnRestartClicked() {
    PauseMenu* menu = Pause.get();
    // With no menu to ask, the match counts as one that stops.
    const bool pauses = !menu || menu->PauseStopsMatch();
    pausedByPanel = pauses;
    if (pauses && SetMatchPaused) SetMatchPaused(true);
    // Besides clearing the view, this makes IsInputShown false, which blocks a second pause even
    // when the menu lets the match run on and pausedByPanel stays false.
    ShowInputBtn(false);

    PauseGame::Data data;
    // The callbacks may run after the HUD is gone, so they hold Refs and check them on use instead
    // of capturing this.
    eng::Ref<UIGamePlay> self = this;
    eng::InterfaceRef<PauseMenu> menuRef = Pause;
    // The match is cleared before going home. The menu has its own reference here, so going home
    // still works when the HUD no longer exists.
    data.OnHomeClicked = [self, menuRef] {
        if (UIGamePlay* hud = self.get()) {
            hud->pausedByPanel = false;
            if (hud->ClearMatch) hud->ClearMatch();
        }
        if (PauseMenu* m = menuRef.get()) m->GoHome();
    };
    data.OnResumClicked = [self] {
        UIGamePlay* hud = self.get();
        if (!hud) return;
        // Releases the match only if this pause froze it; the flag is read here before the next
        // line clears it.
        if (hud->pausedByPanel && hud->SetMatchPaused) hud->SetMatchPaused(false);
        hud->pausedByPanel = false;
        if (PauseMenu* m = hud->Pause.get()) m->HidePausePanel();
        hud->ShowInputBtn(true);
    };
    if (menu) menu->ShowPausePanel(std::move(data));
}

// --- per frame ----------------------------------------------------------------------------

void UIGamePlay::Update() {
    // Comes before the returns below, so the steering is refreshed during coaching and after the
    // fish has died too.
    CollectSteering();
    if (currentTutorialState != TutorialState::None) {
        ReadTutorialInput();  // the coaching's overlays take the input
        return;
    }
    if (!PlayerAlive()) return;
    const auto& in = engine().input();
    // A key that goes up and down again within one frame is not taken as a release.
    if (in.GetKeyUp(eng::Key::A) && !in.GetKeyDown(eng::Key::A)) OnStrikeButtonRelease();
    if (in.GetKeyUp(eng::Key::S) && !in.GetKeyDown(eng::Key::S)) OnPowerStrikeButtonRelease();
    if (in.GetKeyUp(eng::Key::P) && !in.GetKeyDown(eng::Key::P) && !pausedByPanel && IsInputShown()) {
        OnRestartClicked();
        // The rest of the frame's input is dropped, so nothing else is pressed behind the panel
        // that has just opened.
        return;
    }
    if (in.GetPadButtonUp(eng::PadButton::South)) OnStrikeButtonRelease();
    if (in.GetPadButtonUp(eng::PadButton::East)) OnPowerStrikeButtonRelease();
    UpdatePowerIndicator();

    // On-screen buttons act on release, and only for the pointer that pressed them
    // and lifts inside them (a finger sliding off cancels, as on a phone).
    const eng::Vec2 screen = in.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // Worked out anew from the current screen size, so the button areas and the joystick follow a
    // resize. The handle may travel 0.6 of the radius: 60 for a radius of 100.
    const HudLayout layout = HudLayout::For(screen);
    if (Joystick) {
        Joystick->areaOrigin = layout.joystickArea.Min();
        Joystick->areaSize = layout.joystickArea.Size();
        Joystick->HandleRange = layout.joystickRadius * 0.6f;
    }
    if (!IsInputShown()) return;
    for (const eng::PointerEvent& e : in.PointerEvents()) {
        if (e.phase == eng::PointerPhase::Down) {
            // The areas are tested in order, so where two overlap, strike wins over power and
            // power over pause. The press is stored by pointer id, which lets two fingers hold
            // different buttons.
            if (layout.InStrike(e.position)) pressedButtons[e.id] = StrikeType::Normal;
            else if (layout.InPower(e.position)) pressedButtons[e.id] = StrikeType::Power;
            else if (layout.InPause(e.position) && !pausedByPanel) pausePress = e.id;
        } else if (e.phase == eng::PointerPhase::Up) {
            if (pausePress == e.id) {
                // Forgotten wherever the pointer lifts, so a finger that slid off does not leave a
                // press behind.
                pausePress = -1;
                if (layout.InPause(e.position)) {
                    OnRestartClicked();
                    return;
                }
            }
            auto it = pressedButtons.find(e.id);
            if (it == pressedButtons.end()) continue;
            // Copied before the erase, which invalidates the iterator. The entry goes even when
            // the lift is outside, so a cancelled press cannot fire later.
            StrikeType t = it->second;
            pressedButtons.erase(it);
            if (t == StrikeType::Normal && layout.InStrike(e.position)) OnStrikeButtonRelease();
            if (t == StrikeType::Power && layout.InPower(e.position)) OnPowerStrikeButtonRelease();
        }
    }
}

}  // namespace gb
