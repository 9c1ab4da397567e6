/*
 * Shows how the heads won in a match fill the current prize of the unlock track, then moves the
 * strip on to the next prize. Init takes the match from player and resets the flags;
 * CheckProgression picks the target, and HeadRoutine flies the heads to the bar once
 * isFinishAnimEndgame is true. CompleteAnimCollectHead ends the flight, frees the buttons and, at
 * a full target, opens the offer, the map or the next prize. The flags isFinishAnim,
 * isDoubleReward and movedOn keep a late tween, popup or video from acting twice. OnHide stops
 * what still runs and refreshes the track.
 */
#include "game/screens/ContentProgression.h"

#include "game/screens/Icons.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/boot/MatchConfig.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/Banner.h"
#include "game/screens/HeroArt.h"
#include "game/screens/MapOcean.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/PopupParts.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;

namespace {

// White is the neutral factor of Times: a picture multiplied by it keeps its own colours.
constexpr eng::Color kWhite{1, 1, 1, 1};
// White with zero alpha, so a picture painted with it is hidden but can fade in without a change
// of hue.
constexpr eng::Color kClear{1, 1, 1, 0};
/// Size of a head picture at glove scale 1 (reference units).
constexpr float kHeadSize = 120;
// Smaller than a head is wide, so neighbouring heads overlap: at NormalGloveScale 1 a head is 120
// * 0.6 * 2.4 = 172.8 units wide, and the next one stands 40 units further on.
constexpr float kHeadGap = 40;
/// One tile of the result row (place, kills, heads), reference units.
constexpr eng::Vec2 kResultTile{160, 130};

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold. It works byte by byte, so it suits the plain English titles passed here.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Multiplies channel by channel, alpha included, so one call can both darken a tint and fade it: a
// factor of {1, 1, 1, 0.25} keeps the hue and leaves a quarter of the alpha.
eng::Color Times(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Accepts null, as do SetText and PlaceAt below, so the strip's methods can run with parts of the
// panel absent.
void SetShown(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (eng::Text* x = t.get()) x->text = s;
}

// Null while there is no config manager, so callers test the result before a lookup. The pointer
// refers to the manager's own member and is not owned here.
const FishDataConfig* Catalogue() {
    auto* configs = GameConfigManager::Instance();
    return configs ? &configs->FishDataConfig : nullptr;
}

UserDataService* Profile() { return UserDataService::IsInstanceValid() ? UserDataService::Instance() : nullptr; }

/// Where `o` stands in the coordinates of `root` (every box of the strip is anchored
/// at its parent's centre).
eng::Vec2 PositionIn(eng::GameObject* o, const eng::GameObject* root) {
    // Sums the anchored positions from o up to root, without root's own. The target box stands at
    // -230 inside HeadContent, which stands at 460, so in the strip's coordinates it is at x =
    // 230. A null o gives {0, 0}.
    eng::Vec2 p{};
    for (; o && o != root; o = o->parent())
        if (auto* r = o->GetComponent<eng::RectTransform>()) p = p + r->AnchoredPosition();
    return p;
}

void PlaceAt(eng::GameObject* o, eng::Vec2 p) {
    if (auto* r = o ? o->GetComponent<eng::RectTransform>() : nullptr) r->SetAnchoredPosition(p);
}

/// Whether the catalogue knows the track item (the type text and id of a step).
bool KnownItem(const std::string& type, const std::string& id) {
    // AnimateNextProgress asks this before it fades to the next prize. A missing catalogue or an
    // unknown type counts as not known.
    const FishDataConfig* c = Catalogue();
    if (!c) return false;
    if (type == ProgressionMapManager::fishType) return c->GetFishShopById(id) != nullptr;
    if (type == ProgressionMapManager::bladeType) return c->GetBladeShopById(id) != nullptr;
    if (type == ProgressionMapManager::mapType)
        return std::any_of(c->MapDatas.begin(), c->MapDatas.end(), [&](const MapData& m) { return m.Id == id; });
    if (type == ProgressionMapManager::variantType) return c->GetVariantById(id) != nullptr;
    return false;
}

}  // namespace

// Null means there is nothing to draw: an empty id, a type without pictures such as a colour
// variant, or a map whose asset or cover is missing. Callers then fall back on a plain shape in
// ItemColor.
std::shared_ptr<const eng::VectorPicture> GUI_ContentProgression::ItemPicture(const std::string& type,
                                                                              const std::string& id) {
    if (id.empty()) return nullptr;
    if (type == ProgressionMapManager::fishType) return PictureOf("fish/" + id);
    if (type == ProgressionMapManager::bladeType) return PictureOf("glove/" + id + "_1");
    if (type == ProgressionMapManager::mapType) {
        auto* configs = GameConfigManager::Instance();
        const FishDataConfig* c = Catalogue();
        const MapData* map = c ? c->GetMapById(id) : nullptr;
        const MapAsset* asset = map && configs ? configs->FishAssetsConfig.FindMapAssetById(map->AssetId) : nullptr;
        return asset && !asset->EvnCover.empty() ? PictureOf(asset->EvnCover) : nullptr;
    }
    return nullptr;
}

// A picture brings its own colours and so gets the neutral white; without one the plain shape
// needs the item's colour. A hero with a picture gives white, while a colour variant, which has
// none, gives coral.
eng::Color GUI_ContentProgression::ItemTint(const std::string& type, const std::string& id) {
    return ItemPicture(type, id) ? kWhite : ItemColor(type, id);
}

eng::Color GUI_ContentProgression::ItemColor(const std::string& type, const std::string& id) {
    if (type == ProgressionMapManager::fishType) return HeroColor(id);
    if (type == ProgressionMapManager::bladeType) return GloveColor(id);
    if (type == ProgressionMapManager::variantType) return Palette::Coral;
    return Palette::Lagoon;
}

void GUI_ContentProgression::Init(std::function<void()> onFinishCollectHead) {
    // The old routine is stopped before its heads are cleared; otherwise it could resume and fly
    // heads of the previous showing into the reset state.
    if (headRoutine) StopRoutine(headRoutine);
    headRoutine = 0;
    ClearHeads();
    isFinishAnim = false;
    isFinishAnimEndgame = false;
    isRunAnimProgression = false;
    movedOn = false;
    addedHead = 0;
    flownHeads = 0;
    toFly = 0;
    currentMap = nullptr;
    currentArt = nextArt = kWhite;
    if (eng::Image* i = imgCurrentProgress.get()) i->color = kWhite;
    if (eng::Image* i = imgNextProgress.get()) i->color = kClear;

    UserDataService* profile = Profile();
    SetShown(mapButton, profile && profile->UserData.IsActiveMapOcean);
    if (player) {
        SetText(txtKilled, std::to_string(player->Kills));
        SetText(txtRanking, "#" + std::to_string(player->Ranking));
        SetText(txtHeads, std::to_string(player->Heads.size()));
        if (FishRenderTexture* p = preview.get()) p->Init(player->FishId, player->BladeId);
        // Counts every head of the match, not just those that will be animated, as this is the
        // number a watched video adds again. With no heads there is nothing to double, so the
        // offer starts as used up.
        doubleFragmentCount = static_cast<int>(player->Heads.size());
        isDoubleReward = player->Heads.empty();
    } else {
        SetText(txtKilled, "-");
        SetText(txtRanking, "-");
        SetText(txtHeads, "-");
        doubleFragmentCount = 0;
        isDoubleReward = true;
    }
    SetShown(PosClone, player.has_value());
    // Stored before the branches below, because both the scripted match and a finished track call
    // it before Init returns.
    OnFinishAnimCollectHead = std::move(onFinishCollectHead);

    auto* service = GameService::Instance();
    // A negative session number marks an ordinary match. Without a GameService the scripted branch
    // is taken too, and the track stays untouched here.
    if (service && service->TutorialSession() < 0) {
        CheckProgression();
    } else {
        // The scripted matches put no heads on the track, so there is nothing to double.
        isDoubleReward = true;
        SetShown(headContent, false);
        SetShown(unlockPanel, false);
        SetText(NoProgress, "Prizes start after your first matches");
        SetShown(NoProgress ? NoProgress->gameObject() : nullptr, true);
        if (OnFinishAnimCollectHead) OnFinishAnimCollectHead();
    }
    // Comes last because the branches above settle isDoubleReward and isRunAnimProgression, the
    // flags the reward button depends on.
    ApplyButtonRule();
}

// No current map counts as an ordinary one. Init clears currentMap, so after a scripted match
// OnHide takes the ordinary branch.
bool GUI_ContentProgression::IsEventMap() const {
    return currentMap && currentMap->ShopData.MapEvent != MapEvent::Default;
}

// True just for a map whose unlock type is ProgressionSkipReward: such a prize goes on without the
// offer popup. A missing catalogue or an id that is not found gives false, so the offer remains
// the fallback.
bool GUI_ContentProgression::IsSkipOffer() const {
    if (currentProgressInfo.CurrentTypeProgression != ProgressionMapManager::mapType) return false;
    const FishDataConfig* c = Catalogue();
    if (!c) return false;
    for (const MapData& m : c->MapDatas)
        if (m.Id == currentProgressInfo.CurrentIDProgression)
            return m.ShopData.UnlockType == MapUnlockType::ProgressionSkipReward;
    return false;
}

void GUI_ContentProgression::CheckProgression() {
    auto* service = GameService::Instance();
    const FishDataConfig* c = Catalogue();
    UserDataService* profile = Profile();
    // A match always names its map; without one (an end screen shown by a tool) the
    // profile's selection stands in.
    std::string mapId = service ? service->CurrentSession.MapId : std::string();
    if (mapId.empty() && profile) mapId = profile->GetMapIdSelected();
    currentMap = c && !mapId.empty() ? c->GetMapById(mapId) : nullptr;
    const bool eventMap = IsEventMap();
    if (eventMap) eng::log::Error("Undefine this feature");
    if (profile) currentProgressInfo = profile->UserData.DefaultProgressionInfo;
    const auto* track = ProgressionMapManager::Instance();
    // A missing profile or track manager is treated like a completed track. The strip then hides
    // the bar and the card and reports completion at once, so the caller is not left waiting for a
    // flight that will not start.
    const bool finished = !eventMap && (!profile || !track || track->IsFinishProgressMap() ||
                                        currentProgressInfo.CurrentIDProgression.empty());
    SetText(NoProgress, "Every prize of the ocean is yours");
    SetShown(NoProgress ? NoProgress->gameObject() : nullptr, finished);
    if (finished) {
        isDoubleReward = true;  // no target to double into
        SetShown(headContent, false);
        SetShown(unlockPanel, false);
        if (OnFinishAnimCollectHead) OnFinishAnimCollectHead();
        return;
    }
    SetShown(headContent, true);
    SetShown(unlockPanel, true);
    RunAnimProgression();
}

// Paints info into one of the two stacked pictures and remembers its tint in currentArt or
// nextArt, as current says. The titles, the name and the lock are shared by both pictures. Prizes
// other than maps are darkened by LockedColor until they are won.
void GUI_ContentProgression::ShowTarget(const ProgressionUserInfo& info, bool current) {
    const std::string& type = info.CurrentTypeProgression;
    eng::Color& art = current ? currentArt : nextArt;
    eng::Image* picture = current ? imgCurrentProgress.get() : imgNextProgress.get();
    art = ItemTint(type, info.CurrentIDProgression);
    if (picture) picture->picture = ItemPicture(type, info.CurrentIDProgression);
    // The id serves as the name for heroes, gloves and maps; a colour variant replaces it below
    // with its readable name when the catalogue has it.
    SetText(txtCurrentName, info.CurrentIDProgression);
    if (type == ProgressionMapManager::fishType || type == ProgressionMapManager::bladeType) {
        const bool hero = type == ProgressionMapManager::fishType;
        if (picture) picture->color = Times(art, LockedColor);
        SetText(TitleProgress, Upper(hero ? "New Hero" : "New Glove"));
        SetShown(lockIcon, true);
        // The fragment icons where the heads land: the item's own picture, small.
        for (auto& icon : listIconFragment) {
            if (eng::Image* i = icon.get()) {
                i->picture = ItemPicture(type, info.CurrentIDProgression);
                i->color = i->picture ? kWhite : ItemColor(type, info.CurrentIDProgression);
                i->shape = hero ? eng::UIShape::Circle : eng::UIShape::RoundedRect;
            }
        }
    } else if (type == ProgressionMapManager::mapType) {
        if (picture) picture->color = art;
        SetText(TitleProgress, Upper("New map"));
        SetShown(lockIcon, true);
    } else if (type == ProgressionMapManager::variantType) {
        if (picture) picture->color = Times(art, LockedColor);
        SetText(TitleProgress, Upper("New Colour"));
        if (const FishDataConfig* c = Catalogue())
            if (const VariantData* v = c->GetVariantById(info.CurrentIDProgression))
                SetText(txtCurrentName, VariantName(*v));
        SetShown(lockIcon, true);
    } else {
        eng::log::Info("Undefine type:{}", type);
    }
}

void GUI_ContentProgression::RunAnimProgression() {
    const ProgressionUserInfo& info = currentProgressInfo;
    // The bar starts from the count before the match, while the profile already holds the count
    // after it. With last 4, current 7, target 10 and three heads, it opens at 4/10 and steps
    // through 5, 6 and 7.
    LastFragmentCount = info.LastFragmentProgression;
    fishHeadRequire = info.TargetFragmentProgression;
    TotalFragmentCollected = info.CurrentFragmentProgression;
    if (eng::Image* i = imgNextProgress.get()) i->color = kClear;
    ShowTarget(info, true);
    // Replaces the value set in Init, now that the target is known. Three heads at 7 of 10 leave
    // the doubling open; at 10 of 10 it is closed, since more fragments have no room in this
    // target.
    isDoubleReward = doubleFragmentCount == 0 || TotalFragmentCollected >= fishHeadRequire;
    ShowBar(LastFragmentCount);
    SetPlusCount(0);
    // The track's index counts from zero, the shown level from one: index 4 reads "Level 5".
    SetText(txtLevel, "Level " + std::to_string(info.CurrentIndexProgression + 1));
    if (eng::Button* b = rewardGo.get()) b->interactable = false;
    if (eng::Button* b = retryGo.get()) b->interactable = false;
    // Set before the routine starts, because a match without heads reaches CompleteAnimCollectHead
    // without waiting, and that call must be the one to clear the flag.
    isRunAnimProgression = true;
    headRoutine = StartRoutine(HeadRoutine());
}

// Puts the first heads on the glove, waits for isFinishAnimEndgame, then sends them off one at a
// time and refills the glove from the match's list. It ends early when no head can be made;
// otherwise the last arrival completes the animation.
eng::Routine GUI_ContentProgression::HeadRoutine() {
    ClearHeads();
    headLimit = player && player->HeadLimit >= 1 ? player->HeadLimit : 7;
    const int n = Tuning().MaxNumberHeadAnim;
    const std::vector<std::string> all = player ? player->Heads : std::vector<std::string>{};
    // Keeps the newest heads up to the tuning's maximum: with 12 heads and a maximum of 5, the
    // last five are flown and index starts at 4. A maximum of zero or less keeps none, and the
    // strip completes at once.
    const size_t keep = n > 0 ? std::min(all.size(), static_cast<size_t>(n)) : 0;
    animHeads.assign(all.end() - static_cast<std::ptrdiff_t>(keep), all.end());
    if (animHeads.empty()) {
        CompleteAnimCollectHead();
        co_return;
    }
    index = static_cast<int>(animHeads.size()) - 1;
    eng::log::Info("FirstListHeadData:-{}-{}-{}", animHeads.size(), index, headLimit);
    AddHeads(std::min(headLimit, static_cast<int>(animHeads.size())));
    LayoutGlove();
    co_await eng::WaitUntil([this] { return isFinishAnimEndgame; });
    addedHead = 0;
    toFly = static_cast<int>(animHeads.size());
    for (int i = 0; i < toFly; ++i) {
        // The wait depends on how many heads have arrived, not on how many were sent, so the pace
        // follows the bar. Waits and flights both use real time.
        co_await eng::WaitRealSeconds(HeadWait(addedHead));
        // Happens when AddHeads met a glove id without an asset. If the third of five heads is
        // unknown, two fly, the third turn finds the glove empty, and the strip completes with the
        // profile's count.
        if (listHeadGo.empty()) {
            CompleteAnimCollectHead();
            co_return;
        }
        // The back of the list is the head furthest from the glove and the first one made, so
        // heads leave in the order they were added.
        eng::GameObject* head = listHeadGo.back();
        listHeadGo.pop_back();
        ++flownHeads;
        FlyHead(head);
        AddHeads(1);
        LayoutGlove();
    }
}

// Makes up to n heads, walking animHeads from its end down to 0; once index is below zero a call
// does nothing. With five heads and a limit of three, it first makes numbers 4, 3 and 2, and each
// later flight brings in one more.
void GUI_ContentProgression::AddHeads(int n) {
    auto* configs = GameConfigManager::Instance();
    const float scale = Tuning().NormalGloveScale * 0.6f;
    for (int k = 0; k < n && index >= 0; ++k) {
        const std::string& id = animHeads[static_cast<size_t>(index)];
        const BladeAsset* asset = configs ? configs->FishAssetsConfig.FindBladeAssetById(id) : nullptr;
        // Returns without lowering index, so a later call meets the same id and stops there again;
        // the heads before it in the list are not made.
        if (!asset) {
            eng::log::Error("Can found fishAssset: {}", id);
            eng::log::Info("Can't found fish on ID {}", id);
            return;
        }
        const std::string name = "Head_" + (asset->Lv1.empty() ? id : asset->Lv1);
        // As wide as a glove's picture (a blade held out), so the head reads as one.
        eng::GameObject* head = panel::MakeBox(*gameObject(), name, {kHeadSize * scale * 2.4f, kHeadSize * scale},
                                               posGlove);
        eng::Image* img = panel::AddImage(*head, GloveColor(id), eng::UIShape::Circle);
        img->raycastTarget = false;
        if ((img->picture = PictureOf("glove/" + id + "_1"))) img->color = kWhite;
        eng::log::Info("NumberberOfHead Add: {} ", name);
        // New heads enter at the front, next to the glove, and push the others outward.
        // listHeadAnim also keeps the head while it flies, after listHeadGo has dropped it, and so
        // tells which heads still exist.
        listHeadGo.insert(listHeadGo.begin(), head);
        listHeadAnim.push_back(head);
        --index;
    }
}

// Places the row anew after each change: the front head stands on posGlove at x = -420, the next
// at -380, then -340.
void GUI_ContentProgression::LayoutGlove() {
    for (size_t i = 0; i < listHeadGo.size(); ++i)
        PlaceAt(listHeadGo[i], {posGlove.x + kHeadGap * static_cast<float>(i), posGlove.y});
}

void GUI_ContentProgression::FlyHead(eng::GameObject* head) {
    // Both ends are taken in the strip's own coordinates, because the head is a child of the strip
    // while the target sits inside HeadContent.
    const eng::Vec2 from = PositionIn(head, gameObject());
    const eng::Vec2 to = PositionIn(posHeadCollected, gameObject());
    eng::Ref<GUI_ContentProgression> self(this);
    eng::tween::TweenOptions o;
    o.realTime = true;
    o.target = head;
    o.ease = eng::tween::Ease::Linear;  // the quartic ease-in is applied below
    o.onComplete = [self, head] {
        if (auto* s = self.get()) s->OnHeadArrived(head);
    };
    eng::TweenSystem::Of(engine()).FromTo(
        0.0f, 1.0f, 0.2f,
        [self, head, from, to](float t) {
            auto* s = self.get();
            // head is a plain pointer, so it is looked up in listHeadAnim before use. ClearHeads
            // and OnHeadArrived take a head off that list before destroying it.
            if (!s || std::find(s->listHeadAnim.begin(), s->listHeadAnim.end(), head) == s->listHeadAnim.end()) return;
            // The fourth power makes the head linger and then dart: halfway through the 0.2
            // seconds it has covered 0.5^4 = 0.0625 of the way.
            const float e = t * t * t * t;
            PlaceAt(head, {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e});
        },
        o);
}

void GUI_ContentProgression::OnHeadArrived(eng::GameObject* head) {
    auto it = std::find(listHeadAnim.begin(), listHeadAnim.end(), head);
    if (it == listHeadAnim.end()) return;  // cleared meanwhile
    listHeadAnim.erase(it);
    engine().Destroy(head);
    // A head still in flight when the animation completed early is just removed; counting it would
    // pull the bar back from its final value.
    if (isFinishAnim) return;
    ++addedHead;
    // Clamped so that more heads than the target needs leave the bar full: from 8 of 10, three
    // heads give 9, 10 and 10.
    ShowBar(std::clamp(LastFragmentCount + addedHead, 0, fishHeadRequire));
    SetPlusCount(addedHead);
    RestartParticle();
    if (addedHead >= toFly) CompleteAnimCollectHead();
}

void GUI_ContentProgression::CompleteAnimCollectHead() {
    // The first call wins. It can come from the last arrival or from HeadRoutine running out of
    // heads, and a second one would open the offer and run the callback again.
    if (isFinishAnim) return;
    isFinishAnim = true;
    isRunAnimProgression = false;
    // Jumps to the profile's count, which also covers heads that were not flown because of the
    // maximum. The plus count likewise jumps to the match's full number of heads.
    LastFragmentCount = currentProgressInfo.CurrentFragmentProgression;
    ShowBar(LastFragmentCount);
    SetPlusCount(doubleFragmentCount);
    // The test is for equality, so it relies on the stored count stopping at the target. A
    // skip-offer map opens its tutorial if that is due, and the track then moves on in OnHide;
    // otherwise CloseOffer moves it on now. Other prizes go through the offer popup.
    if (fishHeadRequire > 0 && LastFragmentCount == fishHeadRequire) {
        if (IsSkipOffer()) {
            UserDataService* profile = Profile();
            SetShown(mapButton, profile && profile->UserData.IsActiveMapOcean);
            if (!MaybeOpenMapTutorial(false)) CloseOffer();
        } else {
            currentArt = ItemTint(currentProgressInfo.CurrentTypeProgression, currentProgressInfo.CurrentIDProgression);
            if (eng::Image* i = imgCurrentProgress.get()) i->color = kWhite;
            OpenOffer();
            GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), "hero_unlock"));
        }
    }
    if (eng::Button* b = retryGo.get()) {
        b->interactable = true;
        // The focus left the retry button while it was off; it comes back unless a
        // popup took the focus meanwhile.
        auto& ui = eng::UISystem::Of(engine());
        const eng::Selectable* f = ui.Focused();
        auto* gui = GUIManagerBase::Instance();
        const bool popup = gui && (gui->IsShowing(GUIName::GUI_OfferProgressionHandler) ||
                                   gui->IsShowing(GUIName::GUI_MapOceanHandler));
        if (!popup && (!f || f->canvas() == b->canvas())) ui.SetFocus(b);
    }
    ApplyButtonRule();
    if (OnFinishAnimCollectHead) OnFinishAnimCollectHead();
}

