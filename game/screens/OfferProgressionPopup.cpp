/*
 * Turns one completed progression target into a claimable prize and carries out the claim. Show
 * copies the caller's record into data, and Fill derives the pictures, the texts and shopItem from
 * it; shopItem is what the claim button later acts on, so an empty one means there is nothing to
 * claim. A colour or a map is settled at once in OnClickAdsReward, while a hero or glove waits for
 * the video's answer, which counts only if showSerial is still the one it started with. In every
 * successful claim the profile is changed first and the caller's callback runs last.
 */
#include "game/screens/OfferProgressionPopup.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/GameConfigManager.h"
#include "game/boot/MatchConfig.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/HeroArt.h"
#include "game/screens/Icons.h"
#include "game/screens/PopupParts.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;

namespace {

// Points into the config manager's own data, so it is not to be freed; null while there is no
// manager, which callers have to test for.
const FishDataConfig* Catalogue() {
    auto* configs = GameConfigManager::Instance();
    return configs ? &configs->FishDataConfig : nullptr;
}

void SetShown(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

std::string VariantName(const VariantData& v) {
    const auto* configs = GameConfigManager::Instance();
    // The bare id stays in the name when there is no config or no asset for it: Title "Ember" on
    // an unknown BaseId "x1" gives "Ember x1".
    std::string item = v.BaseId;
    if (configs) {
        const FishAssetsConfig& assets = configs->FishAssetsConfig;
        if (v.Of == ShopItemType::Fish) {
            if (const FishAsset* a = assets.FindFishAssetById(v.BaseId)) item = a->DisplayName;
        } else if (const BladeAsset* a = assets.FindBladeAssetById(v.BaseId)) {
            item = a->DisplayName;
        }
    }
    return v.Title + " " + item;
}

// OnClickAdsReward asks only for Fish and Blade, since Map and Variant return before a video is
// requested.
const char* OfferProgressionPopup::PlacementOf(ShopItemType type) {
    switch (type) {
        case ShopItemType::Fish: return "Unlock_Hero";
        case ShopItemType::Blade: return "Unlock_Glove";
        default: return "Unknow";
    }
}

// The serial goes up first, so an answer still pending from the previous show no longer matches.
// The record is copied before parameters is moved on to the base, and a show without a record
// clears data instead of keeping the last target.
bool OfferProgressionPopup::Show(GUIParameters parameters) {
    ++showSerial;
    const Data* d = DataOf<Data>(parameters);
    data = d ? std::optional<Data>(*d) : std::nullopt;
    Fill();
    GameAnalytics::Log("screen_unlock");
    return GUIBase::Show(std::move(parameters));
}

// Rebuilds the whole card from data. The panel can be shown again with another kind of target, so
// each known branch sets both picture boxes, the title, the description and the claim state rather
// than relying on what the last show left.
void OfferProgressionPopup::Fill() {
    // Dropped before anything else, so that the early return and the unknown type below cannot
    // leave the previous prize claimable.
    shopItem.reset();
    auto enableClaim = [this](bool on) {
        if (eng::Button* b = btnClaim.get()) b->interactable = on;
    };
    auto text = [](const eng::Ref<eng::Text>& t, const std::string& s) {
        if (eng::Text* x = t.get()) x->text = s;
    };
    // Only the map branch writes this name, so it is emptied here for the other kinds.
    text(txtMapName, "");
    // A map is won by the track itself: its claim plays no video, and says so.
    const bool isMap = data && data->ProgressionInfo.CurrentTypeProgression == ProgressionMapManager::mapType;
    const bool isVariant = data && data->ProgressionInfo.CurrentTypeProgression == ProgressionMapManager::variantType;
    // Only a hero or glove claim plays a video; a map is given, a colour is worn at once.
    if (eng::Button* b = btnClaim.get()) {
        ShowButtonIcon(*b, !isMap && !isVariant);
        if (eng::Text* label = panel::ButtonLabel(*b)) label->text = isVariant ? kClaimWearLabel : kClaimLabel;
    }
    if (!data) {
        eng::log::Info("data is null");
        enableClaim(false);
        return;
    }
    const ProgressionUserInfo& info = data->ProgressionInfo;
    const std::string& type = info.CurrentTypeProgression;
    const std::string& id = info.CurrentIDProgression;
    const FishDataConfig* catalogue = Catalogue();
    if (type == ProgressionMapManager::fishType) {
        const FishData* hero = catalogue ? catalogue->GetFishShopById(id) : nullptr;
        // Recorded only when the catalogue knows the hero. Otherwise the claim is disabled and
        // shopItem stays empty, so OnClickAdsReward would return at once as well.
        if (hero) shopItem = ShopRecord{ShopItemType::Fish, id};
        SetShown(heroPictureGo, true);
        SetShown(glovePictureGo, false);
        if (FishRenderTexture* p = heroPicture.get()) p->Init(id, ChoseFish::LastSelectBladeAssetID());
        enableClaim(hero != nullptr);
        text(txtTitle, "New Hero Unlocked!");
        text(txtDescription,
             hero && hero->ShopData ? panel::Wrapped(hero->ShopData->Description, panel::Type::Body, 820) : "");
    } else if (type == ProgressionMapManager::bladeType) {
        const BladeData* glove = catalogue ? catalogue->GetBladeShopById(id) : nullptr;
        if (glove) shopItem = ShopRecord{ShopItemType::Blade, id};
        SetShown(heroPictureGo, false);
        SetShown(glovePictureGo, true);
        if (eng::Image* g = glovePicture.get()) ShowGlovePicture(*g, id, 1);
        enableClaim(glove != nullptr);
        text(txtTitle, "New Glove Unlocked!");
        text(txtDescription, "");
    } else if (type == ProgressionMapManager::mapType) {
        // Our choice for a map: the boss that rules it in the hero picture's place, and
        // the map's name under it.
        shopItem = ShopRecord{ShopItemType::Map, id};
        SetShown(heroPictureGo, true);
        SetShown(glovePictureGo, false);
        std::string boss;
        if (catalogue)
            for (const MapData& m : catalogue->MapDatas)
                if (m.Id == id) {
                    // A map without a title shows its id. The loop does not stop at a match, so if
                    // two entries shared an id the later one would decide the name and the boss.
                    text(txtMapName, m.Title.empty() ? m.Id : m.Title);
                    boss = m.BossId;
                }
        if (FishRenderTexture* p = heroPicture.get()) p->Init(boss, "");
        enableClaim(true);
        text(txtTitle, "Unlock new map");
        text(txtDescription, "");
    } else if (type == ProgressionMapManager::variantType) {
        // A colour: the hero (or the chosen hero holding the glove) in the won colours.
        const VariantData* v = catalogue ? catalogue->GetVariantById(id) : nullptr;
        if (v) shopItem = ShopRecord{ShopItemType::Variant, id};
        SetShown(heroPictureGo, true);
        SetShown(glovePictureGo, false);
        if (FishRenderTexture* p = heroPicture.get(); p && v) {
            // The colour goes in a different argument for each kind: fourth for a hero, who holds
            // the last chosen glove, and fifth for a glove, which is held by the last chosen hero.
            if (v->Of == ShopItemType::Fish) p->Init(v->BaseId, ChoseFish::LastSelectBladeAssetID(), false, v->Id);
            else p->Init(ChoseFish::LastSelectFishAssetID(), v->BaseId, false, {}, v->Id);
        }
        enableClaim(v != nullptr);
        text(txtTitle, "New Colour Unlocked!");
        text(txtDescription, v ? panel::Wrapped(VariantName(*v) + ": yours to wear, no video needed.", 38, 820) : "");
    } else {
        eng::log::Info("Undefine type:{}", type);
        enableClaim(false);
    }
    // The first replay comes one full interval after the show, whatever the timer had reached
    // before.
    timer = 0;
}

void OfferProgressionPopup::Update() {
    GUIBase::Update();
    // Unscaled time keeps the sparkle going when the game's time scale is slowed or zero.
    timer += engine().time().unscaledDeltaTime;
    if (TimeIntervalEffect > 0 && timer >= TimeIntervalEffect) {
        // Subtracting keeps the remainder, so the rhythm does not drift: with an interval of 1, a
        // timer at 1.02 goes on from 0.02. At most one replay runs per frame. An interval of 0 or
        // less turns the replays off.
        timer -= TimeIntervalEffect;
        ReplayEffect();
    }
}

void OfferProgressionPopup::ReplayEffect() {
    ++effectPlays;
    popup::PlayPulse(effect, {0.8f, 0.7f, 0.6f, 0.6f});
}

// Chooses the way to claim by the kind of shopItem. Variant and Map finish inside this call; Fish
// and Blade only start a video here, and their unlocking happens in its callback.
void OfferProgressionPopup::OnClickAdsReward() {
    if (!shopItem || !data) return;
    if (shopItem->Type == ShopItemType::Variant) {
        // Already won: claiming wears it on its hero or glove, without a video.
        if (auto* profile = UserDataService::Instance(); profile && Catalogue())
            if (const VariantData* v = Catalogue()->GetVariantById(shopItem->Id)) {
                profile->PassProgressVariant(v->Id);
                profile->WearVariant(v->Of, v->BaseId, v->Id);
            }
        // Copied out of data because Show replaces data: a callback that opened this popup again
        // would otherwise destroy the function while it runs.
        const std::function<void()> onClaimed = data->ActionFinishWatchVideo;
        Hide({});
        if (onClaimed) onClaimed();
        return;
    }
    if (shopItem->Type == ShopItemType::Map) {
        // Nothing to pay for: the track unlocks the map when the strip moves on. The
        // popup closes first, so a second tap cannot name a later target as won.
        const std::function<void()> onClaimed = data->ActionFinishWatchVideo;
        Hide({});
        if (onClaimed) onClaimed();
        return;
    }
    // Logged before the ads manager is looked up, so a tap counts even when there is no manager
    // and nothing plays.
    GameAnalytics::Log("atb_rewarded_ad_eligible");
    auto* ads = AdsMediationManager::Instance();
    if (!ads) return;
    // The answer can come after the popup is gone or has been shown for another target. The
    // reference is therefore tested again in the callback, the serial tells the shows apart (asked
    // at 3, shown again at 4: ignored), and the item is a copy, because Fill resets shopItem.
    eng::Ref<OfferProgressionPopup> self(this);
    const int serial = showSerial;
    const ShopRecord item = *shopItem;
    ads->ShowRewardVideoAds(PlacementOf(item.Type), [self, serial, item](bool ok) {
        OfferProgressionPopup* p = self.get();
        if (!ok || !p || p->showSerial != serial || !p->data) return;  // the popup stays as it was
        auto* profile = UserDataService::Instance();
        const int started = MatchStartedCount();
        if (item.Type == ShopItemType::Blade) {
            if (profile) {
                profile->UnlockBlade(item.Id);
                // The choice is written twice, here for the profile and below in ChoseFish, whose
                // last choice is what Fill reads when it draws a hero with a glove.
                profile->UserData.BladeIdSelected = item.Id;
                profile->Save(false);
            }
            ChoseFish::lastSelectBladeId = item.Id;
            p->Hide({});
            // Works after Hide because the event is built from data, which this class replaces
            // only in Show.
            p->SendVideoEvent();
        } else if (item.Type == ShopItemType::Fish) {
            if (profile) {
                profile->UnlockFish(item.Id);
                profile->UserData.FishIdSelected = item.Id;
                profile->Save(true);
            }
            ChoseFish::lastSelectFishId = item.Id;
            p->Hide({});
            p->SendVideoEvent();
            GameAnalytics::Log(GameAnalytics::Battle(started, "hero_claim_RW"));
            // With 7 matches started and a hero id "x1" this logs "battle_7_hero_x1".
            GameAnalytics::Log("battle_" + std::to_string(started) + "_hero_" + item.Id);
        } else {
            // Map and Variant returned before the request and Fill records no further kinds, so a
            // new kind added to Fill needs its own branch here.
            eng::log::Error("Should not happen, type not found");
        }
        // Runs after the unlock and the selection are in the profile, so the callback already
        // finds the item owned.
        const std::function<void()> onWatched = p->data->ActionFinishWatchVideo;
        if (onWatched) onWatched();
    });
}

void OfferProgressionPopup::SendVideoEvent() const {
    auto* analytics = AnalyticService::Instance();
    if (!analytics || !data) return;
    const ProgressionUserInfo& info = data->ProgressionInfo;
    const std::string& type = info.CurrentTypeProgression;
    const char* source = type == ProgressionMapManager::fishType    ? "Unlock_Hero"
                         : type == ProgressionMapManager::bladeType ? "Unlock_Glove"
                                                                    : "Unlock_Map";
    // The index counts from 0 and the event from 1: index 4 is sent as "5".
    analytics->LogEvent("progress_videoads_click", {{"level_id", std::to_string(info.CurrentIndexProgression + 1)},
                                                    {"reward_source", std::string(source)}});
}

// Also the back key's way out. The callback is copied for the same reason as in the claim, and it
// runs while the popup is still up. Without data there is nobody to tell and the popup just hides.
void OfferProgressionPopup::OnClickClose() {
    const std::function<void()> onClose = data ? data->ActionClose : std::function<void()>();
    if (onClose) onClose();
    Hide({});
}

// Builds the tree once with placeholder texts that Fill overwrites. The component sits on the
// canvas root, and the hero and glove boxes share the middle of the card, so only one of them may
// be active at a time.
eng::GameObject* OfferProgressionPopup::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "OfferProgressionPopup", GUISorting::Popup, true, Palette::Dim);
    auto* content = root->AddComponent<OfferProgressionPopup>();
    using panel::Type;
    eng::GameObject* card = panel::MakePopupCard(*root, {1000, 900});
    content->txtTitle = panel::MakeLabel(*card, "Title", "New Hero Unlocked!", Type::Display, Palette::Foam, {940, 100},
                                         {0, 370});

