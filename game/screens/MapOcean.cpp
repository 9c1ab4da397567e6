/*
 * Builds and runs the ocean map: a row of places along a wavy path, a popup that describes the
 * chosen map, and a guided tour laid over both. Build creates the objects once from the catalogue;
 * Show then sorts the places, refreshes their state from the profile and starts the tour if it is
 * due. A tap on an open place goes through its callback to the popup, whose Play button hides the
 * screen and starts the match. The tour works by laying copies over real buttons and clicking the
 * originals. Its first step needs a source set through SetMapButtonSource.
 */
#include "game/screens/MapOcean.h"

#include "game/screens/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/Backdrop.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/HeroArt.h"

namespace gb {

using panel::Palette;

namespace {

constexpr int kMapSorting = GUISorting::Screen + 5;  // over the home screen
constexpr int kPopupSorting = GUISorting::Popup;     // over the planets
// Above the popup, because the last step of the tour lays its copy over the popup's Play button.
constexpr int kTutorialSorting = GUISorting::Popup + 10;

// The place layout, in reference units (named here so they can move into the shared
// panel style). A place is its medallion with the boss's badge at its lower right, the
// title plate under it and the level line under that.
constexpr float kPlanet = 240;      // the medallion
constexpr float kBossBadge = 112;   // the boss's badge
constexpr float kPlateWidth = 300;  // the title plate
constexpr float kPlateHeight = 64;
// Medallion, plate and level line must not overlap. The medallion ends at -120, the plate spans
// -133 to -197 and the 48 high level line starts at -198, so a change to one height means moving
// the others.
constexpr float kPlateY = -165;  // below the medallion's centre
constexpr float kLevelY = -222;
// The path: the places sit from left to right in the order they open, rising and
// falling along a wave, so the first place is where a new player's eye starts. The
// span keeps the outer places on screen from 4:3 to a phone's 19.5:9 (the canvas is
// 1662 units wide at 4:3), the heights keep the lowest level line above the bottom
// at 19.5:9 (979 units high).
constexpr float kPathHalfSpan = 660;
// Both heights are added to kPathY, so places alternate between y = -90 and y = 110.
constexpr float kPathHigh = 130;
constexpr float kPathLow = -70;
constexpr float kPathY = -20;
constexpr int kPathDashes = 5;                                  // dashes between two neighbouring places
constexpr eng::Color kPathColor{0.886f, 0.788f, 0.561f, 0.9f};  // the art's sand
/// Drawn when a map's cover picture is missing, so the place still reads as one.
constexpr eng::Color kMissingCover{0.247f, 0.816f, 0.788f, 1};

// Multiplies channel by channel, alpha included. SetStatus uses it to tint the cover of a closed
// place with HiddenColor.
eng::Color Times(eng::Color a, eng::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Per thread: the sources reach the screens of this thread's engine.
std::array<std::function<eng::Button*()>, 2>& Sources() {
    // Indexed by placement; an entry stays an empty function until SetMapButtonSource fills it.
    thread_local std::array<std::function<eng::Button*()>, 2> sources;
    return sources;
}

// The pointer leads into the manager's own data, so callers look it up again instead of keeping
// it. It is null without a manager.
const FishDataConfig* LoadedCatalogue() {
    auto* c = GameConfigManager::Instance();
    return c ? &c->FishDataConfig : nullptr;
}

// Returns a pointer into the catalogue's list, or null when the catalogue or the id is missing. If
// an id occurs twice, the first entry wins.
const MapData* FindMap(const std::string& id) {
    const FishDataConfig* c = LoadedCatalogue();
    if (!c) return nullptr;
    for (const MapData& m : c->MapDatas)
        if (m.Id == id) return &m;
    return nullptr;
}

// Turns the two characters backslash and n, as they stand in the story text, into one real line
// break. WrapLines looks for real breaks, so this has to run before it.
std::string Unescaped(std::string text) {
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

/// A disc that takes taps, with a focus ring drawn behind its face.
eng::Button* MakeDiscButton(eng::GameObject& parent, const std::string& name, float size, eng::Color color) {
    eng::Engine& e = parent.engine();
    eng::GameObject* o = panel::MakeBox(parent, name, {size, size});
    // The ring is created before the face so that it lies behind it, and the negative stretch lets
    // it stick out 14 units on each side. Otherwise the face, which fills the whole box, would
    // cover it.
    eng::GameObject* ringGo = e.CreateObject("FocusRing", o);
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-14);
    eng::Image* ring = panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::Circle);
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    eng::GameObject* faceGo = e.CreateObject("Face", o);
    faceGo->AddComponent<eng::RectTransform>()->Stretch(0);
    eng::Image* face = panel::AddImage(*faceGo, color, eng::UIShape::Circle);
    auto* b = o->AddComponent<eng::Button>();
    // SetStatus recolours this face later; BuildPlanet fetches it again through ResolvedTarget.
    b->targetGraphic = face;
    b->focusGraphic = ring;
    return b;
}

}  // namespace

// Spreads the places evenly in x and alternates them in y. With three places the slots are (-660,
// -90), (0, 110) and (660, -90). A count of 0 or 1 returns the middle early, since count - 1 would
// otherwise be zero or wrap around.
eng::Vec2 OceanPathSlot(size_t i, size_t count) {
    if (count <= 1) return {0, kPathY};
    const float t = static_cast<float>(i) / static_cast<float>(count - 1);
    return {-kPathHalfSpan + 2 * kPathHalfSpan * t, kPathY + (i % 2 == 0 ? kPathLow : kPathHigh)};
}

// Sorts by group first: 0 for free maps, 1 for maps with a level on the track, 2 for maps without
// one, 3 for hidden maps. Inside group 1 the lower level comes first. A free map, one at level 5
// and one at level 2 come out as free, level 2, level 5.
std::vector<std::string> MapsInUnlockOrder(const FishDataConfig& catalogue,
                                           const std::function<int(const std::string&)>& levelOf) {
    struct Entry {
        int group;
        int level;
        size_t index;
        // Points into the catalogue to avoid copying ids while sorting; the ids are copied into
        // the result before the function returns.
        const std::string* id;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < catalogue.MapDatas.size(); ++i) {
        const MapData& m = catalogue.MapDatas[i];
        int group = 2, level = 0;
        // Tested before the unlock type, so a hidden map goes to the end even if it is marked as
        // free.
        if (m.ShopData.MapEvent == MapEvent::Hidden) {
            group = 3;
        } else if (m.ShopData.UnlockType == MapUnlockType::Free) {
            group = 0;
        } else if (const int p = levelOf ? levelOf(m.Id) : -1; p > 0) {
            group = 1;
            level = p;
        }
        entries.push_back({group, level, i, &m.Id});
    }
    // The catalogue index is the last key, so maps with equal group and level keep their catalogue
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.group, a.level, a.index) < std::tie(b.group, b.level, b.index);
    });
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(*e.id);
    return out;
}

