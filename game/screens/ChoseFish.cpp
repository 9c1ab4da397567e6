#include "game/screens/ChoseFish.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UICanvas.h"
#include "game/audio/AudioController.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Constants.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserDataService.h"
#include "game/screens/Banner.h"
#include "game/screens/HeroArt.h"
#include "game/screens/MapButtonCount.h"
#include "game/screens/MapOcean.h"
#include "game/screens/Rating.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/DeviceInfo.h"

namespace gb {

using panel::Palette;

namespace {

void Event(const char* name) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
}

const FishDataConfig& Catalogue() { return GameConfigManager::Instance()->FishDataConfig; }

template <typename List>
int PositionOf(const List& list, const std::string& id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Id == id) return static_cast<int>(i);
    return -1;
}

/// `index` stepped by `by` and wrapped into [0, count).
int Wrap(int index, int by, size_t count) {
    if (count == 0) return 0;
    const int n = static_cast<int>(count);
    return ((index + by) % n + n) % n;
}

int Clamped(int index, size_t count) { return count == 0 ? 0 : std::clamp(index, 0, static_cast<int>(count) - 1); }


void SetArea(eng::GameObject* area, bool on) {
    if (!area) return;
    area->SetActive(on);
    if (auto* g = area->GetComponent<eng::CanvasGroup>()) {
        g->alpha = on ? 1.0f : 0.0f;
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

bool FishPlayable(const FishData& f, const gb::UserData& u) {
    return f.ShopData && FishLockState(*f.ShopData, f.Id, u) == CellLock::Selectable;
}
bool BladePlayable(const BladeData& b, const gb::UserData& u) {
    return b.ShopData && BladeLockState(*b.ShopData, b.Id, u) == CellLock::Selectable;
}

}  // namespace

// --- the shop controller ----------------------------------------------------------

void GUI_ShopController::Init() {
    if (isInit) {
        Refresh();
        return;
    }
    isInit = true;
    fishList = Catalogue().FishDatas;
    bladeList = Catalogue().BladeDatas;
    for (int i = 0; i < static_cast<int>(fishList.size()); ++i)
        if (GUI_FishItem* c = MakeFishCell(i)) fishCells.emplace_back(c);
    for (int i = 0; i < static_cast<int>(bladeList.size()); ++i)
        if (GUI_BladeItem* c = MakeBladeCell(i)) bladeCells.emplace_back(c);
    SelectShop(0);
    ShowPage(0);
    ShowPage(1);
    if (listToggle[0]) listToggle[0]->SetIsOn(true, false);
    if (listToggle[1]) listToggle[1]->SetIsOn(false, false);
}

void GUI_ShopController::Refresh() {
    for (auto& c : fishCells)
        if (c) c->CheckUnlockStatus();
    for (auto& c : bladeCells)
        if (c) c->CheckUnlockStatus();
}

void GUI_ShopController::SelectShop(int index) {
    for (int i = 0; i < 2; ++i) SetArea(listShop[static_cast<size_t>(i)], i == index);
    ShowPage(index);
}

void GUI_ShopController::OpenShop(int forceTabOpen) {
    for (auto& c : fishCells)
        if (c) c->CheckUnlockStatus();
    for (int i = 0; i < 2; ++i) {
        const bool open = i == forceTabOpen;
        SetArea(listShop[static_cast<size_t>(i)], open);
        if (eng::Toggle* t = listToggle[static_cast<size_t>(i)].get()) t->SetIsOn(open, false);
        if (eng::Image* icon = toogleIcon[static_cast<size_t>(i)].get())
            icon->color = open ? toogleActiveIcon : toogleInActiveIcon;
    }
    ShowPage(forceTabOpen);
}

void GUI_ShopController::ShowFishShop(bool isOn) {
    if (!isOn) return;
    if (toogleIcon[0]) toogleIcon[0]->color = toogleActiveIcon;
    if (toogleIcon[1]) toogleIcon[1]->color = toogleInActiveIcon;
    SelectShop(0);
}

void GUI_ShopController::ShopBladeShop(bool isOn) {
    if (!isOn) return;
    if (toogleIcon[0]) toogleIcon[0]->color = toogleInActiveIcon;
    if (toogleIcon[1]) toogleIcon[1]->color = toogleActiveIcon;
    SelectShop(1);
}

void GUI_ShopController::SelectedFish(int index) { UserDataService::fishAssetIndex = index; }
void GUI_ShopController::SelectedBlade(int index) { UserDataService::bladeAssetIndex = index; }

GUI_FishItem* GUI_ShopController::MakeFishCell(int i) {
    if (i < 0 || i >= static_cast<int>(fishList.size()) || !fishShop) return nullptr;
    GUI_FishItem* cell = GUI_FishItem::Build(*fishShop);
    const FishData& f = fishList[static_cast<size_t>(i)];
    eng::Ref<GUI_ShopController> self = this;
    cell->Init(f.Id, f.ShopData.value_or(FishShopItem{}), i, [self](int index) {
        if (GUI_ShopController* s = self.get()) s->SelectedFish(index);
    });
    return cell;
}

GUI_BladeItem* GUI_ShopController::MakeBladeCell(int i) {
    if (i < 0 || i >= static_cast<int>(bladeList.size()) || !bladeShop) return nullptr;
    GUI_BladeItem* cell = GUI_BladeItem::Build(*bladeShop);
    const BladeData& b = bladeList[static_cast<size_t>(i)];
    eng::Ref<GUI_ShopController> self = this;
    cell->Init(b.Id, b.ShopData.value_or(BladeShopItem{}), i, [self](int index) {
        if (GUI_ShopController* s = self.get()) s->SelectedBlade(index);
    });
    return cell;
}

int GUI_ShopController::OpenTab() const { return listShop[1] && listShop[1]->activeSelf() ? 1 : 0; }

int GUI_ShopController::PageCount(int tab) const {
    const size_t n = tab == 0 ? fishCells.size() : bladeCells.size();
    return std::max(1, static_cast<int>((n + kPageSize - 1) / kPageSize));
}

void GUI_ShopController::TurnPage(int by) {
    const int tab = OpenTab();
    page[static_cast<size_t>(tab)] = Wrap(page[static_cast<size_t>(tab)], by, static_cast<size_t>(PageCount(tab)));
    ShowPage(tab);
}

// Four cells a row, three rows a page; the cells of other pages are inactive.
void GUI_ShopController::ShowPage(int tab) {
    constexpr float kW = 320, kH = 250, kGap = 20;
    constexpr int kColumns = 4;
    eng::GameObject* grid = tab == 0 ? fishShop : bladeShop;
    if (!grid) return;
    const int first = page[static_cast<size_t>(tab)] * kPageSize;
    for (size_t i = 0; i < grid->ChildCount(); ++i) {
        eng::GameObject* cell = grid->GetChild(i);
        const int at = static_cast<int>(i) - first;
        cell->SetActive(at >= 0 && at < kPageSize);
        auto* rt = cell->GetComponent<eng::RectTransform>();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {kW, kH};
        const int col = std::max(at, 0) % kColumns, row = std::max(at, 0) / kColumns;
        rt->SetAnchoredPosition({static_cast<float>(col) * (kW + kGap), -static_cast<float>(row) * (kH + kGap)});
    }
    if (tab != OpenTab()) return;
    const bool pages = PageCount(tab) > 1;
    if (prevPageButton) prevPageButton->gameObject()->SetActive(pages);
    if (nextPageButton) nextPageButton->gameObject()->SetActive(pages);
    if (eng::Text* t = pageText.get())
        t->text = pages ? std::to_string(page[static_cast<size_t>(tab)] + 1) + " / " + std::to_string(PageCount(tab))
                        : "";
}

// --- the panel --------------------------------------------------------------------

std::string ChoseFish::LastSelectFishAssetID() {
    if (!lastSelectFishId.empty()) return lastSelectFishId;
    auto* p = UserDataService::Instance();
    return p ? p->UserData.FishIdSelected : std::string();
}

std::string ChoseFish::LastSelectBladeAssetID() {
    if (!lastSelectBladeId.empty()) return lastSelectBladeId;
    auto* p = UserDataService::Instance();
    return p ? p->UserData.BladeIdSelected : std::string();
}

std::string ChoseFish::KeptNameOf(const std::string& typed) { return KeptPlayerName(typed); }

std::string ChoseFish::PlayerNameOf(const std::string& typed) { return MatchPlayerName(typed); }

std::string ChoseFish::UnlockNotice(bool fishPlayable, bool bladePlayable) {
    if (fishPlayable && bladePlayable) return "";
    if (!fishPlayable && !bladePlayable) return "That fish and glove are locked. Unlock them or use the starter set.";
    if (!fishPlayable) return "That fish is locked. Unlock it or use the starter fish.";
    return "That glove is locked. Unlock it or use the starter glove.";
}

void ChoseFish::CommitName(const std::string& typed) {
    const std::string name = KeptNameOf(typed);
    if (eng::InputField* f = YourNameInput.get()) f->SetText(name, false);
    auto* profile = UserDataService::Instance();
    if (!profile || profile->UserData.PlayerName == name) return;
    profile->UserData.PlayerName = name;
    profile->Save(true);
    PrefsHelper::Save();  // a name just typed survives the game being closed at once
    Event("profile_rename");
}

bool ChoseFish::Show(GUIParameters parameters) {
    auto* profile = UserDataService::Instance();
    // 1. The lists and the browsing positions from the last chosen ids.
    fishDataList = Catalogue().FishDatas;
    bladeDataList = Catalogue().BladeDatas;
    UserDataService::fishAssetIndex = std::max(PositionOf(fishDataList, LastSelectFishAssetID()), 0);
    if (int b = PositionOf(bladeDataList, LastSelectBladeAssetID()); b >= 0) UserDataService::bladeAssetIndex = b;
    // 2. The name.
    if (eng::InputField* f = YourNameInput.get()) f->SetText(profile->UserData.PlayerName, false);
    // 3. The shop, the preview.
    if (GUI_ShopController* s = shopController.get()) s->Init();
    if (PopupUnlock) PopupUnlock->SetActive(false);
    RefreshPreview();
    // 4. Home music, one of the two at random.
    if (auto* audio = AudioController::Instance())
        audio->PlayBgMusic(std::string(SoundName::HomeMusicPrefix) +
                           std::to_string(eng::Rng().Range(1, SoundName::HomeMusicCount + 1)));
    // 5. The web-only buttons.
    if (shortcutButton) shortcutButton->gameObject()->SetActive(false);
    if (inviteButton) inviteButton->gameObject()->SetActive(false);
    // 6-7. Level, counters, the next thing worth unlocking.
    if (eng::Text* t = txtRank.get())
        t->text = "Level " + std::to_string(profile->UserData.DefaultProgressionInfo.CurrentIndexProgression + 1);
    CountPlayable();
    CheckItemCanUnlock();
    // 8. Which area.
    const bool openShop = !parameters.empty() && parameters[0].type() == typeid(bool) &&
                          std::any_cast<bool>(parameters[0]);
    if (openShop) OnClickOpenShop(-1);
    else OnClickCloseShop();
    // 9. In step with the cells from now on.
    if (!listener) listener = MakeMessageHandler([this](const Message& m) { OnUpdateShopItem(m); });
    if (auto* bus = MessageBus::Instance()) {
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);  // a show while shown
        bus->Subscribe(MessageBusType::RequestUpdateShopItem, listener);
    }
    return GUIBase::Show(std::move(parameters));
}

