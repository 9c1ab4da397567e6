// The developer panel (GUI_GameConfigHandler): a hidden panel for testers. Behind an
// access code it edits the gameplay tuning and the heroes' stats (saved as the
// overrides "GamePlayConfigKey" and "FishDataConfigKey" that the next boot loads),
// tunes the match camera, jumps the progression, unlocks everything, skips the
// tutorial, wipes every stored key, and flips the developer switches.
//
//   GameConfig::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_GameConfigHandler, {GameConfig::Data{...}});
//
// Pages, one shown at a time: the access code, the menu, gameplay tuning, hero data
// and camera tuning. A wrong code leaves the code page up and says nothing about the
// code (it is never logged or shown; the field shows a dot per digit).
//
// Opening: a hidden control counts presses with a HiddenPressCounter; the fifth opens
// the panel. Where it lives: on the hero selection the level line is that control (it
// shows a focus ring only when the keyboard or pad lands on it); the settings and
// pause panels carry one each (their version line), the pause panel resuming its
// match before it opens this one. All three open it through the one opener the
// composition root hands them (game/session/DeveloperPanel.h), which brings the code
// and, in a match, the hooks; with no usable code the root hands none and the presses
// do nothing.
//
// Every control works with mouse, touch, keyboard and gamepad: fields take typed
// digits while focused, and an on-screen keypad beside the pages types into the field
// chosen last, for pads and touch screens. The back key (Escape, the pad's Back)
// closes the panel.
//
// Decisions of ours, where the design leaves the choice:
//  - The access code is the operator's setting "developerAccessCode" of settings.json
//    (six ASCII digits; a studio build has a built-in one), handed in through Data. An
//    empty code turns the panel off, and so does any other text that is not six digits
//    (logged where the setting is read): never a silent fall-back to a known code.
//  - Wrong codes are limited (AccessCodeGate): three wrong tries in a row are free;
//    from the third on, each wrong try makes the next one wait, 2 s, then 4, 8, ... up
//    to 5 minutes. While it waits a confirm is not heard at all (the right code
//    included) and the notice shows the seconds left. The count lives as long as the
//    panel, which is built once and kept for the whole run; the right code resets it.
//    The wait runs on the engine's real-time clock, so a paused match does not stop it.
//  - A hero row whose value does not parse stops the hero apply as a bad tuning field
//    stops the gameplay apply: the rows before it are changed in memory, nothing is
//    saved and no notice is shown. Camera values that do not parse raise nothing.
//  - The progression field shows its "Number only" and "Input is too big" in itself.
//  - The input switch (EnableUI) can only be flipped inside a match; on the home
//    screens its toggle is shown but not interactable.
//  - Clear cache deletes every key, flushes and asks the game to quit; the game runs
//    ApplyPendingWipe() as the last thing before it exits, after the profile's and the
//    analytics' closing writes, so the store is empty when the game has gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UIElements.h"
#include "game/config/Enums.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GamePlayConfig.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

/// Counts presses on a hidden control: the fifth press answers true and starts the
/// count again; hiding the control's panel keeps the count.
class HiddenPressCounter {
public:
    static constexpr int kPressesToOpen = 5;
    /// One press; true when it is the one that opens.
    bool Press() {
        if (++count < kPressesToOpen) return false;
        count = 0;
        return true;
    }
    int Count() const { return count; }

private:
    int count = 0;
};

/// One row of the hero editor: the hero's id (not edited), move speed, rush speed and
/// energy.
class FishDataChild : public eng::Component {
public:
    eng::Ref<eng::Text> idText;
    eng::Ref<eng::InputField> moveSpeedText, rushSpeedText, energyText;

    /// Keeps the record and shows its Id, MoveSpeed, RushSpeed and MaxEnergy.
    void Init(const FishData& data);
    /// The record with the trimmed inputs parsed in (speeds as decimals, energy as an
    /// integer), or nothing when one of them does not parse.
    std::optional<FishData> Save() const;
    const FishData& Record() const { return fishData; }

private:
    FishData fishData;
};

/// The access code page's lock: compares a typed code with the configured one and
/// limits wrong tries (see the top of this file). Times are seconds of one clock, the
/// engine's real time.
class AccessCodeGate {
public:
    static constexpr int kFreeTries = 3;
    static constexpr double kFirstWaitSeconds = 2;
    static constexpr double kLongestWaitSeconds = 300;
    enum class Verdict {
        Open,      // the right code
        Wrong,     // a wrong code (counted; may start a wait)
        Waiting,   // a wait is running: not compared, not counted
        Disabled,  // the configured code is none (not six digits)
    };

    /// Whether `code` can open the panel: six ASCII digits. (Inline: the settings reader
    /// uses it without the panel.)
    static bool Usable(std::string_view code) {
        if (code.size() != 6) return false;
        for (char c : code)
            if (c < '0' || c > '9') return false;
        return true;
    }
    /// One confirm of `typed` (trimmed by the caller) at `now`.
    Verdict Try(const std::string& typed, const std::string& code, double now);
    /// Seconds before a try is heard again; 0 when one is.
    double WaitLeft(double now) const { return now < openAt ? openAt - now : 0; }
    /// Wrong tries since the last right one.
    int WrongTries() const { return wrong; }

private:
    int wrong = 0;
    double openAt = 0;
};

class GameConfig : public GUIBase {
public:
    enum class Page { AccessCode = 0, Menu = 1, GamePlay = 2, FishData = 3, Camera = 4, Count = 5 };