// The label shows one more than the track's value: 3 becomes "Level 4". Zero and the -1 used for
// "not on the track" give an empty text, so the line under the place stays blank.
std::string LevelUnlockLabel(int p) { return p > 0 ? "Level " + std::to_string(p + 1) : std::string(); }

// --- planet -------------------------------------------------------------------------

void OceanChild::SetStatus(const std::string& id, bool isSelected) {
    // Brings the whole place up to date from catalogue, assets and profile. The id is stored
    // first; if the map or its asset is not found, an error is logged and pictures, texts and lock
    // state stay as they were.
    mapId = id;
    const MapData* map = FindMap(id);
    auto* configs = GameConfigManager::Instance();
    const MapAsset* asset = map && configs ? configs->FishAssetsConfig.FindMapAssetById(map->AssetId) : nullptr;
    if (!map || !asset) {
        eng::log::Error("Error Map ID {}", id);
        return;
    }
    if (eng::Text* t = title.get()) t->text = map->Title;
    // The map's own pictures; a missing one is named in the log once and the place
    // falls back to a disc in a plain colour (the boss with its initial).
    const auto coverArt = asset->EvnCover.empty() ? nullptr : PictureOf(asset->EvnCover);
    const auto boss = asset->BossIcon.empty() ? nullptr : PictureOf(asset->BossIcon);
    // Holds the cover's untinted colour. The tint below is worked out from it each time, so
    // repeated calls do not darken a closed place further.
    coverColor = coverArt ? eng::Color{1, 1, 1, 1} : kMissingCover;
    if (eng::Image* i = MapCoverImg.get()) i->picture = coverArt;
    if (eng::Image* i = AvatarImg.get()) i->picture = boss;
    // The initial stands in for a missing boss picture and is emptied when there is one, so the
    // two do not overlap.
    if (eng::Text* t = AvatarInitial.get()) t->text = boss ? std::string() : map->BossId.substr(0, 1);
    // Cleared up front because the branches below write it just for hidden and closed maps; an
    // open place would otherwise keep its old level line.
    if (eng::Text* t = LevelUnlockText.get()) t->text.clear();
    isHidden = map->ShopData.MapEvent == MapEvent::Hidden;
    const UserDataService* profile = UserDataService::Instance();
    // Three cases: a hidden map is closed whatever the profile says, a progression map is open
    // once the profile has passed it, and the remaining unlock types are open at once.
    if (isHidden) {
        isUnlock = false;
        if (eng::Text* t = LevelUnlockText.get()) t->text = "Comming soon";
    } else if (map->ShopData.UnlockType == MapUnlockType::Progression ||
               map->ShopData.UnlockType == MapUnlockType::ProgressionSkipReward) {
        // Without a profile a progression map counts as closed.
        isUnlock = profile && profile->IsMapPassProgression(id);
        if (!isUnlock) {
            const auto* track = ProgressionMapManager::Instance();
            const int p = track ? track->GetLevelUnlockItem(id, ShopItemType::Map) : -1;
            if (eng::Text* t = LevelUnlockText.get()) t->text = LevelUnlockLabel(p);
        }
    } else {
        isUnlock = true;
    }
    // Cover, badge, lock and selection mark all follow from isUnlock and isSelected, so they are
    // set here together, after the branches have settled the state.
    if (eng::Image* cover = MapCoverImg.get()) cover->color = isUnlock ? coverColor : Times(coverColor, HiddenColor);
    if (eng::Image* avatar = AvatarImg.get())
        avatar->color = isUnlock ? (boss ? eng::Color{1, 1, 1, 1} : Palette::Foam) : HiddenColor;
    if (eng::Image* l = lockImg.get()) l->gameObject()->SetActive(!isUnlock);
    if (eng::Image* s = selected.get()) s->gameObject()->SetActive(isSelected);
    // A hidden map takes no part at all; a closed one keeps its focus so the player can
    // read why it is closed.
    for (eng::Button* b : {OceanButton.get(), OceanButton2.get()})
        if (b) b->interactable = !isHidden;
}

// Both buttons of the place end up here. A closed place can still be focused and pressed, so it is
// this test that keeps its popup from opening.
void OceanChild::OnChildClicked() {
    if (isUnlock && OnChildCallback) OnChildCallback(*this);
}

// --- popup --------------------------------------------------------------------------

bool ChoseOceanPopup::IsShown() const { return gameObject()->activeSelf(); }

