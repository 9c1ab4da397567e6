// Brings a booted test player straight into play: past the coaching of a new profile
// and declining a hero trial offer, as a returning player would. For tests that look at
// what happens once a match is under way.
#pragma once

#include "game/screens/TryAndOffer.h"
#include "game/session/MatchFlow.h"
#include "game/match/GamePlayManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/UIGamePlay.h"
#include "game/panels/GUIManagerBase.h"

namespace gbtest {

/// Call once per frame until the match plays. The first call with a HUD marks the
/// coaching done and sets the HUD up again; an open trial offer is declined.
struct PastTheCoaching {
    bool coachingSkipped = false;

    void Step() {
        if (auto* profile = gb::UserDataService::Instance(); profile && !coachingSkipped)
            profile->UserData.TutorialStep = 3;
        gb::MatchFlow* flow = gb::GamePlayManager::Instance
                                  ? gb::GamePlayManager::Instance->gameObject()->GetComponent<gb::MatchFlow>()
                                  : nullptr;
        if (flow && flow->UIGame && !coachingSkipped) {
            flow->UIGame->SetUpTutorial();
            coachingSkipped = true;
        }
        auto* gui = gb::GUIManagerBase::Instance();
        if (!gui || !gui->IsShowing(gb::GUIName::GUI_TryAndOfferHandler)) return;
        if (auto* offer = gui->LastData<gb::TryAndOffer::Data>(gb::GUIName::GUI_TryAndOfferHandler);
            offer && offer->OnClose) {
            gui->HideGUI(gb::GUIName::GUI_TryAndOfferHandler);
            offer->OnClose();
        }
    }
};

}  // namespace gbtest