// Returns true when it opened the map, so the caller knows whether the track must still be moved
// on. It does nothing while the map is inactive or once its tutorial is finished.
bool GUI_ContentProgression::MaybeOpenMapTutorial(bool hideBanner) {
    UserDataService* profile = Profile();
    if (!profile || !profile->UserData.IsActiveMapOcean || MapOcean::IsFinishTutorial()) return false;
    if (hideBanner) SetBanner(false);
    OpenMapOcean(MapOcean::Placement::EndGame);
    return true;
}

void GUI_ContentProgression::OpenOffer() {
    auto* gui = GUIManagerBase::Instance();
    if (!gui) return;
    // The popup can outlive the strip, so its callbacks hold a Ref and check it. Both lead to
    // CloseOffer, the video by way of ShowUnlockedItem, and movedOn lets just the first of them
    // take effect.
    eng::Ref<GUI_ContentProgression> self(this);
    OfferProgressionPopup::Data d;
    d.ProgressionInfo = currentProgressInfo;
    d.ActionClose = [self] {
        if (auto* s = self.get()) s->CloseOffer();
    };
    d.ActionFinishWatchVideo = [self] {
        if (auto* s = self.get()) s->ShowUnlockedItem();
    };
    gui->ShowGUI(GUIName::GUI_OfferProgressionHandler, {d});
}

