// The ocean map (panel GUI_MapOceanHandler): the game's maps as planets. An open
// planet opens a popup with the map's story and its boss; the popup's Play starts a
// match there with the player's name, hero and glove. A planet is open when its map
// is free or was won on the progression track; closed, it shows the track level that
// opens it ("Level " + (p + 1), p its 1-based place on the ordered list); a hidden map
// shows "Comming soon" and ignores taps.
//
//   MapOcean::Register(*gui);
//   OpenMapOcean(MapOcean::Placement::EndGame);   // from the end-of-match screen
//
// The first time the screen opens after a map was won, a four-step tutorial walks
// through it: the map button that opened it, the map, the new planet, its Play button.
// It is remembered per map under "MapOceanTutorialFinished_" + the last id of the
// profile's map unlocked list.
//
// Reachable without a mouse: the focus starts on the selected planet (or the first);
// Tab, the arrows, the d-pad or the stick move it; Enter or the pad's A press; Escape
// or the pad's Back closes the popup, else the screen. The tutorial's steps take the
// same keys on their highlighted button.
//
// Decisions of ours, where the design leaves the choice:
//  - One place per catalogue map on an illustrated sea (art "map/Ocean"), laid along
//    a dashed path from left to right in the order the player opens them
//    (MapsInUnlockOrder: free maps, then by their place on the track, hidden maps
//    last), ordered again at each show so a changed track moves them. A place is the
//    map's medallion (its asset's EvnCover, "map/<id>/cover"), its boss's badge (the
//    asset's BossIcon, "boss/<id>/icon") at the lower right, the title plate and the
//    level line. The place the player sails to (the profile's map) wears the gold
//    ring and pennant ("map/Current"); a closed place is darkened under a lock, with
//    the level that opens it. The popup's boss is the boss's own match art
//    ("fish/<boss id>") with its display name. A missing picture is named in the log
//    once and its place drawn from plain shapes instead.
//  - Before any map is won the screen still opens: the free maps are open, the others
//    show their level, and no tutorial runs (there is no unlocked map to key it by).
//    The home screen shows its map button from the first run, so the maps ahead can be
//    looked at; the end screen shows its own only once a map was won (IsActiveMapOcean).
//  - The tutorial's first step copies the button that opened the screen. The screens
//    holding those buttons say where they are through SetMapButtonSource; when the
//    source for the placement is not built the first step shows nothing and the
//    tutorial waits on the map screen itself (step 2 onwards still run from its keys).
//  - The banner advert: the advertising feature sets MapOcean::ShowBanner; unset, none.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UIElements.h"
#include "game/panels/GUIBase.h"

namespace gb {

class GUIManagerBase;
struct MapData;
struct FishDataConfig;

/// One planet: bound to a map id, it shows the map and whether it is open.
class OceanChild : public eng::Component {
public:
    std::string mapId;
    /// Called with this planet when an open planet is tapped.
    std::function<void(OceanChild&)> OnChildCallback;
    eng::Ref<eng::Image> selected;
    eng::Ref<eng::Button> OceanButton;   ///< the planet itself
    eng::Ref<eng::Button> OceanButton2;  ///< its title plate
    eng::Ref<eng::Image> AvatarImg;      ///< the boss icon
    eng::Ref<eng::Text> AvatarInitial;   ///< the boss's initial, only while its badge art is missing
    eng::Ref<eng::Image> MapCoverImg;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Image> lockImg;
    eng::Ref<eng::Text> LevelUnlockText;
    eng::Color HiddenColor{0.30f, 0.36f, 0.45f, 1};
    eng::Color coverColor{1, 1, 1,
                          1};  ///< the cover's tint when open: white over its picture, a plain colour without one
    bool isUnlock = false;
    bool isHidden = false;

    /// Binds the planet to a map and shows its state (see the top of this file). A map
    /// missing from the catalogue or its assets logs "Error Map ID " and shows nothing more.
    void SetStatus(const std::string& id, bool isSelected);
    /// Runs OnChildCallback when the planet is open.
    void OnChildClicked();
};

/// The popup of an open planet.
class ChoseOceanPopup : public eng::Component {
public:
    std::function<void(const std::string& mapId)> OnChoseOceanCallback;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Text> message;
    eng::GameObject* BossParent = nullptr;  ///< in the popup's own tree
    eng::Ref<eng::Button> playButton;
    eng::Ref<eng::Button> closeButton;
    std::string mapId;
    /// The boss model shown, named after its boss id.
    eng::GameObject* bossModel = nullptr;
    /// Boss models made so far (a reopened popup for the same boss makes none).
    int bossModelsMade = 0;

    void Show(const std::string& id);
    void Hide();
    void OnPlayClicked();
    void OnCloseClicked() { Hide(); }
    bool IsShown() const;
};

/// The guided tour after a new map was won.
class OceanTutorial : public eng::Component {
public:
    enum class Placement : int { Home = 0, EndGame = 1 };

