/*
 * Builds and runs an in-game developer panel: a locked first page, a menu, and pages that edit
 * gameplay, hero and camera values. Build creates the widgets once, and Show locks the panel again
 * and calls Fill to copy the stored values into them. An Apply button parses its page's fields
 * back into the live configuration, or passes them to the running match through the hooks in data.
 * Table order ties the parts together: fields, rows and pages are matched by index, so their lists
 * must be built in the same order as they are read. Widget handlers hold a Ref to the panel and do
 * nothing once it is gone.
 */
#include "game/devpanel/GameConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UICanvas.h"
#include "game/boot/GameService.h"
#include "game/config/GameConfigManager.h"
#include "game/profile/DevSwitches.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserDataService.h"
#include "game/panels/GUIManagerBase.h"
#include "game/panels/PanelStyle.h"

namespace gb {

using panel::Palette;

// --- parsing --------------------------------------------------------------------------

namespace devpanel {

// Narrows a half-open range from both ends. Text of spaces alone ends with b equal to e and gives
// an empty string. The casts matter because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Gives nullopt for anything that is not one whole finite decimal, so callers can tell bad input
// from a real 0.
std::optional<float> ParseDecimal(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    // Plain decimals only: no hex, no "inf"/"nan", no exponent a tester did not mean.
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+') return std::nullopt;
    char* end = nullptr;
    // The character filter still lets text such as "1.2.3" or "1-2" through; strtof stops partway
    // in those, so end falls short of the text and the value is refused. The isfinite test refuses
    // a run of digits too large for a float.
    const float v = std::strtof(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ParseInteger(const std::string& text) {
    std::string t = Trim(text);
    // from_chars does not accept a leading plus, so one is removed first: "+7" reads as 7, while
    // "++7" is refused.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A number outside the range of int sets ec, and trailing characters leave ptr short of the
    // end, so "12.5" is refused rather than cut to 12.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// The default float format is the shortest text that reads back as the same float, so 0.05f shows
// as 0.05 without a tail of rounding digits, and an untouched field does not shift its value on
// Apply.
std::string PlainNumber(float v) { return fmt::format("{}", v); }

}  // namespace devpanel

using devpanel::ParseDecimal;
using devpanel::ParseInteger;
using devpanel::PlainNumber;

// --- the switches ---------------------------------------------------------------------

bool GameConfig::EnableAds() { return DevSwitchOn(PrefsKeys::GameConfig_EnableAds, 1); }
// This setter, like the others below, does not call PrefsHelper::Save; the toggle handlers do that
// after it.
void GameConfig::EnableAds(bool on) { SetDevSwitch(PrefsKeys::GameConfig_EnableAds, on); }
bool GameConfig::EnableUI() { return DevSwitchOn(PrefsKeys::GameConfig_EnableUI, 1); }
void GameConfig::EnableUI(bool on) { SetDevSwitch(PrefsKeys::GameConfig_EnableUI, on); }
bool GameConfig::EnableBotDebug() { return DevSwitchOn(PrefsKeys::GameConfig_EnableBotDebug); }
void GameConfig::EnableBotDebug(bool on) { SetDevSwitch(PrefsKeys::GameConfig_EnableBotDebug, on); }
bool GameConfig::EnablePlayerImmortal() { return DevSwitchOn(PrefsKeys::GameConfig_EnablePlayerImmortal); }
void GameConfig::EnablePlayerImmortal(bool on) { SetDevSwitch(PrefsKeys::GameConfig_EnablePlayerImmortal, on); }
bool GameConfig::EnableOneHitKill() { return DevSwitchOn(PrefsKeys::GameConfig_EnableOneHitKill); }
void GameConfig::EnableOneHitKill(bool on) { SetDevSwitch(PrefsKeys::GameConfig_EnableOneHitKill, on); }
bool GameConfig::EnablePoppy() { return DevSwitchOn(PrefsKeys::GameConfig_EnablePoppy); }
bool GameConfig::EnableHead100() { return DevSwitchIsOne(PrefsKeys::GameConfig_EnableHead100); }

// Second half of ClearCache: deletes again whatever was stored between the button press and this
// call, such as values written while quitting. Without a pending wipe it does nothing.
void GameConfig::ApplyPendingWipe() {
    if (!wipePending) return;
    wipePending = false;  // done: a later run in the same process starts clean
    PrefsHelper::DeleteAll();
    PrefsHelper::Save();
}

// --- the tuning fields ------------------------------------------------------------------

namespace {

/// One edited member: parsed as an integer or a decimal, into a float or an int member.
struct TuningField {
    // Serves as the label, the object name and the entry in TuningFields.
    const char* name;
    // Chooses the parser, not the member type: SpawnBotInterval is a float member that accepts
    // whole numbers only.
    bool integer;
    // Exactly one of f and i is set in an entry. An entry with integer false must set f, because
    // ParseInto writes through it without a check.
    float GamePlayConfig::*f = nullptr;
    int GamePlayConfig::*i = nullptr;
};

// The order here is the order of tuningFields: Build makes one input per entry, and Fill and
// ApplyGamePlayConfig pair them by index. A new entry also moves the debug switch and the buttons
// that follow the grid.
const std::vector<TuningField>& Fields() {
    using C = GamePlayConfig;
    static const std::vector<TuningField> fields = {
        {"CameraSpeed", false, &C::CameraSpeed},
        {"RotateSpeed", false, &C::RotateSpeed},
        {"EngergyValue", true, nullptr, &C::EngergyValue},
        {"MaxEnergy", true, nullptr, &C::MaxEnergy},
        {"MaxBot", true, nullptr, &C::MaxBot},
        {"SpawnBotInterval", true, &C::SpawnBotInterval},
        {"Fg1Speed", true, nullptr, &C::Fg1Speed},
        {"Fg2Speed", true, nullptr, &C::Fg2Speed},
        {"IntervalRushSpawnClone", false, &C::IntervalRushSpawnClone},
        {"CloneRushSpawnScale", false, &C::CloneRushSpawnScale},
        {"CloneRushSpawnAILevel", true, nullptr, &C::CloneRushSpawnAILevel},
        {"MaxScale", false, &C::MaxScale},
        {"NormalGloveScale", false, &C::NormalGloveScale},
        {"PowerUpGloveScale", false, &C::PowerUpGloveScale},
        {"LevelUpGloveScale", false, &C::LevelUpGloveScale},
        {"MaximumGloveScale", false, &C::MaximumGloveScale},
        {"SpeedRatio", false, &C::SpeedRatio},
        {"RushRatio", false, &C::RushRatio},
        {"ScalePerSushi", false, &C::ScalePerSushi},
        {"ScalePerKill", false, &C::ScalePerKill},
        {"MaxBotRotationPerSecond", false, &C::MaxBotRotationPerSecond},
    };
    return fields;
}

// Picks by member type, not by the integer flag, so a float member that takes whole numbers is
// still printed from its float.
std::string Shown(const GamePlayConfig& c, const TuningField& f) {
    return f.i ? std::to_string(c.*(f.i)) : PlainNumber(c.*(f.f));
}

/// Parses `text` into the member; false (the member untouched) when it does not parse.
bool ParseInto(GamePlayConfig& c, const TuningField& f, const std::string& text) {
    if (f.integer) {
        std::optional<int> v = ParseInteger(text);
        if (!v) return false;
        // A whole number may land in either kind of member: "3" for SpawnBotInterval is parsed as
        // the int 3 and stored as 3.0f.
        if (f.i) c.*(f.i) = *v;
        else c.*(f.f) = static_cast<float>(*v);
        return true;
    }
    std::optional<float> v = ParseDecimal(text);
    if (!v) return false;
    c.*(f.f) = *v;
    return true;
}

// Points into the manager's own configuration, so writes take effect at once. Null when there is
// no manager, which callers must check.
GamePlayConfig* LiveTuning() {
    auto* m = GameConfigManager::Instance();
    return m ? &m->GamePlayConfig : nullptr;
}

/// Compares without an early exit, so the time taken says nothing about the code.
bool SameCode(const std::string& typed, const std::string& code) {
    // An empty code matches nothing, not even empty input.
    if (code.empty()) return false;
    // A difference in length is recorded up front, since the loop below runs over the code's
    // length and would not notice extra typed characters.
    unsigned diff = typed.size() == code.size() ? 0u : 1u;
    for (size_t k = 0; k < code.size(); ++k) {
        // Past the end of the typed text a zero byte stands in, which keeps the loop at the code's
        // length. Typing "12" against "123" starts diff at 1 and then compares a zero byte with
        // '3'.
        const char t = k < typed.size() ? typed[k] : '\0';
        diff |= static_cast<unsigned>(static_cast<unsigned char>(t) ^ static_cast<unsigned char>(code[k]));
    }
    return diff == 0;
}

}  // namespace

// Copies the names out of the table on first use and returns the same list from then on, in table
// order.
const std::vector<std::string>& GameConfig::TuningFields() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TuningField& f : Fields()) n.emplace_back(f.name);
        return n;
    }();
    return names;
}

// --- the access code ---------------------------------------------------------------------

AccessCodeGate::Verdict AccessCodeGate::Try(const std::string& typed, const std::string& code, double now) {
    // Checked first, so a code that is not usable gives Disabled whatever was typed and whether or
    // not a wait is running.
    if (!Usable(code)) return Verdict::Disabled;
    // A try during a wait is neither compared nor counted, so it does not lengthen the wait, and
    // even the right code has to be entered again afterwards.
    if (now < openAt) return Verdict::Waiting;
    if (SameCode(typed, code)) {
        // Success starts the count afresh, so later mistakes get the free tries again.
        wrong = 0;
        return Verdict::Open;
    }
    ++wrong;
    if (wrong >= kFreeTries) {
        // The wait doubles with each further mistake: the try that reaches kFreeTries costs
        // kFirstWaitSeconds, the next ones 2, 4 and 8 times that. The exponent stops at 16, which
        // keeps the power bounded, and the line below caps the result at kLongestWaitSeconds.
        const double wait = kFirstWaitSeconds * std::pow(2.0, std::min(wrong - kFreeTries, 16));
        openAt = now + std::min(wait, kLongestWaitSeconds);
    }
    return Verdict::Wrong;
}

// --- the hero rows -----------------------------------------------------------------------

void FishDataChild::Init(const FishData& data) {
    // The whole record is kept, not just the three edited values, because Save starts from this
    // copy and so carries the id and other members through unchanged.
    fishData = data;
    if (eng::Text* t = idText.get()) t->text = data.Id;
    if (eng::InputField* f = moveSpeedText.get()) f->SetText(PlainNumber(data.MoveSpeed), false);
    if (eng::InputField* f = rushSpeedText.get()) f->SetText(PlainNumber(data.RushSpeed), false);
    if (eng::InputField* f = energyText.get()) f->SetText(PlainNumber(data.MaxEnergy), false);
}

// All or nothing: a missing widget or a value that does not parse gives nullopt. It changes
// neither the row nor the configuration; ApplyFishData stores the result.
std::optional<FishData> FishDataChild::Save() const {
    if (!moveSpeedText || !rushSpeedText || !energyText) return std::nullopt;
    std::optional<float> move = ParseDecimal(moveSpeedText->GetText());
    std::optional<float> rush = ParseDecimal(rushSpeedText->GetText());
    std::optional<int> energy = ParseInteger(energyText->GetText());
    if (!move || !rush || !energy) return std::nullopt;
    FishData d = fishData;
    d.MoveSpeed = *move;
    d.RushSpeed = *rush;
    // Energy is typed as a whole number but held as a float, hence the conversion.
    d.MaxEnergy = static_cast<float>(*energy);
    return d;
}

// --- showing and hiding ------------------------------------------------------------------

bool GameConfig::Show(GUIParameters parameters) {
    // Without new data in the parameters, the data of the previous opening stays in use, including
    // its match hooks.
    if (const Data* d = DataOf<Data>(parameters)) data = *d;
    if (data.Match && data.Match->SetState) data.Match->SetState(GameState::Pausing);
    // Every opening starts at the code page with an empty field, even if the panel was unlocked
    // before. The gate is not reset, so a wait that began earlier on this panel goes on.
    ShowPage(Page::AccessCode);
    if (accessCodeField) accessCodeField->SetText("", false);
    keypadTarget = accessCodeField;
    // Runs on each opening, so the widgets pick up values changed elsewhere since the last one and
    // drop edits that were never applied.
    Fill();
    if (data.HideBanner) data.HideBanner();
    // The parameters are moved only here, after DataOf has read them.
    return GUIBase::Show(std::move(parameters));
}

// Undoes the Pausing state set in Show. Without a match there is nothing to resume.
void GameConfig::OnBeginHidding() {
    if (data.Match && data.Match->SetState) data.Match->SetState(GameState::Playing);
}

void GameConfig::OnBackKeyAndroid() { Close(); }

void GameConfig::Close() { Hide({}); }

// Switches pages by hiding the one remembered in lastPage and activating the new one. On the first
// call nothing is remembered, which works because MakePage creates pages inactive. The keypad
// target is left to the caller.
void GameConfig::ShowPage(Page page) {
    const auto index = static_cast<size_t>(page);
    if (lastPage && static_cast<size_t>(*lastPage) < pages.size())
        if (auto o = pages[static_cast<size_t>(*lastPage)].lock()) o->SetActive(false);
    if (index < pages.size())
        if (auto o = pages[index].lock()) o->SetActive(true);
    lastPage = page;
    // The keyboard and pad focus starts on the page's first control, not on whatever
    // the canvas happens to list first.
    eng::Selectable* first = nullptr;
    // A list may still be empty, so each front is checked first; hero rows, for one, do not exist
    // until Fill has made them. With no control to choose, first stays null and the focus is not
    // moved.
    switch (page) {
        case Page::AccessCode: first = accessCodeField.get(); break;
        case Page::Menu: first = gamePlayPageButton.get(); break;
        case Page::GamePlay: first = tuningFields.empty() ? nullptr : tuningFields.front().get(); break;
        case Page::FishData:
            first = fishRows.empty() || !fishRows.front() ? nullptr : fishRows.front()->moveSpeedText.get();
            break;
        case Page::Camera: first = cameraFields.empty() ? nullptr : cameraFields.front().get(); break;
        case Page::Count: break;
    }
    // Also written when null, so the canvas does not keep pointing at a control of the page just
    // hidden.
    if (auto* canvas = gameObject()->GetComponent<eng::UICanvas>()) canvas->firstSelected = first;
    if (first) eng::UISystem::Of(engine()).SetFocus(first);
}

// Copies stored state into the widgets and touches nothing stored. Widgets that are missing, and
// values whose service is missing, are skipped one by one, so the rest still fill.
void GameConfig::Fill() {
    if (const GamePlayConfig* c = LiveTuning()) {
        for (size_t k = 0; k < tuningFields.size() && k < Fields().size(); ++k)
            if (eng::InputField* f = tuningFields[k].get()) f->SetText(Shown(*c, Fields()[k]), false);
        if (isDebugToggle) isDebugToggle->SetIsOn(c->IsDebug, false);
    }
    // The switches show their stored values without firing; they are wired once.
    if (adsToggle) adsToggle->SetIsOn(EnableAds(), false);
    if (uiToggle) {
        uiToggle->SetIsOn(EnableUI(), false);
        // Can be switched only in a match, since OnInputToggle ignores changes without one.
        uiToggle->interactable = data.Match.has_value();
    }
    if (botDebugToggle) botDebugToggle->SetIsOn(EnableBotDebug(), false);
    if (immortalToggle) immortalToggle->SetIsOn(EnablePlayerImmortal(), false);
    if (oneHitKillToggle) oneHitKillToggle->SetIsOn(EnableOneHitKill(), false);
    WireSwitches();

    // One row per hero, reusing the rows already made.
    if (auto* configs = GameConfigManager::Instance(); configs && !fishListContainer.expired()) {
        const auto& heroes = configs->FishDataConfig.FishDatas;
        while (fishRows.size() < heroes.size()) fishRows.emplace_back(MakeFishRow(*fishListContainer.lock()));
        // Rows are 60 apart until the list would pass 680, then they move closer: 11 heroes keep
        // 60, 20 heroes get 34. The maximum with 1 prevents a division by zero for an empty list.
        const float rowHeight = std::min(60.0f, 680.0f / static_cast<float>(std::max<size_t>(heroes.size(), 1)));
        for (size_t k = 0; k < fishRows.size(); ++k) {
            FishDataChild* row = fishRows[k].get();
            if (!row) continue;
            // Rows beyond the hero count are hidden and kept, ready for a later, longer list. Row
            // k must show hero k, because ApplyFishData writes back by the same index.
            row->gameObject()->SetActive(k < heroes.size());
            if (k >= heroes.size()) continue;
            row->Init(heroes[k]);
            if (auto* rt = row->gameObject()->GetComponent<eng::RectTransform>())
                rt->SetAnchoredPosition({0, -rowHeight * static_cast<float>(k)});
        }
    }
    // The stored index counts from 0 and the field from 1, so index 3 shows as 4. Without a
    // profile the field shows 1.
    if (progressionField) {
        const int index = UserDataService::Instance()
                              ? UserDataService::Instance()->UserData.DefaultProgressionInfo.CurrentIndexProgression
                              : 0;
        progressionField->SetText(std::to_string(index + 1), false);
    }
}

// Fill calls this on each opening, so the flag is needed: connecting again would run the handlers
// several times per click.
void GameConfig::WireSwitches() {
    if (switchesWired) return;
    switchesWired = true;
    eng::Ref<GameConfig> self = this;
    // Wraps a static setter so that a change is also saved. The function pointer type picks the
    // setter from the overloads that share a name with their getter, and nothing of the panel is
    // captured.
    auto store = [](void (*set)(bool)) {
        return [set](bool on) {
            set(on);
            PrefsHelper::Save();
        };
    };
    if (adsToggle) adsToggle->onValueChanged.Connect(store(&GameConfig::EnableAds));
    if (immortalToggle) immortalToggle->onValueChanged.Connect(store(&GameConfig::EnablePlayerImmortal));
    if (oneHitKillToggle) oneHitKillToggle->onValueChanged.Connect(store(&GameConfig::EnableOneHitKill));
    // This switch and the next need more than a setter, so they go through the panel and check
    // that it still exists.
    if (uiToggle)
        uiToggle->onValueChanged.Connect([self](bool on) {
            if (GameConfig* g = self.get()) g->OnInputToggle(on);
        });
    if (botDebugToggle)
        botDebugToggle->onValueChanged.Connect([self](bool on) {
            if (GameConfig* g = self.get()) g->OnBotDebugToggle(on);
        });
}

// Outside a match the change is neither stored nor passed on. In one, the choice is saved first
// and then given to the running match.
void GameConfig::OnInputToggle(bool on) {
    if (!data.Match) return;
    EnableUI(on);
    PrefsHelper::Save();
    if (data.Match->ToggleInput) data.Match->ToggleInput(on);
}

void GameConfig::OnBotDebugToggle(bool on) {
    // Read before the setter overwrites it, so the log line can show the old value beside the new
    // one.
    const int stored = PrefsHelper::GetInt(PrefsKeys::GameConfig_EnableBotDebug, 0);
    EnableBotDebug(on);
    PrefsHelper::Save();
    eng::log::Error("EnableBotDebug {} {}", stored, on ? 1 : 0);
}

// --- the actions ---------------------------------------------------------------------------

void GameConfig::ConfirmAccessCode() {
    if (!accessCodeField) return;
    // RefreshWaitNotice must use this same clock, since the gate keeps the end of a wait as a time
    // on it.
    const double now = engine().RealtimeSinceStartup();
    // Raises the flag before refreshing because RefreshWaitNotice returns at once while it is
    // down; the text then appears now and not at the next Update.
    const auto waitNotice = [&] {
        waitNoticeShown = true;
        RefreshWaitNotice();
    };
    // Spaces around the typed text are forgiven; the configured code is compared as it stands.
    switch (gate.Try(devpanel::Trim(accessCodeField->GetText()), data.AccessCode, now)) {
        case AccessCodeGate::Verdict::Open:
            // Lowered before the text is cleared, so a later Update does not take the line for a
            // countdown and wipe other notices.
            waitNoticeShown = false;
            if (noticeText) noticeText->text.clear();
            ShowPage(Page::Menu);
            // The progression level is the only text field on the menu page, so keypad input goes
            // there.
            keypadTarget = progressionField;
            return;
        case AccessCodeGate::Verdict::Wrong:
            // Never the code itself: only that a try failed, and how many in a row.
            eng::log::Info("Developer panel: a wrong access code ({} in a row)", gate.WrongTries());
            // The first mistakes cost no wait and leave the notice as it was; once the free tries
            // are used up, the countdown appears.
            if (gate.WaitLeft(now) > 0) waitNotice();
            return;
        case AccessCodeGate::Verdict::Waiting: waitNotice(); return;
        case AccessCodeGate::Verdict::Disabled:
            eng::log::Warn("Developer panel: no usable access code is set; the panel stays locked");
            return;
    }
}

void GameConfig::Update() {
    GUIBase::Update();
    // Runs each update so that the seconds count down and the line disappears by itself when the
    // wait ends.
    RefreshWaitNotice();
}

void GameConfig::RefreshWaitNotice() {
    // The notice line is shared with the Apply messages; the flag limits this method to text that
    // it put there itself.
    if (!waitNoticeShown || !noticeText) return;
    const double left = gate.WaitLeft(engine().RealtimeSinceStartup());
    if (left > 0) {
        // Rounded up, so the last fraction of a second reads 1 and the text does not say 0 while
        // tries are still refused.
        noticeText->text = fmt::format("Next try in {} s", static_cast<int>(std::ceil(left)));
    } else {
        noticeText->text.clear();
        waitNoticeShown = false;
    }
}

// Reads the fields in table order straight into the live configuration. The first missing or
// unparsable field ends the run before the debug flag, the save and the notice, so a notice that
// does not change means the values were not saved.
void GameConfig::ApplyGamePlayConfig() {
    auto* configs = GameConfigManager::Instance();
    if (!configs) return;
    GamePlayConfig& c = configs->GamePlayConfig;
    for (size_t k = 0; k < Fields().size(); ++k) {
        eng::InputField* f = k < tuningFields.size() ? tuningFields[k].get() : nullptr;
        if (!f || !ParseInto(c, Fields()[k], f->GetText())) return;
    }
    if (isDebugToggle) c.IsDebug = isDebugToggle->IsOn();
    configs->SaveGamePlayConfig();
    // The count makes a repeated Apply visible, as the text would otherwise stay the same. It is
    // shared with the hero page.
    if (noticeText) noticeText->text = "GamePlayConfig updated !! : " + std::to_string(applyCount);
    ++applyCount;
}

// Takes heroes and rows in the order Fill paired them. A missing row or a bad value returns before
// the save and the notice.
void GameConfig::ApplyFishData() {
    auto* configs = GameConfigManager::Instance();
    if (!configs) return;
    auto& heroes = configs->FishDataConfig.FishDatas;
    for (size_t k = 0; k < heroes.size() && k < fishRows.size(); ++k) {
        const FishDataChild* row = fishRows[k].get();
        // Save hands back a full record, so replacing the hero keeps the members this page does
        // not show.
        std::optional<FishData> saved = row ? row->Save() : std::nullopt;
        if (!saved) return;
        heroes[k] = std::move(*saved);
    }
    configs->SaveFishDataConfig();
    if (noticeText) noticeText->text = "FishDataConfig updated !! : " + std::to_string(applyCount);
    ++applyCount;
}

// Collects the six numbers first and calls the hook only if all of them parse, so the match does
// not receive half an edit. Nothing is stored here, and without a match the values go nowhere.
void GameConfig::ApplyCameraData() {
    float v[6];
    for (size_t k = 0; k < 6; ++k) {
        std::optional<float> p = k < cameraFields.size() && cameraFields[k] ? ParseDecimal(cameraFields[k]->GetText())
                                                                            : std::nullopt;
        if (!p) return;
        v[k] = *p;
    }
    // The first three fields are the offset and the last three the rotation, in the order of
    // cameraLabels in Build.
    if (data.Match && data.Match->ApplyCameraData) data.Match->ApplyCameraData({v[0], v[1], v[2]}, {v[3], v[4], v[5]});
}

void GameConfig::SetProgressionLevel() {
    if (!progressionField) return;
    std::optional<int> n = ParseInteger(progressionField->GetText());
    if (!n || *n <= 1) {
        // The message replaces the input in the field itself. It does not parse as a number, so
        // pressing the button again gives the same answer until a number is entered.
        progressionField->SetText("Number only");
        return;
    }
    // Without the hook the step count is 0, so any number that gets this far is refused as too
    // big.
    const int steps = data.ProgressionStepCount ? data.ProgressionStepCount() : 0;
    if (*n >= steps) {
        progressionField->SetText("Input is too big");
        return;
    }
    auto* profile = UserDataService::Instance();
    if (!profile) return;
    ProgressionUserInfo& info = profile->UserData.DefaultProgressionInfo;
    // Typing 5 stores index 3, the step Fill shows as 4, and the lines below set its fragments
    // equal to their target.
    info.CurrentIndexProgression = *n - 2;
    if (data.ProgressionStepTarget) info.TargetFragmentProgression = data.ProgressionStepTarget(*n - 2);
    info.CurrentFragmentProgression = info.TargetFragmentProgression;
    profile->Save(true);
    // Called after the save, so listeners are told once the new progress is stored.
    if (profile->onRefreshProgressStatus) profile->onRefreshProgressStatus(true);
    CloseAndLeaveMatch();
}

// Needs both the profile and the configuration, and changes nothing if either is missing. What
// counts as everything comes from the blade and hero lists in the configuration.
void GameConfig::UnlockAll() {
    auto* profile = UserDataService::Instance();
    auto* configs = GameConfigManager::Instance();
    if (!profile || !configs) return;
    for (const BladeData& b : configs->FishDataConfig.BladeDatas) {
        // Unlocking and passing the progress are separate records in the profile, so both are set
        // for each id; the hero loop does the same.
        profile->UnlockBlade(b.Id);
        profile->PassProgressBlade(b.Id);
    }
    for (const FishData& f : configs->FishDataConfig.FishDatas) {
        profile->UnlockFish(f.Id);
        profile->PassProgressFish(f.Id);
    }
    profile->Save(true);
    PrefsHelper::Save();
    CloseAndLeaveMatch();
}

void GameConfig::SkipTutorial() {
    auto* service = GameService::Instance();
    auto* profile = UserDataService::Instance();
    if (!service || !profile) return;
    service->IsFinishTutorial(true);
    // Sets the played count to the number of entries in the tutorial's FishId list, as if one
    // session had been played for each: three entries give 3.
    profile->UserPlayedCount(static_cast<int>(service->RemoteConfig.sessionTutorial.FishId.size()));
    profile->Save(true);
    PrefsHelper::Save();
    CloseAndLeaveMatch();
}

// Raises the flag before deleting, so that ApplyPendingWipe can repeat the deletion after Quit.
// The deletion is saved before Quit is called, and without that hook the game keeps running on
// emptied preferences.
void GameConfig::ClearCache() {
    wipePending = true;
    PrefsHelper::DeleteAll();
    PrefsHelper::Save();
    eng::log::Info("GameConfig: every stored key deleted; quitting");
    if (data.Quit) data.Quit();
}

// Common ending of the actions that change the profile: closes the panel, then leaves the match if
// there is one. Outside a match it only closes.
void GameConfig::CloseAndLeaveMatch() {
    // Taken before the hide: the hide sets the match playing again.
    std::optional<MatchHooks> match = data.Match;
    Close();
    if (match && match->LeaveToHeroScreen) match->LeaveToHeroScreen();
}

// --- the template ---------------------------------------------------------------------------

namespace {

// Anchor at the left and top edges. Offsets from it run to the right and upwards, which is why
// positions further down a page have a negative y.
constexpr eng::Vec2 kTopLeft{0, 1};

/// A text field: a dark face, a ring while focused, the value left-aligned inside.
eng::InputField* MakeField(eng::GameObject& parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                           eng::Vec2 anchor, float fontSize) {
    eng::Engine& e = parent.engine();
    eng::GameObject* o = panel::MakeBox(parent, name, size, pos, anchor);
    eng::GameObject* ringGo = e.CreateObject("FocusRing", o);
    // The negative inset makes the ring reach 6 units past the field on each side. It is created
    // before the face, so only that border shows around it.
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-6);
    eng::Image* ring = panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::RoundedRect, 16);
    // Decoration only: the ring must not take pointer hits in the margin where it sticks out.
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    eng::GameObject* faceGo = e.CreateObject("Face", o);
    faceGo->AddComponent<eng::RectTransform>()->Stretch(0);
    eng::Image* face = panel::AddImage(*faceGo, Palette::Deep, eng::UIShape::RoundedRect, 12);
    eng::GameObject* textGo = e.CreateObject("Text", o);
    // Inset at the sides only, so a short field still holds its text's full height.
    auto* textRect = textGo->AddComponent<eng::RectTransform>();
    textRect->Stretch(0);
    textRect->SetOffsets({14, 0}, {-14, 0});
    auto* t = textGo->AddComponent<eng::Text>();
    t->fontSize = fontSize;
    t->color = Palette::Foam;
    t->alignment = {eng::HAlign::Left, eng::VAlign::Middle};
    auto* f = o->AddComponent<eng::InputField>();
    f->targetGraphic = face;
    f->focusGraphic = ring;
    f->textComponent = t;
    // Default for the panel's fields; Build lowers it to 12 for the access code.
    f->characterLimit = 16;
    return f;
}

