/*
 * Plays a number of matches headless on one in-memory profile and reports them as a table or as
 * JSON. RunSession steps its own engine at a fixed rate, lets SessionPilot press the panels after
 * each frame, and watches the end screen come and go: match facts are taken when it opens, profile
 * facts when it closes, and the two halves make one row. The pilot and the loop share the
 * doubledThisEnd flag, which the pilot raises and the loop clears as it closes a row. The
 * formatters work from the options and the finished result alone.
 */
#include "game/session/SessionRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kv/KeyValueStore.h"
#include "game/bots/Autopilot.h"
#include "game/bots/BotManager.h"
#include "game/session/MatchStart.h"
#include "game/core/Constants.h"
#include "game/core/Store.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"
#include "game/screens/AdPanels.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/ContentProgression.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/MapOcean.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/Rating.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/panels/GUIManagerBase.h"
#include "game/session/GameScenes.h"
#include "game/session/SessionFigures.h"

namespace gb {

namespace {

constexpr double kSessionFrame = 1.0 / 60;
/// Frames the pilot leaves a settled end screen on view (the next target's fade-in).
constexpr int kEndScreenRestFrames = 45;

/// The session is offline: remote configuration initialises at once and never
/// fetches (boot reads the shipped record), and analytics events go nowhere.
class OfflineRemoteConfig final : public IRemoteConfigClient {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        done(DependencyStatus::Available);
    }
    void SetDefaults(std::map<std::string, std::string>) override {}
    // The callback is dropped without being called, so whatever is chained on a fetch does not run
    // in a session.
    void FetchAsync(std::chrono::seconds, std::function<void(FetchTaskResult)>) override {}
    FetchInfo LastFetch() const override { return {}; }
    void ActivateAsync(std::function<void(bool)> done) override { done(true); }
    std::vector<std::string> ActiveKeys() const override { return {}; }
    std::string GetValueString(const std::string&) const override { return {}; }
};

class DroppedEvents final : public IEventAnalyticsClient {
public:
    void LogEvent(const std::string&, const std::vector<EventParameter>&) override {}
};

template <typename T>
T* Shown(GUIManagerBase& gui, int id) {
    return gui.IsShowed(id) ? gui.GetGUI<T>(id) : nullptr;
}

/// The items a profile holds, as "Kind id" texts.
struct Holdings {
    std::vector<std::string> won, unlocked;
};

// The kind goes in front of the id so that a hero and a map with the same id stay two entries when
// Added compares the texts.
Holdings HoldingsOf(const UserData& u) {
    Holdings h;
    for (const auto& id : u.listFishPassProgression) h.won.push_back("Hero " + id);
    for (const auto& id : u.listBladePassProgression) h.won.push_back("Glove " + id);
    for (const auto& id : u.listMapPassProgression) h.won.push_back("Map " + id);
    for (const auto& id : u.listVariantPassProgression.value) h.won.push_back("Variant " + id);
    for (const auto& id : u.listFishUnlocked) h.unlocked.push_back("Hero " + id);
    for (const auto& id : u.listBladeUnlocked) h.unlocked.push_back("Glove " + id);
    for (const auto& id : u.listMapUnlocked) h.unlocked.push_back("Map " + id);
    return h;
}

// Keeps the order of `after`: before {Hero A} and after {Hero A, Map B} give {Map B}. An item that
// disappeared is not reported.
std::vector<std::string> Added(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> out;
    for (const auto& s : after)
        if (std::find(before.begin(), before.end(), s) == before.end()) out.push_back(s);
    return out;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

std::string SessionFixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// Works down the panels in a fixed priority and returns after the first one it handles, so at most
// one of them is answered per frame. Nothing is pressed while the loading panel is up. A finished
// advert is closed on the way and does not end the step.
void SessionPilot::Step() {
    GUIManagerBase* g = GUIManagerBase::Instance();
    if (!g) return;
    GUIManagerBase& gui = *g;
    if (gui.IsShowing(GUIName::GUI_LoadingHandler)) return;
    if (auto* ad = gui.GetGUI<AdvertPanel>(GUIName::GUI_AdvertHandler);
        ad && gui.IsShowed(GUIName::GUI_AdvertHandler) && ad->completed && !ad->closed)
        ad->Close();
    // One video per popup showing: a popup still open after its video is declined.
    if (videoFor >= 0 && !gui.IsShowing(videoFor)) videoFor = -1;
    // Says whether this popup may still spend its video, and records the spending. With
    // watchAdverts on, the first call sets videoFor and returns true; if the popup is still up
    // next frame, videoFor equals its id, the answer is false and the caller closes it. The reset
    // above gives its next showing a video again.
    auto firstVideo = [this](int id) {
        if (!watchAdverts || videoFor == id) return false;
        videoFor = id;
        return true;
    };
    if (auto* t = Shown<TryAndOffer>(gui, GUIName::GUI_TryAndOfferHandler)) {
        if (t->data.PopupType == TryAndOffer::PopupType::Offer && firstVideo(GUIName::GUI_TryAndOfferHandler))
            t->OnUnlockClicked();
        else t->OnCloseClicked();
        return;
    }
    if (auto* r = Shown<RevivePopup>(gui, GUIName::GUI_ReviveHandler)) {
        if (watchAdverts) r->Revive();
        else r->Skip();
        return;
    }
    if (!playScreens) return;
    if (auto* offer = Shown<OfferProgressionPopup>(gui, GUIName::GUI_OfferProgressionHandler)) {
        if (firstVideo(GUIName::GUI_OfferProgressionHandler)) offer->OnClickAdsReward();
        else offer->OnClickClose();
        return;
    }
    if (auto* map = Shown<MapOcean>(gui, GUIName::GUI_MapOceanHandler)) {
        if (OceanTutorial* t = map->tutorial.get(); t && t->Step() > 0) t->EndTutorial();
        map->OnCloseClicked();
        return;
    }
    if (auto* rating = Shown<Rating>(gui, GUIName::GUI_RatingHandler)) {
        rating->OnCloseClicked();
        return;
    }
    if (auto* end = Shown<EndGameV2>(gui, GUIName::GUI_EndGameV2Handler)) {
        GUI_ContentProgression* strip = end->contentProgression.get();
        if (strip && strip->isRunAnimProgression && !strip->isFinishAnim) return;  // heads still flying
        // Reached when one of these is showing but not yet counted as showed, since its branch
        // above would have taken it otherwise. The pilot waits instead of leaving underneath it.
        if (gui.IsShowing(GUIName::GUI_OfferProgressionHandler) || gui.IsShowing(GUIName::GUI_MapOceanHandler)) return;
        // The flag limits the doubling to one press per end screen; RunSession copies it into the
        // row.
        if (watchAdverts && strip && !doubledThisEnd && strip->rewardGo && strip->rewardGo->IsInteractable() &&
            strip->rewardGo->gameObject()->activeInHierarchy()) {
            doubledThisEnd = true;
            strip->OnClickDoubleReward();
            return;
        }
        // Leaves on the 45th frame with nothing left to do, 0.75 s at 60 frames a second. Frames
        // that return earlier are not counted.
        if (++framesAtRest < kEndScreenRestFrames) return;
        framesAtRest = 0;
        if (end->homeGo && end->homeGo->activeSelf()) end->OnHomeClick();
        else end->OnRetryClick();
        return;
    }
    framesAtRest = 0;
    if (auto* select = Shown<ChoseFish>(gui, GUIName::GUI_ChoseFishHandler);
        select && gui.IsGUIOnTop(select->handler ? select->handler->guiName : std::string()))
        select->OnPlayClicked();
}

SessionResult RunSession(const SessionOptions& options) {
    SessionResult result;
    // Checked before any global state is touched: an unknown name returns no rows and leaves the
    // store and random generator as they were.
    const std::optional<PilotSkill> skill = FindPilotSkill(options.pilotSkill);
    if (!skill) {
        result.problem = "unknown pilot skill '" + options.pilotSkill + "'";
        return result;
    }
    // The store and the seed are set before the first scene loads, so boot already finds an empty
    // store and a seeded generator.
    SetGameStore(eng::MakeMemoryStore());
    eng::Rng().Seed(options.seed);
    // Declared ahead of the engine because the scene options hold plain pointers to both: locals
    // are destroyed in reverse order, so these two outlive the engine.
    OfflineRemoteConfig remote;
    DroppedEvents events;
    // The match's bot spawner, read when its end screen opens (the match is still loaded
    // under it) for the bosses that came.
    BotManager* bots = nullptr;
    eng::Engine engine;
    GameScenesOptions scenes;
    scenes.remoteConfigClient = &remote;
    scenes.analyticsClient = &events;
    scenes.networkReachable = [] { return false; };
    scenes.isDebug = false;
    // `bots` is captured by reference so that the loop below sees the new match's spawner; the
    // skill is copied. The profile lookup waits until here because it needs the running
    // GameService.
    scenes.onMatchBuilt = [skill, &bots](eng::Engine& e, GamePlayScene& scene) {
        bots = scene.bots;
        Autopilot* pilot = &AddAutopilot(e, scene);
        pilot->Skill = *skill;
        pilot->Profile = FindPilotProfile("hunter", GameService::Instance()->RemoteConfig);
    };
    RegisterGameScenes(engine, scenes);
    engine.LoadScene(SceneName::Initial);

    SessionPilot pilot;
    pilot.watchAdverts = options.watchAdverts;
    auto* gui = GUIManagerBase::Instance();
    Holdings before;
    bool onEnd = false;
    SessionMatchRow row;
    double since = 0;
    // The default 900 s at 1/60 s a frame gives 54000 frames.
    const long limitFrames = static_cast<long>(options.matchTimeLimit / kSessionFrame);
    long frames = 0;
    while (static_cast<int>(result.rows.size()) < options.matches) {
        // The pilot presses after the frame has run, so it sees the panels as that frame left
        // them. endShown is read after its press, so an end screen that closes at once also closes
        // its row in this pass.
        engine.StepFrame(kSessionFrame);
        engine.input().BeginFrame();
        pilot.Step();
        auto* service = GameService::Instance();
        auto* profile = UserDataService::IsInstanceValid() ? UserDataService::Instance() : nullptr;
        if (frames == 0 && profile) before = HoldingsOf(profile->UserData);
        ++frames;
        const bool endShown = gui->IsShowing(GUIName::GUI_EndGameV2Handler);
        // The frame the end screen appears. What belongs to the match is read now, while the match
        // is still loaded; the profile's side waits for the screen to close, since claims and
        // doubled heads can still change it.
        if (!onEnd && endShown) {
            onEnd = true;
            row = SessionMatchRow{};
            row.match = static_cast<int>(result.rows.size()) + 1;
            row.scripted = service && service->TutorialSession() >= 0;
            if (service) {
                row.hero = service->CurrentSession.FishId;
                row.glove = service->CurrentSession.BladeId;
                row.map = service->CurrentSession.MapId;
            }
            if (const auto* d = gui->LastData<EndGameV2::Data>(GUIName::GUI_EndGameV2Handler)) {
                row.win = d->IsWin;
                row.clockEnded = d->HowEnded == MatchEnding::ClockEnded;
                if (d->Player) {
                    row.heads = static_cast<int>(d->Player->Heads.size());
                    row.rank = d->Player->Ranking;
                }
            }
            if (bots) {
                row.bossesMet = static_cast<int>(bots->bossIds.size());
                row.bossesBeaten = bots->bossesBeaten;
            }
            bots = nullptr;  // the next match builds its own
        }
        // The frame the end screen is gone. Clearing onEnd arms the next opening, and the doubled
        // flag is read before it is cleared.
        if (onEnd && !endShown && profile) {
            onEnd = false;
            row.doubled = pilot.doubledThisEnd;
            pilot.doubledThisEnd = false;
            const ProgressionUserInfo& info = profile->UserData.DefaultProgressionInfo;
            const auto* track = ProgressionMapManager::Instance();
            row.finished = track && track->IsFinishProgressMap();
            row.step = info.CurrentIndexProgression + 1;
            if (!row.finished)
                row.target = (info.CurrentTypeProgression == "map" ? "Map" : info.CurrentTypeProgression) + " " +
                             info.CurrentIDProgression;
            row.fill = info.CurrentFragmentProgression;
            row.required = info.TargetFragmentProgression;
            // Both lists are compared with the previous row's snapshot, which then moves forward,
            // so an item is credited to one match and not again to the next.
            const Holdings now = HoldingsOf(profile->UserData);
            row.won = Added(before.won, now.won);
            row.unlocked = Added(before.unlocked, now.unlocked);
            before = now;
            row.level = profile->UserData.Level;
            row.speedScale = profile->GetScaleSpeed();
            // Spans run from one closing of the end screen to the next without gaps: closings at
            // 100 s and 250 s give 100 and 150.
            row.virtualSeconds = engine.time().unscaledTime - since;
            since = engine.time().unscaledTime;
            result.rows.push_back(row);
            // Restarts the frame budget for the next match. It restarts at 1 because 0 would take
            // the opening snapshot again.
            frames = 1;
        }
        if (frames > limitFrames) {
            result.problem = "match " + std::to_string(result.rows.size() + 1) +
                             " did not reach its end screen within " + SessionFixed(options.matchTimeLimit, 0) +
                             " s of virtual time";
            break;
        }
    }
    return result;
}

std::string FormatSessionTable(const SessionOptions& options, const SessionResult& result) {
    std::string out = "session of " + std::to_string(options.matches) + " match" + (options.matches == 1 ? "" : "es") +
                      " on one new profile, seed " + std::to_string(options.seed) +
                      (options.watchAdverts ? ", every advert offer taken" : ", advert offers declined") + "\n\n";
    char line[512];
    // The widths here must match those of the row format in the loop, or the header and the
    // columns drift apart.
    std::snprintf(line, sizeof line, "%5s  %-10s %-12s %-13s %-6s %5s  %4s %-24s %7s %5s %6s  %s\n", "match", "hero",
                  "glove", "map", "result", "heads", "step", "target", "fill", "level", "speed", "won");
    out += line;
    for (const SessionMatchRow& r : result.rows) {
        // The count stays as taken and the doubling is marked beside it: 12 heads doubled print as
        // "12x2".
        const std::string heads = std::to_string(r.heads) + (r.doubled ? "x2" : "");
        const std::string result_ = std::string(r.win ? "win" : "loss") + (r.scripted ? "*" : "");
        const std::string fill = r.finished ? "-" : std::to_string(r.fill) + "/" + std::to_string(r.required);
        // The strings made inside the argument list live until the call ends, so their c_str()
        // pointers stay valid for the formatting.
        std::snprintf(line, sizeof line, "%5d  %-10s %-12s %-13s %-6s %5s  %4d %-24s %7s %5d %6s  %s\n", r.match,
                      r.hero.c_str(), r.glove.c_str(), r.map.c_str(), result_.c_str(), heads.c_str(), r.step,
                      r.finished ? "(finished)" : r.target.c_str(), fill.c_str(), r.level,
                      SessionFixed(r.speedScale, 2).c_str(), Join(r.won).c_str());
        out += line;
    }
    out += "\n* a scripted first match: coached, its heads do not count\n";
    out +=
        "step: the track position after the match moved on; fill: heads on it; speed: the difficulty's speed "
        "scaling at the profile's level\n";
    bool any = false;
    for (const SessionMatchRow& r : result.rows)
        for (const auto& w : r.won) {
            if (!any) out += "\nwon on the track:\n";
            any = true;
            out += "  match " + std::to_string(r.match) + ": " + w + "\n";
        }
    if (!result.problem.empty()) out += "\nstopped: " + result.problem + "\n";
    out += "\n" + FormatSessionFigures(FigureSession(result.rows));
    return out;
}

// The ordered type keeps keys as inserted, so the outputs of two runs can be compared as text.
std::string FormatSessionJson(const SessionOptions& options, const SessionResult& result) {
    nlohmann::ordered_json j;
    j["options"] = {{"matches", options.matches}, {"seed", options.seed}, {"watchAdverts", options.watchAdverts}};
    j["matches"] = nlohmann::ordered_json::array();
    // speedScale and virtualSeconds go through fixed text and back to drop float noise: a float
    // 1.2 widens to 1.2000000476837158 and comes out as 1.2.
    for (const SessionMatchRow& r : result.rows)
        j["matches"].push_back({{"match", r.match},
                                {"scripted", r.scripted},
                                {"hero", r.hero},
                                {"glove", r.glove},
                                {"map", r.map},
                                {"result", r.win ? "win" : "loss"},
                                {"rank", r.rank},
                                {"heads", r.heads},
                                {"doubled", r.doubled},
                                {"step", r.step},
                                {"target", r.target},
                                {"fill", r.fill},
                                {"required", r.required},
                                {"finished", r.finished},
                                {"won", r.won},
                                {"unlocked", r.unlocked},
                                {"level", r.level},
                                {"speedScale", std::stod(SessionFixed(r.speedScale, 3))},
                                {"virtualSeconds", std::stod(SessionFixed(r.virtualSeconds, 2))},
                                {"clockEnded", r.clockEnded},
                                {"bossesMet", r.bossesMet},
                                {"bossesBeaten", r.bossesBeaten}});
    // The key is present in every output: null after a full session, the text after a stop.
    j["problem"] = result.problem.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(result.problem);
    j["figures"] = SessionFiguresJson(FigureSession(result.rows));
    return j.dump(2) + "\n";
}

int PrintSession(const SessionOptions& options, bool json) {
    eng::log::SetEnabled(false);
    const SessionResult result = RunSession(options);
    eng::log::SetEnabled(true);
    // The report goes to stdout and the problem to stderr, so JSON on stdout stays parseable. A
    // stopped session still prints its finished rows.
    std::fputs((json ? FormatSessionJson(options, result) : FormatSessionTable(options, result)).c_str(), stdout);
    std::fflush(stdout);
    if (!result.problem.empty()) std::fprintf(stderr, "simulate: %s\n", eng::log::Printable(result.problem).c_str());
    return result.problem.empty() ? 0 : 1;
}

}  // namespace gb
