/*
 * Builds the hero and glove cards, works out the lock state of each from the player's profile, and
 * handles choosing an item or unlocking it by video. CheckUnlockStatus is the centre: it asks the
 * kind's LockState hook, and ApplyState then switches the state objects, texts, badges and art. A
 * click changes the shared last-chosen id and announces RequestUpdateShopItem, which brings
 * enabled cells back to CheckUnlockStatus. A card must be built first and given its item by Init
 * second, because Init writes into the widgets that building creates.
 */
#include "game/screens/ShopCells.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/GameConfigManager.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/HeroArt.h"
#include "game/screens/Icons.h"
#include "game/screens/MapOcean.h"
#include "game/panels/PanelStyle.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;

namespace {

// Without a running analytics service the event is dropped.
void Event(const char* name) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
}

// An empty string counts as blank too, since the search then finds nothing and gives npos.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void SetActive(eng::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// White with zero alpha hides an image while its object stays active, so showing it again only
// takes a colour change.
constexpr eng::Color kClear{1, 1, 1, 0};
// One size for both measuring and drawing: ReloadObject wraps the tooltip text at this size and
// BuildInto makes its label with it. If the two differed, lines would break at the wrong width.
constexpr float kTooltipFont = panel::Type::Caption;

}  // namespace

// Unlocked is tested before passed, so a Progression hero found in both lists is Selectable rather
// than asking for a video.
std::optional<CellLock> FishLockState(const FishShopItem& shop, const std::string& id, const gb::UserData& u) {
    switch (shop.UnlockType) {
        case FishUnlockType::Free: return CellLock::Selectable;
        case FishUnlockType::VideoReward:
            return Contains(u.listFishUnlocked, id) ? CellLock::Selectable : CellLock::AdvertLock;
        case FishUnlockType::Progression:
            if (Contains(u.listFishUnlocked, id)) return CellLock::Selectable;
            return Contains(u.listFishPassProgression, id) ? CellLock::AdvertLock : CellLock::FragmentLock;
    }
    // Each case above returns, so this is reached only by a number outside the enum. The empty
    // answer makes CheckUnlockStatus leave the cell as it is.
    eng::log::Error("Undefine Type {0}", static_cast<int>(shop.UnlockType));
    return std::nullopt;
}

// Reads the glove lists only. Glove ids may equal hero ids, so mixing the lists would let a hero
// unlock a glove.
std::optional<CellLock> BladeLockState(const BladeShopItem& shop, const std::string& id, const gb::UserData& u) {
    switch (shop.UnlockType) {
        case BladeUnlockType::Free: return CellLock::Selectable;
        case BladeUnlockType::VideoReward:
            return Contains(u.listBladeUnlocked, id) ? CellLock::Selectable : CellLock::AdvertLock;
        case BladeUnlockType::Progression:
            if (Contains(u.listBladeUnlocked, id)) return CellLock::Selectable;
            return Contains(u.listBladePassProgression, id) ? CellLock::AdvertLock : CellLock::FragmentLock;
    }
    eng::log::Error("Undefine Type {0}", static_cast<int>(shop.UnlockType));
    return std::nullopt;
}

std::optional<FragmentCount> TrackFragmentsOf(const gb::UserData& profile, const std::string& id, bool isHero) {
    // The track's manager keeps its current target in the profile (a filler step is
    // resolved there to the item it chose); a named step of the manager must agree.
    const ProgressionUserInfo& target = profile.DefaultProgressionInfo;
    // An empty id is refused first, because it would otherwise match a profile that has no current
    // target.
    if (id.empty() || target.CurrentIDProgression != id) return std::nullopt;
    if (target.CurrentTypeProgression != (isHero ? ProgressionMapManager::fishType : ProgressionMapManager::bladeType))
        return std::nullopt;
    if (ProgressionMapManager::IsInstanceValid()) {
        const std::optional<ProgressUnlockItem> step = ProgressionMapManager::Instance()->CurrentProgressItem();
        if (!step) return std::nullopt;  // no track loaded: nothing is collected for
        // A step with an empty id is a filler, so the profile's target stands for it. A step that
        // names another item means the profile and the track disagree, and no counts are given.
        if (!step->id.empty() && step->id != id) return std::nullopt;
    }
    return FragmentCount{target.CurrentFragmentProgression, target.TargetFragmentProgression};
}

