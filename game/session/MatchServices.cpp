/*
 * Forwards the match's requests to the game-wide services, looking each one up at the moment of
 * the call instead of storing it. A service may therefore appear or vanish during a match. Actions
 * without their service are dropped, while the two queries, PauseStopsMatch and CoachedSteps, have
 * a fallback answer.
 */
#include "game/session/MatchServices.h"

#include <any>
#include <utility>

#include "game/audio/AudioController.h"
#include "game/boot/GameService.h"
#include "game/core/TimeManager.h"
#include "game/panels/GUIManagerBase.h"
#include "game/profile/UserDataService.h"
#include "game/screens/UIGamePlay.h"

namespace gb {

namespace {
UserDataService* Profile() { return UserDataService::Instance(); }
}  // namespace

void MatchServices::PlaySound(const char* name) {
    if (auto* a = AudioController::Instance()) a->PlaySFX(name);
}

void MatchServices::StopSounds() {
    if (auto* a = AudioController::Instance()) a->StopSFX();
}

void MatchServices::PlayRumble(Rumble rumble) {
    auto* a = AudioController::Instance();
    if (!a) return;
    switch (rumble) {
        case Rumble::Hit: a->HapticHit(); break;
        case Rumble::Kill: a->HapticKill(); break;
        case Rumble::Dead: a->HapticDead(); break;
    }
}

void MatchServices::SlowDownWorld(float seconds, float factor) {
    if (auto* tm = TimeManager::Instance()) tm->StartSlowdownWorld(seconds, factor);
}

// True offline, with no game service, or while the tutorial session is 0 or higher. An online
// match with session -1 therefore keeps running behind the pause panel.
bool MatchServices::PauseStopsMatch() const {
    GameService* service = GameService::Instance();
    const bool offline = !service || service->GameplayMode == GameMode::Offline;
    return offline || service->TutorialSession() >= 0;
}

void MatchServices::ShowPausePanel(PauseGame::Data data) {
    if (GUIManagerBase::IsInstanceValid())
        GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_PauseGameHandler, {std::any(std::move(data))});
}

void MatchServices::HidePausePanel() {
    if (GUIManagerBase::IsInstanceValid()) GUIManagerBase::Instance()->HideGUI(GUIName::GUI_PauseGameHandler);
}

void MatchServices::GoHome() {
    if (auto* s = GameService::Instance()) s->Home();
}

int MatchServices::CoachedSteps() const {
    const UserDataService* p = Profile();
    // With no profile this returns the HUD's own constant, not 0.
    return p ? p->UserData.TutorialStep : UIGamePlay::CoachedSteps;
}

void MatchServices::StepCoached() {
    // Changes the profile in memory only; SaveProgress is the separate call that saves it.
    if (auto* p = Profile()) p->UserData.TutorialStep += 1;
}

void MatchServices::SaveProgress() {
    if (auto* p = Profile()) p->Save(false);
}

void MatchServices::OnDestroy() {
    // Each base hands out its own references, so each must end them by its qualified name; one
    // left out could leave its holders pointing at a destroyed object.
    PlayerFeedback::EndRefs();
    WorldSlowdown::EndRefs();
    PauseMenu::EndRefs();
    CoachingProgress::EndRefs();
}

}  // namespace gb
