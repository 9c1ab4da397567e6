/*
 * Runs the match-making screen: a card for each name spins for a random time, then shows a flag
 * and a name, and once enough cards have finished the screen calls the callback that came with its
 * data. Register hands the panel system a builder, Show fills or creates the cards and starts
 * them, and each card counts down in its own Update and reports to OnCardComplete. If the network
 * goes away, the screen's Update stops the remaining cards, which leads to the same callback
 * early. Cards are kept between showings and set up again by Init.
 */
#include "game/bots/RandomNationality.h"

#include "game/screens/Flags.h"

#include <algorithm>
#include <optional>
#include <random>

#include "engine/core/Random.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/GameConfigManager.h"
#include "game/screens/Banner.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gb {

using panel::Palette;

namespace {

/// The card delays come from a source of their own: the game's seeded one decides
/// matches, and a screen's timing must not shift what a seed plays. One per thread, as
/// the seeded one is.
eng::Random& ScreenRandom() {
    // Two 32-bit draws make the 64-bit seed, one of them shifted into the upper half.
    thread_local eng::Random r{(static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return r;
}

constexpr eng::Vec2 kCardSize{300, 330};

// Builds both faces of a card in the same places: spinner and "Waiting..." for one, flag and name
// for the other. SetWaiting switches between them, so a new card shows both until Init is called.
RandomPlayerChild* MakeCard(eng::GameObject& parent) {
    eng::Engine& e = parent.engine();
    eng::GameObject* card = panel::MakeBox(parent, "RandomPlayerChild", kCardSize);
    panel::AddImage(*card, Palette::Deep, eng::UIShape::RoundedRect, 30);
    auto* c = card->AddComponent<RandomPlayerChild>();

    // The spinner: three quarters of a disc under a disc of the card's colour, a ring
    // with a gap that shows the turn.
    eng::GameObject* spinner = panel::MakeBox(*card, "Loading", {130, 130}, {0, 40});
    eng::Image* arc = panel::AddImage(*spinner, Palette::Lagoon, eng::UIShape::Circle);
    arc->fillMethod = eng::FillMethod::Radial360;
    arc->fillOrigin = eng::FillOrigin::Top;
    arc->fillAmount = 0.75f;
    // A disc of 96 centred on one of 130 leaves a ring 17 units wide.
    eng::GameObject* hole = panel::MakeBox(*spinner, "Hole", {96, 96});
    panel::AddImage(*hole, Palette::Deep, eng::UIShape::Circle);
    c->LoadingGo = arc;
    c->WaitingGo = panel::MakeLabel(*card, "Waiting", "Waiting...", 40, Palette::Mist, {280, 60}, {0, 34}, {0.5f, 0});

    eng::GameObject* flag = panel::MakeBox(*card, "Flag", {180, 120}, {0, 40});
    auto* painting = flag->AddComponent<eng::Painting>();
    painting->raycastTarget = false;
    c->FlagImage = painting;
    // Must come after FlagImage is set, since ShowFlag puts its paint function on that image.
    c->ShowFlag(c->FlagCode);
    c->PlayerNameText = panel::MakeLabel(*card, "PlayerName", "", 44, Palette::Foam, {280, 60}, {0, 34}, {0.5f, 0});
    (void)e;
    return c;
}

}  // namespace

// --- a card -------------------------------------------------------------------------

void RandomPlayerChild::SetWaiting(bool waiting) {
    if (auto* l = LoadingGo.get()) l->gameObject()->SetActive(waiting);
    if (auto* w = WaitingGo.get()) w->gameObject()->SetActive(waiting);
    if (auto* f = FlagImage.get()) f->gameObject()->SetActive(!waiting);
    if (auto* n = PlayerNameText.get()) n->gameObject()->SetActive(!waiting);
}

void RandomPlayerChild::ShowFlag(const std::string& code) {
    FlagCode = code;
    // The flag is captured by value: a card copied from a template paints its own
    // flag, and a table reloaded later cannot leave it pointing at nothing.
    std::optional<FlagSprite> flag;
    if (auto* configs = GameConfigManager::Instance())
        if (const FlagSprite* sprite = FlagFor(configs->FlagAssetsConfig, code)) flag = *sprite;
    // Without a table or a matching sprite the function hands DrawFlag a null flag.
    if (auto* f = FlagImage.get())
        f->paint = [flag](eng::Canvas2D& canvas, const eng::Rect& box, float alpha) {
            DrawFlag(canvas, box, flag ? &*flag : nullptr, alpha);
        };
}

// Also restarts a card that has been used before: it goes back to the waiting face and takes a new
// delay and callback. Nothing completes in here; clearing isStop lets Update begin the countdown.
void RandomPlayerChild::Init(const std::string& countryCode, const std::string& playerName, float timeAppear,
                             std::function<void()> complete) {
    SetWaiting(true);
    // The flag the table resolves the country to ("US" for one it lacks); with no
    // table loaded at all, the country's own code.
    std::string shown = countryCode;
    auto* configs = GameConfigManager::Instance();
    if (configs && !configs->FlagAssetsConfig.FlagSprites.empty()) {
        const FlagSprite* sprite = configs->FlagAssetsConfig.GetSpriteByCountryCode(countryCode, "US");
        shown = sprite ? sprite->Name : "US";
    }
    ShowFlag(shown);
    if (auto* name = PlayerNameText.get()) name->text = playerName;
    // Picks up the spinner's present angle, so a reused card turns on from there without a jump.
    if (auto* l = LoadingGo.get()) angle = l->transform().LocalEulerAngles().z;
    currentTime = timeAppear;
    isStop = false;
    onComplete = std::move(complete);
}

void RandomPlayerChild::Update() {
    if (isStop) return;
    const float dt = engine().time().deltaTime;
    angle += kSpinDegreesPerSecond * dt;
    if (auto* l = LoadingGo.get()) l->transform().SetLocalEulerAngles({0, 0, angle});
    currentTime -= dt;
    if (currentTime > 0) return;
    // The flag and name are uncovered before the callback runs, so the last card is already
    // revealed when it finishes the screen.
    SetWaiting(false);
    Complete();
}

// Ends the wait at once but leaves the waiting face up, unlike the end of the countdown. A card
// that has already finished is left alone, so it cannot report twice.
void RandomPlayerChild::ForceStop() {
    if (isStop) return;
    Complete();
}

// The stop flag is set and the callback taken out before it is called. The callback may therefore
// stop this card again or give it a new Init without a second report or the loss of the new
// callback.
void RandomPlayerChild::Complete() {
    isStop = true;
    auto done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}

// --- the screen -----------------------------------------------------------------------

std::string RandomNationality::Title(int extraDots) {
    // One dot is part of the text, so 2 extra dots show three in all; negative numbers count as 0.
    return "MATCH MAKING." + std::string(static_cast<std::size_t>(std::max(0, extraDots)), '.');
}

// Five columns 340 units apart, centred on the middle one, in two rows. Index 0 lands at (-680,
// 190) and index 7 at (0, -190). Every index from 10 on would fall on the second row again, so the
// layout holds ten cards.
eng::Vec2 RandomNationality::CardPosition(int index) {
    const int column = index % 5;
    const int row = index / 5;
    return {(static_cast<float>(column) - 2) * (kCardSize.x + 40), row == 0 ? 190.0f : -190.0f};
}

bool RandomNationality::Show(GUIParameters parameters) {
    // Parameters without data of this type leave the names and callback of the last showing in
    // place.
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    if (static_cast<int>(data.botNames.size()) != kCards)
        eng::log::Error("RandomNationality: {} names to show instead of {}; the match loads once they resolve",
                        data.botNames.size(), kCards);
    eng::Random& rng = ScreenRandom();
    // The cards' callbacks hold this reference instead of a bare pointer, so one that runs after
    // the screen is gone does nothing.
    eng::Ref<RandomNationality> self(this);
    for (std::size_t i = 0; i < data.botNames.size(); ++i) {
        // A card from an earlier showing is used again; a new one is made only where the slot is
        // missing or its card no longer exists.
        RandomPlayerChild* card = i < playerList.size() ? playerList[i].get() : nullptr;
        if (!card && PlayerTemplate && PlayerParent) {
            card = PlayerTemplate(*PlayerParent);
            if (card) {
                card->transform().SetLocalScale({1, 1, 1});
                if (auto* rt = card->gameObject()->GetComponent<eng::RectTransform>())
                    rt->SetAnchoredPosition(CardPosition(static_cast<int>(i)));
                if (i < playerList.size()) playerList[i] = card;
                else playerList.push_back(card);
            }
        }
        if (!card) continue;
        const NameInfo& name = data.botNames[i];
        card->Init(name.Country, name.Name, rng.Range(kMinDelay, kMaxDelay), [self] {
            if (auto* s = self.get()) s->OnCardComplete();
        });
        card->gameObject()->SetActive(true);
    }
    // Cards left over from a longer showing stay hidden and answer nobody.
    for (std::size_t i = data.botNames.size(); i < playerList.size(); ++i)
        if (auto* card = playerList[i].get()) {
            card->isStop = true;
            card->onComplete = nullptr;
            card->gameObject()->SetActive(false);
        }
    // Can be reset after the cards are started, because they report from Update or ForceStop and
    // never from Init.
    successCount = 0;
    startCheckInternet = true;
    currentTime = 0;
    if (auto* t = TitleText.get()) t->text = Title(0);
    const bool shown = GUIBase::Show(std::move(parameters));
    // No names at all (a content fault logged above): nothing to wait for.
    if (data.botNames.empty()) OnCardComplete();
    return shown;
}

void RandomNationality::Update() {
    GUIBase::Update();
    // The clock runs at double speed, so a dot is added every half second and the title starts
    // over after about 1.5 seconds.
    currentTime += 2 * engine().time().deltaTime;
    if (auto* t = TitleText.get()) t->text = Title(static_cast<int>(currentTime));
    if (currentTime > 3) currentTime = 0;
    // Without a NetworkReachable function there is no check. The flag is lowered first, so the
    // cards are stopped only once per showing.
    if (startCheckInternet && NetworkReachable && !NetworkReachable()) {
        startCheckInternet = false;
        eng::log::Info("RandomNationality: the network is gone; the match loads now");
        // Stopping a card can complete the screen; walk a copy.
        auto cards = playerList;
        for (auto& card : cards)
            if (auto* c = card.get()) c->ForceStop();
    }
}

// The test is for equality, so the callback runs once per showing and later reports pass by. With
// 10 names the tenth card triggers it, with 7 the seventh, and with 12 still the tenth. With no
// names the max turns 0 into 1, which Show's single direct call meets.
void RandomNationality::OnCardComplete() {
    ++successCount;
    // Ten cards normally; fewer only when the names ran short, and the match must
    // still load then.
    const int needed = std::min<int>(kCards, static_cast<int>(data.botNames.size()));
    if (successCount != std::max(needed, 1)) return;
    startCheckInternet = false;
    // Called through a copy, so the function stays alive even if the callback shows the screen
    // again with new data.
    if (auto done = data.OnCompleted) done();
}

void RandomNationality::OnEndShowing() {
    // The banner appears only when its settings are loaded and switched on for match-making;
    // hiding the screen turns it off without asking them.
    if (const BannerAdsSettings* b = BannerSettings(); b && b->match_making) SetBanner(true);
}

void RandomNationality::OnBeginHidding() { SetBanner(false); }

// The cards are only hidden and stay in playerList, where the next Show finds them.
void RandomNationality::OnEndHidding() {
    for (auto& card : playerList)
        if (auto* c = card.get()) c->gameObject()->SetActive(false);
}

// Makes no cards itself; it sets the parent and the template from which Show creates them when
// needed.
eng::GameObject* RandomNationality::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "RandomNationality", GUISorting::Screen, false);
    auto* content = root->AddComponent<RandomNationality>();
    content->TitleText = panel::MakeLabel(*root, "Title", Title(0), 96, Palette::Foam, {1400, 140}, {0, -90},
                                          {0.5f, 1});
    eng::GameObject* players = panel::MakeBox(*root, "PlayerParent", {1720, 720}, {0, -40});
    content->PlayerParent = players;
    content->PlayerTemplate = &MakeCard;
    return root;
}

// The builder keeps its own copy of networkReachable and gives it to each screen it builds.
// Returns null when the panel could not be registered, otherwise the handler with its zoom
// settings: 0.9 to 1 on showing and back on hiding.
GUIHandlerBase* RandomNationality::Register(GUIManagerBase& gui, std::function<bool()> networkReachable) {
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_RandomNationalityHandler,
                                          [networkReachable](eng::GameObject& parent) {
                                              eng::GameObject* root = Build(parent);
                                              if (auto* s = root->GetComponent<RandomNationality>())
                                                  s->NetworkReachable = networkReachable;
                                              return root;
                                          });
    if (!h) return nullptr;
    h->guiAnimType = GUIAnimationType::Scripting;
    h->showAnim = GUIAnimShowHide::Zoom;
    h->hideAnim = GUIAnimShowHide::Zoom;
    h->showCurve = eng::tween::Curve::Eased(0.9f, 1, 0.2f, eng::tween::Ease::OutCubic);
    h->hideCurve = eng::tween::Curve::Eased(1, 0.9f, 0.15f, eng::tween::Ease::InCubic);
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gb