void ChoseFish::Hide(GUIParameters parameters) {
    if (auto* bus = MessageBus::Instance(); bus && listener)
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);
    GUIBase::Hide(std::move(parameters));
}

void ChoseFish::OnEndShowing() {
    auto* service = GameService::Instance();
    if (IsMapTutorialDue()) {
        OpenMapOcean(MapOcean::Placement::Home);
        return;
    }
    if (!IsShopOpen()) ShowHomeBanner();
    // Never straight after a loss; the schedule is not even asked then, so the visit
    // does not use up one of its showings.
    if (service && service->RemoteConfig.EnableRating && service->LastMatchOutcome != GameService::MatchOutcome::Lost &&
        Rating::IsShowRate())
        GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_RatingHandler);
}

void ChoseFish::OnDestroy() {
    if (auto* bus = MessageBus::Instance(); bus && listener)
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);
}

void ChoseFish::OnBeginHidding() { SetBanner(false); }

void ChoseFish::OnBackKeyAndroid() {
    if (IsShopOpen()) OnClickCloseShop();
    else if (onQuit) onQuit();
}

void ChoseFish::OnUpdateShopItem(const Message&) {
    CountPlayable();
    CheckItemCanUnlock();
    RefreshPreview();
}

void ChoseFish::RefreshPreview() {
    if (bladeDataList.empty() || fishDataList.empty()) return;
    UserDataService::fishAssetIndex = Clamped(UserDataService::fishAssetIndex, fishDataList.size());
    UserDataService::bladeAssetIndex = Clamped(UserDataService::bladeAssetIndex, bladeDataList.size());
    const BladeData& blade = bladeDataList[static_cast<size_t>(UserDataService::bladeAssetIndex)];
    const FishData& fish = fishDataList[static_cast<size_t>(UserDataService::fishAssetIndex)];
    lastSelectBladeId = blade.Id;
    lastSelectFishId = fish.Id;
    const gb::UserData& u = UserDataService::Instance()->UserData;
    isFishPlayable = FishPlayable(fish, u);
    isBladePlayable = BladePlayable(blade, u);
    UserDataService* profile = UserDataService::Instance();
    const std::string fishColour = profile->WornVariant(ShopItemType::Fish, fish.Id);
    const std::string bladeColour = profile->WornVariant(ShopItemType::Blade, blade.Id);
    if (FishRenderTexture* r = FishRender.get()) r->Init(fish.Id, blade.Id, !isFishPlayable, fishColour, bladeColour);
    auto colourButton = [&](eng::Button* b, ShopItemType of, const std::string& id, bool playable,
                            const std::string& worn) {
        if (!b) return;
        b->gameObject()->SetActive(playable && !profile->WonVariantsOf(of, id).empty());
        if (eng::Text* t = b->gameObject()->GetComponentInChildren<eng::Text>()) t->text = ColourLabel(worn);
    };
    colourButton(fishColourButton.get(), ShopItemType::Fish, fish.Id, isFishPlayable, fishColour);
    colourButton(bladeColourButton.get(), ShopItemType::Blade, blade.Id, isBladePlayable, bladeColour);
    const FishAssetsConfig& assets = GameConfigManager::Instance()->FishAssetsConfig;
    if (eng::Text* t = fishNameText.get()) {
        const FishAsset* a = assets.FindFishAssetById(fish.Id);
        t->text = a ? a->DisplayName : fish.Id;
    }
    if (eng::Text* t = bladeNameText.get()) {
        const BladeAsset* a = assets.FindBladeAssetById(blade.Id);
        t->text = a ? a->DisplayName : blade.Id;
    }
    // A locked hero or glove offers its video right under the preview.
    auto advertLocked = [](const std::optional<CellLock>& s) { return s == CellLock::AdvertLock; };
    if (fishWatchButton)
        fishWatchButton->gameObject()->SetActive(fish.ShopData &&
                                                 advertLocked(FishLockState(*fish.ShopData, fish.Id, u)));
    if (bladeWatchButton)
        bladeWatchButton->gameObject()->SetActive(blade.ShopData &&
                                                  advertLocked(BladeLockState(*blade.ShopData, blade.Id, u)));
    if (PopupUnlock) PopupUnlock->SetActive(false);
}