/// A switch row: a box with a check mark and its label on the right.
eng::Toggle* MakeToggle(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                        float width) {
    eng::Engine& e = parent.engine();
    eng::GameObject* o = panel::MakeBox(parent, name, {width, 70}, pos, kTopLeft);
    eng::GameObject* ringGo = e.CreateObject("FocusRing", o);
    ringGo->AddComponent<eng::RectTransform>()->Stretch(-6);
    eng::Image* ring = panel::AddImage(*ringGo, Palette::Lagoon, eng::UIShape::RoundedRect, 20);
    ring->raycastTarget = false;
    ring->SetEnabled(false);
    eng::GameObject* faceGo = e.CreateObject("Face", o);
    faceGo->AddComponent<eng::RectTransform>()->Stretch(0);
    eng::Image* face = panel::AddImage(*faceGo, Palette::Reef, eng::UIShape::RoundedRect, 16);
    eng::GameObject* box = panel::MakeBox(*o, "Box", {46, 46}, {14, 0}, {0, 0.5f});
    panel::AddImage(*box, Palette::Abyss, eng::UIShape::RoundedRect, 8)->raycastTarget = false;
    eng::GameObject* check = panel::MakeBox(*box, "Check", {30, 30}, {0, 0});
    eng::Image* mark = panel::AddImage(*check, Palette::Lagoon, eng::UIShape::RoundedRect, 6);
    mark->raycastTarget = false;
    // The label starts at 76, clear of the box that ends at 60, and is 90 narrower than the row,
    // which leaves 14 at the right: in a 620 wide row it ends at 606.
    panel::MakeLabel(*o, "Label", label, 32, Palette::Foam, {width - 90, 70}, {76, 0}, {0, 0.5f},
                     {eng::HAlign::Left, eng::VAlign::Middle});
    auto* t = o->AddComponent<eng::Toggle>();
    t->targetGraphic = face;
    t->focusGraphic = ring;
    t->graphic = mark;
    return t;
}