void GUI_ContentProgression::CloseOffer() {
    if (IsEventMap()) {
        eng::log::Info("Undefine feature");
        return;
    }
    if (movedOn) return;  // one move-on per showing
    auto* track = ProgressionMapManager::Instance();
    if (!track) return;
    // The refresh comes before the profile is read below, so the fade is given the track's target
    // as it stands after moving on. movedOn is set before the fade because the button rule reads
    // it.
    track->RefreshProgressStatus(true);
    movedOn = true;
    UserDataService* profile = Profile();
    if (!track->IsFinishProgressMap() && profile) AnimateNextProgress(profile->UserData.DefaultProgressionInfo);
    else {
        isDoubleReward = true;
        ApplyButtonRule();
    }
}

void GUI_ContentProgression::ShowUnlockedItem() {
    // Once the track moved on, the strip's target is the next one, which is not won.
    if (movedOn) return;
    const std::string& type = currentProgressInfo.CurrentTypeProgression;
    const char* title = type == ProgressionMapManager::fishType      ? "Unlocked Hero"
                        : type == ProgressionMapManager::bladeType   ? "Unlocked Glove"
                        : type == ProgressionMapManager::mapType     ? "Unlocked map"
                        : type == ProgressionMapManager::variantType ? "Unlocked Colour"
                                                                     : nullptr;
    if (!title) {
        eng::log::Info("UnknowType:{}", type);
        CloseOffer();
        return;
    }
    // The won look is set before CloseOffer, since AnimateNextProgress copies currentArt as the
    // colour to fade from. The "Unlocked" title stays for the half second of the fade, until
    // ShowTarget writes the next one.
    currentArt = ItemTint(type, currentProgressInfo.CurrentIDProgression);
    if (eng::Image* i = imgCurrentProgress.get()) i->color = currentArt;
    SetText(TitleProgress, Upper(title));
    SetShown(lockIcon, false);
    CloseOffer();
}

