/*
 * Runs the home screen and the shop that shares its canvas, where the player browses heroes and
 * gloves, unlocks them and starts a match. Build makes the object tree and wires the buttons; Show
 * fills the lists and picks the home or the shop area. The browsing positions are the shared
 * UserDataService::fishAssetIndex and bladeAssetIndex: arrows and shop cells write them, and
 * RefreshPreview repaints from them and works out whether the pair can be played, which
 * OnPlayClicked checks. Unlocks return as RequestUpdateShopItem messages that recount and repaint.
 * Update watches the window's size and calls LayOutHome when it changes.
 */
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
#include "game/screens/Icons.h"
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

// Drops the event quietly when no analytics service runs, so callers need no check of their own.
void Event(const char* name) {
    if (auto* a = AnalyticService::Instance()) a->LogEvent(name);
}

// GameConfigManager must exist before the first call: the pointer is used without a test. Build
// already reads the catalogue for the tab pictures, so this holds from the moment the panel is
// built.
const FishDataConfig& Catalogue() { return GameConfigManager::Instance()->FishDataConfig; }

// A linear search that gives the first match, or -1 when the id is not in the list. Callers must
// deal with -1 before using it as an index, as Show does.
template <typename List>
int PositionOf(const List& list, const std::string& id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Id == id) return static_cast<int>(i);
    return -1;
}

/// `index` stepped by `by` and wrapped into [0, count).
int Wrap(int index, int by, size_t count) {
    // An empty list has no valid position; returning 0 also avoids a division by zero below.
    if (count == 0) return 0;
    const int n = static_cast<int>(count);
    // The second + n is for steps back past the start. With 5 items, 0 stepped by -1 gives -1 % 5
    // = -1 in C++, then (-1 + 5) % 5 = 4, the last item. A step on from 4 gives 5 % 5 = 0.
    return ((index + by) % n + n) % n;
}

// The empty case is handled apart because std::clamp needs its lower bound not above its upper
// one, and here the upper one would be -1.
int Clamped(int index, size_t count) { return count == 0 ? 0 : std::clamp(index, 0, static_cast<int>(count) - 1); }


// Switches an area together with its CanvasGroup, so visibility, interaction and pointer blocking
// stay in step. A null area is ignored, and one without a group gets only its active flag.
void SetArea(eng::GameObject* area, bool on) {
    if (!area) return;
    area->SetActive(on);
    if (auto* g = area->GetComponent<eng::CanvasGroup>()) {
        g->alpha = on ? 1.0f : 0.0f;
        g->interactable = on;
        g->blocksRaycasts = on;
    }
}

// A hero without shop data counts as not playable, and so does one whose lock state is anything
// but Selectable. BladePlayable keeps the same rule for gloves. RefreshPreview stores both answers
// for OnPlayClicked.
bool FishPlayable(const FishData& f, const gb::UserData& u) {
    return f.ShopData && FishLockState(*f.ShopData, f.Id, u) == CellLock::Selectable;
}
bool BladePlayable(const BladeData& b, const gb::UserData& u) {
    return b.ShopData && BladeLockState(*b.ShopData, b.Id, u) == CellLock::Selectable;
}

}  // namespace

// --- the shop controller ----------------------------------------------------------

void GUI_ShopController::Init() {
    // A later Init keeps the cells and only rechecks their locks, so showing the screen again does
    // not fill the grids twice.
    if (isInit) {
        Refresh();
        return;
    }
    isInit = true;
    fishList = Catalogue().FishDatas;
    bladeList = Catalogue().BladeDatas;
    // The cells are built in list order, and ShowPage depends on that: it takes a child's place in
    // the grid as its place in the list. A cell that could not be made is left out.
    for (int i = 0; i < static_cast<int>(fishList.size()); ++i)
        if (GUI_FishItem* c = MakeFishCell(i)) fishCells.emplace_back(c);
    for (int i = 0; i < static_cast<int>(bladeList.size()); ++i)
        if (GUI_BladeItem* c = MakeBladeCell(i)) bladeCells.emplace_back(c);
    // Opens the hero tab, then lays out both grids. The glove grid is arranged while still hidden,
    // so it is ready when its tab is first chosen.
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

// Opens the shop on a tab chosen by code, 0 for heroes or 1 for gloves. The toggles' own handlers
// do not drive this path, so the toggles and icon tints are set here along with the areas.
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
    // The toggle reports being switched off as well. That half is ignored, since the tab being
    // switched on does the whole change of area and tints.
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

// Moves only the shared browsing position. The picture, names and locks follow when
// ChoseFish::RefreshPreview next reads it.
void GUI_ShopController::SelectedFish(int index) { UserDataService::fishAssetIndex = index; }
void GUI_ShopController::SelectedBlade(int index) { UserDataService::bladeAssetIndex = index; }

// Returns null for an index outside the list or when the grid is not set, and Init skips such a
// result. The index is a position in fishList, which is filled from the same catalogue list as
// ChoseFish's fishDataList, so the two count alike.
GUI_FishItem* GUI_ShopController::MakeFishCell(int i) {
    if (i < 0 || i >= static_cast<int>(fishList.size()) || !fishShop) return nullptr;
    GUI_FishItem* cell = GUI_FishItem::Build(*fishShop);
    const FishData& f = fishList[static_cast<size_t>(i)];
    // The callback holds a Ref and tests it, as the cell may call back when the controller is
    // gone.
    eng::Ref<GUI_ShopController> self = this;
    cell->Init(f.Id, f.ShopData.value_or(FishShopItem{}), i, [self](int index) {
        if (GUI_ShopController* s = self.get()) s->SelectedFish(index);
    });
    return cell;
}

// The glove counterpart of MakeFishCell, with the same null cases. A glove without shop data still
// gets a cell, built from a default BladeShopItem.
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

// Read from the areas themselves instead of a stored number, so it cannot disagree with what
// SetArea last switched on. It answers 0 when neither area is active.
int GUI_ShopController::OpenTab() const { return listShop[1] && listShop[1]->activeSelf() ? 1 : 0; }

// Divides rounding up. With twelve cells to a page, 13 cells give (13 + 11) / 12 = 2 pages. An
// empty tab still counts one page, so TurnPage has a page to wrap to.
int GUI_ShopController::PageCount(int tab) const {
    const size_t n = tab == 0 ? fishCells.size() : bladeCells.size();
    return std::max(1, static_cast<int>((n + kPageSize - 1) / kPageSize));
}

// Turns the open tab only and wraps at both ends: next on the last page leads to the first. Each
// tab keeps its own page number, so changing tabs does not lose the place.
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
    // Walks the grid's children, not the cell lists, so whatever is in the grid is placed as a
    // cell.
    for (size_t i = 0; i < grid->ChildCount(); ++i) {
        eng::GameObject* cell = grid->GetChild(i);
        const int at = static_cast<int>(i) - first;
        cell->SetActive(at >= 0 && at < kPageSize);
        auto* rt = cell->GetComponent<eng::RectTransform>();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {kW, kH};
        // Cells of earlier pages have a negative place here; they are held at slot 0, which does
        // not show because they are inactive. On the page itself, place 5 gives column 1 and row
        // 1, so x = 1 * 340 and y = -1 * 270 from the top left corner.
        const int col = std::max(at, 0) % kColumns, row = std::max(at, 0) / kColumns;
        rt->SetAnchoredPosition({static_cast<float>(col) * (kW + kGap), -static_cast<float>(row) * (kH + kGap)});
    }
    // The page buttons and the page number serve both tabs. Laying out the hidden tab, as Init
    // does, must not overwrite what they say about the open one.
    if (tab != OpenTab()) return;
    const bool pages = PageCount(tab) > 1;
    if (prevPageButton) prevPageButton->gameObject()->SetActive(pages);
    if (nextPageButton) nextPageButton->gameObject()->SetActive(pages);
    if (eng::Text* t = pageText.get())
        t->text = pages ? std::to_string(page[static_cast<size_t>(tab)] + 1) + " / " + std::to_string(PageCount(tab))
                        : "";
}