    // The sparkle: a ring behind the prize that swells and fades every interval.
    content->effect = popup::MakePulseRing(*card, "Effect", {460, 460}, {0, 140});

    content->heroPictureGo = panel::MakeBox(*card, "HeroPicture", {520, 300}, {0, 140});
    content->heroPicture = FishRenderTexture::Build(*content->heroPictureGo);
    // The glove alone, as large as the card allows: its own art, never a plain tile.
    content->glovePictureGo = panel::MakeBox(*card, "GlovePicture", {760, 317},
                                             {760 * (0.5f - kGloveLevel1Centre), 120});
    // Created with zero alpha, so no blank tile shows before Fill passes the image to
    // ShowGlovePicture.
    content->glovePicture = panel::AddImage(*content->glovePictureGo, {1, 1, 1, 0}, eng::UIShape::Rect);
    // The picture is decoration and must not catch pointer hits.
    content->glovePicture->raycastTarget = false;
    content->txtMapName = panel::MakeLabel(*card, "MapName", "", Type::Title, Palette::Foam, {860, 80}, {0, -30});

    content->txtDescription = panel::MakeLabel(*card, "Description", "", Type::Body, Palette::Mist, {860, 150},
                                               {0, -90});
    content->btnClaim = MakeIconLabelButton(*card, "BtnClaim", Icon::Video, kClaimLabel, {560, 130}, {0, -255},
                                            {0.5f, 0.5f}, panel::ButtonStyle::Primary, Type::Title);
    content->btnClose = popup::MakeNoThanksButton(*card, "BtnClose", {320, 84}, {0, -385}, Type::Body);
    root->GetComponent<eng::UICanvas>()->firstSelected = content->btnClaim.get();

    popup::BindClick(*content->btnClaim.get(), *content, &OfferProgressionPopup::OnClickAdsReward);
    popup::BindClick(*content->btnClose.get(), *content, &OfferProgressionPopup::OnClickClose);
    return root;
}

GUIHandlerBase* OfferProgressionPopup::Register(GUIManagerBase& gui) {
    return popup::RegisterPopup(gui, GUIName::GUI_OfferProgressionHandler, &OfferProgressionPopup::Build);
}

}  // namespace gb
