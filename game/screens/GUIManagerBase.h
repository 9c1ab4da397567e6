// Stand-in for the screen-panel manager and the panel records the match hands over.
// It keeps which panels are open and the parameters each was opened with, so a test
// (or a headless driver) can press a panel's buttons by calling the record's actions.
// Replaced by the GUI framework feature; ids, records and operation names stay.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace gb {

/// Panel ids: the position of each panel in the manager's list.
struct GUIName {
    static constexpr int GUI_LoadingHandler = 0;
    static constexpr int GUI_GameConfigHandler = 1;
    static constexpr int GUI_EndGameHandler = 2;
    static constexpr int GUI_ChoseFishHandler = 3;
    static constexpr int GUI_PauseGameHandler = 4;
    static constexpr int GUI_RandomNationalityHandler = 5;
    static constexpr int GUI_RatingHandler = 6;
    static constexpr int GUI_TryAndOfferHandler = 7;
    static constexpr int GUI_ReviveHandler = 8;
    static constexpr int GUI_EndGameV2Handler = 9;
    static constexpr int GUI_LoadingAdsHandler = 10;
    static constexpr int GUI_ShopHandler = 11;
    static constexpr int GUI_HomeHandler = 12;
    static constexpr int GUI_OfferProgressionHandler = 13;
    static constexpr int GUI_MapOceanHandler = 14;
    static constexpr int GUI_SettingsHandler = 15;
    static constexpr int GUI_UIMapHandler = 16;
    static constexpr int GUI_UICreditsHandler = 17;
};

struct RevivePopup {
    struct Data {
        std::function<void()> OnSkip;
        std::function<void()> OnRevive;
    };
};

struct TryAndOffer {
    enum class PopupType : int { Try = 0, Offer = 1 };
    struct Data {
        TryAndOffer::PopupType PopupType = TryAndOffer::PopupType::Try;
        std::string FishId;
        std::function<void()> OnClose;
        std::function<void()> OnTry;
        std::function<void()> OnUnlock;
    };
};

struct EndGameV2 {
    struct Data {
        bool IsWin = false;
        std::function<void()> OnHome;
        std::function<void()> OnRetry;
        std::function<void()> OnShop;
    };
};

class GUIManagerBase : public SingletonMonoDontDestroy<GUIManagerBase> {
public:
    using Parameters = std::vector<std::any>;

    void ShowGUI(int id, Parameters parameters = {}) {
        showing.insert(id);
        lastParameters[id] = std::move(parameters);
        shownOrder.push_back(id);
    }
    void HideGUI(int id) { showing.erase(id); }
    void CloseAll() {
        showing.clear();
        ++closeAllCount;
    }
    bool IsShowing(int id) const { return showing.count(id) > 0; }
    /// The content component registered for a panel (null when none).
    eng::Component* GetGUI(int id) const {
        auto it = panels.find(id);
        return it == panels.end() ? nullptr : it->second.get();
    }
    void RegisterPanel(int id, eng::Component* content) { panels[id] = content; }

    /// The `Data` record panel `id` was last opened with, or null.
    template <typename T>
    T* LastData(int id) {
        auto it = lastParameters.find(id);
        if (it == lastParameters.end() || it->second.empty()) return nullptr;
        return std::any_cast<T>(&it->second[0]);
    }

    std::set<int> showing;
    std::vector<int> shownOrder;
    std::map<int, Parameters> lastParameters;
    int closeAllCount = 0;

private:
    std::map<int, eng::Ref<eng::Component>> panels;
};

}  // namespace gb