// Fades the old prize out and the next one in over half a second, in two pictures that share one
// place. currentProgressInfo and the bar change at the end of the fade, so until then they still
// describe the old prize.
void GUI_ContentProgression::AnimateNextProgress(const ProgressionUserInfo& next) {
    SetText(txtLevel, "Level " + std::to_string(next.CurrentIndexProgression + 1));
    isDoubleReward = true;  // the double offer ends once the track has moved on
    ApplyButtonRule();
    const std::string& type = next.CurrentTypeProgression;
    if (type != ProgressionMapManager::fishType && type != ProgressionMapManager::bladeType &&
        type != ProgressionMapManager::mapType && type != ProgressionMapManager::variantType) {
        eng::log::Info("Undefine type:{}", type);
        return;
    }
    // A prize the catalogue lacks gets no fade, and the old picture and bar stay, though the level
    // line has already changed.
    if (!KnownItem(type, next.CurrentIDProgression)) return;
    nextArt = ItemTint(type, next.CurrentIDProgression);
    if (eng::Image* i = imgNextProgress.get()) i->picture = ItemPicture(type, next.CurrentIDProgression);
    const eng::Color curFrom = currentArt;
    // A map comes in at full colour and the other types darkened, the same look ShowTarget gives
    // them when the fade ends.
    const eng::Color nextTo = Times(nextArt, type == ProgressionMapManager::mapType ? kWhite : LockedColor);
    eng::Ref<GUI_ContentProgression> self(this);
    eng::tween::TweenOptions o;
    o.realTime = true;
    o.target = this;
    o.ease = eng::tween::Ease::Linear;
    o.onComplete = [self, next] {
        GUI_ContentProgression* s = self.get();
        if (!s) return;
        s->LastFragmentCount = 0;
        // The new target must be in place before ShowBar, which divides by it and prints it: a
        // target of 15 then reads 0/15.
        s->fishHeadRequire = next.TargetFragmentProgression;
        s->TotalFragmentCollected = next.CurrentFragmentProgression;
        s->currentProgressInfo = next;
        s->ShowBar(0);
        SetText(s->txtLevel, "Level " + std::to_string(next.CurrentIndexProgression + 1));
        s->ShowTarget(next, false);
    };
    eng::TweenSystem::Of(engine()).FromTo(
        0.0f, 1.0f, 0.5f,
        [self, curFrom, nextTo](float t) {
            GUI_ContentProgression* s = self.get();
            if (!s) return;
            if (eng::Image* i = s->imgCurrentProgress.get()) i->color = Times(curFrom, {1, 1, 1, 1 - t});
            if (eng::Image* i = s->imgNextProgress.get()) i->color = Times(nextTo, {1, 1, 1, t});
        },
        o);
}

