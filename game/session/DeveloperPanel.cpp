/*
 * Gathers what the developer panel may do into one GameConfig::Data of values and callbacks and
 * passes it to the panel manager. DeveloperPanelOpener checks the access code once, up front, and
 * returns a function that runs OpenDeveloperPanel on each press. Without a panel manager,
 * registering and opening do nothing.
 */
#include "game/session/DeveloperPanel.h"

#include <any>

#include "engine/core/Log.h"
#include "game/boot/GameService.h"
#include "game/match/GamePlayManager.h"
#include "game/session/MatchFlow.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/devpanel/GameConfig.h"
#include "game/panels/GUIManagerBase.h"

namespace gb {

void RegisterDeveloperPanel() {
    if (auto* gui = GUIManagerBase::Instance()) GameConfig::Register(*gui);
}

void OpenDeveloperPanel(const std::string& accessCode, std::function<void()> onQuit) {
    auto* gui = GUIManagerBase::Instance();
    if (!gui) return;
    GameConfig::Data data;
    data.AccessCode = accessCode;
    data.Quit = std::move(onQuit);
    // The jump reaches the ordered part of the shipped track; the loop has no levels to name.
    data.ProgressionStepCount = [] {
        auto* m = ProgressionMapManager::Instance();
        return m && m->Track() ? static_cast<int>(m->Track()->ListProgressUnlockInOrder.size()) : 0;
    };
    // An index without a step, or a missing manager or track, gives 0.
    data.ProgressionStepTarget = [](int index) {
        auto* m = ProgressionMapManager::Instance();
        auto step = m && m->Track() ? m->Track()->StepAt(index) : std::nullopt;
        return step ? step->fragmentRequire : 0;
    };
    // Decided when the panel opens: without a match, data.Match is left as it was. The hooks
    // capture nothing and look the instance up on each run, because the match may have ended
    // since.
    if (GamePlayManager::Instance) {
        GameConfig::MatchHooks match;
        match.SetState = [](GameState s) {
            if (auto* m = GamePlayManager::Instance) m->CurState(s);
        };
        match.ToggleInput = [](bool on) {
            if (auto* m = GamePlayManager::Instance)
                if (auto* flow = m->gameObject()->GetComponent<MatchFlow>()) flow->ToggleUIInput(on);
        };
        match.ApplyCameraData = [](eng::Vec3 offset, eng::Vec3 rotation) {
            if (auto* m = GamePlayManager::Instance) m->onCameraDataApply.Emit(offset, rotation);
        };
        match.LeaveToHeroScreen = [] {
            if (GamePlayManager::Instance)
                if (auto* s = GameService::Instance()) s->Home();
        };
        data.Match = std::move(match);
    }
    gui->ShowGUI(GUIName::GUI_GameConfigHandler, {std::any(std::move(data))});
}

std::function<void()> DeveloperPanelOpener(const std::string& accessCode, std::function<void()> onQuit) {
    if (!AccessCodeGate::Usable(accessCode)) {
        if (accessCode.empty()) eng::log::Info("Developer panel: off (no access code is set)");
        else eng::log::Warn("Developer panel: off (the access code is not six digits)");
        // Calling an empty std::function throws, so the result has to be tested before it is run.
        return {};
    }
    // The code and onQuit are held by value and copied for each opening, so the function can be
    // run repeatedly.
    return [accessCode, onQuit = std::move(onQuit)] { OpenDeveloperPanel(accessCode, onQuit); };
}

}  // namespace gb
