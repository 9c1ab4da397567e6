// The cells of the hero and glove grids, their lock rules and the small counter badge.
//
// A cell shows one catalogue item in one of three states (UnlockByTemplates; exactly
// one of the three state objects is active):
//   0 Selectable    choose it (its marks say whether it is the last chosen one)
//   1 AdvertLock    watch a rewarded video to unlock it
//   2 FragmentLock  won on the progression track; a hero that is the track's current
//                   target shows its fragments collected / required on a slider
// The rules are the free functions FishLockState and BladeLockState (below), applied
// to the profile at every CheckUnlockStatus. While a cell is active it listens to
// RequestUpdateShopItem and re-reads its state; choosing or unlocking a cell announces
// that message, so the marks move to the new choice on every cell and the panel.
//
// Decisions of ours:
//  - A glove cell that is fragment locked shows its slider and count only when the
//    glove is the track's current target (as hero cells do); the track's state is read
//    through TrackFragmentsOf, the one place the progression track plugs in.
//  - The tooltip (the item's description) of a locked cell opens and closes with its
//    small "?" button, on every device.
//  - Every cell shows its item's own picture (HeroArt): a hero alone in a hero cell, a
//    glove alone in a glove cell, both dimmed alike while locked (kLockedArtTint, for
//    gloves too: one look for "locked" on both grids). The shop record's booster icon
//    has no picture of its own, so a cell shows none rather than a coloured dot.
//  - One badge language on both grids (the shop's legend says it once): a Lagoon ring
//    and "Chosen" for the last chosen item; a check for an owned item; the video icon
//    for an advert lock; the lock icon for a track lock, with the level it is won at
//    ("Level 7") or, for the track's current target, its heads collected / required.
//  - "NEW" marks an item that became the player's while the cell was up (won on the
//    track, claimed in an offer) and was not chosen since. It lives in the cell, not
//    the profile: what was owned when the grid was made is not news, and a new run
//    starts with nothing new.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/UIElements.h"
#include "game/config/FishDataConfig.h"
#include "game/core/MessageBus.h"
#include "game/profile/UserData.h"

namespace gb {

class UserDataService;
class FishRenderTexture;

enum class CellLock : int { Selectable = 0, AdvertLock = 1, FragmentLock = 2 };

/// A hero's state by its unlock type and the profile: Free selectable; VideoReward
/// selectable once unlocked, else advert lock; Progression selectable once unlocked,
/// else advert lock when won on the track, else fragment lock. Any other type logs
/// "Undefine Type {0}" and answers nothing (the cell keeps its state).
std::optional<CellLock> FishLockState(const FishShopItem& shop, const std::string& id, const gb::UserData& profile);
/// The same rules for gloves (their own unlock type numbers).
std::optional<CellLock> BladeLockState(const BladeShopItem& shop, const std::string& id, const gb::UserData& profile);

/// Fragments collected and required for an item.
struct FragmentCount {
    int collected = 0;
    int required = 0;
};
/// The progression track's fragments for the hero (`isHero`) or glove `id`, or nothing
/// when it is not the track's current target (ids of heroes and gloves may be the same,
/// so the target's type must match: "Hero" or "Glove"). The target is the one the
/// running ProgressionMapManager set in the profile (ProgressionUserInfo); while the
/// manager runs, its current step must agree (nothing without a loaded track).
std::optional<FragmentCount> TrackFragmentsOf(const gb::UserData& profile, const std::string& id, bool isHero);

/// The counter badge: the number on a white disc when above `minimum`, else nothing.
class NotificationIcon : public eng::Component {
public:
    eng::Ref<eng::Image> background;
    eng::Ref<eng::Text> number;
    int minimum = 0;
    void Init(int count);
};

/// What hero and glove cells share; the kind-specific parts are the virtual hooks.
class ShopItemCell : public eng::Component {
public:
    int Index = -1;
    std::string Id;
    /// Called with Index when the cell is chosen (empty for the can-unlock cell).
    std::function<void(int)> OnSelect;
    /// The three state objects, by CellLock.
    std::array<eng::GameObject*, 3> UnlockByTemplates{};
    eng::Ref<eng::Text> nameText, descriptionText, tooltipText, unselectedText, fragmentText;
    eng::Ref<eng::Image> boosterImage, fragmentIcon;
    eng::Ref<eng::Button> selectButton, watchButton, tooltipButton;
    // Objects of the cell's own tree (they live as long as the cell).
    eng::GameObject* selectedMark = nullptr;
    eng::GameObject* tooltip = nullptr;
    eng::GameObject* progressLockedMark = nullptr;
    eng::GameObject* specialEffect = nullptr;
    /// The Lagoon ring around the chosen item's card.
    eng::GameObject* chosenRing = nullptr;
    /// The state's icon at the card's top right (check, video or lock; none when chosen).
    eng::Ref<eng::Image> stateBadge;
    eng::GameObject* newBadge = nullptr;
    /// Under a track lock that is not the current target: the level it is won at.
    eng::Ref<eng::Text> lockLevelText;
    /// The item became the player's since the cell was made, and was not chosen since.
    bool IsNew = false;
    eng::Ref<eng::Slider> fragmentSlider;
    eng::Ref<FishRenderTexture> art;
    bool IsAlwayShowSpeicalEffect = false;
    int FishFragmentRequire = 0;
    int FishFragmentCollected = 0;
    /// The state shown (nothing before the first CheckUnlockStatus).
    std::optional<CellLock> State;