// Fills the popup for one map and opens it. An unknown id is logged and leaves the popup's
// contents and visibility unchanged, though mapId already holds the new id.
void ChoseOceanPopup::Show(const std::string& id) {
    mapId = id;
    const MapData* map = FindMap(id);
    if (!map) {
        eng::log::Error("Error Map ID {}", id);
        return;
    }
    if (eng::Text* t = title.get()) t->text = map->Title;
    // Our text is not wrapped when drawn: the popup breaks the story into lines that
    // fit its box (at the conservative width estimate of a character).
    if (eng::Text* t = message.get())
        t->text = WrapLines(Unescaped(map->Message),
                            static_cast<size_t>(t->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta.x /
                                                (t->fontSize * 0.55f)));
    eng::GameObject* parent = BossParent;
    if (parent) {
        // The authored scale is for the boss model's own units; our drawn model is made
        // at 100 and scaled from there, so the relative sizes of the bosses show.
        const float s = std::clamp(map->BossScale / 70.0f, 0.5f, 1.4f);
        // A BossScale of 70 gives 1, 35 or less gives 0.5, and 98 or more gives 1.4. It is set on
        // the parent, outside the test below, so two maps that share a boss can still show it at
        // different sizes.
        parent->transform().SetLocalScale({s, s, 1});
        // The model's name doubles as its key: it is rebuilt when the boss id differs and reused
        // when the same boss is shown again. Renaming the model object would break this.
        if (!bossModel || bossModel->name != map->BossId) {
            if (eng::GameObject* old = bossModel) {
                old->SetActive(false);  // gone from this frame on; destroyed at its end
                engine().Destroy(old);
            }
            eng::GameObject* model = engine().CreateObject(map->BossId, parent);
            model->AddComponent<eng::RectTransform>()->Stretch(0);
            // The boss as the match draws it; a boss without its art is drawn from
            // shapes, side on, so the popup never shows an empty stand.
            eng::GameObject* art = panel::MakeBox(*model, "Art", {400, 300}, {0, 20});
            if (auto picture = PictureOf("fish/" + map->BossId)) {
                eng::Image* img = panel::AddImage(*art, {1, 1, 1, 1}, eng::UIShape::Rect);
                img->picture = std::move(picture);
                img->raycastTarget = false;
            } else {
                // Tail, body and eye are created from back to front, so the eye ends up on top of
                // the body.
                eng::GameObject* tail = panel::MakeBox(*model, "Tail", {120, 150}, {-130, 0});
                panel::AddImage(*tail, Palette::Reef, eng::UIShape::Circle);
                eng::GameObject* body = panel::MakeBox(*model, "Body", {300, 180}, {10, 0});
                panel::AddImage(*body, Palette::Coral, eng::UIShape::Circle);
                eng::GameObject* eye = panel::MakeBox(*model, "Eye", {34, 34}, {100, 30});
                panel::AddImage(*eye, Palette::Abyss, eng::UIShape::Circle);
            }
            auto* configs = GameConfigManager::Instance();
            // The asset's display name is preferred; without an asset, or with an empty name, the
            // boss id is shown.
            const FishAsset* bossAsset = configs ? configs->FishAssetsConfig.FindBossAssetById(map->BossId) : nullptr;
            const std::string bossName = bossAsset && !bossAsset->DisplayName.empty() ? bossAsset->DisplayName
                                                                                      : map->BossId;
            panel::MakeLabel(*model, "Name", bossName, 40, Palette::Foam, {360, 60}, {0, -160});
            bossModel = model;
            // Rises when a model is built, not when one is reused.
            ++bossModelsMade;
        }
    }
    gameObject()->SetActive(true);
    if (auto* canvas = gameObject()->GetComponent<eng::UICanvas>()) canvas->firstSelected = playButton.get();
}

// Drops the callback as well, so Play has no effect until OnOceanChildClicked sets a new one.
void ChoseOceanPopup::Hide() {
    OnChoseOceanCallback = {};
    gameObject()->SetActive(false);
}

void ChoseOceanPopup::OnPlayClicked() {
    if (OnChoseOceanCallback) OnChoseOceanCallback(mapId);
}

// --- tutorial -----------------------------------------------------------------------

void OceanTutorial::Show(Placement placement, const std::string& mapId) {
    // Starts the tour from the beginning whatever step it was on: all overlays are switched off
    // first, then the texts are chosen for the map and step 1 is opened.
    curMapId = mapId;
    gameObject()->SetActive(true);
    if (eng::GameObject* c = control) c->SetActive(false);
    for (eng::GameObject* s : {step1_endgame, step2, step3, step4})
        if (s) s->SetActive(false);
    step = 1;
    dialogIndex = 0;
    const MapData* map = FindMap(mapId);
    // Any MapEvent other than Default selects the event wording; an id missing from the catalogue
    // gets the ordinary wording, with the id in place of the title.
    const bool isEvent = map && map->ShopData.MapEvent != MapEvent::Default;
    if (eng::Text* t = step2Text.get())
        t->text = isEvent ? "There is a new event" : "From the map, you can pick which planet to help.";
    if (eng::Text* t = step3Text.get())
        t->text = isEvent ? "Let's try the event planet!"
                          : "Let's go to the new planet, " + (map ? map->Title : mapId) + ".";
    eng::Button* source = MapOcean::MapButtonOf(placement);
    if (!source) return;  // the screen holding the map button is not built
    eng::GameObject* overlay = step1_endgame;
    if (!overlay) return;
    overlay->SetActive(true);
    // Removes copies left from an earlier run, so that two of them do not lie on the same button.
    ClearCopies(*overlay);
    step1Copy = CopyButton(*overlay, *source, [this] { Step2(); });
    // The copy stays out of sight until the dialog reaches its last page; OnNextDialogStep1 then
    // swaps it in for the Next button.
    step1Copy->gameObject()->SetActive(false);
    if (eng::Button* n = nextButton.get()) n->gameObject()->SetActive(true);
    if (eng::Text* d = step1_dialog.get()) d->text = dialogPages.empty() ? "" : dialogPages[0];
    // Has to come after CopyButton, which points firstSelected at the copy, and that copy is still
    // hidden here.
    if (auto* canvas = gameObject()->GetComponent<eng::UICanvas>()) canvas->firstSelected = nextButton.get();
}