    /// The overlays (objects of the tutorial's own tree). `control` takes the screen from step 2.
    eng::GameObject* control = nullptr;
    eng::GameObject* step1_endgame = nullptr;
    eng::GameObject* step2 = nullptr;
    eng::GameObject* step3 = nullptr;
    eng::GameObject* step4 = nullptr;
    eng::Ref<eng::Text> step1_dialog;
    eng::Ref<eng::Button> nextButton;
    eng::Ref<eng::Text> step2Text, step3Text;
    std::string curMapId;
    int dialogIndex = 0;
    /// The pages of step 1.
    std::vector<std::string> dialogPages = {"A new planet needs your help!",
                                            "Every planet you free is yours to fight on."};
    /// Which step shows now: 0 none, 1-4.
    int Step() const { return step; }

    void Show(Placement placement, const std::string& mapId);
    void Hide();
    void Step2();
    void Step3();
    void Step4();
    void EndTutorial();
    void OnNextDialogStep1();

protected:
    void Update() override;

private:
    /// A button in `overlay` over `source`'s place that does what the source does, then `then`.
    eng::Button* CopyButton(eng::GameObject& overlay, eng::Button& source, std::function<void()> then);
    void ClearCopies(eng::GameObject& overlay);
    /// Keeps a copy on its source's place (the source may still be moving in).
    void Follow(eng::Button& copy, const eng::Button& source);
    int step = 0;
    eng::Ref<eng::Button> step1Copy;
    /// Every live copy with its source.
    std::vector<std::pair<eng::Ref<eng::Button>, eng::Ref<eng::Button>>> copies;
};

class MapOcean : public GUIBase {
public:
    using Placement = OceanTutorial::Placement;
    /// The screen's parameter record.
    struct Data {
        Placement placement = Placement::Home;
    };

    std::vector<eng::Ref<OceanChild>> OceanChilds;
    eng::Ref<ChoseOceanPopup> choseMapPopup;
    eng::Ref<OceanTutorial> tutorial;
    eng::Ref<OceanChild> selectedChild;
    eng::Ref<eng::Button> closeButton;
    Placement placement = Placement::Home;

    /// The banner advert (the advertising feature plugs in here). Per thread, like the
    /// screens' other hooks.
    static inline thread_local std::function<void()> ShowBanner;
    /// Where the button that opens this screen lives, per placement (the home and end
    /// screens say); the tutorial's first step copies it. Null or unset: not built.
    static void SetMapButtonSource(Placement placement, std::function<eng::Button*()> source);
    static eng::Button* MapButtonOf(Placement placement);

    /// The last id of the profile's map unlocked list; "" before any.
    static std::string LastMapIdUnlocked();
    /// The tutorial of that map is finished (its flag above 0). True when no map is unlocked.
    static bool IsFinishTutorial();
    /// Stores the flag of that map (1 or 0) and flushes the store.
    static void IsFinishTutorial(bool value);

    bool Show(GUIParameters parameters) override;
    void OnEndShowing() override;
    void OnBackKeyAndroid() override;
    void OnCloseClicked();
    void OnOceanChildClicked(OceanChild& child);
    OceanChild* FindChild(const std::string& mapId) const;
    /// Orders OceanChilds by MapsInUnlockOrder (at the track as it is now) and puts
    /// each place on its slot of the path.
    void PlaceAlongThePath();

    static eng::GameObject* Build(eng::GameObject& parent);
    static GUIHandlerBase* Register(GUIManagerBase& gui);
};

/// Opens the ocean map from a screen: the end-of-match screen passes EndGame, the home
/// screen Home.
void OpenMapOcean(MapOcean::Placement placement);

/// `text` with line breaks between words so no line is longer than `maxChars`
/// (existing breaks kept; a longer word stays whole on its own line).
std::string WrapLines(const std::string& text, size_t maxChars);

/// The map ids in the order a player opens them: the free maps, then the maps the
/// track names by their place on it (`levelOf`: GetLevelUnlockItem, 1-based, below 1
/// when the track does not name it), then the other progression maps, and the hidden
/// ("Comming soon") maps last; catalogue order within each group.
std::vector<std::string> MapsInUnlockOrder(const FishDataConfig& catalogue,
                                           const std::function<int(const std::string&)>& levelOf);

/// Where place `i` of `count` sits on the map's path (reference units from the
/// screen's centre, y up): left to right, alternately low and high.
eng::Vec2 OceanPathSlot(size_t i, size_t count);

/// "Level 4" for a map at place 3 of the ordered list; "" when the list does not name it.
std::string LevelUnlockLabel(int levelUnlockItem);

}  // namespace gb