    /// What the panel does to a running match; absent when no match exists.
    struct MatchHooks {
        std::function<void(GameState)> SetState;
        /// Shows or hides the match's input controls (ToggleUIInput).
        std::function<void(bool)> ToggleInput;
        /// The match's camera-data notification: (offset, rotation).
        std::function<void(eng::Vec3, eng::Vec3)> ApplyCameraData;
        /// Clears the match and returns to the hero screen.
        std::function<void()> LeaveToHeroScreen;
    };

    struct Data {
        /// The configured access code (six digits; anything else: the panel is off).
        std::string AccessCode;
        std::optional<MatchHooks> Match;
        /// Hides the banner advert. Unset: there is none.
        std::function<void()> HideBanner;
        /// Quits the game (clear cache). Unset: nothing quits.
        std::function<void()> Quit;
        /// The number of steps of the progression track, and the fragments a step
        /// needs. Unset: the track is not there and every level is "Input is too big".
        std::function<int()> ProgressionStepCount;
        std::function<int(int index)> ProgressionStepTarget;
    };

    // --- the developer switches (stored ints; see game/profile/DevSwitches.h) --------
    static bool EnableAds();
    static void EnableAds(bool on);
    static bool EnableUI();
    static void EnableUI(bool on);
    static bool EnableBotDebug();
    static void EnableBotDebug(bool on);
    static bool EnablePlayerImmortal();
    static void EnablePlayerImmortal(bool on);
    static bool EnableOneHitKill();
    static void EnableOneHitKill(bool on);
    static bool EnablePoppy();
    static bool EnableHead100();

    /// Runs the wipe of a clear cache again when one was asked for (see the top), once.
    static void ApplyPendingWipe();
    static bool WipePending() { return wipePending; }

    // --- the panel's widgets (set by Build) ------------------------------------------
    std::vector<std::weak_ptr<eng::GameObject>> pages;
    eng::Ref<eng::InputField> accessCodeField;
    eng::Ref<eng::Button> accessConfirmButton;
    /// One field per edited GamePlayConfig member, in the apply order (TuningFields()).
    std::vector<eng::Ref<eng::InputField>> tuningFields;
    eng::Ref<eng::Toggle> isDebugToggle;
    eng::Ref<eng::Button> applyTuningButton;
    std::weak_ptr<eng::GameObject> fishListContainer;
    std::vector<eng::Ref<FishDataChild>> fishRows;
    eng::Ref<eng::Button> applyFishButton;
    eng::Ref<eng::InputField> progressionField;
    eng::Ref<eng::Button> progressionButton;
    /// Offset x, y, z, then rotation x, y, z.
    std::vector<eng::Ref<eng::InputField>> cameraFields;
    eng::Ref<eng::Button> applyCameraButton;
    eng::Ref<eng::Button> unlockAllButton, skipTutorialButton, clearCacheButton;
    eng::Ref<eng::Button> gamePlayPageButton, fishPageButton, cameraPageButton;
    eng::Ref<eng::Toggle> adsToggle, uiToggle, botDebugToggle, immortalToggle, oneHitKillToggle;
    eng::Ref<eng::Text> noticeText;
    std::weak_ptr<eng::GameObject> keypad;
    /// Where the on-screen keypad types.
    eng::Ref<eng::InputField> keypadTarget;
    /// Applies so far (each notice carries the count, then it is raised).
    int applyCount = 0;
    /// The wrong-try limit of the access code page, for the whole run.
    AccessCodeGate gate;
    Data data;

    /// The edited GamePlayConfig members in the apply order.
    static const std::vector<std::string>& TuningFields();

    bool Show(GUIParameters parameters) override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override;

    void ShowPage(Page page);
    std::optional<Page> CurrentPage() const { return lastPage; }

    /// The confirm button of the access code page.
    void ConfirmAccessCode();
    /// Parses the tuning fields in order into the live GamePlayConfig and saves it;
    /// stops at the first field that does not parse (nothing saved, no notice).
    void ApplyGamePlayConfig();
    void ApplyFishData();
    void ApplyCameraData();
    void SetProgressionLevel();
    void UnlockAll();
    void SkipTutorial();
    void ClearCache();

    /// The panel's template.
    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template and the handler's settings for GUI_GameConfigHandler.
    static GUIHandlerBase* Register(GUIManagerBase& gui);

protected:
    /// Counts the notice of a running wait down, and clears it when the wait is over.
    void Update() override;

private:
    /// The row template: a hero row under the list container, its fields pointing the
    /// keypad at themselves.
    FishDataChild* MakeFishRow(eng::GameObject& container);
    /// Makes a field choose itself as the keypad's target when clicked or submitted.
    void KeypadFollows(eng::InputField& field);
    void Fill();
    void Close();
    /// After unlock, skip and a progression jump: closes, and leaves a running match.
    void CloseAndLeaveMatch();
    void WireSwitches();
    void OnInputToggle(bool on);
    void OnBotDebugToggle(bool on);

    std::optional<Page> lastPage;
    bool switchesWired = false;
    /// The notice shows the wait of the access code (counted down by Update).
    bool waitNoticeShown = false;
    void RefreshWaitNotice();
    // Per thread, like the store it wipes.
    static inline thread_local bool wipePending = false;
};

/// Text parsing of the panel's fields: trimmed, the whole text a number.
namespace devpanel {
std::string Trim(const std::string& s);
std::optional<float> ParseDecimal(const std::string& text);
std::optional<int> ParseInteger(const std::string& text);
/// A float as a plain number ("24", "0.005").
std::string PlainNumber(float v);
}  // namespace devpanel

}  // namespace gb