// Moves to the next page. With three pages, last is 2: the first press shows page 1, the second
// shows page 2, removes Next and brings up the copied map button. With one page or none, the first
// press already makes the swap, and the index is held at 0.
void OceanTutorial::OnNextDialogStep1() {
    ++dialogIndex;
    const int last = static_cast<int>(dialogPages.size()) - 1;
    if (dialogIndex >= last) {
        dialogIndex = std::max(0, last);
        if (eng::Button* copy = step1Copy.get()) copy->gameObject()->SetActive(true);
        if (eng::Button* n = nextButton.get()) n->gameObject()->SetActive(false);
    }
    if (eng::Text* d = step1_dialog.get(); d && !dialogPages.empty())
        d->text = dialogPages[static_cast<size_t>(dialogIndex)];
}

// Steps 2 to 4 are children of control, so control must be switched on here or none of them would
// show.
void OceanTutorial::Step2() {
    if (eng::GameObject* s = step1_endgame) s->SetActive(false);
    if (eng::GameObject* c = control) c->SetActive(true);
    if (eng::GameObject* s = step2) s->SetActive(true);
    step = 2;
}

void OceanTutorial::Step3() {
    if (eng::GameObject* s = step2) s->SetActive(false);
    eng::GameObject* overlay = step3;
    if (!overlay) return;
    overlay->SetActive(true);
    step = 3;
    ClearCopies(*overlay);
    // The place is looked up by id when the step starts, because MapOcean::Show re-sorts the
    // places and a position in the list would not be a reliable handle.
    auto* gui = GUIManagerBase::Instance();
    MapOcean* map = gui ? gui->GetGUI<MapOcean>(GUIName::GUI_MapOceanHandler) : nullptr;
    OceanChild* child = map ? map->FindChild(curMapId) : nullptr;
    if (!child) return;
    // Disc and plate each get a copy, so the player can tap either one, as on the real place. Both
    // lead to step 4.
    for (eng::Button* b : {child->OceanButton.get(), child->OceanButton2.get()})
        if (b) CopyButton(*overlay, *b, [this] { Step4(); });
}

// CopyButton clicks the real planet before it calls this, so for an open place the request to open
// the popup comes before its Play button is copied.
void OceanTutorial::Step4() {
    if (eng::GameObject* s = step3) {
        ClearCopies(*s);
        s->SetActive(false);
    }
    eng::GameObject* overlay = step4;
    if (!overlay) return;
    overlay->SetActive(true);
    step = 4;
    ClearCopies(*overlay);
    auto* gui = GUIManagerBase::Instance();
    MapOcean* map = gui ? gui->GetGUI<MapOcean>(GUIName::GUI_MapOceanHandler) : nullptr;
    if (map && map->choseMapPopup.get() && map->choseMapPopup->playButton.get())
        CopyButton(*overlay, *map->choseMapPopup->playButton.get(), [this] { EndTutorial(); });
}

// Reached after the copied Play button has clicked the real one. It stores the tour as finished
// for the newest unlocked map, so the tour does not start again for that map.
void OceanTutorial::EndTutorial() {
    if (eng::GameObject* s = step4) s->SetActive(false);
    MapOcean::IsFinishTutorial(true);
    Hide();
}

void OceanTutorial::Hide() {
    // Step 0 stands for no tour running; while the step is above 0, MapOcean ignores the back key.
    step = 0;
    for (eng::GameObject* s : {step1_endgame, step2, step3, step4})
        if (s) ClearCopies(*s);
    gameObject()->SetActive(false);
}

// Keeps the copies on top of their originals when the layout moves or changes size. Either button
// may already be gone, so both references are tested.
void OceanTutorial::Update() {
    for (const auto& [copy, source] : copies)
        if (copy.get() && source.get()) Follow(*copy.get(), *source.get());
}

// Converts the source's screen rectangle into this canvas's units. At a scale of 1.5, a rectangle
// at (300, 150) of 240 by 90 becomes a 160 by 60 copy at (200, -100). The y value is negated
// because the copy hangs from the overlay's top left corner, where down is negative. A scale of
// zero or less is skipped, as it cannot be divided by.
void OceanTutorial::Follow(eng::Button& copy, const eng::Button& source) {
    auto* canvas = gameObject()->GetComponent<eng::UICanvas>();
    if (!canvas || canvas->ScaleFactor() <= 0) return;
    const eng::Rect r = source.ScreenRect();
    const float s = canvas->ScaleFactor();
    auto* rt = copy.gameObject()->GetComponent<eng::RectTransform>();
    rt->sizeDelta = {r.w / s, r.h / s};
    rt->SetAnchoredPosition({r.x / s, -r.y / s});
}