    /// Names the cell's item, reads its texts and state.
    void ReloadObject();
    /// Applies the lock rules to the profile now (see the top of this file).
    void CheckUnlockStatus();
    /// Chooses this item: the last chosen id, OnSelect(Index), RequestUpdateShopItem.
    virtual void OnClickSelected();
    /// "atb_rewarded_ad_eligible", then a rewarded video for this item.
    void OnClickWatchVideo();
    /// Success: unlocked, made the profile's selection and chosen. Failure: nothing.
    void OnFinishWatchedVideo(bool isSuccess);
    virtual void ShowSpeicalEffect();
    /// Shows or hides the tooltip, when its text is not blank.
    void OnClickOnLockItem();

    /// The cell's look (the template): a card of `size` reference units under `parent`.
    template <typename Cell>
    static Cell* BuildCell(eng::GameObject& parent, const std::string& templateName);

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual std::optional<CellLock> LockState(const gb::UserData& profile) const = 0;
    virtual bool IsHero() const = 0;
    virtual bool IsLastChosen() const = 0;
    virtual void SetLastChosen() = 0;
    virtual const char* Placement() const = 0;
    virtual void Unlock(UserDataService& profile) = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string Description() const = 0;
    /// Repaints the art for a state (hero: full or disabled image; glove: tint).
    virtual void PaintArt(CellLock state) = 0;

private:
    void ApplyState(CellLock state);
    void ShowBadges(CellLock state, bool chosen);
    void BuildInto(eng::GameObject& card);
    MessageHandler listener;
    /// Whether the item was owned at the cell's first look at it (see "NEW" above).
    std::optional<bool> ownedAtFirstLook;
    std::string firstLookId;
};

class GUI_FishItem : public ShopItemCell {
public:
    FishShopItem ShopItem;
    void Init(const std::string& id, const FishShopItem& shopItem, int index, std::function<void(int)> onSelect);
    void OnClickSelected() override;
    static GUI_FishItem* Build(eng::GameObject& parent) { return BuildCell<GUI_FishItem>(parent, "FishItem"); }

protected:
    std::optional<CellLock> LockState(const gb::UserData& profile) const override;
    bool IsLastChosen() const override;
    void SetLastChosen() override;
    const char* Placement() const override { return "Unlock_Hero"; }
    bool IsHero() const override { return true; }
    void Unlock(UserDataService& profile) override;
    std::string DisplayName() const override;
    std::string Description() const override { return ShopItem.Description; }
    void PaintArt(CellLock state) override;
};

class GUI_BladeItem : public ShopItemCell {
public:
    BladeShopItem ShopItem;
    /// From the shop record: an overflow glove is drawn with the second image.
    bool isOverflowImg = false;
    eng::Ref<eng::Image> bladeFullImg, bladeFullImg2;
    void Init(const std::string& id, const BladeShopItem& shopItem, int index, std::function<void(int)> onSelect);
    void ShowSpeicalEffect() override;
    static GUI_BladeItem* Build(eng::GameObject& parent);

protected:
    std::optional<CellLock> LockState(const gb::UserData& profile) const override;
    bool IsLastChosen() const override;
    void SetLastChosen() override;
    const char* Placement() const override { return "Unlock_Glove"; }
    bool IsHero() const override { return false; }
    void Unlock(UserDataService& profile) override;
    std::string DisplayName() const override;
    std::string Description() const override;
    void PaintArt(CellLock state) override;

private:
    void PaintSelectable();
};

}  // namespace gb