// --- the badge --------------------------------------------------------------------

void NotificationIcon::Init(int count) {
    // The count must exceed the minimum: with minimum 0, a count of 0 shows nothing and 1 shows
    // "1". The disc is hidden by alpha and the number by empty text, so the objects stay active.
    const bool shown = count > minimum;
    if (eng::Image* b = background.get()) b->color = shown ? eng::Color{1, 1, 1, 1} : kClear;
    if (eng::Text* t = number.get()) t->text = shown ? std::to_string(count) : "";
}

// --- a cell -----------------------------------------------------------------------

void ShopItemCell::OnEnable() {
    // The handler is made once and kept, so that OnDisable can hand the same one back to the bus
    // and repeated enabling does not create more of them.
    if (!listener) listener = MakeMessageHandler([this](const Message&) { CheckUnlockStatus(); });
    if (auto* bus = MessageBus::Instance()) bus->Subscribe(MessageBusType::RequestUpdateShopItem, listener);
    // What changed while it was away (another page, a hidden panel) shows at once.
    if (!Id.empty()) CheckUnlockStatus();
}

// Either may be absent: the bus may not be running, and the listener is unset if the cell was
// never enabled.
void ShopItemCell::OnDisable() {
    if (auto* bus = MessageBus::Instance(); bus && listener)
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);
}

// Id and the shop record must be set before this call, because DisplayName, Description and
// LockState read them.
void ShopItemCell::ReloadObject() {
    if (eng::Text* t = nameText.get()) t->text = DisplayName();
    if (eng::Text* t = descriptionText.get()) t->text = Description();
    // Must come after the plain description: BuildInto points descriptionText and tooltipText at
    // the same label, so the last write wins and the wrapped text stays. The wrap width of 262 is
    // a little under the label's 270.
    if (eng::Text* t = tooltipText.get()) t->text = panel::Wrapped(Description(), kTooltipFont, 262);
    // A tooltip left open for the previous text is closed.
    SetActive(tooltip, false);
    CheckUnlockStatus();
}

// An empty answer from LockState skips ApplyState, so the last state stays on screen. The effect
// comes after ApplyState on purpose: for a glove it repaints the picture in full colour, which
// PaintArt would otherwise dim again.
void ShopItemCell::CheckUnlockStatus() {
    auto* profile = UserDataService::Instance();
    if (!profile) return;
    const std::optional<CellLock> state = LockState(profile->UserData);
    if (state) ApplyState(*state);
    if (IsAlwayShowSpeicalEffect) ShowSpeicalEffect();
}