std::string ChoseFish::ColourLabel(const std::string& variantId) {
    const auto* configs = GameConfigManager::Instance();
    const VariantData* v = configs && !variantId.empty() ? configs->FishDataConfig.GetVariantById(variantId) : nullptr;
    return std::string("Colour: ") + (v ? v->Title : "own");
}

void ChoseFish::OnNextFishColourClicked() {
    if (fishDataList.empty()) return;
    const FishData& fish =
        fishDataList[static_cast<size_t>(Clamped(UserDataService::fishAssetIndex, fishDataList.size()))];
    UserDataService::Instance()->WearNextVariant(ShopItemType::Fish, fish.Id);
    RefreshPreview();
}

void ChoseFish::OnNextBladeColourClicked() {
    if (bladeDataList.empty()) return;
    const BladeData& blade =
        bladeDataList[static_cast<size_t>(Clamped(UserDataService::bladeAssetIndex, bladeDataList.size()))];
    UserDataService::Instance()->WearNextVariant(ShopItemType::Blade, blade.Id);
    RefreshPreview();
}

void ChoseFish::CountPlayable() {
    const gb::UserData& u = UserDataService::Instance()->UserData;
    countListFishPlayable = static_cast<int>(
        std::count_if(fishDataList.begin(), fishDataList.end(), [&](const FishData& f) {
            return (f.ShopData && f.ShopData->UnlockType == FishUnlockType::Free) || Contains(u.listFishUnlocked, f.Id);
        }));
    countListBladePlayable = static_cast<int>(
        std::count_if(bladeDataList.begin(), bladeDataList.end(), [&](const BladeData& b) {
            return (b.ShopData && b.ShopData->UnlockType == BladeUnlockType::Free) ||
                   Contains(u.listBladeUnlocked, b.Id);
        }));
    if (NotificationIcon* n = bladeNoti.get()) n->Init(countListBladePlayable);
    if (NotificationIcon* n = fishNoti.get()) n->Init(countListFishPlayable);
}