eng::Button* OceanTutorial::CopyButton(eng::GameObject& overlay, eng::Button& source, std::function<void()> then) {
    auto* canvas = gameObject()->GetComponent<eng::UICanvas>();
    // Falls back to 1 when there is no canvas or no usable scale; Follow corrects size and place
    // on a later update.
    const float s = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
    const eng::Rect r = source.ScreenRect();
    // The copy wears the source's label (a button made by the panel builders has one
    // named "Label"); a planet, which has none, shows as a bright disc.
    const eng::Text* label = nullptr;
    for (const auto& c : source.gameObject()->children())
        if (c->name == "Label") label = c->GetComponent<eng::Text>();
    // ClearCopies recognises copies by the "Copy_" prefix, so the name must keep it. The anchor
    // {0, 1} is the one Follow's positions count from.
    eng::Button* copy = panel::MakeButton(overlay, "Copy_" + source.gameObject()->name, label ? label->text : "",
                                          {r.w / s, r.h / s}, {r.x / s, -r.y / s}, {0, 1}, Palette::Coral,
                                          Palette::Abyss, label ? label->fontSize : 40);
    if (!label)
        if (auto* face = dynamic_cast<eng::Image*>(copy->ResolvedTarget())) {
            face->shape = eng::UIShape::Circle;
            if (auto* sourceFace = dynamic_cast<const eng::Image*>(source.ResolvedTarget())) {
                face->color = sourceFace->color;
                face->picture = sourceFace->picture;  // the place's own picture, not a disc
            }
        }
    // Held as references, not raw pointers, because the source may be destroyed while its copy
    // still waits for a click.
    eng::Ref<eng::Button> src = &source;
    eng::Ref<eng::Button> self = copy;
    // The source's click comes first: the next step relies on what that click opened.
    copy->onClick.Connect([src, self, then = std::move(then)] {
        if (eng::Button* b = src.get()) b->Click();  // the copy does what its source does
        if (then) then();
    });
    if (canvas) canvas->firstSelected = copy;
    // Update walks this list, so a copy missing from it would stay where it was first placed.
    copies.emplace_back(copy, &source);
    return copy;
}

// Destroyed objects go at the end of the frame, so the children can be walked while they are being
// marked. For the same reason the list is cleaned by asking IsDestroyed as well as testing for
// null; copies on other overlays keep their entries.
void OceanTutorial::ClearCopies(eng::GameObject& overlay) {
    for (const auto& child : overlay.children())
        if (child->name.rfind("Copy_", 0) == 0) engine().Destroy(child.get());
    std::erase_if(copies, [](const auto& c) { return !c.first.get() || c.first->IsDestroyed(); });
}