// Runs on every refresh, so it must give the same picture when nothing has changed. It is called
// only from CheckUnlockStatus, which has already made sure the profile service exists.
void ShopItemCell::ApplyState(CellLock state) {
    State = state;
    if (firstLookId != Id) {  // a cell given another item (the up-next card) starts afresh
        firstLookId = Id;
        // Remembers whether this item was already owned, so that only a later change from locked
        // to owned counts as news.
        ownedAtFirstLook = state == CellLock::Selectable;
        IsNew = false;
    }
    // Example: a glove first seen locked stores false; when a refresh finds it Selectable, IsNew
    // turns true and the stored value becomes true, so the next refresh does not raise it again.
    // An unset value does not equal false, so it raises nothing.
    if (state == CellLock::Selectable && ownedAtFirstLook == false) {
        IsNew = true;
        ownedAtFirstLook = true;  // news once: choosing it clears the mark for good
    }
    // The array index is the number of the CellLock value, which is why BuildInto must fill the
    // array in enum order.
    for (int i = 0; i < 3; ++i) SetActive(UnlockByTemplates[static_cast<size_t>(i)], i == static_cast<int>(state));
    const bool chosen = IsLastChosen();
    switch (state) {
        case CellLock::Selectable:
            // The chosen item cannot be chosen again: its button stops reacting and the "Chosen"
            // mark takes the place of the "Choose" text.
            if (eng::Button* b = selectButton.get()) b->interactable = !chosen;
            SetActive(selectedMark, chosen);
            if (eng::Text* t = unselectedText.get()) t->SetEnabled(!chosen);
            if (eng::Button* b = tooltipButton.get()) b->gameObject()->SetActive(false);
            break;
        case CellLock::AdvertLock:
            // The "?" appears only when there is text behind it.
            if (eng::Button* b = tooltipButton.get()) b->gameObject()->SetActive(!IsBlank(Description()));
            break;
        case CellLock::FragmentLock: {
            auto* profile = UserDataService::Instance();
            const std::optional<FragmentCount> counts = TrackFragmentsOf(profile->UserData, Id, IsHero());
            // When the item is not the current target the old counts are kept. They do no harm on
            // screen, because onTrack below also needs fresh counts.
            if (counts) {
                FishFragmentCollected = counts->collected;
                FishFragmentRequire = counts->required;
            }
            // For example, 3 of 5 gives 0.6. A required count of 0 gives 0 instead of a division
            // by zero.
            const float value = FishFragmentRequire > 0 ? static_cast<float>(FishFragmentCollected) /
                                                              static_cast<float>(FishFragmentRequire)
                                                        : 0.0f;
            if (eng::Slider* s = fragmentSlider.get()) s->SetValue(value, false);
            if (eng::Text* t = fragmentText.get())
                t->text = fmt::format("{0} / {1}", FishFragmentCollected, FishFragmentRequire);
            if (eng::Button* b = tooltipButton.get()) b->gameObject()->SetActive(!IsBlank(Description()));
            const std::string& target = profile->UserData.DefaultProgressionInfo.CurrentIDProgression;
            eng::log::Info("NumberFishFragment.value {} {} {}", value, Id, target);
            // Being the target is not enough: at 0 of 5 the card still shows the lock and its
            // level, and from 1 of 5 the bar and the count take over.
            const bool onTrack = counts && FishFragmentCollected >= 1;
            if (eng::Slider* s = fragmentSlider.get()) s->gameObject()->SetActive(onTrack);
            if (eng::Text* t = fragmentText.get()) t->SetEnabled(onTrack);
            SetActive(progressLockedMark, !onTrack);
            if (eng::Text* t = lockLevelText.get()) {
                const int at =
                    ProgressionMapManager::IsInstanceValid()
                        ? ProgressionMapManager::Instance()->GetLevelUnlockItem(Id, IsHero() ? ShopItemType::Fish
                                                                                             : ShopItemType::Blade)
                        : -1;
                // A level of 0 or below, including the -1 used when no manager runs, means no
                // level is known, so the general text is shown.
                t->text = at > 0 ? LevelUnlockLabel(at) : "On the track";
            }
            break;
        }
    }
    ShowBadges(state, chosen);
    PaintArt(state);
}

// The ring and the corner badge exclude each other: an owned, chosen card has the ring, while an
// owned card that is not chosen has the check. A locked card keeps its video or lock icon even if
// its id is the last chosen one.
void ShopItemCell::ShowBadges(CellLock state, bool chosen) {
    const bool ring = state == CellLock::Selectable && chosen;
    SetActive(chosenRing, ring);
    // A locked item cannot be news, so the mark is dropped if the item is no longer owned.
    if (state != CellLock::Selectable) IsNew = false;
    SetActive(newBadge, IsNew && !chosen);
    if (eng::Image* badge = stateBadge.get()) {
        const Icon icon = state == CellLock::AdvertLock     ? Icon::Video
                          : state == CellLock::FragmentLock ? Icon::Lock
                                                            : Icon::Check;
        badge->picture = PictureOf(IconArt(icon));
        // With no picture for the icon the badge is hidden, rather than drawn as an empty image.
        badge->gameObject()->SetActive(!ring && badge->picture != nullptr);
    }
}

// The new choice is stored before the message goes out, because each listening cell compares its
// own Id with it to move the ring. OnSelect also runs before the message, so the owner has handled
// the choice by the time cells refresh.
void ShopItemCell::OnClickSelected() {
    SetLastChosen();
    IsNew = false;
    if (OnSelect) OnSelect(Index);
    MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem));
}