// --- the hero card ----------------------------------------------------------------

HeroStats ChoseFish::StatsOf(const std::string& id) {
    // The remote record wins for the heroes it lists. A hero it leaves out takes the catalogue's
    // numbers, and an id unknown to both gets a default HeroStats. StrongestStats goes through
    // here too, so the bars and their full length come from the same source.
    if (const RemoteConfigData* remote = UserDataService::RemoteConfigInUse(); remote && remote->hero_datas)
        for (const HeroRemoteData& h : remote->hero_datas->heroes)
            if (h.id == id) return {h.hp, h.strike_damage, h.speed};
    if (const FishData* f = Catalogue().GetFishShopById(id)) return {f->HP, f->StrikeDamage, f->MoveSpeed};
    return {};
}

// Puts a glove's swing into words by comparing it with the typical shape. A difference of up to
// kEven either way counts as even: against a typical reach of 1.0, 1.1 is "Even" and 1.2 is
// "Long". The result reads like "Long reach, even swing".
std::string ChoseFish::SwingFeel(const GloveShape& shape, const GloveShape& typical) {
    constexpr float kEven = 0.15f;
    auto word = [](float v, float usual, const char* less, const char* more) {
        return v > usual + kEven ? more : v < usual - kEven ? less : "Even";
    };
    const std::string reach = word(shape.reach, typical.reach, "Short", "Long");
    std::string width = word(shape.width, typical.width, "narrow", "wide");
    // The shared word helper answers "Even" with a capital, which suits the start of the phrase
    // but not its middle.
    if (width == "Even") width = "even";
    return reach + " reach, " + width + " swing";
}

namespace {

/// The strongest value of each stat over the catalogue's heroes: the bars' full length.
HeroStats StrongestStats() {
    // Starting at 1 keeps each full length above zero, even with an empty catalogue, so
    // FillHeroCard has something to divide by.
    HeroStats top{1, 1, 1};
    for (const FishData& f : Catalogue().FishDatas) {
        const HeroStats s = ChoseFish::StatsOf(f.Id);
        top.health = std::max(top.health, s.health);
        top.damage = std::max(top.damage, s.damage);
        top.speed = std::max(top.speed, s.speed);
    }
    return top;
}

// Formats a stat with at most one decimal. It rounds first, then cuts the six decimals
// std::to_string writes: 12.34 becomes 12.3, then "12.300000", then "12.3". A whole number such as
// 100 passes through "100.0" and loses the ".0".
std::string Number(float v) {
    const float r = std::round(v * 10) / 10;
    std::string t = std::to_string(r);
    t.erase(t.find('.') + 2);
    if (t.size() > 2 && t.substr(t.size() - 2) == ".0") t.resize(t.size() - 2);
    return t;
}

// The reach view's scale: reference units per world unit, and where the hero's centre
// sits in it (the picture's 100 SVG units are one world unit; a hero picture is 300
// wide).
constexpr float kReachScale = 56;
constexpr float kReachHeroX = 110;

}  // namespace

// Fills the card for the browsed pair: stats as a share of the strongest hero's, the passive
// skill, and the glove's swing in words and as a drawn area. A hero with half the top speed gets a
// half-full bar. It only reads the configs, so it can be called for locked items too.
void ChoseFish::FillHeroCard(const FishData& fish, const BladeData& blade) {
    const HeroStats s = StatsOf(fish.Id), top = StrongestStats();
    const float values[3] = {s.health, s.damage, s.speed};
    const float tops[3] = {top.health, top.damage, top.speed};
    for (size_t i = 0; i < 3; ++i) {
        if (eng::Slider* bar = statBars[i].slider) bar->SetValue(tops[i] > 0 ? values[i] / tops[i] : 0, false);
        if (eng::Text* t = statValues[i].get()) t->text = Number(values[i]);
    }
    if (eng::Text* t = passiveText.get())
        t->text = panel::Wrapped(fish.ShopData ? fish.ShopData->Description : std::string(), panel::Type::Label, 500);
    const GloveShapesConfig& shapes = GameConfigManager::Instance()->GloveShapes;
    const GloveShape shape = shapes.ShapeOf(blade.Id, 1);
    if (eng::Text* t = swingText.get()) t->text = "Glove: " + SwingFeel(shape, shapes.Default);
    if (eng::Image* img = reachHero.get()) ShowHeroPicture(*img, fish.Id);
    if (reachArea) {
        // From the snout to the far edge, as wide as the swing, around the hero's line.
        const float depth = std::max(shape.reach - kGloveAreaStart, 0.0f) * kReachScale;
        auto* rt = reachArea->GetComponent<eng::RectTransform>();
        // The height is capped at 104, the height of the reach view, so a very wide swing stays
        // inside the card.
        rt->sizeDelta = {depth, std::min(shape.width * kReachScale, 104.0f)};
        rt->SetAnchoredPosition({kReachHeroX + kGloveAreaStart * kReachScale, 0});
    }
}

