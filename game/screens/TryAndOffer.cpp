/*
 * Builds one popup card that serves two purposes, and fills it anew when it is shown with Data.
 * Build makes both button rows and binds the clicks; Show then stores the caller's Data, sets the
 * texts and turns on the row that fits the kind. The click handlers read their callbacks from that
 * stored Data, so a click acts for the latest Show that carried one. Closing goes through the GUI
 * manager by name.
 */
#include "game/screens/TryAndOffer.h"

#include "game/config/GameConfigManager.h"
#include "game/screens/Banner.h"
#include "game/screens/HeroArt.h"
#include "game/screens/Icons.h"
#include "game/screens/ChoseFish.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"
#include "game/screens/PopupParts.h"

namespace gb {

using panel::Palette;

namespace {

// Shared by the label made in Build and the wrapping done in Show. The two must agree, or lines
// would be broken for a different width than the label has.
constexpr float kSkillFont = panel::Type::Body;
constexpr float kSkillWidth = 860;

// Falls back to an empty string when there is no config manager, the id finds no hero, or the hero
// has no shop data, so the popup still opens with a blank skill text.
std::string DescriptionOf(const std::string& fishId) {
    auto* configs = GameConfigManager::Instance();
    const FishData* hero = configs ? configs->FishDataConfig.GetFishShopById(fishId) : nullptr;
    return hero && hero->ShopData ? hero->ShopData->Description : std::string();
}

}  // namespace

std::string TryAndOffer::TitleOf(TryAndOffer::PopupType type) {
    return type == PopupType::Try ? "TRY THIS HERO FOR FREE" : "KEEP THIS HERO";
}

bool TryAndOffer::Show(GUIParameters parameters) {
    // Without a Data in the parameters the popup keeps its earlier content and callbacks and is
    // simply shown.
    if (const Data* d = DataOf<Data>(parameters)) {
        // Copied because the buttons need it long after this call. The pointer is used before the
        // parameters are moved to the base at the end.
        data = *d;
        const bool isTry = data.PopupType == PopupType::Try;
        // The hero comes from the caller, but the blade is the one last selected on the ChoseFish
        // screen.
        if (FishRenderTexture* p = preview.get()) p->Init(data.FishId, ChoseFish::LastSelectBladeAssetID());
        if (eng::Text* t = txtPassiveSkill.get())
            t->text = panel::Wrapped(DescriptionOf(data.FishId), kSkillFont, kSkillWidth);
        if (eng::Text* t = txtTitle.get()) t->text = TitleOf(data.PopupType);
        if (tryGo) tryGo->SetActive(isTry);
        if (offerGo) offerGo->SetActive(!isTry);
        // The focus has to start in the row that was just activated; the other row's button is
        // inactive.
        if (auto* canvas = gameObject()->GetComponent<eng::UICanvas>())
            canvas->firstSelected = isTry ? btnTry.get() : btnUnlock.get();
    }
    return GUIBase::Show(std::move(parameters));
}

void TryAndOffer::OnEndShowing() { SetBanner(true); }

void TryAndOffer::OnBeginHidding() { SetBanner(false); }

void TryAndOffer::OnTryClicked() {
    // Running a local copy matters: a callback that leads back into Show would overwrite data, and
    // with it the std::function still executing.
    const std::function<void()> onTry = data.OnTry;  // the answer may show the popup again
    if (onTry) onTry();
    Close();
}

void TryAndOffer::OnUnlockClicked() {
    // Copied for the same reason as in OnTryClicked. There is no Close here, so the popup stays up
    // until the caller hides it.
    const std::function<void()> onUnlock = data.OnUnlock;
    if (onUnlock) onUnlock();
}

// Also the path of the back key, so leaving that way runs OnClose too.
void TryAndOffer::OnCloseClicked() {
    const std::function<void()> onClose = data.OnClose;
    if (onClose) onClose();
    Close();
}

void TryAndOffer::Close() {
    if (auto* gui = GUIManagerBase::Instance()) gui->HideGUI(GUIName::GUI_TryAndOfferHandler);
}

// Makes the popup in its Try form, with an empty skill text; Show corrects title, row and focus
// for the actual kind. The component is added to the root before the widgets, since its fields
// receive them as they are made.
eng::GameObject* TryAndOffer::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "TryAndOffer", GUISorting::Popup, true, Palette::Dim);
    auto* content = root->AddComponent<TryAndOffer>();

    eng::GameObject* card = panel::MakePopupCard(*root, {1000, 900});
    using panel::Type;
    content->txtTitle = panel::MakeLabel(*card, "Title", TitleOf(PopupType::Try), Type::Display, Palette::Foam,
                                         {940, 100}, {0, 370});
    eng::GameObject* stage = panel::MakeBox(*card, "Preview", {520, 300}, {0, 165});
    content->preview = FishRenderTexture::Build(*stage);
    panel::MakeLabel(*card, "PassiveTitle", "Passive skill", Type::Body, Palette::Mist, {900, 50}, {0, -40});
    content->txtPassiveSkill = panel::MakeLabel(*card, "PassiveSkill", "", kSkillFont, Palette::Foam,
                                                {kSkillWidth, 120}, {0, -115});

    // One of the two button rows shows, by the popup's kind.
    content->tryGo = panel::MakeBox(*card, "TryGroup", {940, 150}, {0, -250});
    content->btnTry = popup::MakeAnswerButton(*content->tryGo, "BtnTry", "TRY IT", {460, 130}, {0, 0}, Type::Title);
    // Same size and place as TryGroup, so the card looks alike for both kinds. Show keeps one of
    // them active.
    content->offerGo = panel::MakeBox(*card, "OfferGroup", {940, 150}, {0, -250});
    content->btnUnlock = MakeIconLabelButton(*content->offerGo, "BtnUnlock", Icon::Video, "UNLOCK", {560, 130}, {0, 0},
                                             {0.5f, 0.5f}, panel::ButtonStyle::Primary, Type::Title);
    content->btnClose = popup::MakeNoThanksButton(*card, "BtnClose", {320, 84}, {0, -385}, Type::Body);
    root->GetComponent<eng::UICanvas>()->firstSelected = content->btnTry.get();

    // The handlers are bound once, here, and not in Show, so showing the popup repeatedly does not
    // stack up clicks.
    popup::BindClick(*content->btnTry.get(), *content, &TryAndOffer::OnTryClicked);
    popup::BindClick(*content->btnUnlock.get(), *content, &TryAndOffer::OnUnlockClicked);
    popup::BindClick(*content->btnClose.get(), *content, &TryAndOffer::OnCloseClicked);
    return root;
}

GUIHandlerBase* TryAndOffer::Register(GUIManagerBase& gui) {
    return popup::RegisterPopup(gui, GUIName::GUI_TryAndOfferHandler, &TryAndOffer::Build);
}

}  // namespace gb