void ShopItemCell::OnClickWatchVideo() {
    // Logged before the adverts service is looked up, so it counts the tap even when no video can
    // be shown.
    Event("atb_rewarded_ad_eligible");
    auto* ads = AdsMediationManager::Instance();
    if (!ads) return;
    // The answer may arrive after the panel and its cells are gone. The Ref then gives null and
    // the result is ignored, where a plain this would dangle.
    eng::Ref<ShopItemCell> self = this;
    ads->ShowRewardVideoAds(Placement(), [self](bool ok) {
        if (ShopItemCell* c = self.get()) c->OnFinishWatchedVideo(ok);
    });
}

void ShopItemCell::OnFinishWatchedVideo(bool isSuccess) {
    if (!isSuccess) return;
    auto* profile = UserDataService::Instance();
    if (!profile) return;
    // Unlocking comes before choosing, so the refresh announced by OnClickSelected already finds
    // the item owned. That call is virtual, so a hero also logs its change event.
    Unlock(*profile);
    OnClickSelected();
}

// Only switches the effect on. BuildInto creates it switched off, and a refresh does not hide it
// again.
void ShopItemCell::ShowSpeicalEffect() { SetActive(specialEffect, true); }

void ShopItemCell::OnClickOnLockItem() {
    eng::GameObject* t = tooltip;
    if (!t || IsBlank(Description())) return;
    // Flips the current state, so a second tap on "?" closes the tooltip.
    t->SetActive(!t->activeSelf());
}

// --- heroes -----------------------------------------------------------------------

void GUI_FishItem::Init(const std::string& id, const FishShopItem& shopItem, int index,
                        std::function<void(int)> onSelect) {
    // Id and ShopItem are stored before ReloadObject, which reads both through the virtual hooks.
    Id = id;
    ShopItem = shopItem;
    Index = index;
    OnSelect = std::move(onSelect);
    ReloadObject();
    if (eng::Image* b = boosterImage.get()) b->color = HeroColor(Id + shopItem.boosterIcon);
}

std::optional<CellLock> GUI_FishItem::LockState(const gb::UserData& u) const { return FishLockState(ShopItem, Id, u); }
bool GUI_FishItem::IsLastChosen() const { return ChoseFish::LastSelectFishAssetID() == Id; }
// This id is shared by all hero cells, so writing it also takes the choice away from the previous
// cell at its next refresh. The profile is not touched here; in this class only Unlock writes
// FishIdSelected.
void GUI_FishItem::SetLastChosen() { ChoseFish::lastSelectFishId = Id; }

void GUI_FishItem::Unlock(UserDataService& profile) {
    profile.UnlockFish(Id);
    profile.UserData.FishIdSelected = Id;
    // A cell outside a grid keeps Index at -1 and must not overwrite the shared grid position.
    if (Index >= 0) UserDataService::fishAssetIndex = Index;
}

void GUI_FishItem::OnClickSelected() {
    // The base does the choosing and announces it; the event follows and exists for heroes only.
    ShopItemCell::OnClickSelected();
    Event("hero_change");
}

std::string GUI_FishItem::DisplayName() const {
    const FishAsset* a = GameConfigManager::Instance()->FishAssetsConfig.FindFishAssetById(Id);
    // An id without an asset record is shown as it is, so the card still has a name.
    return a ? a->DisplayName : Id;
}

void GUI_FishItem::PaintArt(CellLock state) {
    // The full image when selectable, the disabled one when locked.
    if (FishRenderTexture* a = art.get()) a->Init(Id, "", state != CellLock::Selectable);
}

// --- gloves -----------------------------------------------------------------------

void GUI_BladeItem::Init(const std::string& id, const BladeShopItem& shopItem, int index,
                         std::function<void(int)> onSelect) {
    Id = id;
    ShopItem = shopItem;
    Index = index;
    OnSelect = std::move(onSelect);
    // Must be set before ReloadObject, whose painting uses it to pick the image that shows.
    isOverflowImg = shopItem.IsOverflowImg;
    ReloadObject();
}

std::optional<CellLock> GUI_BladeItem::LockState(const gb::UserData& u) const {
    return BladeLockState(ShopItem, Id, u);
}
bool GUI_BladeItem::IsLastChosen() const { return ChoseFish::LastSelectBladeAssetID() == Id; }
void GUI_BladeItem::SetLastChosen() { ChoseFish::lastSelectBladeId = Id; }