void ChoseFish::Update() {
    GUIBase::Update();
    if (!ChoseFishCanvas) return;
    const auto* rt = ChoseFishCanvas->GetComponent<eng::RectTransform>();
    const eng::Vec2 scale = rt->PixelScale();
    // No layout without a usable scale: the size below is divided by it.
    if (scale.x <= 0 || scale.y <= 0) return;
    const eng::Vec2 size{rt->ScreenRect().w / scale.x, rt->ScreenRect().h / scale.y};
    // A change of a unit or less is ignored, so small rounding differences do not place the whole
    // screen again on each frame. laidOutFor is set by LayOutHome.
    if (std::fabs(size.x - laidOutFor.x) > 1 || std::fabs(size.y - laidOutFor.y) > 1) LayOutHome(size);
}

// The room the preview has: between the Up next column (370 from the left edge, and a
// gap) and the hero card (560 wide, 40 from the right), under the top bar (200) and over
// the bottom row (290). Everything is placed from the canvas's centre, y up.
void ChoseFish::LayOutHome(eng::Vec2 size) {
    laidOutFor = size;
    // kRows is the space the names need under the picture: 44 down to the middle of the hero's
    // name, 86 more to the glove's, and 42 for half of the glove arrows' height. kTop, kBottom and
    // kCard repeat the hero card's offsets in Build, so they must change together.
    constexpr float kLeft = 390, kCard = 560 + 2 * 40, kTop = 200, kBottom = 290, kRows = 172;
    const float midX = (kLeft - kCard) / 2;
    const float room = size.x - kLeft - kCard;
    const float height = size.y - kTop - kBottom;
    // The 300 held back is for the hero arrows, which are 110 wide and centred 70 outside the
    // picture, so they reach 125 past each side. On a 1920 by 1080 canvas the room is 1920 - 390 -
    // 640 = 890, giving a picture 590 wide and about 313 high.
    float w = std::clamp(room - 300, 420.0f, 760.0f);
    float h = w * 0.53f;
    // When the height is the tighter limit it decides, and the width follows so the picture keeps
    // its shape. On 1920 by 900 the 590-wide picture would be about 313 high, but only 410 - 172 =
    // 238 is free, so it becomes 238 high and about 449 wide. The 180 floor wins over fitting on
    // very low windows.
    if (h > height - kRows) {
        h = std::max(height - kRows, 180.0f);
        w = h / 0.53f;
    }
    // The free band is not centred on the canvas: with 290 taken below and 200 above, its middle
    // lies 45 over the canvas's. The picture and its rows are centred on that line as one block.
    const float blockTop = (kBottom - kTop) / 2 + (h + kRows) / 2;
    heroSizeOnHome = {w, h};
    heroPositionOnHome = {midX, blockTop - h / 2};
    const float nameY = blockTop - h - 44, gloveY = nameY - 86;
    // The video buttons lie on the picture's lower edge, 48 above its foot.
    const float previewFoot = heroPositionOnHome.y - h / 2 + 48;
    auto place = [](eng::Component* c, eng::Vec2 at) {
        if (c) c->gameObject()->GetComponent<eng::RectTransform>()->SetAnchoredPosition(at);
    };
    place(prevFishButton.get(), {midX - w / 2 - 70, heroPositionOnHome.y});
    place(nextFishButton.get(), {midX + w / 2 + 70, heroPositionOnHome.y});
    place(fishNameText.get(), {midX, nameY});
    // The two videos over the preview's foot: side by side where it is wide enough.
    const bool sideBySide = w >= 640;
    place(fishWatchButton.get(), {sideBySide ? midX - 150 : midX, sideBySide ? previewFoot : previewFoot + 80});
    place(bladeWatchButton.get(), {sideBySide ? midX + 150 : midX, previewFoot});
    // A colour button takes its video button's place: one shows only when the other cannot.
    place(fishColourButton.get(), {sideBySide ? midX - 150 : midX, sideBySide ? previewFoot : previewFoot + 80});
    place(bladeColourButton.get(), {sideBySide ? midX + 150 : midX, previewFoot});
    place(bladeNameText.get(), {midX, gloveY});
    // The arrows follow the picture's width, but only between 260 and 330 from the middle, so they
    // neither crowd the glove's name nor drift far from it.
    const float gloveArrows = std::clamp(w / 2 + 70, 260.0f, 330.0f);
    place(prevBladeButton.get(), {midX - gloveArrows, gloveY});
    place(nextBladeButton.get(), {midX + gloveArrows, gloveY});
    // The notice of a locked choice: under the top bar, from the name card's column to
    // the hero card, its text wrapped to that width.
    if (PopupUnlock) {
        auto* rt = PopupUnlock->GetComponent<eng::RectTransform>();
        // ShowUnlockNotice reads this width to wrap its text, so the notice has to be sized here
        // before it is shown.
        rt->sizeDelta = {std::max(size.x - 1040, 400.0f), 92};
        rt->SetAnchoredPosition({-120, -170});
    }
    // In the shop the preview keeps to the left column, 40 from the window's edge.
    heroPositionOnShop.x = -size.x / 2 + 40 + heroSizeOnShop.x / 2;
    // Opening and closing the shop apply the same two sets of values. This covers a window resized
    // while either area is open.
    if (FishRenderImg) {
        auto* rt = FishRenderImg->GetComponent<eng::RectTransform>();
        rt->SetAnchoredPosition(IsShopOpen() ? heroPositionOnShop : heroPositionOnHome);
        rt->sizeDelta = IsShopOpen() ? heroSizeOnShop : heroSizeOnHome;
    }
    // The shop's grids (centred 240 right of the middle, under the tabs) shrink to stay
    // 40 inside the window's right edge and over the page buttons, never growing past
    // their own size.
    if (GUI_ShopController* c = shopController.get()) {
        constexpr eng::Vec2 kGrid{1340, 790};
        // One factor scales a whole grid. At 1600 by 1080 the right side leaves 800 - 280 = 520
        // for half of the grid's 670, so k is about 0.78; at 1920 by 1080 both limits allow at
        // least 1 and the grid keeps its size.
        const float k = std::min({1.0f, (size.x / 2 - 240 - 40) / (kGrid.x / 2), (size.y - 170 - 120) / kGrid.y});
        for (eng::GameObject* area : c->listShop)
            if (area) area->transform().SetLocalScale({k, k, 1});
    }
}

