// The hero and glove selection: the game's home screen (GUI_ChoseFishHandler).
//
//   ChoseFish::Register(*gui, onQuit, onOpenDeveloperPanel);
//   gui->ShowGUI(GUIName::GUI_ChoseFishHandler);          // the home area
//   gui->ShowGUI(GUIName::GUI_ChoseFishHandler, {true});  // the shop area
//
// Two areas of one panel. The home area shows the chosen hero holding the chosen glove
// (FishRenderImg, with arrows to browse both), the player's name (YourNameInput), the
// progression level (txtRank), the next item worth unlocking, and the buttons Play,
// Shop, Map and Settings. The shop area (GUI_ShopController) holds the hero grid and
// the glove grid on two tabs; choosing a cell makes it the current choice. The browsing
// positions are UserDataService::fishAssetIndex / bladeAssetIndex; the last chosen ids
// (lastSelectFishId, lastSelectBladeId) survive hiding and come from the profile at the
// start of a run. RequestUpdateShopItem keeps the panel and every visible cell in step.
//
// Devices: the focus starts on Play; Tab, the arrows, the d-pad and the stick move it,
// Enter or the pad's A press. The back key (Escape, the pad's Back or B) closes the
// shop area, and on the home area asks to quit (the panel is the first screen).
//
// Decisions of ours:
//  - Playability: a hero or glove is playable when its cell would be selectable. Play
//    with a locked choice does not start a match: the locked choice goes back to the
//    first item and the notice PopupUnlock says so ("That fish is locked. Unlock it or
//    use the starter fish."); the next Play plays the starter set.
//    Refreshing the preview hides the notice.
//  - The name: what is typed is kept as soon as the edit ends (Enter, a press
//    elsewhere, the focus moving on, the game going to the background or closing),
//    trimmed and "Player1" when empty, saved at once and reported as
//    "profile_rename" when it changed. Edit only puts the caret in the field.
//  - The can-unlock cell is filled at every show and every RequestUpdateShopItem.
//  - The grids show twelve cells a page (four a row); the page buttons under the grid
//    turn the open tab's pages, wrapping at both ends.
//  - The Map button opens the ocean map with the placement Home, and the panel is the
//    map's Home button source (its tour points at this Map button). A map won since the
//    last visit starts its tour when the panel has shown.
//  - The home area is composed for the window it is in: the hero large with its glove
//    in the middle, with its name and the glove's row under it, and the hero card on
//    the right (the hero's health, damage and speed against the strongest hero of the
//    catalogue, its passive skill in a sentence, the glove's reach and width drawn to
//    the hero's scale and said in words). The card stretches between the top bar and
//    the bottom row; the preview takes the room left between the card and the window's
//    left edge (LayOutHome, whenever the canvas changes shape), so no half of a 16:9,
//    4:3 or 19.5:9 window stands empty.
//  - The stats are the ones a match plays with: the remote hero values when the
//    remote record has the hero, else the catalogue's.
//  - Colours: a hero or glove with a won colour variant shows a colour button beside its
//    name; each press wears the next won colour (the item's own after the last), at
//    once in the profile, and the preview shows it. A locked item hides the button: a
//    colour is worn on an item the player can play.
//  - The level line (txtRank) is the developer panel's hidden control, as the first
//    screen is where every run can reach it: five presses (click, tap, or Enter / the
//    pad's A with the focus on it, one step up from the hero arrows) run
//    onOpenDeveloperPanel; the count is kept while the panel is hidden.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UIElements.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GloveShapes.h"
#include "game/panels/PanelStyle.h"
#include "game/core/MessageBus.h"
#include "game/screens/ShopCells.h"
#include "game/devpanel/GameConfig.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
class GUIHandlerBase;
class FishRenderTexture;

