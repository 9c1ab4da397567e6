// What the match scene's deep parts are handed instead of reaching for services: the
// player's sounds and rumbles (PlayerFeedback), the world's slow motion at the player's
// death (WorldSlowdown), the pause panel and the way home (PauseMenu) and the
// profile's coaching progress (CoachingProgress). One per match scene, made by the
// scene's builder, which hands it to the player's controller and the HUD; it passes
// each call on to the running services (audio, time, boot, panels, profile) and does
// nothing for a service that is not there. The references it gave read null once its
// object is gone.
#pragma once

#include "engine/core/Object.h"
#include "game/match/WorldSlowdown.h"
#include "game/screens/HudServices.h"
#include "game/match/PlayerFeedback.h"

namespace gb {

class MatchServices : public eng::Cloneable<MatchServices>,
                      public PlayerFeedback,
                      public WorldSlowdown,
                      public PauseMenu,
                      public CoachingProgress {
public:
    void PlaySound(const char* name) override;
    void StopSounds() override;
    void PlayRumble(Rumble rumble) override;
    void SlowDownWorld(float seconds, float factor) override;
    bool PauseStopsMatch() const override;
    void ShowPausePanel(PauseGame::Data data) override;
    void HidePausePanel() override;
    void GoHome() override;
    int CoachedSteps() const override;
    void StepCoached() override;
    void SaveProgress() override;

protected:
    void OnDestroy() override;
};

}  // namespace gb
