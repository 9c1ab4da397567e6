// Panel ids: the position of each panel's handler in the manager's list.
#pragma once

namespace gb {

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
    /// A full-screen advert of the simulated ad network.
    static constexpr int GUI_AdvertHandler = 18;
    /// How many panels there are (one past the last id).
    static constexpr int Count = 19;
};

}  // namespace gb