// Fills each line with as many words as fit. With maxChars 10, "the big blue sea" becomes "the
// big" and "blue sea", since "the big blue" would need 12. A word longer than the limit gets its
// own line and is not split. Lengths count bytes, so a multi-byte UTF-8 character counts more than
// once.
std::string WrapLines(const std::string& text, size_t maxChars) {
    std::string out;
    size_t lineLength = 0;
    size_t at = 0;
    while (at < text.size()) {
        // Breaks already in the text are kept, and the count for the new line starts at zero.
        if (text[at] == '\n') {
            out += '\n';
            lineLength = 0;
            ++at;
            continue;
        }
        // When no separator is left, find_first_of returns npos, and min turns that into the end
        // of the text.
        const size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string word = text.substr(at, end - at);
        // The extra 1 is the space that would join the word to the line. The test on lineLength
        // prevents an empty line before an overlong first word.
        if (lineLength > 0 && lineLength + 1 + word.size() > maxChars) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // Steps over one space but stops on a line break, so the next turn of the loop can handle
        // it. In a run of spaces, each further one yields an empty word: it is kept inside a line
        // and dropped at a line's start.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    return out;
}

// --- the screen ---------------------------------------------------------------------

void MapOcean::SetMapButtonSource(Placement placement, std::function<eng::Button*()> source) {
    // The mask keeps the index within the two entries whatever value the enum holds. A later
    // source for the same placement replaces the earlier one.
    Sources()[static_cast<size_t>(placement) & 1] = std::move(source);
}

// Asks the source afresh on each call instead of keeping the button, so the answer follows the
// screen that holds it. Null means no source was set or the source returned none.
eng::Button* MapOcean::MapButtonOf(Placement placement) {
    const auto& source = Sources()[static_cast<size_t>(placement) & 1];
    return source ? source() : nullptr;
}

// Takes the end of the profile's list as the newest map, so the tour depends on that list keeping
// its order. Returns an empty id when there is no profile or nothing is unlocked.
std::string MapOcean::LastMapIdUnlocked() {
    const UserDataService* p = UserDataService::Instance();
    if (!p || p->UserData.listMapUnlocked.empty()) return {};
    return p->UserData.listMapUnlocked.back();
}

// The flag is stored per map, so unlocking another one makes the tour due again. With nothing
// unlocked it counts as finished, since there is no new map to point at.
bool MapOcean::IsFinishTutorial() {
    const std::string last = LastMapIdUnlocked();
    return last.empty() || PrefsHelper::GetInt(PrefsKeys::MapOceanTutorialFinished(last), 0) > 0;
}

// Writes the same per-map key that the getter reads, and saves at once. It must therefore run
// while the map the tour was about is still the last one in the list.
void MapOcean::IsFinishTutorial(bool value) {
    const std::string last = LastMapIdUnlocked();
    if (last.empty()) return;
    PrefsHelper::SetInt(PrefsKeys::MapOceanTutorialFinished(last), value ? 1 : 0);
    PrefsHelper::Save();
}

bool MapOcean::Show(GUIParameters parameters) {
    // If the parameters carry no Data, the placement from the previous opening stays in force.
    if (const Data* d = DataOf<Data>(parameters)) placement = d->placement;
    // Popup and tour are reset first, so nothing from an earlier opening is still up when the map
    // appears.
    if (ChoseOceanPopup* popup = choseMapPopup.get()) popup->Hide();
    if (OceanTutorial* t = tutorial.get()) t->Hide();
    const UserDataService* profile = UserDataService::Instance();
    const std::string chosen = profile ? profile->UserData.MapIdSelected : std::string();
    // Has to come before the loop, which takes the first place in the list as the default for
    // focus.
    PlaceAlongThePath();
    eng::Ref<MapOcean> self = this;
    eng::Button* first = nullptr;
    for (const auto& ref : OceanChilds) {
        OceanChild* child = ref.get();
        if (!child) continue;
        // The screen is held by reference, so a place that outlives it calls nothing.
        child->OnChildCallback = [self](OceanChild& c) {
            if (MapOcean* m = self.get()) m->OnOceanChildClicked(c);
        };
        const bool isSelected = child->mapId == chosen;
        child->SetStatus(child->mapId, isSelected);
        if (isSelected) selectedChild = child;
        // Focus goes to the selected map if there is one, otherwise to the first place on the
        // path. The selected place overrides an earlier candidate, and later places do not replace
        // it.
        if (!first || isSelected) first = child->OceanButton.get();
    }
    if (auto* canvas = gameObject()->GetComponent<eng::UICanvas>()) canvas->firstSelected = first;
    if (!IsFinishTutorial())
        if (OceanTutorial* t = tutorial.get()) t->Show(placement, LastMapIdUnlocked());
    return GUIBase::Show(std::move(parameters));
}

// The banner is held back while the tour is still due.
void MapOcean::OnEndShowing() {
    if (IsFinishTutorial() && ShowBanner) ShowBanner();
}

// Closes the innermost thing first: an open popup takes the key, then a running tour swallows it,
// and otherwise the screen itself closes.
void MapOcean::OnBackKeyAndroid() {
    if (ChoseOceanPopup* popup = choseMapPopup.get(); popup && popup->IsShown()) {
        popup->Hide();
        return;
    }
    if (OceanTutorial* t = tutorial.get(); t && t->Step() > 0) return;  // the tour is not skipped by the back key
    OnCloseClicked();
}

void MapOcean::OnCloseClicked() {
    if (auto* gui = GUIManagerBase::Instance()) gui->HideGUI(GUIName::GUI_MapOceanHandler);
}

void MapOcean::OnOceanChildClicked(OceanChild& child) {
    selectedChild = &child;
    ChoseOceanPopup* popup = choseMapPopup.get();
    if (!popup) return;
    popup->Show(child.mapId);
    // Set after Show, because the popup's Hide clears it. The lambda captures nothing and looks up
    // the services when Play is pressed.
    popup->OnChoseOceanCallback = [](const std::string& mapId) {
        auto* profile = UserDataService::Instance();
        auto* game = GameService::Instance();
        // Checked before the screen is hidden, so that if the match cannot start, the map stays
        // open.
        if (!profile || !game) return;
        if (auto* gui = GUIManagerBase::Instance()) gui->HideGUI(GUIName::GUI_MapOceanHandler);
        const gb::UserData& u = profile->UserData;
        game->PlayGame(u.PlayerName, u.FishIdSelected, u.BladeIdSelected, mapId);
    };
}

void MapOcean::PlaceAlongThePath() {
    // Reorders the existing places and moves them to their slots; no place is created or
    // destroyed. Without a catalogue the list and the positions stay as they are.
    const FishDataConfig* catalogue = LoadedCatalogue();
    if (!catalogue) return;
    const auto* track = ProgressionMapManager::Instance();
    // Without a progression track each level is -1, which puts progression maps behind the free
    // ones in catalogue order.
    const std::vector<std::string> order = MapsInUnlockOrder(*catalogue, [track](const std::string& id) {
        return track ? track->GetLevelUnlockItem(id, ShopItemType::Map) : -1;
    });
    std::vector<eng::Ref<OceanChild>> sorted;
    for (const std::string& id : order)
        if (OceanChild* c = FindChild(id)) sorted.emplace_back(c);
    for (const auto& ref : OceanChilds)  // a place the catalogue no longer names keeps its turn at the end
        if (OceanChild* c = ref.get(); c && std::find(order.begin(), order.end(), c->mapId) == order.end())
            sorted.push_back(ref);
    // Dead references were skipped while collecting, so the new list holds live places and leaves
    // no gaps on the path.
    OceanChilds = std::move(sorted);
    // The slots are spaced by the number of places, while Build spaced the dashes by the number of
    // maps in the catalogue. The path runs through the places as long as the two numbers agree.
    for (size_t i = 0; i < OceanChilds.size(); ++i)
        if (OceanChild* c = OceanChilds[i].get())
            if (auto* rt = c->gameObject()->GetComponent<eng::RectTransform>())
                rt->SetAnchoredPosition(OceanPathSlot(i, OceanChilds.size()));
}

// Skips places that no longer exist and returns null if none carries the id; callers test for
// that.
OceanChild* MapOcean::FindChild(const std::string& mapId) const {
    for (const auto& ref : OceanChilds)
        if (OceanChild* c = ref.get(); c && c->mapId == mapId) return c;
    return nullptr;
}

namespace {

// Creates the parts of one place and wires its clicks. Lock, colours, pictures and level line get
// their real state from SetStatus, which MapOcean::Show calls with the mapId stored here.
OceanChild* BuildPlanet(eng::GameObject& parent, const MapData& map) {
    eng::GameObject* root = panel::MakeBox(parent, "Planet_" + map.Id, {340, 500});
    auto* child = root->AddComponent<OceanChild>();
    child->mapId = map.Id;

    eng::Button* planet = MakeDiscButton(*root, "OceanButton", kPlanet, child->coverColor);
    child->OceanButton = planet;
    // The cast relies on MakeDiscButton having made the button's target an Image.
    child->MapCoverImg = static_cast<eng::Image*>(planet->ResolvedTarget());

    // The current place's ring and pennant, around and above the medallion: over the
    // focus ring (a rim around the medallion), under the boss's badge and the lock.
    eng::GameObject* mark = panel::MakeBox(*planet->gameObject(), "Selected", {kPlanet * 1.2f, kPlanet * 1.4f},
                                           {0, kPlanet * 0.1f});
    // The mark is 288 by 336 and sits 24 higher than the medallion. It therefore reaches 24 units
    // past the rim at the sides and below, and 72 above, where the pennant goes.
    child->selected = panel::AddImage(*mark, {1, 1, 1, 1}, eng::UIShape::Rect);
    child->selected->picture = PictureOf("map/Current");
    // The mark covers the medallion, so it must let taps through to the planet's button.
    child->selected->raycastTarget = false;
    if (!child->selected->picture) {
        child->selected->shape = eng::UIShape::Circle;
        child->selected->color = Palette::Foam;
    }

    // 240 * 0.38 is 91.2 units to the right and down. The 112 wide badge then reaches to 147.2, a
    // little past the medallion's rim at 120.
    const float badgeAt = kPlanet * 0.38f;
    eng::GameObject* avatar = panel::MakeBox(*planet->gameObject(), "BossIcon", {kBossBadge, kBossBadge},
                                             {badgeAt, -badgeAt});
    child->AvatarImg = panel::AddImage(*avatar, Palette::Foam, eng::UIShape::Circle);
    child->AvatarImg->raycastTarget = false;
    child->AvatarInitial = panel::MakeLabel(*avatar, "Initial", "", 48, Palette::Abyss, {kBossBadge, kBossBadge});

    // A closed place wears the interface's lock, the same one the shop's grids show.
    child->lockImg = MakeIcon(*planet->gameObject(), "Lock", Icon::Lock, {110, 110});

    eng::Button* plate = panel::MakeButton(*root, "OceanButton2", map.Title, {kPlateWidth, kPlateHeight}, {0, kPlateY},
                                           {0.5f, 0.5f}, Palette::Reef, Palette::Foam, 34);
    child->OceanButton2 = plate;
    // The plate's own label serves as the title, so SetStatus changes the text on the button
    // directly.
    child->title = plate->gameObject()->GetComponentInChildren<eng::Text>(true);
    child->LevelUnlockText = panel::MakeLabel(*root, "LevelUnlockText", "", 34, Palette::Foam, {kPlateWidth, 48},
                                              {0, kLevelY});

    eng::Ref<OceanChild> self = child;
    // Disc and plate act as one target, and the reference keeps a late click from reaching a place
    // that is gone.
    for (eng::Button* b : {planet, plate})
        b->onClick.Connect([self] {
            if (OceanChild* c = self.get()) c->OnChildClicked();
        });
    return child;
}

ChoseOceanPopup* BuildPopup(eng::GameObject& root) {
    eng::GameObject* o = panel::MakeCanvas(root, "ChoseOceanPopup", kPopupSorting, true, {0.0f, 0.03f, 0.08f, 0.78f});
    auto* popup = o->AddComponent<ChoseOceanPopup>();
    eng::GameObject* card = panel::MakeBox(*o, "Card", {1240, 700}, {0, 0});
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 40);
    popup->title = panel::MakeLabel(*card, "Title", "", 72, Palette::Foam, {1160, 100}, {0, -40}, {0.5f, 1});
    // Show derives the line length from this box and font size: 660 / (36 * 0.55) gives 33
    // characters. Changing either one changes where the story breaks.
    popup->message = panel::MakeLabel(*card, "Message", "", 36, Palette::Mist, {660, 330}, {50, -160}, {0, 1},
                                      {eng::HAlign::Left, eng::VAlign::Top});
    eng::GameObject* bossParent = panel::MakeBox(*card, "BossParent", {400, 360}, {-60, 40}, {1, 0.5f});
    // Left empty here; Show puts the boss model in it and sets its scale.
    popup->BossParent = bossParent;
    popup->playButton = panel::MakeButton(*card, "PlayButton", "PLAY", {420, 130}, {60, 50}, {0, 0}, Palette::Coral,
                                          Palette::Abyss, 64);
    popup->closeButton = panel::MakeButton(*card, "CloseButton", "Close", {260, 100}, {540, 65}, {0, 0}, Palette::Reef,
                                           Palette::Foam, 40);
    eng::Ref<ChoseOceanPopup> self = popup;
    popup->playButton->onClick.Connect([self] {
        if (ChoseOceanPopup* p = self.get()) p->OnPlayClicked();
    });
    popup->closeButton->onClick.Connect([self] {
        if (ChoseOceanPopup* p = self.get()) p->OnCloseClicked();
    });
    o->GetComponent<eng::UICanvas>()->firstSelected = popup->playButton.get();
    // Starts inactive because IsShown reads the active flag: the back key would otherwise find an
    // open popup.
    o->SetActive(false);
    return popup;
}

// Makes the overlay for one step, with its speech bubble, switched off until its step begins.
// textOut may be null if the caller does not need to change the text later.
eng::GameObject* StepOverlay(eng::GameObject& parent, const std::string& name, const std::string& text,
                             eng::Ref<eng::Text>* textOut) {
    eng::GameObject* o = panel::MakeBox(parent, name, {1920, 1080});
    // The overlay must fill the canvas: copies are placed from its top left corner using screen
    // positions, and would be shifted if it were smaller.
    o->GetComponent<eng::RectTransform>()->Stretch(0);
    // At the top, over the title: the planets and the buttons the tour points at stay clear.
    eng::GameObject* bubble = panel::MakeBox(*o, "Bubble", {1100, 150}, {0, -30}, {0.5f, 1});
    panel::AddImage(*bubble, Palette::Foam, eng::UIShape::RoundedRect, 30);
    eng::Text* t = panel::MakeLabel(*bubble, "Text", text, 44, Palette::Abyss, {1040, 130});
    if (textOut) *textOut = t;
    o->SetActive(false);
    return o;
}

OceanTutorial* BuildTutorial(eng::GameObject& root) {
    eng::GameObject* o = panel::MakeCanvas(root, "OceanTutorial", kTutorialSorting, true, {0.0f, 0.03f, 0.08f, 0.55f});
    auto* t = o->AddComponent<OceanTutorial>();
    eng::GameObject* control = panel::MakeBox(*o, "Control", {1920, 1080});
    // Fills the canvas for the same reason, since the overlays of steps 2 to 4 stretch to this
    // box.
    control->GetComponent<eng::RectTransform>()->Stretch(0);
    control->SetActive(false);
    t->control = control;
    eng::Ref<eng::Text> dialog;
    // Hangs directly on the canvas, not under control, because step 1 is shown while control is
    // still off.
    eng::GameObject* step1 = StepOverlay(*o, "Step1", "", &dialog);
    t->step1_endgame = step1;
    t->step1_dialog = dialog;
    // The guide: a friendly fish beside the bubble (a koi, drawn as in a match).
    eng::GameObject* guide = panel::MakeBox(*step1, "Guide", {200, 140}, {680, -40}, {0.5f, 1});
    eng::Image* guideArt = panel::AddImage(*guide, {1, 1, 1, 1}, eng::UIShape::Rect);
    guideArt->picture = PictureOf("fish/Koi");
    // An image without a picture would show as a plain white box, so it is made fully transparent.
    if (!guideArt->picture) guideArt->color = {0, 0, 0, 0};
    t->nextButton = panel::MakeButton(*step1, "NextButton", "Next", {240, 90}, {430, -200}, {0.5f, 1}, Palette::Coral,
                                      Palette::Abyss, 40);
    eng::Ref<OceanTutorial> self = t;
    t->nextButton->onClick.Connect([self] {
        if (OceanTutorial* tut = self.get()) tut->OnNextDialogStep1();
    });
    eng::Ref<eng::Text> s2, s3, s4;
    eng::GameObject* step2 = StepOverlay(*control, "Step2", "", &s2);
    // Step 2 points at no button, so it needs one of its own to move on. Steps 3 and 4 move on
    // through the copies laid over the real buttons.
    eng::Button* ok = panel::MakeButton(*step2, "OkButton", "OK", {240, 90}, {430, -200}, {0.5f, 1}, Palette::Coral,
                                        Palette::Abyss, 40);
    ok->onClick.Connect([self] {
        if (OceanTutorial* tut = self.get()) tut->Step3();
    });
    t->step2 = step2;
    t->step2Text = s2;
    t->step3 = StepOverlay(*control, "Step3", "", &s3);
    t->step3Text = s3;
    t->step4 = StepOverlay(*control, "Step4", "Press Play to fight there!", &s4);
    o->SetActive(false);
    return t;
}

}  // namespace