// --- the panel --------------------------------------------------------------------

std::string ChoseFish::LastSelectFishAssetID() {
    // The item last browsed comes before the saved choice, so returning to the screen finds the
    // same preview. It may be a locked item, because RefreshPreview records whatever is shown.
    // Without either source the result is empty, which PositionOf does not normally find.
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

// Gives the sentence for the locked part of a choice, or an empty one when both parts are
// playable. True means playable, so a hero that is locked beside a playable glove is passed as
// (false, true).
std::string ChoseFish::UnlockNotice(bool fishPlayable, bool bladePlayable) {
    if (fishPlayable && bladePlayable) return "";
    if (!fishPlayable && !bladePlayable) return "That fish and glove are locked. Unlock them or use the starter set.";
    if (!fishPlayable) return "That fish is locked. Unlock it or use the starter fish.";
    return "That glove is locked. Unlock it or use the starter glove.";
}

// Cleans the typed name and writes the cleaned form back into the field, so the player sees what
// is kept. An unchanged name stops before the save, which also keeps it from being logged as a
// rename.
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

// Needs a running UserDataService, whose profile it reads directly. The order matters: the
// browsing positions come from the last chosen ids before RefreshPreview runs, because
// RefreshPreview overwrites those ids from the positions. Subscribing to shop messages comes last,
// when the lists and the preview they repaint are ready.
bool ChoseFish::Show(GUIParameters parameters) {
    auto* profile = UserDataService::Instance();
    // 1. The lists and the browsing positions from the last chosen ids.
    fishDataList = Catalogue().FishDatas;
    bladeDataList = Catalogue().BladeDatas;
    UserDataService::fishAssetIndex = std::max(PositionOf(fishDataList, LastSelectFishAssetID()), 0);
    // A glove id that is not in the catalogue leaves the position as it was, while an unknown hero
    // falls back to the first. RefreshPreview clamps both afterwards.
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
    // Only a first parameter that is a bool and true opens the shop. Its type is checked before
    // the cast because std::any_cast throws on another type. The -1 leaves the shop on the tab it
    // had.
    if (openShop) OnClickOpenShop(-1);
    else OnClickCloseShop();
    // 9. In step with the cells from now on.
    if (!listener) listener = MakeMessageHandler([this](const Message& m) { OnUpdateShopItem(m); });
    // One listener is made and reused for the panel's life, so Hide and OnDestroy can name the
    // same one when they unsubscribe.
    if (auto* bus = MessageBus::Instance()) {
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);  // a show while shown
        bus->Subscribe(MessageBusType::RequestUpdateShopItem, listener);
    }
    return GUIBase::Show(std::move(parameters));
}

// Stops listening while hidden. Nothing is lost by that, since the next Show counts and repaints
// from the profile again.
void ChoseFish::Hide(GUIParameters parameters) {
    if (auto* bus = MessageBus::Instance(); bus && listener)
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);
    GUIBase::Hide(std::move(parameters));
}

