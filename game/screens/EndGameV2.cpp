#include "game/screens/EndGameV2.h"

#include <any>

#include "engine/core/Engine.h"
#include "game/boot/GameService.h"
#include "game/boot/MatchConfig.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/screens/AdPanels.h"
#include "game/screens/Banner.h"
#include "game/screens/MapButtonCount.h"
#include "game/screens/MapOcean.h"
#include "game/panels/Backdrop.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/PopupParts.h"
#include "game/screens/HeroArt.h"
#include "game/services/AnalyticService.h"

namespace gb {

using panel::Palette;

namespace {

// The layout in reference units (named so they can move into the shared panel style).
// It is made for the lowest canvas the game meets (a phone's 19.5:9, 979 units high):
// the heading takes the top 250, the two button rows the bottom 280, the strip the
// band between.
constexpr float kHeadingTop = 30;
constexpr float kTitleFont = 130;
constexpr float kTitleBox = 160;
constexpr float kSubtitleBox = 60;
constexpr float kStripHeight = 420;
constexpr float kStripY = 15;
constexpr float kMainRowY = 150;
constexpr float kSideButtonX = 520;
constexpr float kLowerRowY = 40;
constexpr eng::Vec2 kLowerButton{400, 90};
// The lower row stands either side of the banner's strip at the bottom centre
// (a phone's banner, 320 points wide): a button under it could not be pressed while
// the banner is up.
constexpr float kBannerHalfWidth = 320 * BannerView::kUnitsPerPoint / 2;
constexpr float kLowerLeftSlot = -(kBannerHalfWidth + kLowerButton.x / 2 + 40);
constexpr float kLowerRightSlot = -kLowerLeftSlot;
// With "Save replay" the right slot's span (from beside the banner to the screen's
// edge, 40 in) holds two narrower buttons: watching first, saving at the outside.
constexpr float kPairButtonWidth = 270;
constexpr float kPairInner = kBannerHalfWidth + 40;
constexpr float kPairGap = 20;
constexpr float kWatchPairSlot = kPairInner + kPairButtonWidth / 2;
constexpr float kSavePairSlot = kPairInner + kPairButtonWidth + kPairGap + kPairButtonWidth / 2;
static_assert(kSavePairSlot + kPairButtonWidth / 2 <= 960 - 40, "the pair keeps inside the screen");
/// The sea behind the result, dimmed so the texts over it read.
constexpr eng::Color kEndSeaTint{0.45f, 0.5f, 0.6f, 1};

// A missing GameService counts as being past the scripted matches, so the screen then offers its
// full set of buttons.
bool AfterScriptedMatches() {
    auto* service = GameService::Instance();
    return !service || service->TutorialSession() <= 0;
}

void SetShown(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

std::string EndGameV2::Subtitle(const Data& d) {
    if (!d.Cause.empty()) return d.Cause;
    switch (d.HowEnded) {
        case Ending::LastStanding: return d.IsWin ? "Last fish standing" : "The deep claims another";
        case Ending::ClockEnded: return d.IsWin ? "Top of the board when time ran out" : "Time ran out";
        case Ending::Death: break;
    }
    return "The deep claims another";
}

bool EndGameV2::Show(GUIParameters parameters) {
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    SetShown(winGo, data.IsWin);
    SetShown(gameoverGo, !data.IsWin);
    if (eng::Text* t = (data.IsWin ? winSubtitle : gameoverSubtitle).get()) t->text = Subtitle(data);
    if (eng::Text* t = retryTxt.get()) t->text = RetryLabel(data.IsWin);
    const bool free = AfterScriptedMatches();
    SetShown(homeGo, free);
    SetShown(shopGo, free);
    auto* profile = UserDataService::Instance();
    SetShown(mapButton, profile && profile->UserData.IsActiveMapOcean);
    SetShown(watchReplayGo, static_cast<bool>(data.OnWatchReplay));
    const bool saving = static_cast<bool>(data.OnSaveReplay);
    SetShown(saveReplayGo, saving);
    if (auto* rt = watchReplayGo ? watchReplayGo->GetComponent<eng::RectTransform>() : nullptr) {
        rt->sizeDelta = saving ? eng::Vec2{kPairButtonWidth, kLowerButton.y} : kLowerButton;
        rt->SetAnchoredPosition({saving ? kWatchPairSlot : kLowerRightSlot, kLowerRowY});
    }
    PlayProgressionStrip();
    GameAnalytics::Log("screen_result");
    return GUIBase::Show(std::move(parameters));
}

// The player must be assigned before Init, which sets the strip up from it. The empty callback
// means this screen asks for no notice when the heads have landed.
void EndGameV2::PlayProgressionStrip() {
    GUI_ContentProgression* strip = contentProgression.get();
    if (!strip) return;
    strip->player = data.Player;
    strip->Init({});
}

void EndGameV2::OnEndShowing() {
    if (GUI_ContentProgression* strip = contentProgression.get()) strip->FinishAnimEndgame();
    // The banner needs both the remote settings section and its endgame switch; without the
    // section none is requested.
    const auto& banners = Remote().banner_ads_settings;
    if (banners && banners->endgame) SetBanner(true);
}

// The banner is turned off whether or not OnEndShowing turned it on, which also covers a screen
// hidden before its show animation ended.
void EndGameV2::OnBeginHidding() {
    SetBanner(false);
    if (GUI_ContentProgression* strip = contentProgression.get()) strip->OnHide();
}

void EndGameV2::Update() {
    GUIBase::Update();
    // The pad's B is a back key on this screen, as Escape and Back are.
    if (!engine().input().GetPadButtonDown(eng::PadButton::East)) return;
    GUIHandlerBase* h = handler.get();
    GUIManagerBase* gui = GUIManagerBase::Instance();
    // ClaimBackKey stays last in the chain: short-circuiting means the press is claimed only when
    // this panel is shown and on top, leaving it to other panels otherwise.
    if (h && h->IsShowed() && gui && gui->IsGUIOnTop(h->guiName) && gui->ClaimBackKey()) OnBackKeyAndroid();
}

// Back acts as a Home click, and does nothing while Home is hidden.
void EndGameV2::OnBackKeyAndroid() {
    if (homeGo && homeGo->activeSelf()) OnHomeClick();
}

void EndGameV2::OnRetryClick() {
    const std::function<void()> onRetry = data.OnRetry;  // the scene move may replace the record
    if (onRetry) onRetry();
    // Read once, after onRetry has run, so both events carry the same match number and include a
    // start counted by that callback.
    const int started = MatchStartedCount();
    GameAnalytics::Log(GameAnalytics::Battle(started, "retry"));
    GameAnalytics::Log(GameAnalytics::Battle(started, "newgame"));
}

void EndGameV2::OnHomeClick() {
    // A local copy keeps the callable alive while it runs, even if the call replaces data, as in
    // OnRetryClick.
    const std::function<void()> onHome = data.OnHome;
    if (onHome) onHome();
}

void EndGameV2::OnShopClick() {
    const std::function<void()> onShop = data.OnShop;
    if (onShop) onShop();
}

void EndGameV2::OnMapClick() { OpenMapOcean(MapOcean::Placement::EndGame); }

void EndGameV2::OnWatchReplayClick() {
    const std::function<void()> watch = data.OnWatchReplay;
    if (watch) watch();
}

void EndGameV2::OnSaveReplayClick() {
    const std::function<void()> save = data.OnSaveReplay;
    if (save) save();
}

eng::GameObject* EndGameV2::Build(eng::GameObject& parent) {
    // Opaque: the screen stands on its own, the match's HUD and its texts stay hidden
    // under it. The sea of the ocean map, dimmed, is its backdrop.
    eng::GameObject* root = panel::MakeCanvas(parent, "EndGameV2", GUISorting::Screen, true, Palette::Abyss);
    auto* content = root->AddComponent<EndGameV2>();
    panel::AddBackdrop(*root, PictureOf("map/Ocean"), kEndSeaTint, Palette::Abyss);

    // The headings: one of them shows.
    const eng::Vec2 headSize{1600, kTitleBox + kSubtitleBox};
    content->winGo = panel::MakeBox(*root, "Win", headSize, {0, -kHeadingTop}, {0.5f, 1});
    panel::MakeLabel(*content->winGo, "Title", "VICTORY!", kTitleFont, Palette::Lagoon, {1600, kTitleBox}, {0, 0},
                     {0.5f, 1});
    content->winSubtitle = panel::MakeLabel(*content->winGo, "Subtitle", "Last fish standing", 44, Palette::Foam,
                                            {1600, kSubtitleBox}, {0, 0}, {0.5f, 0});
    content->gameoverGo = panel::MakeBox(*root, "GameOver", headSize, {0, -kHeadingTop}, {0.5f, 1});
    panel::MakeLabel(*content->gameoverGo, "Title", "GAME OVER", kTitleFont, Palette::Coral, {1600, kTitleBox}, {0, 0},
                     {0.5f, 1});
    content->gameoverSubtitle = panel::MakeLabel(*content->gameoverGo, "Subtitle", "The deep claims another", 44,
                                                 Palette::Foam, {1600, kSubtitleBox}, {0, 0}, {0.5f, 0});

    // The progression strip's place: the band between the heading and the buttons.
    content->ContentProgression = panel::MakeBox(*root, "ContentProgression", {1560, kStripHeight}, {0, kStripY});
    content->contentProgression = GUI_ContentProgression::Build(*content->ContentProgression);

    // The buttons: retry in the middle of the main row, home and shop beside it; the
    // lower row holds the ocean map at its left slot and keeps its right slot
    // (kLowerRightSlot) for one more action.
    content->retryButton = panel::MakeButton(*root, "RetryButton", RetryLabel(false), {560, 130}, {0, kMainRowY},
                                             {0.5f, 0}, Palette::Coral, Palette::Abyss, 70);
    content->retryTxt = content->retryButton->gameObject()->GetComponentInChildren<eng::Text>();
    eng::Button* home = panel::MakeButton(*root, "HomeButton", "Home", {300, 110}, {-kSideButtonX, kMainRowY + 10},
                                          {0.5f, 0}, Palette::Reef, Palette::Foam, 46);
    eng::Button* shop = panel::MakeButton(*root, "ShopButton", "Shop", {300, 110}, {kSideButtonX, kMainRowY + 10},
                                          {0.5f, 0}, Palette::Reef, Palette::Foam, 46);
    eng::Button* map = panel::MakeButton(*root, "MapButton", "Ocean map", {kLowerButton.x, kLowerButton.y},
                                         {kLowerLeftSlot, kLowerRowY}, {0.5f, 0}, Palette::Deep, Palette::Foam, 40);
    eng::Button* watch = panel::MakeButton(*root, "WatchReplayButton", "Watch replay", {kLowerButton.x, kLowerButton.y},
                                           {kLowerRightSlot, kLowerRowY}, {0.5f, 0}, Palette::Deep, Palette::Foam, 40);
    content->watchReplayGo = watch->gameObject();
    eng::Button* save = panel::MakeButton(*root, "SaveReplayButton", "Save replay", {kPairButtonWidth, kLowerButton.y},
                                          {kSavePairSlot, kLowerRowY}, {0.5f, 0}, Palette::Deep, Palette::Foam, 36);
    content->saveReplayGo = save->gameObject();
    content->homeGo = home->gameObject();
    content->shopGo = shop->gameObject();
    content->mapButton = map->gameObject();
    MapButtonCount::Attach(*map);
    content->contentProgression->mapButton = content->mapButton;
    content->contentProgression->retryGo = content->retryButton;
    root->GetComponent<eng::UICanvas>()->firstSelected = content->retryButton.get();

    popup::BindClick(*content->retryButton.get(), *content, &EndGameV2::OnRetryClick);
    popup::BindClick(*home, *content, &EndGameV2::OnHomeClick);
    popup::BindClick(*shop, *content, &EndGameV2::OnShopClick);
    popup::BindClick(*map, *content, &EndGameV2::OnMapClick);
    popup::BindClick(*watch, *content, &EndGameV2::OnWatchReplayClick);
    popup::BindClick(*save, *content, &EndGameV2::OnSaveReplayClick);
    return root;
}

// Returns null when the panel could not be registered, and in that case no map button source is
// set either.
GUIHandlerBase* EndGameV2::Register(GUIManagerBase& gui) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_EndGameV2Handler, &EndGameV2::Build);
    if (!h) return nullptr;
    // The screen is looked up at each call instead of being captured, so the source yields null
    // whenever the end screen is not showing.
    MapOcean::SetMapButtonSource(MapOcean::Placement::EndGame, [] {
        auto* g = GUIManagerBase::Instance();
        EndGameV2* end = g && g->IsShowing(GUIName::GUI_EndGameV2Handler)
                             ? g->GetGUI<EndGameV2>(GUIName::GUI_EndGameV2Handler)
                             : nullptr;
        return end && end->mapButton ? end->mapButton->GetComponent<eng::Button>() : nullptr;
    });
    // Drops in from above, on real time.
    h->guiAnimType = GUIAnimationType::Scripting;
    h->showAnim = GUIAnimShowHide::MoveVertical;
    h->hideAnim = GUIAnimShowHide::MoveVertical;
    // The curve value is the distance from rest: 1 is fully away, 0 in place. OutCubic covers most
    // of the way early: at 0.175 of 0.35 seconds the value is already 0.125. The hide curve
    // mirrors it, having reached only 0.125 at half of its 0.25 seconds.
    h->showCurve = eng::tween::Curve::Eased(1, 0, 0.35f, eng::tween::Ease::OutCubic);
    h->hideCurve = eng::tween::Curve::Eased(0, 1, 0.25f, eng::tween::Ease::InCubic);
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gb
