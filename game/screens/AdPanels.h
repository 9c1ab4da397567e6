// The simulated ad network's adverts on screen, and the cover shown while one loads.
//
//   AdPanels::Register(*gui);
//   network.presenter = AdPanels::Presenter();   // opens GUI_AdvertHandler
//
// An advert is a full-screen panel above everything (the cover included): its format
// and a count-down ("Reward in 12" / "Closes in 3"); when the count-down ends, a
// rewarded video pays (onCompleted) and the close button appears; closing calls
// onClosed. The count-down runs on real time, so a paused game does not stop it. A
// panel destroyed before it was closed (a scene change) still reports onClosed, so no
// requester waits for ever.
#pragma once

#include <functional>

#include "engine/ui/UIElements.h"
#include "game/screens/framework/GUIBase.h"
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
    /// The close button: reports onClosed (once) and hides.
    void Close();
    /// The count-down's text for `seconds` left.
    static std::string CountdownText(AdKind kind, double seconds);

    static eng::GameObject* Build(eng::GameObject& parent);

protected:
    void Update() override;
    void OnDestroy() override;
};

/// GUI_LoadingAdsHandler: "Loading the advert…" over everything but the advert.
class LoadingAdsPanel : public GUIBase {
public:
    static eng::GameObject* Build(eng::GameObject& parent);
};

struct AdPanels {
    static void Register(GUIManagerBase& gui);
    /// Opens the advert panel for a presentation; false when no panel manager runs.
    static std::function<bool(AdPresentation)> Presenter();
    /// Shows or hides the loading cover.
    static void Cover(bool show);
};

}  // namespace gb