void ChoseFish::OnEndShowing() {
    auto* service = GameService::Instance();
    // The map tutorial comes first and ends the method, so neither the banner nor the rating panel
    // is raised over it.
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

// Covers a panel destroyed without being hidden. The listener captures this, so leaving it on the
// bus would let a later message call into a destroyed panel.
void ChoseFish::OnDestroy() {
    if (auto* bus = MessageBus::Instance(); bus && listener)
        bus->Unsubscribe(MessageBusType::RequestUpdateShopItem, listener);
}

void ChoseFish::OnBeginHidding() { SetBanner(false); }

void ChoseFish::OnBackKeyAndroid() {
    // The back key leaves one level at a time: from the shop to home, and from home to onQuit if
    // one was given.
    if (IsShopOpen()) OnClickCloseShop();
    else if (onQuit) onQuit();
}

// An unlock can change the badge counts, the suggested item and the locks in the preview, so the
// three are worked out again from the profile.
void ChoseFish::OnUpdateShopItem(const Message&) {
    CountPlayable();
    CheckItemCanUnlock();
    RefreshPreview();
}

// Brings the screen in line with the two browsing positions and is called after each change to
// them made here. It also records the ids, so the choice survives to the next Show, and sets
// isFishPlayable and isBladePlayable for OnPlayClicked. With an empty list it returns without
// changing anything, so a caller cannot count on fresh flags then.
void ChoseFish::RefreshPreview() {
    if (bladeDataList.empty() || fishDataList.empty()) return;
    // The positions are shared and written from other places too, so they are brought into range
    // before they index the lists.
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
    // A locked hero or glove is still drawn, and the third argument tells the picture that the
    // hero is not playable.
    if (FishRenderTexture* r = FishRender.get()) r->Init(fish.Id, blade.Id, !isFishPlayable, fishColour, bladeColour);
    auto colourButton = [&](eng::Button* b, ShopItemType of, const std::string& id, bool playable,
                            const std::string& worn) {
        if (!b) return;
        // A colour can be changed only on an item the player can use and has won at least one
        // variant for. The label is set even when the button is hidden, which does no harm and
        // keeps it current.
        b->gameObject()->SetActive(playable && !profile->WonVariantsOf(of, id).empty());
        if (eng::Text* t = b->gameObject()->GetComponentInChildren<eng::Text>()) t->text = ColourLabel(worn);
    };
    colourButton(fishColourButton.get(), ShopItemType::Fish, fish.Id, isFishPlayable, fishColour);
    colourButton(bladeColourButton.get(), ShopItemType::Blade, blade.Id, isBladePlayable, bladeColour);
    FillHeroCard(fish, blade);
    const FishAssetsConfig& assets = GameConfigManager::Instance()->FishAssetsConfig;
    // A hero without an asset record shows its id, so the name is not left from the item browsed
    // before.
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
    // Browsing on dismisses the notice of a locked choice. Code that wants the notice up must
    // therefore show it after this method, as ResetNonPlayable does.
    if (PopupUnlock) PopupUnlock->SetActive(false);
}

// An empty id, or one the catalogue does not know, is labelled "Colour: own".
std::string ChoseFish::ColourLabel(const std::string& variantId) {
    const auto* configs = GameConfigManager::Instance();
    const VariantData* v = configs && !variantId.empty() ? configs->FishDataConfig.GetVariantById(variantId) : nullptr;
    return std::string("Colour: ") + (v ? v->Title : "own");
}

void ChoseFish::OnNextFishColourClicked() {
    if (fishDataList.empty()) return;
    const FishData& fish =
        fishDataList[static_cast<size_t>(Clamped(UserDataService::fishAssetIndex, fishDataList.size()))];
    // The profile picks and stores the next colour; RefreshPreview then reads it back through
    // WornVariant, so the picture and the button's label show the same one.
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

// Counts what the player has, free items plus those in the unlocked lists, and hands the totals to
// the tab badges. It does not ask the lock state that FishPlayable and BladePlayable use, so the
// two need not agree for an item.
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

// Uses the current playable flags to choose the sentence, so they must still describe the refused
// choice. The text is wrapped 40 narrower than the notice, leaving 20 at each side.
void ChoseFish::ShowUnlockNotice() {
    if (eng::Text* t = popupText.get()) {
        const float width = PopupUnlock ? PopupUnlock->GetComponent<eng::RectTransform>()->sizeDelta.x : 1280;
        t->text = panel::Wrapped(UnlockNotice(isFishPlayable, isBladePlayable), panel::Type::Label, width - 40);
    }
    if (PopupUnlock) PopupUnlock->SetActive(true);
}

// Swaps only the locked part of the choice for position 0, which stands for the starter item, and
// says so. With a locked hero at position 4 and a playable glove, the hero goes to 0, the glove
// stays, and the notice speaks of the fish alone.
void ChoseFish::ResetNonPlayable() {
    const bool fish = isFishPlayable, blade = isBladePlayable;
    if (!fish) UserDataService::fishAssetIndex = 0;
    if (!blade) UserDataService::bladeAssetIndex = 0;
    // This sets the flags for the new choice and hides the notice, hence the saved copies above
    // and the restoring below.
    RefreshPreview();
    // The notice names what was locked, not what is chosen now.
    isFishPlayable = fish;
    isBladePlayable = blade;
    ShowUnlockNotice();
    // The choice on screen is now the replaced one, so the flags stop describing the refused one.
    // The next RefreshPreview works them out again.
    isFishPlayable = isBladePlayable = true;
}

void ChoseFish::OnPlayClicked() {
    // Refreshed first, so the flags match the positions and the profile as they are at this press.
    RefreshPreview();
    if (!isFishPlayable || !isBladePlayable) {
        // The match does not start on this press. The player sees the starter item and the notice,
        // and has to press again to accept.
        ResetNonPlayable();
        return;
    }
    eng::InputField* field = YourNameInput.get();
    const std::string name = KeptNameOf(field ? field->GetText() : std::string());
    if (field) field->SetText(name, false);
    auto* profile = UserDataService::Instance();
    // The ids are copied out before the panel is hidden, so PlayGame receives the choice as it
    // stood at the press.
    const std::string fishId = fishDataList[static_cast<size_t>(UserDataService::fishAssetIndex)].Id;
    const std::string bladeId = bladeDataList[static_cast<size_t>(UserDataService::bladeAssetIndex)].Id;
    if (GUIHandlerBase* h = handler.get(); h && h->IsVisible()) Hide({});
    GameService::Instance()->PlayGame(name, fishId, bladeId, profile->GetMapIdSelected());
}

bool ChoseFish::IsShopOpen() const { return ShopCanvas && ShopCanvas->activeSelf(); }

// ForceTabOpen is a tab number, or negative to keep the tab the shop already has. Home is switched
// off before the shop comes on, and the picture moves to its shop place, since it belongs to
// neither area. The banner goes down because only home asks for it here.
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

// The reverse of OnClickOpenShop. Show uses it as well to open on home, so a plain showing also
// logs screen_home. The focus goes to the play button, as the control that had it may lie in the
// area just hidden.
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

// Without banner settings, or with home switched off in them, this hides the banner.
void ChoseFish::ShowHomeBanner() {
    const BannerAdsSettings* b = BannerSettings();
    SetBanner(b && b->home);
}

// The arrows step through the whole catalogue, locked items included, so the player can look at
// them and find their unlock button. Being locked matters only when play is pressed.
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
    // The answer may come when this screen is gone, so the callback holds a Ref and checks it, the
    // profile and the result before unlocking anything.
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
        // Sent after the unlock, so that OnUpdateShopItem and other listeners read a profile that
        // already has the new item.
        MessageBus::Annouce(Message(MessageBusType::RequestUpdateShopItem));
    });
}

void ChoseFish::OnClickFishWatchVideo() { WatchVideo("Unlock_Hero", true); }
void ChoseFish::OnClickBladeWatchVideo() { WatchVideo("Unlock_Glove", false); }

// Due while the map is active in the profile and its tutorial is unfinished. OnEndShowing asks on
// each showing, so it comes back until it is finished.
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

// Picks one item for the "Up next" slot. The order is the first hero of the pass list not yet
// unlocked, then the first locked hero a video unlocks, and only when there is no such hero the
// gloves by the same two steps. Hero and glove are therefore not suggested together.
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
    // An id the catalogue does not hold gives null, which hides the cell. If neither cell has
    // anything to show, the whole area goes, title included.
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
    // SetArea fades and blocks the area through this group.
    o->AddComponent<eng::CanvasGroup>();
    o->AddComponent<DetectNotchScreen>()->GameOrientation = NotchScreenOrientaton::Landscape;
    return o;
}