void ChoseFish::ShowUnlockNotice() {
    if (eng::Text* t = popupText.get()) t->text = UnlockNotice(isFishPlayable, isBladePlayable);
    if (PopupUnlock) PopupUnlock->SetActive(true);
}

void ChoseFish::ResetNonPlayable() {
    const bool fish = isFishPlayable, blade = isBladePlayable;
    if (!fish) UserDataService::fishAssetIndex = 0;
    if (!blade) UserDataService::bladeAssetIndex = 0;
    RefreshPreview();
    // The notice names what was locked, not what is chosen now.
    isFishPlayable = fish;
    isBladePlayable = blade;
    ShowUnlockNotice();
    isFishPlayable = isBladePlayable = true;
}

void ChoseFish::OnPlayClicked() {
    RefreshPreview();
    if (!isFishPlayable || !isBladePlayable) {
        ResetNonPlayable();
        return;
    }
    eng::InputField* field = YourNameInput.get();
    const std::string name = KeptNameOf(field ? field->GetText() : std::string());
    if (field) field->SetText(name, false);
    auto* profile = UserDataService::Instance();
    const std::string fishId = fishDataList[static_cast<size_t>(UserDataService::fishAssetIndex)].Id;
    const std::string bladeId = bladeDataList[static_cast<size_t>(UserDataService::bladeAssetIndex)].Id;
    if (GUIHandlerBase* h = handler.get(); h && h->IsVisible()) Hide({});
    GameService::Instance()->PlayGame(name, fishId, bladeId, profile->GetMapIdSelected());
}

bool ChoseFish::IsShopOpen() const { return ShopCanvas && ShopCanvas->activeSelf(); }

void ChoseFish::OnClickOpenShop(int ForceTabOpen) {
    SetArea(ChoseFishCanvas, false);
    SetArea(ShopCanvas, true);
    if (FishRenderImg) {
        auto* rt = FishRenderImg->GetComponent<eng::RectTransform>();
        rt->SetAnchoredPosition(heroPositionOnShop);
        rt->sizeDelta = heroSizeOnShop;
    }
    if (ForceTabOpen >= 0 && shopController) shopController->OpenShop(ForceTabOpen);
    SetBanner(false);
    Event("screen_hero");
    eng::UISystem::Of(engine()).SetFocus(nullptr);  // the focus lands in the shop afresh
}

void ChoseFish::OnClickCloseShop() {
    SetArea(ShopCanvas, false);
    SetArea(ChoseFishCanvas, true);
    if (FishRenderImg) {
        auto* rt = FishRenderImg->GetComponent<eng::RectTransform>();
        rt->SetAnchoredPosition(heroPositionOnHome);
        rt->sizeDelta = heroSizeOnHome;
    }
    ShowHomeBanner();
    Event("screen_home");
    if (playButton) eng::UISystem::Of(engine()).SetFocus(playButton.get());
}

void ChoseFish::ShowHomeBanner() {
    const BannerAdsSettings* b = BannerSettings();
    SetBanner(b && b->home);
}

void ChoseFish::OnNextFishClicked() {
    UserDataService::fishAssetIndex = Wrap(UserDataService::fishAssetIndex, 1, fishDataList.size());
    RefreshPreview();
}
void ChoseFish::OnPrevFishClicked() {
    UserDataService::fishAssetIndex = Wrap(UserDataService::fishAssetIndex, -1, fishDataList.size());
    RefreshPreview();
}
void ChoseFish::OnNextBladeClicked() {
    UserDataService::bladeAssetIndex = Wrap(UserDataService::bladeAssetIndex, 1, bladeDataList.size());
    RefreshPreview();
}
void ChoseFish::OnPrevBladeClicked() {
    UserDataService::bladeAssetIndex = Wrap(UserDataService::bladeAssetIndex, -1, bladeDataList.size());
    RefreshPreview();
}