// Creation order is drawing order within the canvas: backdrop, title, path, places. The screen is
// not ready for use until Show has sorted the places and set their state.
eng::GameObject* MapOcean::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "MapOcean", kMapSorting, true);
    auto* content = root->AddComponent<MapOcean>();
    panel::AddBackdrop(*root, PictureOf("map/Ocean"), {1, 1, 1, 1}, Palette::Abyss);
    panel::MakeLabel(*root, "Title", "OCEAN MAP", 96, Palette::Foam, {1200, 130}, {0, -50}, {0.5f, 1});
    content->closeButton = panel::MakeButton(*root, "CloseButton", "Back", {240, 96}, {-50, -60}, {1, 1}, Palette::Reef,
                                             Palette::Foam, 42);
    eng::Ref<MapOcean> self = content;
    content->closeButton->onClick.Connect([self] {
        if (MapOcean* m = self.get()) m->OnCloseClicked();
    });
    const FishDataConfig* catalogue = LoadedCatalogue();
    const size_t n = catalogue ? catalogue->MapDatas.size() : 0;
    // The path first, so the places lie on it: a few dashes between neighbours.
    eng::GameObject* pathGo = panel::MakeBox(*root, "Path", {1920, 1080});
    // Written as i + 1 < n because n - 1 would wrap around for an empty catalogue. With no maps or
    // a single one, no dashes are drawn.
    for (size_t i = 0; i + 1 < n; ++i) {
        const eng::Vec2 a = OceanPathSlot(i, n), b = OceanPathSlot(i + 1, n);
        // The factor turns radians into degrees. From (-660, -90) to (0, 110) the angle is about
        // 16.9 degrees, so the dashes lie along the line.
        const float angle = std::atan2(b.y - a.y, b.x - a.x) * 57.29578f;
        for (int k = 1; k <= kPathDashes; ++k) {
            // Dividing by one more than the number of dashes places them at 1/6 to 5/6 of the way,
            // which keeps them off the centres of both places.
            const float t = static_cast<float>(k) / (kPathDashes + 1);
            eng::GameObject* dash = panel::MakeBox(*pathGo, "Dash", {34, 12},
                                                   {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            dash->transform().SetLocalEulerAngles({0, 0, angle});
            panel::AddImage(*dash, kPathColor, eng::UIShape::RoundedRect, 6)->raycastTarget = false;
        }
    }
    // Added in catalogue order; PlaceAlongThePath sorts and positions them when the screen is
    // shown.
    if (catalogue)
        for (const MapData& m : catalogue->MapDatas) content->OceanChilds.push_back(BuildPlanet(*root, m));
    content->choseMapPopup = BuildPopup(*root);
    content->tutorial = BuildTutorial(*root);
    return root;
}

GUIHandlerBase* MapOcean::Register(GUIManagerBase& gui) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_MapOceanHandler, &MapOcean::Build);
    if (!h) return nullptr;
    h->hideAction = GUIHideAction::Disable;
    return h;
}

// Wraps the placement in the Data record that MapOcean::Show reads back. Without a GUI manager the
// call does nothing.
void OpenMapOcean(MapOcean::Placement placement) {
    if (auto* gui = GUIManagerBase::Instance())
        gui->ShowGUI(GUIName::GUI_MapOceanHandler, {std::any(MapOcean::Data{placement})});
}

}  // namespace gb
