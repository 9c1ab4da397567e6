// The revive offer: shown when the player's fish has died and the match allows a
// revive. The player either watches a rewarded video to come back, or gives up; a
// count-down on the game clock gives up for them.
//
//   RevivePopup::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_ReviveHandler, {RevivePopup::Data{onSkip, onRevive}});
//
// The count-down runs Countdown (GamePlayConfig.TimeoutRevive) seconds of scaled time:
// the slider drains from 1 to 0 over all of it, the text reads 5 − the whole seconds
// elapsed (5, 4, 3, 2, 1 over the first five seconds whatever Countdown is, so a longer
// offer reads 0 and then below), and the skip button appears once CountdownSkip
// (TimetoSkipRevive) seconds have passed. Pressing revive shows the skip button,
// stops the count-down for good and asks for the rewarded video "Revive": success
// revives, anything else (a failed video, no advertising service) acts as skip. A skip
// while the video is still loading ends the offer; the video's late answer is then
// ignored.
//
// Decisions of ours: the back key (Escape, the pad's Back or B) is the skip button,
// and does nothing while that button is not shown yet, so a player cannot dismiss the
// offer faster than the button allows. Under the title the offer says what killed
// the player, from the match's record of the death. The focus starts on the revive button; Enter or
// the pad's A press the focused button.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;

class RevivePopup : public GUIBase {
public:
    struct Data {
        std::function<void()> OnSkip;
        std::function<void()> OnRevive;
        /// What killed the player ("Killed by Lena"); empty: the line stays blank.
        std::string Cause;
    };

    /// The rewarded-video placement of the offer.
    static constexpr const char* kPlacement = "Revive";

    eng::Ref<eng::Text> txtCountdown;
    eng::Ref<eng::Text> txtCause;
    eng::Ref<eng::Button> btnRevive;
    eng::Ref<eng::Button> btnSkip;
    eng::Ref<eng::Slider> sliderCountdown;
    /// Length of the offer in seconds (TimeoutRevive, taken at show).
    float Countdown = 5;
    /// Seconds elapsed in the offer.
    float curCountdown = 0;
    /// Seconds after which the skip button shows (TimetoSkipRevive, taken at show).
    float CountdownSkip = 3;
    /// The count-down is running (it stops at its end, on skip and for good on revive).
    bool tCountdown = false;
    Data data;

    bool Show(GUIParameters parameters) override;
    void OnBackKeyAndroid() override;

    /// The skip button, and the end of the count-down: OnSkip, then hide.
    void Skip();
    /// The revive button: the rewarded video, then OnRevive (success) or Skip.
    void Revive();

    /// The number the text shows after `elapsed` seconds (5 − whole seconds).
    static int CountdownNumber(float elapsed);

    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_ReviveHandler.
    static GUIHandlerBase* Register(GUIManagerBase& gui);

protected:
    void Update() override;

private:
    void StartCountdown();
    void StepCountdown();
    void SetSkipShown(bool shown);
    /// Whether the offer is still waiting for an answer (one answer per show).
    bool open = false;
    /// Bumped per show, so a video answer that arrives after the offer ended (or
    /// during a later offer) is ignored.
    int showSerial = 0;
};

}  // namespace gb