/// The shop area: the two grids on their tabs.
class GUI_ShopController : public eng::Component {
public:
    /// The grids' content objects (cells are made under them at Init).
    eng::GameObject* fishShop = nullptr;
    eng::GameObject* bladeShop = nullptr;
    /// The tab areas and their toggles.
    std::array<eng::GameObject*, 2> listShop{};
    std::array<eng::Ref<eng::Toggle>, 2> listToggle;
    /// The tab icons (the first hero's and the first glove's pictures) and their two
    /// tints: full colour on the open tab, dimmed on the other.
    std::array<eng::Ref<eng::Image>, 2> toogleIcon;
    eng::Color toogleActiveIcon{1, 1, 1, 1};
    eng::Color toogleInActiveIcon{0.38f, 0.42f, 0.48f, 1};
    std::vector<FishData> fishList;
    std::vector<BladeData> bladeList;
    std::vector<eng::Ref<GUI_FishItem>> fishCells;
    std::vector<eng::Ref<GUI_BladeItem>> bladeCells;
    bool isInit = false;
    /// Cells per page of a grid (four a row, three rows) and the page shown per tab.
    static constexpr int kPageSize = 12;
    std::array<int, 2> page{0, 0};
    eng::Ref<eng::Button> prevPageButton, nextPageButton;
    eng::Ref<eng::Text> pageText;

    /// First call: takes the catalogue, makes the cells, selects tab 0. Later calls
    /// refresh the cells.
    void Init();
    void SelectShop(int index);
    /// Refreshes the hero cells; the tab forceTabOpen (0 or 1) opens, the other closes.
    void OpenShop(int forceTabOpen);
    void ShowFishShop(bool isOn);
    void ShopBladeShop(bool isOn);
    /// A cell chose the hero (glove) at index: the browsing position becomes it.
    void SelectedFish(int index);
    void SelectedBlade(int index);
    /// The cell factories: the cell for index i (nullptr beyond the list).
    GUI_FishItem* MakeFishCell(int i);
    GUI_BladeItem* MakeBladeCell(int i);
    /// The tab open now (0 heroes, 1 gloves).
    int OpenTab() const;
    /// Steps the open tab's page by `by`, wrapping; shows only that page's cells.
    void TurnPage(int by);
    int PageCount(int tab) const;

private:
    void Refresh();
    void ShowPage(int tab);
};

/// A hero's numbers as the hero card shows them.
struct HeroStats {
    float health = 0, damage = 0, speed = 0;
};

class ChoseFish : public GUIBase {
public:
    /// The stats a match plays hero `id` with (see the top of this file); zeros for an
    /// unknown id.
    static HeroStats StatsOf(const std::string& id);
    /// The swing of `shape` in words, against the usual glove (`typical`): "Long reach,
    /// narrow swing", "Even reach, wide swing", ... (within 0.15 units is even).
    static std::string SwingFeel(const GloveShape& shape, const GloveShape& typical);

    /// The last chosen hero and glove (ids); empty until chosen in this run. Per thread:
    /// a match on another thread (the simulator's) chooses for itself.
    static inline thread_local std::string lastSelectFishId;
    static inline thread_local std::string lastSelectBladeId;
    /// The last chosen ids, or the profile's selection while none was chosen.
    static std::string LastSelectFishAssetID();
    static std::string LastSelectBladeAssetID();

    /// The name a match is played with: the typed name trimmed, "Player1" when empty.
    static std::string PlayerNameOf(const std::string& typed);
    /// The typed name as it is kept and shown: trimmed, empty when nothing but blanks.
    static std::string KeptNameOf(const std::string& typed);
    /// The notice for a locked choice (naming the fish, the glove or both), or "" when
    /// both are playable.
    static std::string UnlockNotice(bool fishPlayable, bool bladePlayable);

    std::vector<FishData> fishDataList;
    std::vector<BladeData> bladeDataList;
    bool isFishPlayable = true;
    bool isBladePlayable = true;
    int countListFishPlayable = 0;
    int countListBladePlayable = 0;

