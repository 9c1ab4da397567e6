// The simulated ad network's adverts on screen, and the cover shown while one loads.
//
//   AdPanels::Register(*gui);
//   network.presenter = AdPanels::Presenter();   // opens GUI_AdvertHandler
//
// An advert is a full-screen panel above everything (the cover included): its format
// and a count-down ("Reward in 12" / "Closes in 3"); when the count-down ends, a
// rewarded video pays (onCompleted) and the close button lights up; closing calls
// onClosed. The count-down runs on real time, so a paused game does not stop it. A
// panel destroyed before it was closed (a scene change) still reports onClosed, so no
// requester waits for ever.
//
// The player closes it, once the count-down allows, with a tap or click on the close
// button, Enter or the pad's south button on it, or the back key (Escape, a phone's
// back key, the pad's Back or B); before that every one of them does nothing (the
// press is still taken, so it never reaches the screen under the advert). The close
// button is on screen, dimmed, from the start and holds the keyboard and pad focus
// when the advert opens, so a press meant to dismiss never lands on "Learn more".
#pragma once

#include <functional>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"
#include "game/services/SimulatedAdNetwork.h"

namespace gb {

class GUIManagerBase;

class AdvertPanel : public GUIBase {
public:
    struct Data {
        AdPresentation presentation;
    };
    Data data;
    double remaining = 0;
    bool completed = false;
    bool closed = false;
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::Text> countdownText;
    eng::Ref<eng::Button> closeButton;
    eng::Ref<eng::Button> learnMoreButton;

    bool Show(GUIParameters parameters) override;
    /// Closes now: reports onClosed (once) and hides. What the player's close does once
    /// allowed; a program's close (the autopilot, a test) need not wait.
    void Close();
    /// The player's close (button, keys): closes only once the count-down allows it.
    void RequestClose();
    /// Whether the count-down allows the player to close it.
    bool CanClose() const { return completed && !closed; }
    void OnBackKeyAndroid() override { RequestClose(); }
    /// The count-down's text for `seconds` left.
    static std::string CountdownText(AdKind kind, double seconds);

    static eng::GameObject* Build(eng::GameObject& parent);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    /// The close button's look: dimmed until the count-down allows closing.
    void LightCloseButton(bool lit);
};

/// The banner advert: a strip at the bottom centre of the screen, over the screen that
/// asked for it and its popups, under full-screen adverts and their loading cover. It is the banner's width in
/// points (320, 728 on tablets) at kUnitsPerPoint reference units a point and
/// kBannerHeightPoints high, so it takes the share of the screen a banner takes on a
/// phone held sideways; the screens that show it keep that strip free of controls. It
/// takes no focus, and a tap on it stops there. Every frame it follows the ad wrapper:
/// up exactly while a screen asks for the banner, the network has one loaded and
/// adverts are on (switching them off takes it down at once), so no panel closing can
/// leave it stale.
class BannerView : public eng::Component {
public:
    static constexpr float kUnitsPerPoint = 2.0f;
    static constexpr float kBannerHeightPoints = 50;
    /// The banner's canvas (a child of this object).
    eng::Ref<eng::UICanvas> canvas;
    eng::Ref<eng::RectTransform> strip;

    /// The strip's size in reference units for a banner `widthPoints` wide.
    static eng::Vec2 StripSize(int widthPoints) {
        return {static_cast<float>(widthPoints) * kUnitsPerPoint, kBannerHeightPoints * kUnitsPerPoint};
    }
    bool IsUp() const;
    static BannerView* Build(eng::GameObject& parent);

protected:
    void LateUpdate() override;
};

/// GUI_LoadingAdsHandler: "Loading the advert…" over everything but the advert.
class LoadingAdsPanel : public GUIBase {
public:
    static eng::GameObject* Build(eng::GameObject& parent);
};

struct AdPanels {
    /// The advert and cover panels, and the banner's view under the panel manager.
    static void Register(GUIManagerBase& gui);
    /// The banner's view, or nullptr before Register.
    static BannerView* Banner();
    /// Opens the advert panel for a presentation; false when no panel manager runs.
    static std::function<bool(AdPresentation)> Presenter();
    /// Shows or hides the loading cover.
    static void Cover(bool show);
};

}  // namespace gb