// Connects a button to a function that takes the panel. The liveness check is made here once, so
// the lambdas passed in can use the ChoseFish they are given directly.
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
    // The badge lies over the tab's corner; without this it would catch presses meant for the tab.
    icon->background->raycastTarget = false;
    icon->number = panel::MakeLabel(*o, "Number", "", 30, Palette::Abyss, {56, 56});
    return icon;
}

}  // namespace

// Builds both areas and stores the parts the methods need on the panel. Most texts stay empty
// until Show and RefreshPreview fill them, and LayOutHome replaces many of the positions given
// here once the canvas has a size. The clicks are connected last, when the buttons they name
// exist.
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
    // The negative inset lets the ring stand out 6 units beyond the field, so it shows as a rim
    // around the face.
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
    // A fully clear image, there to give the button an area that catches the pointer.
    eng::Image* rankHit = panel::AddImage(*rank, {0, 0, 0, 0});
    p->txtRank = panel::MakeLabel(*rank, "txtRank", "Level 1", 46, Palette::Mist, {620, 64}, {0, 0}, {0.5f, 0.5f},
                                  {eng::HAlign::Left, eng::VAlign::Middle});
    p->rankButton = rank->AddComponent<eng::Button>();
    p->rankButton->targetGraphic = rankHit;
    p->rankButton->focusGraphic = rankFocus;
    p->settingsButton = MakeIconButton(*home, "Settings", Icon::Settings, {112, 112}, {-40, -36}, {1, 1},
                                       panel::ButtonStyle::Secondary);

    // Browsing: hero arrows beside the preview, glove arrows beside the glove's name
    // (LayOutHome places them for the window).
    using panel::ButtonStyle;
    using panel::Type;
    p->prevFishButton = MakeIconButton(*home, "PrevFish", Icon::Prev, {110, 110}, {-440, 90}, {0.5f, 0.5f},
                                       ButtonStyle::Secondary);
    p->nextFishButton = MakeIconButton(*home, "NextFish", Icon::Next, {110, 110}, {440, 90}, {0.5f, 0.5f},
                                       ButtonStyle::Secondary);
    p->fishNameText = panel::MakeLabel(*home, "FishName", "", Type::Title, Palette::Foam, {700, 72}, {0, -130});
    p->prevBladeButton = MakeIconButton(*home, "PrevBlade", Icon::Prev, {84, 84}, {-330, -208}, {0.5f, 0.5f},
                                        ButtonStyle::Secondary);
    p->nextBladeButton = MakeIconButton(*home, "NextBlade", Icon::Next, {84, 84}, {330, -208}, {0.5f, 0.5f},
                                        ButtonStyle::Secondary);
    p->bladeNameText = panel::MakeLabel(*home, "BladeName", "", Type::Heading, Palette::Mist, {540, 60}, {0, -208});
    p->fishWatchButton = MakeIconLabelButton(*home, "UnlockHero", Icon::Video, "Unlock hero", {280, 72}, {560, -130},
                                             {0.5f, 0.5f}, ButtonStyle::Primary, Type::Label);
    p->bladeWatchButton = MakeIconLabelButton(*home, "UnlockGlove", Icon::Video, "Unlock glove", {280, 72}, {560, -208},
                                              {0.5f, 0.5f}, ButtonStyle::Primary, Type::Label);

    // A colour is worn on a playable item, a video unlocks a locked one: the two buttons
    // never show together, so they share the place beside the name.
    p->fishColourButton = panel::MakeButton(*home, "HeroColour", "Colour: own", {280, 72}, {560, -130}, {0.5f, 0.5f},
                                            ButtonStyle::Secondary, Type::Label);
    p->bladeColourButton = panel::MakeButton(*home, "GloveColour", "Colour: own", {280, 72}, {560, -208},
                                             {0.5f, 0.5f}, ButtonStyle::Secondary, Type::Label);

    // The hero card: stats, passive skill, the glove's swing.
    eng::GameObject* card = panel::MakeCard(*home, "HeroCard", {560, 0}, {-40, 0}, {1, 0.5f});
    {
        auto* rt = card->GetComponent<eng::RectTransform>();
        // Tied to the right edge over the canvas's full height, so the card grows with the window.
        // The offsets make it 560 wide, 40 from the edge, 290 above the foot and 200 below the
        // top, the same figures LayOutHome keeps free.
        rt->SetAnchors({1, 0}, {1, 1});
        rt->pivot = {1, 0.5f};
        rt->SetOffsets({-600, 290}, {-40, -200});
    }
    p->heroCard = card;
    const eng::Vec2 top{0.5f, 1};
    constexpr float kIn = 3 * panel::kSpace;  // the card's inset
    const char* statNames[3] = {"Health", "Damage", "Speed"};
    for (size_t i = 0; i < 3; ++i) {
        // Rows are 46 apart, so the three take 138, and the passive skill's title starts 8 below
        // them at 146.
        const float y = -kIn - 46.0f * static_cast<float>(i);
        panel::MakeLabel(*card, std::string(statNames[i]), statNames[i], Type::Label, Palette::Mist, {150, 40},
                         {kIn, y}, {0, 1}, {eng::HAlign::Left, eng::VAlign::Middle});
        // An 18-high bar placed 11 down sits in the middle of a 40-high row: (40 - 18) / 2 = 11.
        p->statBars[i] = panel::MakeProgressBar(*card, std::string(statNames[i]) + "Bar", {260, 18},
                                                {kIn + 150, y - 11}, 9, Palette::Abyss, {0, 1});
        p->statBars[i].fill->raycastTarget = false;
        p->statValues[i] = panel::MakeLabel(*card, std::string(statNames[i]) + "Value", "", Type::Label, Palette::Foam,
                                            {90, 40}, {-kIn, y}, {1, 1}, {eng::HAlign::Right, eng::VAlign::Middle});
    }
    panel::MakeLabel(*card, "PassiveTitle", "Passive skill", Type::Caption, Palette::Mist, {512, 32}, {0, -kIn - 146},
                     top, {eng::HAlign::Left, eng::VAlign::Middle});
    p->passiveText = panel::MakeLabel(*card, "Passive", "", Type::Label, Palette::Foam, {512, 108}, {0, -kIn - 178},
                                      top, {eng::HAlign::Left, eng::VAlign::Top});
    // The glove's swing sits at the card's foot, however tall the card is: the hero's
    // picture and the glove's hit area to one scale, and the same in words under it.
    const eng::Vec2 foot{0.5f, 0};
    eng::GameObject* reach = panel::MakeCard(*card, "ReachView", {512, 104}, {0, kIn + 44}, foot, Palette::Abyss);
    p->reachView = reach;
    eng::GameObject* hitArea = panel::MakeBox(*reach, "HitArea", {80, 60}, {kReachHeroX, 0}, {0, 0.5f});
    // With the pivot on the left edge, FillHeroCard can change the width and the area grows away
    // from the hero while its near edge stays put.
    hitArea->GetComponent<eng::RectTransform>()->pivot = {0, 0.5f};
    eng::Image* areaImg = panel::AddImage(*hitArea, Palette::Lagoon, eng::UIShape::RoundedRect, panel::kSpace);
    areaImg->color.a = 0.45f;
    areaImg->raycastTarget = false;
    p->reachArea = hitArea;
    // At 56 units to 100 picture units this is 168 by 140, the scale FillHeroCard uses for the
    // area, so picture and swing can be compared by eye.
    eng::GameObject* heroGo = panel::MakeBox(*reach, "Hero", {300 * kReachScale / 100, 250 * kReachScale / 100},
                                             {kReachHeroX, 0}, {0, 0.5f});
    heroGo->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0.5f};
    p->reachHero = panel::AddImage(*heroGo, {1, 1, 1, 1}, eng::UIShape::Rect);
    p->reachHero->raycastTarget = false;
    p->swingText = panel::MakeLabel(*card, "Swing", "", Type::Label, Palette::Foam, {512, 36}, {0, kIn}, foot,
                                    {eng::HAlign::Left, eng::VAlign::Middle});

    // The bottom row stands clear of the banner's strip (BannerView) at the bottom centre.
    p->playButton = panel::MakeButton(*home, "PlayButton", "PLAY", {520, 150}, {0, 120}, {0.5f, 0},
                                      ButtonStyle::Primary, Type::Display);
    p->shopButton = panel::MakeButton(*home, "ShopButton", "Heroes & gloves", {420, 120}, {50, 120}, {0, 0},
                                      ButtonStyle::Secondary, Type::Heading);
    p->mapButton = panel::MakeButton(*home, "MapButton", "Ocean map", {420, 120}, {-50, 120}, {1, 0},
                                     ButtonStyle::Secondary, Type::Heading);
    MapButtonCount::Attach(*p->mapButton.get());
    p->shortcutButton = panel::MakeButton(*home, "Shortcut", "Shortcut", {200, 80}, {0, 0}, {0, 0.5f}, Palette::Reef,
                                          Palette::Foam, 32);
    p->inviteButton = panel::MakeButton(*home, "Invite", "Invite", {200, 80}, {0, 0}, {1, 0.5f}, Palette::Reef,
                                        Palette::Foam, 32);

    // Up next: the item worth unlocking.
    eng::GameObject* next = panel::MakeBox(*home, "CanUnlock", {330, 320}, {40, 260}, {0, 0});
    panel::MakeLabel(*next, "Title", "Up next", Type::Body, Palette::Mist, {320, 50}, {0, 0}, {0.5f, 1});
    eng::GameObject* slot = panel::MakeBox(*next, "Slot", {320, 250}, {0, 0}, {0.5f, 0});
    // Both cells fill the same slot. That works because CheckItemCanUnlock switches on one of them
    // at most.
    p->fishCanUnlock = GUI_FishItem::Build(*slot);
    p->fishCanUnlock->gameObject()->GetComponent<eng::RectTransform>()->Stretch(0);
    p->bladeCanUnlock = GUI_BladeItem::Build(*slot);
    p->bladeCanUnlock->gameObject()->GetComponent<eng::RectTransform>()->Stretch(0);
    p->canUnlockArea = next;

    // The notice of a locked choice (LayOutHome fits it over the middle column).
    eng::GameObject* popup = panel::MakeCard(*home, "PopupUnlock", {1280, 92}, {0, -170}, {0.5f, 1}, Palette::Abyss);
    p->popupText = panel::MakeLabel(*popup, "Text", "", panel::Type::Label, Palette::Coral, {1250, 88});
    p->popupText->gameObject()->GetComponent<eng::RectTransform>()->Stretch(0);
    p->PopupUnlock = popup;
    popup->SetActive(false);

    // --- the shop area -------------------------------------------------------------
    eng::GameObject* shop = Area(*root, "ShopCanvas");
    p->ShopCanvas = shop;
    auto* controller = shop->AddComponent<GUI_ShopController>();
    p->shopController = controller;
    p->closeShopButton = MakeIconLabelButton(*shop, "CloseShop", Icon::Back, "Back", {240, 96}, {40, -36}, {0, 1},
                                             ButtonStyle::Secondary, Type::Heading);
    const char* tabNames[2] = {"Heroes", "Gloves"};
    // The index means the same throughout the shop: 0 for heroes, 1 for gloves, in the toggles,
    // the icons, the areas and the page numbers.
    for (size_t i = 0; i < 2; ++i) {
        eng::GameObject* tab = panel::MakeBox(*shop, tabNames[i], {320, 96},
                                              {70.0f + 340.0f * static_cast<float>(i), -36}, {0.5f, 1});
        eng::GameObject* tabRing = e.CreateObject("FocusRing", tab);
        tabRing->AddComponent<eng::RectTransform>()->Stretch(-8);
        eng::Image* tr = panel::AddImage(*tabRing, Palette::Lagoon, eng::UIShape::RoundedRect, 56);
        tr->raycastTarget = false;
        tr->SetEnabled(false);
        eng::Image* face = panel::AddImage(*tab, Palette::Reef, eng::UIShape::RoundedRect, 48);
        // The tab's picture: the catalogue's first hero, or its first glove.
        eng::GameObject* iconGo = panel::MakeBox(*tab, "Icon", {72, 56}, {16, 0}, {0, 0.5f});
        controller->toogleIcon[i] = panel::AddImage(*iconGo, controller->toogleInActiveIcon, eng::UIShape::Rect);
        controller->toogleIcon[i]->raycastTarget = false;
        if (i == 0 && !Catalogue().FishDatas.empty())
            ShowHeroPicture(*controller->toogleIcon[i].get(), Catalogue().FishDatas.front().Id,
                            controller->toogleInActiveIcon);
        if (i == 1 && !Catalogue().BladeDatas.empty())
            ShowGlovePicture(*controller->toogleIcon[i].get(), Catalogue().BladeDatas.front().Id, 1,
                             controller->toogleInActiveIcon);
        panel::MakeLabel(*tab, "Label", tabNames[i], Type::Heading, Palette::Foam, {220, 80}, {30, 0});
        auto* toggle = tab->AddComponent<eng::Toggle>();
        toggle->targetGraphic = face;
        toggle->focusGraphic = tr;
        controller->listToggle[i] = toggle;
        NotificationIcon* badge = Badge(*tab, {16, 16});
        if (i == 0) p->fishNoti = badge;
        else p->bladeNoti = badge;
        eng::Ref<GUI_ShopController> c = controller;
        // The second argument of SetIsOn must stay false in this handler. If those calls raised
        // onValueChanged again, the two tabs would keep answering each other: one turned off would
        // turn itself back on and switch the first one off.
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
    // The loop gave both icons the inactive tint; the hero tab is the one Init opens first.
    controller->toogleIcon[0]->color = controller->toogleActiveIcon;
    for (size_t i = 0; i < 2; ++i) {
        eng::GameObject* area = panel::MakeBox(*shop, i == 0 ? "FishShop" : "BladeShop", {1340, 790}, {240, -170},
                                               {0.5f, 1});
        area->AddComponent<eng::CanvasGroup>();
        // The area is what SetArea switches and LayOutHome scales. The cells go into this inner
        // box, which must hold nothing else, because ShowPage places and pages each child as a
        // cell.
        eng::GameObject* content = panel::MakeBox(*area, "Content", {1340, 790}, {0, 0}, {0, 1});
        controller->listShop[i] = area;
        if (i == 0) controller->fishShop = content;
        else controller->bladeShop = content;
    }
    controller->prevPageButton = MakeIconButton(*shop, "PrevPage", Icon::Prev, {96, 90}, {60, 18}, {0.5f, 0},
                                                ButtonStyle::Secondary);
    controller->nextPageButton = MakeIconButton(*shop, "NextPage", Icon::Next, {96, 90}, {420, 18}, {0.5f, 0},
                                                ButtonStyle::Secondary);
    controller->pageText = panel::MakeLabel(*shop, "Page", "", Type::Heading, Palette::Mist, {220, 90}, {240, 18},
                                            {0.5f, 0});
    // The legend: what each mark of the cells means, said once for both grids.
    {
        // Under the preview's halo (the preview sits 40 over the middle, 220 tall).
        eng::GameObject* legend = panel::MakeBox(*shop, "Legend", {420, 6 * 52}, {40, -110}, {0, 0.5f});
        // Hung from its top left corner, so the rows below can count down from 0 in steps of 52;
        // six of them fill the 312 of its height.
        legend->GetComponent<eng::RectTransform>()->pivot = {0, 1};
        p->legend = legend;
        struct Row {
            std::optional<Icon> icon;
            eng::Color swatch;
            const char* swatchText;
            const char* text;
        } rows[] = {
            {std::nullopt, Palette::Lagoon, "", "Chosen for the next match"},
            {Icon::Check, {}, "", "Yours: choose it"},
            {Icon::Video, {}, "", "Watch a video to unlock"},
            {Icon::Lock, {}, "", "Won on the track"},
            {Icon::Head, {}, "", "Heads collected / needed"},
            {std::nullopt, Palette::Coral, "NEW", "New since you last looked"},
        };
        float y = 0;
        for (const Row& r : rows) {
            // A row shows either an icon or a coloured swatch. The swatch is 64 wide when it
            // carries a word and 40 otherwise, so the text can start at 76 for both.
            if (r.icon) {
                MakeIcon(*legend, "Mark", *r.icon, {40, 40}, {0, y}, {0, 1});
            } else {
                eng::GameObject* sw = panel::MakeCard(*legend, "Mark", {r.swatchText[0] ? 64.0f : 40.0f, 36},
                                                      {0, y - 2}, {0, 1}, r.swatch);
                if (r.swatchText[0])
                    panel::MakeLabel(*sw, "Text", r.swatchText, Type::Caption, Palette::Abyss, {64, 36});
            }
            panel::MakeLabel(*legend, "Text", r.text, Type::Caption, Palette::Foam, {340, 40}, {76, y}, {0, 1},
                             {eng::HAlign::Left, eng::VAlign::Middle});
            y -= 52;
        }
    }
    eng::Ref<GUI_ShopController> shopRef = controller;
    controller->prevPageButton->onClick.Connect([shopRef] {
        if (GUI_ShopController* s = shopRef.get()) s->TurnPage(-1);
    });
    controller->nextPageButton->onClick.Connect([shopRef] {
        if (GUI_ShopController* s = shopRef.get()) s->TurnPage(1);
    });
    // Starts switched off; Show decides which area the player sees.
    shop->SetActive(false);

    root->GetComponent<eng::UICanvas>()->firstSelected = p->playButton.get();
    OnClick(p->playButton.get(), self, [](ChoseFish& c) { c.OnPlayClicked(); });
    OnClick(p->rankButton.get(), self, [](ChoseFish& c) {
        // Each press on the level line goes through developerPresses, and the panel opens only
        // when Press answers true and a callback was given.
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

// Registers the builder with both callbacks captured by value, since the panel may be built after
// this call has returned. If the manager returns no handler, the result is null and the map
// button's source is not set either.
GUIHandlerBase* ChoseFish::Register(GUIManagerBase& gui, std::function<void()> onQuit,
                                    std::function<void()> onOpenDeveloperPanel) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_ChoseFishHandler,
                                          [onQuit, onOpenDeveloperPanel](eng::GameObject& parent) {
                                              return ChoseFish::Build(parent, onQuit, onOpenDeveloperPanel);
                                          });
    if (!h) return nullptr;
    // The button is looked up at each request instead of being stored. While the home screen is
    // not showing the answer is null, so the map must cope without a button.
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