// Works from the flags alone, so a method changes its flag first and then calls this. The button
// is on when the doubling is unused, the track has not moved on and no heads are flying.
void GUI_ContentProgression::ApplyButtonRule() {
    // Off while the heads fly, so a doubling cannot cross the flight's own completion.
    const bool flying = isRunAnimProgression && !isFinishAnim;
    if (eng::Button* b = rewardGo.get()) b->interactable = !isDoubleReward && !movedOn && !flying;
}

// A target of zero gives an empty bar instead of a division by zero; otherwise 7 of 20 sets the
// slider to 0.35.
void GUI_ContentProgression::ShowBar(int count) {
    if (eng::Slider* s = sliderProgress.get())
        s->SetValue(fishHeadRequire > 0 ? static_cast<float>(count) / static_cast<float>(fishHeadRequire) : 0, false);
    SetText(txtProgress, std::to_string(count) + "/" + std::to_string(fishHeadRequire));
}

void GUI_ContentProgression::SetPlusCount(int n) { SetText(txtNumberHeadDouble, "+" + std::to_string(n)); }

void GUI_ContentProgression::RestartParticle() {
    ++particlePlays;
    popup::PlayPulse(particle, {0.35f, 0.6f, 0.9f, 0.8f});
}

void GUI_ContentProgression::OnClickDoubleReward() {
    // Refused once used, once this match's heads completed the target, and for good
    // once the track moved on.
    if (isDoubleReward || movedOn) return;
    auto* ads = AdsMediationManager::Instance();
    if (!ads) return;
    eng::Ref<GUI_ContentProgression> self(this);
    ads->ShowRewardVideoAds("Double_Prize", [self](bool ok) {
        GUI_ContentProgression* s = self.get();
        // Checked again because time passes while the video runs: the strip may be gone or hidden,
        // or the doubling already used.
        if (!ok || !s || s->isDoubleReward || s->movedOn) return;
        // Marked as used before the fragments are added, so a second finished video gives nothing.
        s->isDoubleReward = true;
        s->ApplyButtonRule();
        UserDataService* profile = Profile();
        if (s->IsEventMap()) {
            eng::log::Info("Undefine feature");
        } else if (profile) {
            profile->AddFragmentToProgress(s->doubleFragmentCount);
        }
        // The count is read back from the profile rather than added up here, so the bar shows what
        // was really kept. If it now meets the target, the prize opens as it would after the
        // flight.
        if (profile) s->currentProgressInfo = profile->UserData.DefaultProgressionInfo;
        s->LastFragmentCount = s->currentProgressInfo.CurrentFragmentProgression;
        s->TotalFragmentCollected = s->LastFragmentCount;
        s->ShowBar(s->LastFragmentCount);
        if (s->fishHeadRequire > 0 && s->LastFragmentCount == s->fishHeadRequire) {
            if (s->IsSkipOffer()) {
                eng::log::Error("Finish anim, call Tutorial Map Here, and Here");
                SetShown(s->mapButton, profile && profile->UserData.IsActiveMapOcean);
                s->MaybeOpenMapTutorial(true);
            } else {
                s->OpenOffer();
            }
        }
        GameAnalytics::Log(GameAnalytics::Battle(MatchStartedCount(), "hero_fill_RW"));
    });
}

