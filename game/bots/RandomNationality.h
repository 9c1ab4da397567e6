// The match-making screen: before an online match it pretends to look for players,
// one card per opponent. Each card spins and says it is waiting, then after its own
// delay (uniform in 0.25 to 2.5 s) shows its opponent's flag and name; once all ten
// have resolved the match loads (Data.OnCompleted). The title cycles "MATCH MAKING."
// through one to four dots, a step every half second.
//
//   RandomNationality::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_RandomNationalityHandler,
//                {std::any(RandomNationality::Data{names.GetDistinctBotName(), loadMatch})});
//
// Losing the network while the screen is up resolves every card at once without
// revealing its flag and name, so the match loads straight away. Each card completes
// exactly once per showing, and OnCompleted runs once per showing.
//
// Input: the screen has nothing to press. The back key (Escape, the pad's Back or B)
// is taken and ignored: the match has already been counted and the search ends by
// itself within 2.5 seconds, and a press must not fall through to a panel below.
// Pointer, touch and the keyboard's focus keys do nothing here.
//
// The flag is drawn as a badge with the country code the flag table resolves the
// card's country to (an unknown code shows the "US" flag's badge).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"
#include "game/config/BotConfigs.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;

/// One opponent's card.
class RandomPlayerChild : public eng::Component {
public:
    /// The spinner and the waiting label, shown while the card waits.
    eng::Ref<eng::Image> LoadingGo;
    eng::Ref<eng::Text> WaitingGo;
    /// The flag and the name, shown once the card resolves; FlagCode is the country
    /// whose flag is painted.
    eng::Ref<eng::Painting> FlagImage;
    std::string FlagCode = "US";
    eng::Ref<eng::Text> PlayerNameText;

    /// Seconds until the card resolves.
    float currentTime = 0;
    /// The spinner's rotation about z, degrees.
    float angle = 0;
    bool isStop = true;
    std::function<void()> onComplete;

    /// Degrees per second the spinner turns (clockwise on screen).
    static constexpr float kSpinDegreesPerSecond = -100;

    /// Paints the flag of `code` from now on.
    void ShowFlag(const std::string& code);
    void Init(const std::string& countryCode, const std::string& playerName, float timeAppear,
              std::function<void()> onComplete);
    /// Stops at once and completes (once) without revealing the flag and the name.
    void ForceStop();

protected:
    void Update() override;

private:
    void Complete();
    void SetWaiting(bool waiting);
};

class RandomNationality : public GUIBase {
public:
    struct Data {
        std::vector<NameInfo> botNames;
        std::function<void()> OnCompleted;
    };

    /// Cards that must resolve before the match loads.
    static constexpr int kCards = 10;
    static constexpr float kMinDelay = 0.25f;
    static constexpr float kMaxDelay = 2.5f;

    eng::Ref<eng::Text> TitleText;
    eng::GameObject* PlayerParent = nullptr;
    /// Builds one card under the parent (the card template).
    std::function<RandomPlayerChild*(eng::GameObject& parent)> PlayerTemplate;
    /// Whether the device can reach the network now; unset: it can.
    std::function<bool()> NetworkReachable;

    std::vector<eng::Ref<RandomPlayerChild>> playerList;
    float currentTime = 0;
    Data data;
    int successCount = 0;
    bool startCheckInternet = false;

    /// "MATCH MAKING." followed by `extraDots` more dots.
    static std::string Title(int extraDots);

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnEndHidding() override;
    void OnBackKeyAndroid() override {}

    /// The panel's template (see GUIHandlerBase.h).
    static eng::GameObject* Build(eng::GameObject& parent);
    /// Registers the template for GUI_RandomNationalityHandler; `networkReachable` is
    /// handed to every built screen.
    static GUIHandlerBase* Register(GUIManagerBase& gui, std::function<bool()> networkReachable = {});

protected:
    void Update() override;

private:
    void OnCardComplete();
    /// Where card `index` of the 5 x 2 grid sits (reference units, from the parent's centre).
    static eng::Vec2 CardPosition(int index);
};

}  // namespace gb