eng::Button* MakeAction(eng::GameObject& parent, const std::string& name, const std::string& label, eng::Vec2 size,
                        eng::Vec2 pos, eng::Color fill = Palette::Reef, eng::Color text = Palette::Foam) {
    // The text shrinks with low buttons and stops growing at 36: a height of 70 gives 31.5, a
    // height of 84 would give 37.8 and is held at 36.
    return panel::MakeButton(parent, name, label, size, pos, kTopLeft, fill, text, std::min(36.0f, size.y * 0.45f));
}

// Connects an action that runs only while the panel exists. The callable is copied into the
// handler and outlives Build, so it must capture by value and not by reference.
template <typename F>
void OnClick(eng::Button* b, eng::Ref<GameConfig> self, F f) {
    b->onClick.Connect([self, f] {
        if (GameConfig* g = self.get()) f(*g);
    });
}

// Pages share one place and size and start hidden; ShowPage makes one of them visible at a time.
eng::GameObject* MakePage(eng::GameObject& root, const std::string& name) {
    eng::GameObject* p = panel::MakeBox(root, name, {1320, 820}, {60, -150}, kTopLeft);
    p->SetActive(false);
    return p;
}

}  // namespace

// Creates the whole widget tree and stores references to the parts used later. Values are not read
// here: apart from the zeros in the camera fields, inputs stay empty until Show calls Fill, and
// the hero rows are made there too.
eng::GameObject* GameConfig::Build(eng::GameObject& parent) {
    eng::GameObject* root = panel::MakeCanvas(parent, "GameConfig", GUISorting::Popup + 5, true);
    auto* g = root->AddComponent<GameConfig>();
    eng::Ref<GameConfig> self = g;

    panel::MakeLabel(*root, "Title", "DEVELOPER", 56, Palette::Coral, {700, 80}, {60, -40}, kTopLeft,
                     {eng::HAlign::Left, eng::VAlign::Middle});
    eng::Button* close = panel::MakeButton(*root, "CloseButton", "Close", {220, 80}, {-50, -40}, {1, 1}, Palette::Reef,
                                           Palette::Foam, 36);
    OnClick(close, self, [](GameConfig& c) { c.Close(); });
    g->noticeText = panel::MakeLabel(*root, "Notice", "", 34, Palette::Lagoon, {1300, 60}, {60, 40}, {0, 0},
                                     {eng::HAlign::Left, eng::VAlign::Middle});

    // Access code.
    eng::GameObject* access = MakePage(*root, "AccessCodePage");
    panel::MakeLabel(*access, "Prompt", "Access code", 48, Palette::Foam, {800, 70}, {0, -40}, {0.5f, 1});
    g->accessCodeField = MakeField(*access, "AccessCodeField", {520, 110}, {0, -150}, {0.5f, 1}, 56);
    g->accessCodeField->masked = true;
    g->accessCodeField->characterLimit = 12;
    g->accessConfirmButton = panel::MakeButton(*access, "ConfirmButton", "Enter", {300, 100}, {0, -310}, {0.5f, 1},
                                               Palette::Coral, Palette::Abyss, 44);
    OnClick(g->accessConfirmButton.get(), self, [](GameConfig& c) { c.ConfirmAccessCode(); });

    // Menu.
    eng::GameObject* menu = MakePage(*root, "MenuPage");
    // Pairs a caption with the member that receives its button. The position in the table sets the
    // position on the page, and the last entry gets the warning colours, so the destructive action
    // has to stay last.
    const std::pair<const char*, eng::Ref<eng::Button> GameConfig::*> menuButtons[] = {
        {"Gameplay tuning", &GameConfig::gamePlayPageButton}, {"Hero data", &GameConfig::fishPageButton},
        {"Camera tuning", &GameConfig::cameraPageButton},     {"Unlock all", &GameConfig::unlockAllButton},
        {"Skip tutorial", &GameConfig::skipTutorialButton},   {"Clear cache", &GameConfig::clearCacheButton},
    };
    for (size_t k = 0; k < std::size(menuButtons); ++k) {
        const bool danger = k == std::size(menuButtons) - 1;
        g->*(menuButtons[k].second) = MakeAction(*menu, std::string("Menu") + std::to_string(k), menuButtons[k].first,
                                                 {480, 84}, {0, -20 - 110.0f * static_cast<float>(k)},
                                                 danger ? Palette::Coral : Palette::Reef,
                                                 danger ? Palette::Abyss : Palette::Foam);
    }
    OnClick(g->gamePlayPageButton.get(), self, [](GameConfig& c) {
        c.ShowPage(Page::GamePlay);
        // Set after the page change so that the keypad types into the new page and not into a
        // field that is now hidden.
        if (!c.tuningFields.empty()) c.keypadTarget = c.tuningFields.front();
    });
    OnClick(g->fishPageButton.get(), self, [](GameConfig& c) {
        c.ShowPage(Page::FishData);
        if (!c.fishRows.empty() && c.fishRows.front()) c.keypadTarget = c.fishRows.front()->moveSpeedText;
    });
    OnClick(g->cameraPageButton.get(), self, [](GameConfig& c) {
        c.ShowPage(Page::Camera);
        if (!c.cameraFields.empty()) c.keypadTarget = c.cameraFields.front();
    });
    OnClick(g->unlockAllButton.get(), self, [](GameConfig& c) { c.UnlockAll(); });
    OnClick(g->skipTutorialButton.get(), self, [](GameConfig& c) { c.SkipTutorial(); });
    OnClick(g->clearCacheButton.get(), self, [](GameConfig& c) { c.ClearCache(); });
    g->adsToggle = MakeToggle(*menu, "AdsToggle", "Adverts", {560, -20}, 620);
    g->uiToggle = MakeToggle(*menu, "UIToggle", "Match controls (in a match)", {560, -110}, 620);
    g->botDebugToggle = MakeToggle(*menu, "BotDebugToggle", "Bot debug labels", {560, -200}, 620);
    g->immortalToggle = MakeToggle(*menu, "ImmortalToggle", "Immortal player", {560, -290}, 620);
    g->oneHitKillToggle = MakeToggle(*menu, "OneHitKillToggle", "One-hit kill", {560, -380}, 620);
    panel::MakeLabel(*menu, "ProgressionLabel", "Progression level", 32, Palette::Mist, {620, 50}, {560, -490},
                     kTopLeft, {eng::HAlign::Left, eng::VAlign::Middle});
    g->progressionField = MakeField(*menu, "ProgressionField", {360, 84}, {560, -550}, kTopLeft, 36);
    g->progressionButton = MakeAction(*menu, "ProgressionButton", "Set level", {240, 84}, {940, -550});
    OnClick(g->progressionButton.get(), self, [](GameConfig& c) { c.SetProgressionLevel(); });

    // Gameplay tuning: three columns of label over field; the debug switch, apply and
    // back fill the last places.
    eng::GameObject* tuning = MakePage(*root, "GamePlayPage");
    // Fills columns of eight from top to bottom: entry 7 sits at {0, -700}, entry 8 at {440, 0}
    // and entry 20 at {880, -400}.
    auto cell = [](size_t k) {
        return eng::Vec2{440.0f * static_cast<float>(k / 8), -100.0f * static_cast<float>(k % 8)};
    };
    for (size_t k = 0; k < Fields().size(); ++k) {
        eng::Vec2 at = cell(k);
        panel::MakeLabel(*tuning, std::string(Fields()[k].name) + "Label", Fields()[k].name, 24, Palette::Mist,
                         {420, 34}, at, kTopLeft, {eng::HAlign::Left, eng::VAlign::Middle});
        // The label takes the top 34 units and the field runs from 36 to 90, which leaves 10 free
        // before the next cell.
        g->tuningFields.emplace_back(MakeField(*tuning, Fields()[k].name, {420, 54}, {at.x, at.y - 36}, kTopLeft, 28));
    }
    // With 21 entries in the table, the switch takes cell 21 and the two buttons share cell 22,
    // below the last field in the third column.
    g->isDebugToggle = MakeToggle(*tuning, "IsDebugToggle", "IsDebug", cell(Fields().size()) + eng::Vec2{0, -10}, 420);
    g->applyTuningButton = MakeAction(*tuning, "ApplyTuning", "Apply", {200, 80},
                                      cell(Fields().size() + 1) + eng::Vec2{0, -8}, Palette::Coral, Palette::Abyss);
    eng::Button* tuningBack = MakeAction(*tuning, "TuningBack", "Menu", {200, 80},
                                         cell(Fields().size() + 1) + eng::Vec2{220, -8});
    OnClick(g->applyTuningButton.get(), self, [](GameConfig& c) { c.ApplyGamePlayConfig(); });
    OnClick(tuningBack, self, [](GameConfig& c) { c.ShowPage(Page::Menu); });

    // Hero data: a header, then one row per hero built from the first row.
    eng::GameObject* heroes = MakePage(*root, "FishDataPage");
    const char* headers[] = {"Hero", "Move speed", "Rush speed", "Energy"};
    // Column k starts at 100 + 280k, so 380, 660 and 940, the x positions MakeFishRow gives its
    // fields; change both together.
    for (size_t k = 0; k < 4; ++k)
        panel::MakeLabel(*heroes, std::string("Header") + std::to_string(k), headers[k], 28, Palette::Mist, {260, 44},
                         {k == 0 ? 0.0f : 100.0f + 280.0f * static_cast<float>(k), 0}, kTopLeft,
                         {eng::HAlign::Left, eng::VAlign::Middle});
    g->fishListContainer = panel::MakeBox(*heroes, "List", {1320, 690}, {0, -50}, kTopLeft)->Weak();
    g->applyFishButton = MakeAction(*heroes, "ApplyFish", "Apply", {200, 70}, {0, -750}, Palette::Coral,
                                    Palette::Abyss);
    eng::Button* heroesBack = MakeAction(*heroes, "FishBack", "Menu", {200, 70}, {220, -750});
    OnClick(g->applyFishButton.get(), self, [](GameConfig& c) { c.ApplyFishData(); });
    OnClick(heroesBack, self, [](GameConfig& c) { c.ShowPage(Page::Menu); });

    // Camera tuning.
    eng::GameObject* camera = MakePage(*root, "CameraPage");
    const char* cameraLabels[] = {"Offset x", "Offset y", "Offset z", "Rotation x", "Rotation y", "Rotation z"};
    // Two rows of three: offsets above, rotations below. ApplyCameraData reads the fields by this
    // order.
    for (size_t k = 0; k < 6; ++k) {
        eng::Vec2 at{340.0f * static_cast<float>(k % 3), -160.0f * static_cast<float>(k / 3)};
        panel::MakeLabel(*camera, std::string(cameraLabels[k]) + "Label", cameraLabels[k], 30, Palette::Mist, {320, 44},
                         at, kTopLeft, {eng::HAlign::Left, eng::VAlign::Middle});
        g->cameraFields.emplace_back(MakeField(*camera, cameraLabels[k], {320, 80}, {at.x, at.y - 50}, kTopLeft, 34));
        // Starts at zero so that the six fields parse even if only one is edited. Fill does not
        // touch them, so they keep the last input between openings.
        g->cameraFields.back()->SetText("0", false);
    }
    g->applyCameraButton = MakeAction(*camera, "ApplyCamera", "Apply", {200, 80}, {0, -360}, Palette::Coral,
                                      Palette::Abyss);
    eng::Button* cameraBack = MakeAction(*camera, "CameraBack", "Menu", {200, 80}, {220, -360});
    OnClick(g->applyCameraButton.get(), self, [](GameConfig& c) { c.ApplyCameraData(); });
    OnClick(cameraBack, self, [](GameConfig& c) { c.ShowPage(Page::Menu); });

    // Must follow the order of the Page enumeration, because ShowPage uses the page's value as the
    // index.
    g->pages = {access->Weak(), menu->Weak(), tuning->Weak(), heroes->Weak(), camera->Weak()};

    // Every field points the keypad at itself when chosen.
    g->KeypadFollows(*g->accessCodeField.get());
    g->KeypadFollows(*g->progressionField.get());
    for (auto& f : g->tuningFields) g->KeypadFollows(*f.get());
    for (auto& f : g->cameraFields) g->KeypadFollows(*f.get());

    // The keypad, for pads and touch screens.
    eng::GameObject* pad = panel::MakeBox(*root, "Keypad", {430, 620}, {-60, -150}, {1, 1});
    panel::AddImage(*pad, Palette::Deep, eng::UIShape::RoundedRect, 28);
    panel::MakeLabel(*pad, "KeypadTitle", "Keypad", 30, Palette::Mist, {400, 50}, {0, -16}, {0.5f, 1});
    const char* keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "-", "0", "."};
    for (size_t k = 0; k < 12; ++k) {
        // A grid of three columns: "0" is key 10, so it sits in column 1 of row 3, at {155, -395}.
        eng::Vec2 at{20 + 135.0f * static_cast<float>(k % 3), -80 - 105.0f * static_cast<float>(k / 3)};
        eng::Button* b = MakeAction(*pad, std::string("Key") + keys[k], keys[k], {120, 90}, at);
        // The handler needs its own copy of the key text, as it runs long after this loop has
        // ended.
        std::string typed = keys[k];
        OnClick(b, self, [typed](GameConfig& c) {
            if (eng::InputField* f = c.keypadTarget.get()) f->Append(typed);
        });
    }
    // As wide as the three key columns with their gaps, 3 x 120 + 2 x 15 = 390.
    eng::Button* erase = MakeAction(*pad, "KeyErase", "Erase", {390, 80}, {20, -510});
    OnClick(erase, self, [](GameConfig& c) {
        if (eng::InputField* f = c.keypadTarget.get()) f->Backspace();
    });
    g->keypad = pad->Weak();

    root->GetComponent<eng::UICanvas>()->firstSelected = g->accessCodeField.get();
    return root;
}

