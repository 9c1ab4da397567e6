// The end screen, shown after every match: a win or game-over heading, the retry
// button ("NEW GAME" after a win, "RETRY" otherwise), and home and shop once the
// scripted first matches are over, so during them Retry (the next scripted match) is
// the only way on. The ocean-map button shows only when the profile has the map
// screen active, and "Watch replay" when the match was recorded so that it can be
// watched again; beside it "Save replay" where the platform can hand the player a
// file (the browser page's download). What each button does is the match's decision, handed over in Data.
//
//   EndGameV2::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_EndGameV2Handler, {EndGameV2::Data{isWin, onHome, onRetry, onShop}});
//
// Reachable without a mouse: the focus starts on the retry button; Tab, the arrows,
// the d-pad or the stick move it; Enter or the pad's A press it. The back key
// (Escape, the pad's Back or B) is the home button while that button is shown, and
// does nothing during the scripted matches (a decision of ours: the back key never
// leads where the screen offers no button).
//
// The progression strip (GUI_ContentProgression, see its header) sits between the
// heading and the buttons: it is initialised at each show with the match's player,
// its heads start flying once the screen's own entrance has ended, and hiding the
// screen moves the track on. The end-screen banner advert shows when the entrance
// has ended and banner_ads_settings.endgame is on, and hides when hiding begins.
//
// The screen stands on its own: its canvas is opaque (the ocean map's sea, dimmed),
// so the match's HUD never shows through. Under the heading comes the strip with the
// result on its own tiles (place, kills, heads), the player's fish, the target's own
// picture and the bar; at the bottom the main row (home, retry, shop) and a lower row
// whose left slot holds the ocean-map button and whose right slot is kept free for
// one more action. The layout's sizes are named constants in EndGameV2.cpp.
//
// Under the heading a line says how the match ended, so the screen never claims more
// than happened: a death names its cause ("Killed by Lena", "Burned in the zone"),
// the clock's end says so, and "Last fish standing" is kept for the one match where
// every bot is gone and the player still swims.
#pragma once

#include <functional>
#include <string>

#include <optional>

#include "engine/ui/UIElements.h"
#include "game/match/MatchOutcome.h"
#include "game/screens/ContentProgression.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;

class EndGameV2 : public GUIBase {
public:
    /// How the match ended (the match's own account of it).
    using Ending = MatchEnding;

    struct Data {
        bool IsWin = false;
        Ending HowEnded = Ending::Death;
        /// What killed the player (DeathCauseText), when the player was dead at the end.
        std::string Cause;
        std::function<void()> OnHome;
        std::function<void()> OnRetry;
        std::function<void()> OnShop;
        /// Watches the match just played again; unset: no "Watch replay" button (the
        /// match was not recorded, or cannot be replayed).
        std::function<void()> OnWatchReplay;
        /// Hands the match just played to the player as a file; unset: no "Save
        /// replay" button (no such service here, or nothing to save).
        std::function<void()> OnSaveReplay;
        /// The match's player for the progression strip; none: the strip only shows
        /// the track.
        std::optional<ProgressionPlayer> Player;
    };

    eng::Ref<eng::Text> retryTxt;
    eng::Ref<eng::Button> retryButton;
    eng::GameObject* homeGo = nullptr;
    eng::GameObject* shopGo = nullptr;
    eng::GameObject* winGo = nullptr;
    eng::GameObject* gameoverGo = nullptr;
    /// The progression strip's place in the layout, and the strip on it.
    eng::GameObject* ContentProgression = nullptr;
    eng::Ref<GUI_ContentProgression> contentProgression;
    eng::GameObject* mapButton = nullptr;
    eng::GameObject* watchReplayGo = nullptr;
    eng::GameObject* saveReplayGo = nullptr;
    Data data;

    /// The line under the heading.
    eng::Ref<eng::Text> winSubtitle;
    eng::Ref<eng::Text> gameoverSubtitle;

    /// The retry button's label.
    static std::string RetryLabel(bool isWin) { return isWin ? "NEW GAME" : "RETRY"; }
    /// The line under the heading for `d`.
    static std::string Subtitle(const Data& d);

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override;

    void OnRetryClick();
    void OnHomeClick();
    void OnShopClick();
    void OnMapClick();
    void OnWatchReplayClick();
    void OnSaveReplayClick();

    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_EndGameV2Handler.
    static GUIHandlerBase* Register(GUIManagerBase& gui);

protected:
    void Update() override;

private:
    void PlayProgressionStrip();
};

}  // namespace gb