void GUI_BladeItem::Unlock(UserDataService& profile) {
    profile.UnlockBlade(Id);
    profile.UserData.BladeIdSelected = Id;
    // As with heroes, a negative Index leaves the shared position alone.
    if (Index >= 0) UserDataService::bladeAssetIndex = Index;
}

std::string GUI_BladeItem::DisplayName() const {
    const BladeAsset* a = GameConfigManager::Instance()->FishAssetsConfig.FindBladeAssetById(Id);
    return a ? a->DisplayName : Id;
}

// Never blank, so a locked glove always has its "?" button. A Free glove would get the video text
// too, but it is Selectable and its button stays hidden.
std::string GUI_BladeItem::Description() const {
    return ShopItem.UnlockType == BladeUnlockType::Progression ? "Won on the progression track."
                                                               : "Watch a video to unlock this glove.";
}

void GUI_BladeItem::PaintSelectable() {
    // Both images carry the glove's picture; the one for its frame shows.
    const eng::Color white{1, 1, 1, 1};
    // Exactly one of the two images gets white and the other gets zero alpha. Both are set each
    // time, so a cell given another glove with a different frame switches over correctly.
    if (eng::Image* a = bladeFullImg.get()) ShowGlovePicture(*a, Id, 1, isOverflowImg ? kClear : white);
    if (eng::Image* b = bladeFullImg2.get()) ShowGlovePicture(*b, Id, 1, isOverflowImg ? white : kClear);
}

// Starts from the full-colour picture on every call, so a glove that has just been unlocked loses
// its dimming without a separate step.
void GUI_BladeItem::PaintArt(CellLock state) {
    PaintSelectable();
    if (state == CellLock::Selectable) return;
    // The visible image dimmed as every locked picture is.
    eng::Image* visible = isOverflowImg ? bladeFullImg2.get() : bladeFullImg.get();
    // Only the visible image is tinted, as the other must keep its zero alpha to stay hidden.
    if (visible && visible->picture) visible->color = kLockedArtTint;
}

void GUI_BladeItem::ShowSpeicalEffect() {
    ShopItemCell::ShowSpeicalEffect();
    // Repaints after the glow is switched on, which undoes the locked tint: a glove with the
    // effect is shown in full colour even while it is still locked.
    PaintSelectable();
}

// --- the cell's look --------------------------------------------------------------

template <typename Cell>
Cell* ShopItemCell::BuildCell(eng::GameObject& parent, const std::string& templateName) {
    // The cell comes back without an item; the caller must still run Init on it.
    eng::GameObject* card = parent.engine().CreateObject(templateName, &parent);
    card->AddComponent<eng::RectTransform>();
    Cell* cell = card->AddComponent<Cell>();
    cell->BuildInto(*card);
    return cell;
}
// The template's body is in this source file, so other files can link only against the kinds
// instantiated here. A new kind of cell needs its own line.
template GUI_FishItem* ShopItemCell::BuildCell<GUI_FishItem>(eng::GameObject&, const std::string&);
template GUI_BladeItem* ShopItemCell::BuildCell<GUI_BladeItem>(eng::GameObject&, const std::string&);

GUI_BladeItem* GUI_BladeItem::Build(eng::GameObject& parent) {
    GUI_BladeItem* cell = BuildCell<GUI_BladeItem>(parent, "BladeItem");
    eng::GameObject* card = cell->gameObject();
    // Two pictures of the glove: the framed one and the larger one that overflows.
    constexpr float kCentring = 0.5f - kGloveLevel1Centre;
    // The sideways offset is the image width times the distance of the glove's centre from the
    // middle. If that centre lay at 0.4 of the width, this image would move 24 units and the 290
    // wide one 29, so both stay centred on the card.
    eng::GameObject* pic = panel::MakeBox(*card, "BladeArt", {240, 100}, {240 * kCentring, -56}, {0.5f, 1});
    cell->bladeFullImg = panel::AddImage(*pic, kClear, eng::UIShape::Rect);
    // The picture must not catch taps meant for the controls of the card.
    cell->bladeFullImg->raycastTarget = false;
    eng::GameObject* pic2 = panel::MakeBox(*card, "BladeArt2", {290, 121}, {290 * kCentring, -46}, {0.5f, 1});
    cell->bladeFullImg2 = panel::AddImage(*pic2, kClear, eng::UIShape::Rect);
    cell->bladeFullImg2->raycastTarget = false;
    // The shared layout also made the hero art; a glove card switches it off and draws its own two
    // images.
    if (FishRenderTexture* a = cell->art.get()) a->gameObject()->SetActive(false);
    // The badges stay on top of the pictures.
    for (eng::GameObject* top :
         {cell->newBadge, cell->stateBadge ? cell->stateBadge->gameObject() : nullptr, cell->tooltip})
        if (top) top->SetSiblingIndex(card->ChildCount() - 1);
    return cell;
}