// Gathers the heads of both lists without repeats, so one that is on the glove and also in
// listHeadAnim is destroyed once. The lists are emptied first, and the tweens are killed before
// their heads are destroyed.
void GUI_ContentProgression::ClearHeads() {
    auto& tweens = eng::TweenSystem::Of(engine());
    std::vector<eng::GameObject*> all = listHeadAnim;
    for (eng::GameObject* h : listHeadGo)
        if (std::find(all.begin(), all.end(), h) == all.end()) all.push_back(h);
    listHeadGo.clear();
    listHeadAnim.clear();
    for (eng::GameObject* h : all) {
        tweens.KillTarget(h);
        engine().Destroy(h);
    }
}

void GUI_ContentProgression::OnHide() {
    // The routine stops before the heads are cleared, so it cannot add new ones. Killing the
    // strip's own tween also ends a fade to the next prize before its completion step.
    if (headRoutine) StopRoutine(headRoutine);
    headRoutine = 0;
    isRunAnimProgression = false;
    ClearHeads();
    eng::TweenSystem::Of(engine()).KillTarget(this);
    if (IsEventMap()) {
        eng::log::Info("Undefine this feature");
    } else if (auto* track = ProgressionMapManager::Instance()) {
        // Moves the track on even if the offer was left open or the map tutorial took its place.
        // movedOn then turns away popup and video callbacks that arrive after hiding.
        track->RefreshProgressStatus(true);
        movedOn = true;
    }
    // Forgets the match, so an Init without a new player shows dashes instead of old results.
    player.reset();
}

