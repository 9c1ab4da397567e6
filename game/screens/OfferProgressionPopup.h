// The completed-target offer: opened by the end screen's progression strip when a
// track step is complete. The player claims the won hero or glove by watching a
// rewarded video, or declines; either way the strip then moves the track on.
//
//   OfferProgressionPopup::Register(*gui);
//   gui->ShowGUI(GUIName::GUI_OfferProgressionHandler, {OfferProgressionPopup::Data{info, onClose, onWatched}});
//
// Claiming a hero unlocks it, makes it the chosen (and last chosen) hero and saves
// the profile with force, since a paid reward must survive a crash; a glove is
// unlocked and chosen and saved without force (the next regular save writes it). A
// failed video changes nothing and the popup stays for another answer. A map target
// (one whose unlock type does not skip the offer) shows the boss that rules the map in
// the hero picture's place, with the map's name under it; its claim button shows no
// video icon and plays no video, since the track itself unlocks the map: the popup
// closes and the strip shows the map as won.
//
// Every prize is its own picture (HeroArt): the hero holding the chosen glove, the
// glove alone, the map's boss; the video icon on the claim says a video pays for it.
//
// The focus starts on the claim button; the back key (Escape, the pad's Back or B) is
// the close button.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/UIElements.h"
#include "game/config/Enums.h"
#include "game/config/FishDataConfig.h"
#include "game/profile/UserData.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class FishRenderTexture;

/// A variant as the screens name it: its colour, then its item's display name
/// ("Ember Gladiator").
std::string VariantName(const VariantData& v);

class OfferProgressionPopup : public GUIBase {
public:
    struct Data {
        ProgressionUserInfo ProgressionInfo;
        std::function<void()> ActionClose;
        std::function<void()> ActionFinishWatchVideo;
    };
    /// The shop record of the offered item: its kind and id.
    struct ShopRecord {
        ShopItemType Type = ShopItemType::Fish;
        std::string Id;
    };

    /// The claim's label; the video icon beside it shows while the claim plays a video.
    static constexpr const char* kClaimLabel = "CLAIM";
    /// A colour variant is won outright: claiming wears it.
    static constexpr const char* kClaimWearLabel = "WEAR IT";

    /// Seconds between two replays of the sparkle behind the prize.
    float TimeIntervalEffect = 1;
    float timer = 0;
    std::optional<Data> data;
    std::optional<ShopRecord> shopItem;

    eng::Ref<FishRenderTexture> heroPicture;
    eng::GameObject* heroPictureGo = nullptr;
    eng::GameObject* glovePictureGo = nullptr;
    eng::Ref<eng::Image> glovePicture;
    eng::Ref<eng::Text> txtTitle;
    eng::Ref<eng::Text> txtDescription;
    eng::Ref<eng::Text> txtMapName;
    eng::Ref<eng::Button> btnClaim;
    eng::Ref<eng::Button> btnClose;
    eng::Ref<eng::Image> effect;
    /// Times the sparkle was replayed (its whole state, for the window and tests).
    int effectPlays = 0;

    bool Show(GUIParameters parameters) override;
    void OnBackKeyAndroid() override { OnClickClose(); }

    /// The claim button: the rewarded video for the offered item.
    void OnClickAdsReward();
    void OnClickClose();

    /// The placement of the video that claims an item of this kind.
    static const char* PlacementOf(ShopItemType type);

    static eng::GameObject* Build(eng::GameObject& parent);
    static GUIHandlerBase* Register(GUIManagerBase& gui);

protected:
    void Update() override;

private:
    void Fill();
    void ReplayEffect();
    void SendVideoEvent() const;
    /// Bumped per show: a video answer for an earlier show is ignored.
    int showSerial = 0;
};

}  // namespace gb