// A card: the name along the top, the art in the middle, the state row at the bottom,
// the state's badge at the top right and NEW at the top left. The card's size is set by
// the grid; everything inside is placed from its edges.
void ShopItemCell::BuildInto(eng::GameObject& card) {
    using panel::kCorner;
    using panel::kSpace;
    using panel::Type;
    eng::Engine& e = card.engine();

    // Behind the face: the chosen ring, and the glow of the can-unlock cell.
    eng::GameObject* ringGo = e.CreateObject("ChosenRing", &card);
    // The negative margin makes the ring larger than the card, and the face, created later, covers
    // its middle so that only a rim shows. The corner radius grows by the same amount to keep the
    // rim even.
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-kSpace);
    panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::RoundedRect, kCorner + kSpace)->raycastTarget = false;
    ringGo->SetActive(false);
    chosenRing = ringGo;
    eng::GameObject* fx = e.CreateObject("SpecialEffect", &card);
    fx->AddComponent<eng::RectTransform>()->Stretch(-kSpace);
    eng::Image* glow = panel::AddImage(*fx, Palette::Lagoon, eng::UIShape::RoundedRect, kCorner + kSpace);
    glow->color.a = 0.35f;
    glow->raycastTarget = false;
    fx->SetActive(false);
    specialEffect = fx;
    eng::GameObject* face = e.CreateObject("Face", &card);
    face->AddComponent<eng::RectTransform>()->Stretch(0);
    panel::AddImage(*face, Palette::Deep, eng::UIShape::RoundedRect, kCorner);

    nameText = panel::MakeLabel(card, "Name", "", Type::Label, Palette::Foam, {300, 5 * kSpace}, {0, -kSpace},
                                {0.5f, 1});
    eng::GameObject* artBox = panel::MakeBox(card, "Art", {240, 120}, {0, -6 * kSpace}, {0.5f, 1});
    art = FishRenderTexture::Build(*artBox);

    // State 0: choose.
    eng::GameObject* free = panel::MakeBox(card, "Selectable", {270, 64}, {0, 10}, {0.5f, 0});
    selectButton = panel::MakeButton(*free, "Select", "", {250, 60}, {0, 0}, {0.5f, 0.5f},
                                     panel::ButtonStyle::Secondary, Type::Label);
    // The button's own label is switched off, and a separate "Choose" text is used that ApplyState
    // can hide by itself.
    if (eng::Text* label = panel::ButtonLabel(*selectButton.get())) label->SetEnabled(false);
    unselectedText = panel::MakeLabel(*selectButton->gameObject(), "Choose", "Choose", Type::Label, Palette::Foam,
                                      {240, 50});
    // Created after the button, so it lies over it when shown; it has the same 250 by 60 size and
    // covers it fully.
    eng::GameObject* mark = panel::MakeBox(*free, "SelectedMark", {250, 60});
    panel::AddImage(*mark, Palette::Lagoon, eng::UIShape::RoundedRect, 30)->raycastTarget = false;
    panel::MakeLabel(*mark, "Chosen", "Chosen", Type::Label, Palette::Abyss, {240, 50});
    selectedMark = mark;

    // State 1: a video unlocks it.
    eng::GameObject* advert = panel::MakeBox(card, "AdvertLock", {270, 64}, {0, 10}, {0.5f, 0});
    // Shifted 30 to the left to leave room for the "?" button: in a box 270 wide, the 200 wide
    // button runs from -130 to 70, which leaves 65 free on the right.
    watchButton = MakeIconLabelButton(*advert, "Watch", Icon::Video, "Unlock", {200, 60}, {-30, 0}, {0.5f, 0.5f},
                                      panel::ButtonStyle::Primary, Type::Label);

    // State 2: won on the track: its heads on a bar while it is the target, else the
    // level it is won at.
    eng::GameObject* frag = panel::MakeBox(card, "FragmentLock", {270, 64}, {0, 10}, {0.5f, 0});
    fragmentIcon = MakeIcon(*frag, "FragmentIcon", Icon::Head, {40, 40}, {kSpace, 0}, {0, 0.5f});
    const panel::ProgressBar bar = panel::MakeProgressBar(*frag, "FragmentSlider", {160, 18}, {56, 12}, 9,
                                                          Palette::Abyss, {0, 0.5f});
    bar.fill->raycastTarget = false;
    fragmentSlider = bar.slider;
    fragmentText = panel::MakeLabel(*frag, "FragmentText", "0 / 0", Type::Caption, Palette::Foam, {160, 28}, {56, -14},
                                    {0, 0.5f});
    // Shares the box with the bar and the count; ApplyState shows either this or those two.
    eng::GameObject* locked = panel::MakeBox(*frag, "ProgressLocked", {200, 50}, {0, 0}, {0, 0.5f});
    MakeIcon(*locked, "LockIcon", Icon::Lock, {40, 40}, {kSpace, 0}, {0, 0.5f});
    lockLevelText = panel::MakeLabel(*locked, "Text", "On the track", Type::Caption, Palette::Mist, {150, 50}, {56, 0},
                                     {0, 0.5f}, {eng::HAlign::Left, eng::VAlign::Middle});
    progressLockedMark = locked;

    // The order must follow the CellLock numbers 0, 1 and 2, because ApplyState picks the active
    // object by index.
    UnlockByTemplates = {free, advert, frag};

    // The badges.
    // Under the name row, at the art's two upper corners.
    stateBadge = MakeIcon(card, "StateBadge", Icon::Check, {44, 44}, {-kSpace * 1.5f, -6 * kSpace}, {1, 1});
    eng::GameObject* fresh = panel::MakeCard(card, "NewBadge", {76, 36}, {kSpace * 1.5f, -6 * kSpace}, {0, 1},
                                             Palette::Coral);
    panel::MakeLabel(*fresh, "Text", "NEW", Type::Caption, Palette::Abyss, {76, 36});
    // Stays hidden until ShowBadges finds news.
    fresh->SetActive(false);
    newBadge = fresh;

    // The description behind the "?" of a locked cell.
    eng::GameObject* tipButtonParent = panel::MakeBox(card, "TooltipArea", {64, 64}, {-6, 10}, {1, 0});
    tooltipButton = panel::MakeButton(*tipButtonParent, "TooltipButton", "?", {56, 56}, {0, 0}, {0.5f, 0.5f},
                                      panel::ButtonStyle::Secondary, Type::Label);
    eng::GameObject* tip = panel::MakeCard(card, "Tooltip", {280, 150}, {0, -kSpace}, {0.5f, 1}, Palette::Abyss);
    tooltipText = panel::MakeLabel(*tip, "Text", "", kTooltipFont, Palette::Foam, {270, 140});
    tooltip = tip;
    tip->SetActive(false);
    // The same label serves as description and tooltip, so ReloadObject writes to it twice.
    descriptionText = tooltipText;

    // The handlers hold a Ref rather than a bare this, so a click that arrives after the cell is
    // gone does nothing.
    eng::Ref<ShopItemCell> self = this;
    selectButton->onClick.Connect([self] {
        if (ShopItemCell* c = self.get()) c->OnClickSelected();
    });
    watchButton->onClick.Connect([self] {
        if (ShopItemCell* c = self.get()) c->OnClickWatchVideo();
    });
    tooltipButton->onClick.Connect([self] {
        if (ShopItemCell* c = self.get()) c->OnClickOnLockItem();
    });
}

}  // namespace gb