void GUI_ContentProgression::OnDestroy() {
    // The tween system is looked up first because the strip can be destroyed when the engine has
    // none, and then there is no tween to kill.
    if (engine().GetSystem<eng::TweenSystem>()) eng::TweenSystem::Of(engine()).KillTarget(this);
}

GUI_ContentProgression* GUI_ContentProgression::Build(eng::GameObject& place) {
    auto* c = place.AddComponent<GUI_ContentProgression>();

    // Left: the player's fish with its glove, and the match's result under it.
    c->PosClone = panel::MakeBox(place, "PosClone", {340, 220}, {-560, 70});
    c->preview = FishRenderTexture::Build(*c->PosClone);
    struct Tile {
        const char* name;
        const char* caption;
        eng::Ref<eng::Text>* value;
        float x;
    };
    eng::Ref<eng::Text> heads;
    // The tiles are centred under the fish at -560, 180 units apart; at 160 wide they leave gaps
    // of 20. Each entry holds the address of the component's own text reference, which the loop
    // fills.
    const Tile tiles[] = {{"Place", "PLACE", &c->txtRanking, -740},
                          {"Kills", "KILLS", &c->txtKilled, -560},
                          {"Heads", "HEADS", &c->txtHeads, -380}};
    for (const Tile& t : tiles) {
        eng::GameObject* tile = panel::MakeBox(place, t.name, {kResultTile.x, kResultTile.y}, {t.x, -130});
        panel::AddImage(*tile, Palette::Deep, eng::UIShape::RoundedRect, 20);
        panel::MakeLabel(*tile, "Caption", t.caption, 26, Palette::Mist, {kResultTile.x, 36}, {0, -8}, {0.5f, 1});
        *t.value = panel::MakeLabel(*tile, "Value", "", 54, Palette::Foam, {kResultTile.x, 70}, {0, 10}, {0.5f, 0});
    }
    c->NoProgress = panel::MakeLabel(place, "NoProgress", "Every prize of the ocean is yours", 44, Palette::Mist,
                                     {900, 70}, {260, 0});
    c->NoProgress->gameObject()->SetActive(false);

    // Middle: the target's own picture on a card, its lock and name.
    c->unlockPanel = panel::MakeBox(place, "UnlockPanel", {280, 340}, {-60, 10});
    panel::AddImage(*c->unlockPanel, Palette::Deep, eng::UIShape::RoundedRect, 28);
    eng::GameObject* cur = panel::MakeBox(*c->unlockPanel, "ImgCurrentProgress", {240, 220}, {0, 40});
    c->imgCurrentProgress = panel::AddImage(*cur, kWhite, eng::UIShape::Circle);
    // Same box as the current picture and drawn clear at first, so that AnimateNextProgress can
    // cross-fade the two in place.
    eng::GameObject* next = panel::MakeBox(*c->unlockPanel, "ImgNextProgress", {240, 220}, {0, 40});
    c->imgNextProgress = panel::AddImage(*next, kClear, eng::UIShape::Circle);
    // The interface's own lock, as on the shop's grids and the ocean map.
    c->lockIcon = MakeIcon(*c->unlockPanel, "Lock", Icon::Lock, {72, 72}, {100, -60})->gameObject();
    c->txtCurrentName = panel::MakeLabel(*c->unlockPanel, "Name", "", 34, Palette::Foam, {260, 50}, {0, -130});

    // Right: what is being won, the bar and the doubling.
    c->headContent = panel::MakeBox(place, "HeadContent", {560, 340}, {460, 0});
    c->TitleProgress = panel::MakeLabel(*c->headContent, "TitleProgress", "NEW HERO", 56, Palette::Coral, {540, 70},
                                        {0, 125});
    c->txtLevel = panel::MakeLabel(*c->headContent, "Level", "Level 1", 36, Palette::Mist, {540, 50}, {0, 70});
    c->posHeadCollected = panel::MakeBox(*c->headContent, "PosHeadCollected", {64, 64}, {-230, 0});
    c->particle = popup::MakePulseRing(*c->posHeadCollected, "Particle", {130, 130}, {0, 0});
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* icon = panel::MakeBox(*c->posHeadCollected, i == 0 ? "IconHero" : "IconGlove", {56, 56});
        c->listIconFragment[i] = panel::AddImage(*icon, Palette::Mist, eng::UIShape::Circle);
    }
    const panel::ProgressBar bar = panel::MakeProgressBar(*c->headContent, "SliderProgress", {360, 48}, {-10, 0}, 24);
    eng::GameObject* track = bar.track;
    eng::Slider* slider = bar.slider;
    slider->SetRange(0, 1);
    slider->SetValue(0, false);
    c->sliderProgress = slider;
    c->txtProgress = panel::MakeLabel(*track, "TxtProgress", "0/0", 34, Palette::Foam, {360, 48});
    c->txtNumberHeadDouble = panel::MakeLabel(*c->headContent, "TxtNumberHeadDouble", "+0", 44, Palette::Lagoon,
                                              {110, 60}, {235, 0});
    c->rewardGo = panel::MakeButton(*c->headContent, "BtnDoubleReward", "x2 HEADS (VIDEO)", {420, 84}, {0, -110},
                                    {0.5f, 0.5f}, Palette::Lagoon, Palette::Abyss, 38);
    // Off from the start; ApplyButtonRule turns it on once a match with something to double has
    // been shown.
    c->rewardGo->interactable = false;

    // The heads sit on the glove of the fish at the left.
    c->posGlove = {-420, 60};
    // The click handler holds a Ref and checks it, so a press after the component is gone does
    // nothing.
    eng::Ref<GUI_ContentProgression> self = c;
    c->rewardGo->onClick.Connect([self] {
        if (auto* s = self.get()) s->OnClickDoubleReward();
    });
    return c;
}

}  // namespace gb