    // The panel's parts.
    eng::Ref<FishRenderTexture> FishRender;
    eng::GameObject* FishRenderImg = nullptr;
    eng::Ref<eng::InputField> YourNameInput;
    eng::Ref<NotificationIcon> fishNoti, bladeNoti;
    eng::Ref<eng::Button> playButton, shopButton, mapButton, settingsButton, editNameButton, closeShopButton;
    eng::Ref<eng::Button> prevFishButton, nextFishButton, prevBladeButton, nextBladeButton;
    eng::Ref<eng::Button> fishWatchButton, bladeWatchButton;
    /// The colour of the hero and of the glove: shown once a colour variant of the item
    /// is won (and the item can be played); each press wears the next colour.
    eng::Ref<eng::Button> fishColourButton, bladeColourButton;
    eng::Ref<eng::Button> shortcutButton, inviteButton;  // web builds only; hidden here
    eng::Ref<GUI_ShopController> shopController;
    eng::GameObject* ChoseFishCanvas = nullptr;
    eng::GameObject* ShopCanvas = nullptr;
    eng::GameObject* PopupUnlock = nullptr;
    eng::Ref<eng::Text> popupText, txtRank, fishNameText, bladeNameText;
    /// The level line as a button: the developer panel's hidden control.
    eng::Ref<eng::Button> rankButton;
    HiddenPressCounter developerPresses;
    eng::Vec2 heroPositionOnShop{-720, 40}, heroPositionOnHome{0, 90};
    eng::Vec2 heroSizeOnShop{400, 220}, heroSizeOnHome{640, 340};
    // The hero card.
    eng::GameObject* heroCard = nullptr;
    std::array<panel::ProgressBar, 3> statBars{};
    std::array<eng::Ref<eng::Text>, 3> statValues;
    eng::Ref<eng::Text> passiveText, swingText;
    /// The reach view: the hero's picture and its glove's hit area, to one scale.
    eng::Ref<eng::Image> reachHero;
    eng::GameObject* reachArea = nullptr;
    eng::GameObject* reachView = nullptr;
    /// The shop's legend of the cells' marks.
    eng::GameObject* legend = nullptr;
    eng::Ref<GUI_FishItem> fishCanUnlock;
    eng::Ref<GUI_BladeItem> bladeCanUnlock;
    eng::GameObject* canUnlockArea = nullptr;
    /// The back key on the home area (the first screen: the app quits).
    std::function<void()> onQuit;
    /// The fifth press on the level line. Unset: the line does nothing.
    std::function<void()> onOpenDeveloperPanel;

    /// See the top of this file; the first parameter, a bool, opens the shop area.
    bool Show(GUIParameters parameters) override;
    void Hide(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBeginHidding() override;
    void OnBackKeyAndroid() override;
    /// Places the preview and the rows under it for a canvas of `size` reference units.
    void LayOutHome(eng::Vec2 size);
    void OnUpdateShopItem(const Message& message);
    void OnPlayClicked();
    void OnClickOpenShop(int ForceTabOpen);
    void OnClickCloseShop();
    void OnNextFishClicked();
    void OnPrevFishClicked();
    void OnNextBladeClicked();
    void OnPrevBladeClicked();
    void OnClickFishWatchVideo();
    void OnClickBladeWatchVideo();
    /// Wears the next won colour of the hero (glove) being browsed.
    void OnNextFishColourClicked();
    void OnNextBladeColourClicked();
    /// The colour button's text: "Colour: <title>", or "Colour: own" for none.
    static std::string ColourLabel(const std::string& variantId);
    void OnMapOceanClicked();
    void OnSettingClicked();
    /// Puts the caret in the name field.
    void OnEditNameClicked();
    /// Keeps an ended edit of the name (see the top of this file).
    void CommitName(const std::string& typed);
    void CheckItemCanUnlock();
    /// The preview from the browsing positions (see the top of this file).
    void RefreshPreview();
    bool IsShopOpen() const;

    static eng::GameObject* Build(eng::GameObject& parent, std::function<void()> onQuit,
                                  std::function<void()> onOpenDeveloperPanel = {});
    /// Registers the template and makes the panel the ocean map's Home button source.
    static GUIHandlerBase* Register(GUIManagerBase& gui, std::function<void()> onQuit = {},
                                    std::function<void()> onOpenDeveloperPanel = {});

protected:
    void OnDestroy() override;
    void Update() override;

private:
    void FillHeroCard(const FishData& fish, const BladeData& blade);
    eng::Vec2 laidOutFor{0, 0};
    void CountPlayable();
    void ShowUnlockNotice();
    void ResetNonPlayable();
    void WatchVideo(const char* placement, bool hero);
    void ShowHomeBanner();
    /// The map tutorial is due: the map is active and its one-time tutorial for the
    /// last unlocked map was not finished.
    bool IsMapTutorialDue() const;
    MessageHandler listener;
};

}  // namespace gb