void ChoseFish::WatchVideo(const char* placement, bool hero) {
    Event("atb_rewarded_ad_eligible");
    auto* ads = AdsMediationManager::Instance();
    if (!ads) return;
    eng::Ref<ChoseFish> self = this;
    ads->ShowRewardVideoAds(placement, [self, hero](bool ok) {
        ChoseFish* p = self.get();
        auto* profile = UserDataService::Instance();
        if (!ok || !p || !profile) return;
        if (hero && !p->fishDataList.empty()) {
            profile->UnlockFish(p->fishDataList[static_cast<size_t>(UserDataService::fishAssetIndex)].Id);
            Event("hero_unlock_RW");
        } else if (!hero && !p->bladeDataList.empty()) {
            profile->UnlockBlade(p->bladeDataList[static_cast<size_t>(UserDataService::bladeAssetIndex)].Id);
        }
        MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem));
    });
}

void ChoseFish::OnClickFishWatchVideo() { WatchVideo("Unlock_Hero", true); }
void ChoseFish::OnClickBladeWatchVideo() { WatchVideo("Unlock_Glove", false); }

bool ChoseFish::IsMapTutorialDue() const {
    return UserDataService::Instance()->UserData.IsActiveMapOcean && !MapOcean::IsFinishTutorial();
}

void ChoseFish::OnMapOceanClicked() { OpenMapOcean(MapOcean::Placement::Home); }
void ChoseFish::OnSettingClicked() { GUIManagerBase::Instance()->ShowGUI(GUIName::GUI_SettingsHandler); }

void ChoseFish::OnEditNameClicked() {
    eng::InputField* field = YourNameInput.get();
    if (!field) return;
    eng::UISystem::Of(engine()).SetFocus(field);
    field->BeginEdit();  // also when the field kept the focus after its last edit
}

void ChoseFish::CheckItemCanUnlock() {
    const gb::UserData& u = UserDataService::Instance()->UserData;
    const FishDataConfig& cat = Catalogue();
    std::optional<std::string> fishId, bladeId;
    for (const std::string& id : u.listFishPassProgression)
        if (!Contains(u.listFishUnlocked, id)) {
            fishId = id;
            break;
        }
    if (!fishId)
        for (const FishData& f : cat.FishDatas)
            if (f.ShopData && f.ShopData->UnlockType == FishUnlockType::VideoReward &&
                !Contains(u.listFishUnlocked, f.Id)) {
                fishId = f.Id;
                break;
            }
    if (!fishId) {
        for (const std::string& id : u.listBladePassProgression)
            if (!Contains(u.listBladeUnlocked, id)) {
                bladeId = id;
                break;
            }
        if (!bladeId)
            for (const BladeData& b : cat.BladeDatas)
                if (b.ShopData && b.ShopData->UnlockType == BladeUnlockType::VideoReward &&
                    !Contains(u.listBladeUnlocked, b.Id)) {
                    bladeId = b.Id;
                    break;
                }
    }
    const FishData* fish = fishId ? cat.GetFishShopById(*fishId) : nullptr;
    const BladeData* blade = bladeId ? cat.GetBladeShopById(*bladeId) : nullptr;
    if (GUI_FishItem* c = fishCanUnlock.get()) {
        c->gameObject()->SetActive(fish != nullptr);
        if (fish) {
            c->IsAlwayShowSpeicalEffect = true;
            c->Init(fish->Id, fish->ShopData.value_or(FishShopItem{}), cat.GetFishIndexById(fish->Id), {});
        }
    }
    if (GUI_BladeItem* c = bladeCanUnlock.get()) {
        c->gameObject()->SetActive(blade != nullptr);
        if (blade) {
            c->IsAlwayShowSpeicalEffect = true;
            c->Init(blade->Id, blade->ShopData.value_or(BladeShopItem{}), cat.GetBladeIndexById(blade->Id), {});
        }
    }
    if (canUnlockArea) canUnlockArea->SetActive(fish || blade);
}

// --- the look ---------------------------------------------------------------------

namespace {

/// A full-screen area, kept clear of a notch or a system bar at the sides.
eng::GameObject* Area(eng::GameObject& root, const char* name) {
    eng::GameObject* o = root.engine().CreateObject(name, &root);
    o->AddComponent<eng::RectTransform>()->Stretch(0);
    o->AddComponent<eng::CanvasGroup>();
    o->AddComponent<DetectNotchScreen>()->GameOrientation = NotchScreenOrientaton::Landscape;
    return o;
}

template <typename Fn>
void OnClick(eng::Button* b, eng::Ref<ChoseFish> self, Fn fn) {
    b->onClick.Connect([self, fn] {
        if (ChoseFish* p = self.get()) fn(*p);
    });
}

NotificationIcon* Badge(eng::GameObject& parent, eng::Vec2 pos) {
    eng::GameObject* o = panel::MakeBox(parent, "Badge", {56, 56}, pos, {1, 1});
    auto* icon = o->AddComponent<NotificationIcon>();
    icon->background = panel::AddImage(*o, {1, 1, 1, 1}, eng::UIShape::Circle);
    icon->background->raycastTarget = false;
    icon->number = panel::MakeLabel(*o, "Number", "", 30, Palette::Abyss, {56, 56});
    return icon;
}

}  // namespace