// Makes an empty row at the top of the container; Fill sets its values and moves it into place.
// The keypad is wired here because rows appear after Build has wired the other fields.
FishDataChild* GameConfig::MakeFishRow(eng::GameObject& container) {
    eng::GameObject* row = panel::MakeBox(container, "FishDataChild", {1320, 56}, {0, 0}, kTopLeft);
    auto* child = row->AddComponent<FishDataChild>();
    child->idText = panel::MakeLabel(*row, "Id", "", 30, Palette::Foam, {360, 52}, {0, 0}, kTopLeft,
                                     {eng::HAlign::Left, eng::VAlign::Middle});
    child->moveSpeedText = MakeField(*row, "MoveSpeed", {260, 50}, {380, 0}, kTopLeft, 28);
    child->rushSpeedText = MakeField(*row, "RushSpeed", {260, 50}, {660, 0}, kTopLeft, 28);
    child->energyText = MakeField(*row, "Energy", {260, 50}, {940, 0}, kTopLeft, 28);
    for (eng::InputField* f : {child->moveSpeedText.get(), child->rushSpeedText.get(), child->energyText.get()})
        KeypadFollows(*f);
    return child;
}

// Selecting a field makes it the keypad's target, and it stays so when a keypad button takes the
// focus, since nothing clears it on leaving. Both references are checked on use, so the panel or
// the field may go first.
void GameConfig::KeypadFollows(eng::InputField& field) {
    eng::Ref<GameConfig> self = this;
    eng::Ref<eng::InputField> f = &field;
    field.onSelect.Connect([self, f] {
        if (GameConfig* c = self.get()) c->keypadTarget = f;
    });
}

GUIHandlerBase* GameConfig::Register(GUIManagerBase& gui) {
    // Hands over the Build function rather than a finished panel. A null handler is passed on to
    // the caller before any setting is written to it.
    GUIHandlerBase* h = gui.RegisterPanel(GUIName::GUI_GameConfigHandler, &GameConfig::Build);
    if (!h) return nullptr;
    h->guiAnimType = GUIAnimationType::None;
    h->hideAction = GUIHideAction::Disable;
    return h;
}

}  // namespace gb