eng::GameObject* ChoseFish::Build(eng::GameObject& parent, std::function<void()> onQuit,
                                  std::function<void()> onOpenDeveloperPanel) {
    eng::Engine& e = parent.engine();
    eng::GameObject* root = panel::MakeCanvas(parent, "ChoseFish", GUISorting::Screen, true);
    auto* p = root->AddComponent<ChoseFish>();
    p->onQuit = std::move(onQuit);
    p->onOpenDeveloperPanel = std::move(onOpenDeveloperPanel);
    eng::Ref<ChoseFish> self = p;

    // The preview belongs to neither area: it moves between their two places.
    eng::GameObject* preview = panel::MakeBox(*root, "FishRenderImg", p->heroSizeOnHome, p->heroPositionOnHome);
    eng::GameObject* halo = panel::MakeBox(*preview, "Halo", {0, 0});
    halo->GetComponent<eng::RectTransform>()->Stretch(-30);
    panel::AddImage(*halo, Palette::Deep, eng::UIShape::Circle)->raycastTarget = false;
    p->FishRenderImg = preview;
    p->FishRender = FishRenderTexture::Build(*preview);

    // --- the home area -------------------------------------------------------------
    eng::GameObject* home = Area(*root, "ChoseFishCanvas");
    p->ChoseFishCanvas = home;
    eng::GameObject* nameCard = panel::MakeBox(*home, "NameCard", {620, 110}, {40, -36}, {0, 1});
    panel::AddImage(*nameCard, Palette::Deep, eng::UIShape::RoundedRect, 30);
    eng::GameObject* fieldGo = panel::MakeBox(*nameCard, "YourNameInput", {440, 84}, {14, 0}, {0, 0.5f});
    eng::GameObject* ringGo = e.CreateObject("FocusRing", fieldGo);
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-6);
    eng::Image* ring = panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::RoundedRect, 26);
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    eng::Image* fieldFace = panel::AddImage(*fieldGo, Palette::Abyss, eng::UIShape::RoundedRect, 22);
    auto* field = fieldGo->AddComponent<eng::InputField>();
    field->targetGraphic = fieldFace;
    field->focusGraphic = ring;
    field->characterLimit = 16;
    field->textComponent = panel::MakeLabel(*fieldGo, "Text", "", 44, Palette::Foam, {410, 70}, {18, 0}, {0, 0.5f},
                                            {eng::HAlign::Left, eng::VAlign::Middle});
    field->placeholder = panel::MakeLabel(*fieldGo, "Placeholder", "Your name", 44, Palette::Mist, {410, 70}, {18, 0},
                                          {0, 0.5f}, {eng::HAlign::Left, eng::VAlign::Middle});
    p->YourNameInput = field;
    field->onEndEdit.Connect([self](const std::string& typed) {
        if (ChoseFish* c = self.get()) c->CommitName(typed);
    });
    p->editNameButton = panel::MakeButton(*nameCard, "EditName", "Edit", {136, 80}, {-14, 0}, {1, 0.5f}, Palette::Reef,
                                          Palette::Foam, 36);
    // The level line doubles as the developer panel's hidden control: a button with no
    // face of its own, lit only while the keyboard or pad focus is on it.
    eng::GameObject* rank = panel::MakeBox(*home, "RankButton", {620, 64}, {40, -160}, {0, 1});
    eng::GameObject* rankRing = e.CreateObject("FocusRing", rank);
    rankRing->AddComponent<eng::RectTransform>()->Stretch(-4);
    eng::Image* rankFocus = panel::AddImage(*rankRing, Palette::Reef, eng::UIShape::RoundedRect, 20);
    rankFocus->raycastTarget = false;
    rankFocus->SetEnabled(false);
    eng::Image* rankHit = panel::AddImage(*rank, {0, 0, 0, 0});
    p->txtRank = panel::MakeLabel(*rank, "txtRank", "Level 1", 46, Palette::Mist, {620, 64}, {0, 0}, {0.5f, 0.5f},
                                  {eng::HAlign::Left, eng::VAlign::Middle});
    p->rankButton = rank->AddComponent<eng::Button>();
    p->rankButton->targetGraphic = rankHit;
    p->rankButton->focusGraphic = rankFocus;
    p->settingsButton = panel::MakeButton(*home, "Settings", "Settings", {260, 96}, {-40, -36}, {1, 1}, Palette::Reef,
                                          Palette::Foam, 40);

    // Browsing: hero arrows beside the preview, glove arrows beside the glove's name.
    p->prevFishButton = panel::MakeButton(*home, "PrevFish", "<", {110, 110}, {-440, 90}, {0.5f, 0.5f}, Palette::Reef,
                                          Palette::Foam, 60);
    p->nextFishButton = panel::MakeButton(*home, "NextFish", ">", {110, 110}, {440, 90}, {0.5f, 0.5f}, Palette::Reef,
                                          Palette::Foam, 60);
    p->fishNameText = panel::MakeLabel(*home, "FishName", "", 56, Palette::Foam, {700, 72}, {0, -130});
    p->prevBladeButton = panel::MakeButton(*home, "PrevBlade", "<", {84, 84}, {-330, -208}, {0.5f, 0.5f}, Palette::Reef,
                                           Palette::Foam, 46);
    p->nextBladeButton = panel::MakeButton(*home, "NextBlade", ">", {84, 84}, {330, -208}, {0.5f, 0.5f}, Palette::Reef,
                                           Palette::Foam, 46);
    p->bladeNameText = panel::MakeLabel(*home, "BladeName", "", 40, Palette::Mist, {540, 60}, {0, -208});
    p->fishWatchButton = panel::MakeButton(*home, "UnlockHero", "\xE2\x96\xB6 Unlock hero", {330, 80}, {560, -130},
                                           {0.5f, 0.5f}, Palette::Coral, Palette::Abyss, 36);
    p->bladeWatchButton = panel::MakeButton(*home, "UnlockGlove", "\xE2\x96\xB6 Unlock glove", {330, 80}, {560, -208},
                                            {0.5f, 0.5f}, Palette::Coral, Palette::Abyss, 36);
    // A colour is worn on a playable item, a video unlocks a locked one: the two buttons
    // never show together, so they share the place beside the name.
    p->fishColourButton = panel::MakeButton(*home, "HeroColour", "Colour: own", {330, 80}, {560, -130}, {0.5f, 0.5f},
                                            Palette::Reef, Palette::Foam, 34);
    p->bladeColourButton = panel::MakeButton(*home, "GloveColour", "Colour: own", {330, 80}, {560, -208}, {0.5f, 0.5f},
                                             Palette::Reef, Palette::Foam, 34);

    // The bottom row stands clear of the banner's strip (BannerView) at the bottom centre.
    p->playButton = panel::MakeButton(*home, "PlayButton", "PLAY", {520, 150}, {0, 120}, {0.5f, 0}, Palette::Coral,
                                      Palette::Abyss, 72);
    p->shopButton = panel::MakeButton(*home, "ShopButton", "Heroes & gloves", {420, 120}, {50, 120}, {0, 0},
                                      Palette::Reef, Palette::Foam, 40);
    p->mapButton = panel::MakeButton(*home, "MapButton", "Ocean map", {420, 120}, {-50, 120}, {1, 0}, Palette::Reef,
                                     Palette::Foam, 40);
    MapButtonCount::Attach(*p->mapButton.get());
    p->shortcutButton = panel::MakeButton(*home, "Shortcut", "Shortcut", {200, 80}, {0, 0}, {0, 0.5f}, Palette::Reef,
                                          Palette::Foam, 32);
    p->inviteButton = panel::MakeButton(*home, "Invite", "Invite", {200, 80}, {0, 0}, {1, 0.5f}, Palette::Reef,
                                        Palette::Foam, 32);

    // Up next: the item worth unlocking.
    eng::GameObject* next = panel::MakeBox(*home, "CanUnlock", {330, 320}, {40, 260}, {0, 0});
    panel::MakeLabel(*next, "Title", "Up next", 36, Palette::Mist, {320, 50}, {0, 0}, {0.5f, 1});
    eng::GameObject* slot = panel::MakeBox(*next, "Slot", {320, 250}, {0, 0}, {0.5f, 0});
    p->fishCanUnlock = GUI_FishItem::Build(*slot);
    p->fishCanUnlock->gameObject()->GetComponent<eng::RectTransform>()->Stretch(0);
    p->bladeCanUnlock = GUI_BladeItem::Build(*slot);
    p->bladeCanUnlock->gameObject()->GetComponent<eng::RectTransform>()->Stretch(0);
    p->canUnlockArea = next;

    eng::GameObject* popup = panel::MakeBox(*home, "PopupUnlock", {1280, 64}, {0, -178}, {0.5f, 1});
    panel::AddImage(*popup, Palette::Abyss, eng::UIShape::RoundedRect, 30);
    p->popupText = panel::MakeLabel(*popup, "Text", "", 30, Palette::Coral, {1250, 56});
    p->PopupUnlock = popup;
    popup->SetActive(false);

    // --- the shop area -------------------------------------------------------------
    eng::GameObject* shop = Area(*root, "ShopCanvas");
    p->ShopCanvas = shop;
    auto* controller = shop->AddComponent<GUI_ShopController>();
    p->shopController = controller;
    p->closeShopButton = panel::MakeButton(*shop, "CloseShop", "Back", {220, 96}, {40, -36}, {0, 1}, Palette::Reef,
                                           Palette::Foam, 40);
    const char* tabNames[2] = {"Heroes", "Gloves"};
    for (size_t i = 0; i < 2; ++i) {
        eng::GameObject* tab = panel::MakeBox(*shop, tabNames[i], {320, 96},
                                              {70.0f + 340.0f * static_cast<float>(i), -36}, {0.5f, 1});
        eng::GameObject* tabRing = e.CreateObject("FocusRing", tab);
        tabRing->AddComponent<eng::RectTransform>()->Stretch(-8);
        eng::Image* tr = panel::AddImage(*tabRing, Palette::Lagoon, eng::UIShape::RoundedRect, 56);
        tr->raycastTarget = false;
        tr->SetEnabled(false);
        eng::Image* face = panel::AddImage(*tab, Palette::Reef, eng::UIShape::RoundedRect, 48);
        eng::GameObject* iconGo = panel::MakeBox(*tab, "Icon", {30, 30}, {24, 0}, {0, 0.5f});
        controller->toogleIcon[i] = panel::AddImage(*iconGo, controller->toogleInActiveIcon, eng::UIShape::Circle);
        panel::MakeLabel(*tab, "Label", tabNames[i], 42, Palette::Foam, {220, 80}, {10, 0});
        auto* toggle = tab->AddComponent<eng::Toggle>();
        toggle->targetGraphic = face;
        toggle->focusGraphic = tr;
        controller->listToggle[i] = toggle;
        NotificationIcon* badge = Badge(*tab, {16, 16});
        if (i == 0) p->fishNoti = badge;
        else p->bladeNoti = badge;
        eng::Ref<GUI_ShopController> c = controller;
        toggle->onValueChanged.Connect([c, i](bool on) {
            GUI_ShopController* s = c.get();
            if (!s) return;
            if (i == 0) s->ShowFishShop(on);
            else s->ShopBladeShop(on);
            // The tabs behave as one choice: the other one turns off.
            if (on) {
                if (eng::Toggle* other = s->listToggle[1 - i].get()) other->SetIsOn(false, false);
            } else if (eng::Toggle* ownTab = s->listToggle[i].get()) {
                ownTab->SetIsOn(true, false);  // a tab stays on until the other is chosen
            }
        });
    }
    controller->toogleIcon[0]->color = controller->toogleActiveIcon;
    for (size_t i = 0; i < 2; ++i) {
        eng::GameObject* area = panel::MakeBox(*shop, i == 0 ? "FishShop" : "BladeShop", {1340, 790}, {240, -170},
                                               {0.5f, 1});
        area->AddComponent<eng::CanvasGroup>();
        eng::GameObject* content = panel::MakeBox(*area, "Content", {1340, 790}, {0, 0}, {0, 1});
        controller->listShop[i] = area;
        if (i == 0) controller->fishShop = content;
        else controller->bladeShop = content;
    }
    controller->prevPageButton = panel::MakeButton(*shop, "PrevPage", "<", {96, 90}, {60, 18}, {0.5f, 0}, Palette::Reef,
                                                   Palette::Foam, 50);
    controller->nextPageButton = panel::MakeButton(*shop, "NextPage", ">", {96, 90}, {420, 18}, {0.5f, 0},
                                                   Palette::Reef, Palette::Foam, 50);
    controller->pageText = panel::MakeLabel(*shop, "Page", "", 40, Palette::Mist, {220, 90}, {240, 18}, {0.5f, 0});
    eng::Ref<GUI_ShopController> shopRef = controller;
    controller->prevPageButton->onClick.Connect([shopRef] {
        if (GUI_ShopController* s = shopRef.get()) s->TurnPage(-1);
    });
    controller->nextPageButton->onClick.Connect([shopRef] {
        if (GUI_ShopController* s = shopRef.get()) s->TurnPage(1);
    });
    shop->SetActive(false);

    root->GetComponent<eng::UICanvas>()->firstSelected = p->playButton.get();
    OnClick(p->playButton.get(), self, [](ChoseFish& c) { c.OnPlayClicked(); });
    OnClick(p->rankButton.get(), self, [](ChoseFish& c) {
        if (c.developerPresses.Press() && c.onOpenDeveloperPanel) c.onOpenDeveloperPanel();
    });
    OnClick(p->shopButton.get(), self, [](ChoseFish& c) { c.OnClickOpenShop(-1); });
    OnClick(p->closeShopButton.get(), self, [](ChoseFish& c) { c.OnClickCloseShop(); });
    OnClick(p->mapButton.get(), self, [](ChoseFish& c) { c.OnMapOceanClicked(); });
    OnClick(p->settingsButton.get(), self, [](ChoseFish& c) { c.OnSettingClicked(); });
    OnClick(p->editNameButton.get(), self, [](ChoseFish& c) { c.OnEditNameClicked(); });
    OnClick(p->prevFishButton.get(), self, [](ChoseFish& c) { c.OnPrevFishClicked(); });
    OnClick(p->nextFishButton.get(), self, [](ChoseFish& c) { c.OnNextFishClicked(); });
    OnClick(p->prevBladeButton.get(), self, [](ChoseFish& c) { c.OnPrevBladeClicked(); });
    OnClick(p->nextBladeButton.get(), self, [](ChoseFish& c) { c.OnNextBladeClicked(); });
    OnClick(p->fishWatchButton.get(), self, [](ChoseFish& c) { c.OnClickFishWatchVideo(); });
    OnClick(p->bladeWatchButton.get(), self, [](ChoseFish& c) { c.OnClickBladeWatchVideo(); });
    OnClick(p->fishColourButton.get(), self, [](ChoseFish& c) { c.OnNextFishColourClicked(); });
    OnClick(p->bladeColourButton.get(), self, [](ChoseFish& c) { c.OnNextBladeColourClicked(); });
    return root;
}

GUIHandlerBase* ChoseFish::Register(GUIManagerBase& gui, std::function<void()> onQuit,
                                    std::function<void()> onOpenDeveloperPanel) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_ChoseFishHandler,
                                          [onQuit, onOpenDeveloperPanel](eng::GameObject& parent) {
                                              return ChoseFish::Build(parent, onQuit, onOpenDeveloperPanel);
                                          });
    if (!h) return nullptr;
    MapOcean::SetMapButtonSource(MapOcean::Placement::Home, [] {
        auto* g = GUIManagerBase::Instance();
        ChoseFish* home = g && g->IsShowing(GUIName::GUI_ChoseFishHandler)
                              ? g->GetGUI<ChoseFish>(GUIName::GUI_ChoseFishHandler)
                              : nullptr;
        return home ? home->mapButton.get() : nullptr;
    });
    // Fades in place: a slide would carry the preview away from its two places.
    h->guiAnimType = GUIAnimationType::None;
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gb
