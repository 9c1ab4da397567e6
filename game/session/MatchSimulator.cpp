/*
 * Runs headless matches frame by frame, with an autopilot, an input script or a recording
 * supplying the player's commands, and turns the outcomes into a table or JSON. SteppedMatch sets
 * up an engine and scene; PlayMatch steps it until Step returns false and then calls Finish, and
 * simulation, scripted play and replay all share that loop. Two watchers follow deaths and
 * stand-stills during the frames, Finish folds their figures into a MatchResult, and Summarize
 * aggregates the results for the formatters. Services, configs and the store are reached through
 * global accessors, so the order of set-up in the constructor matters.
 */
#include "game/session/MatchSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/kv/KeyValueStore.h"
#include "engine/physics/Physics.h"
#include "game/bots/Autopilot.h"
#include "game/bots/BotManager.h"
#include "game/bots/PilotSkill.h"
#include "game/session/MatchStart.h"
#include "game/bots/BotBrain.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Store.h"
#include "game/fish/FishBehavior.h"
#include "game/arena/EnvironmentManager.h"
#include "game/match/GamePlayManager.h"
#include "game/session/GamePlayScene.h"
#include "game/match/RecordingFile.h"
#include "game/session/MatchRecorder.h"
#include "game/session/RulesFingerprint.h"
#include "game/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/panels/GUIManagerBase.h"
#include "game/boot/GameService.h"
#include "game/profile/UserDataService.h"
#include "game/screens/AdPanels.h"
#include "game/match/MatchPause.h"
#include "game/services/LocationService.h"
#include "game/session/MatchFlow.h"
#include "game/services/AdsMediationHelper.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/services/EventJournal.h"

namespace gb {

namespace {

// Seconds of virtual time per simulated frame. It also turns timeLimit into a number of frames; a
// replay uses the recorded lengths and count instead.
constexpr double kFrame = 1.0 / 60;

/// The catalogue and the remote record as a match reads them, in a scratch engine.
struct Records {
    FishDataConfig catalogue;
    FishAssetsConfig assets;
    RemoteConfigData remote;
};

/// A session's analytics and adverts (see SimulationOptions::journal).
void WireSession(eng::Engine& engine, const SimulationOptions& options) {
    auto* analytics = AnalyticService::Instance();
    analytics->journal = options.journal;
    analytics->isInitAttributionSuccess = true;
    AdPanels::Register(*GUIManagerBase::Instance());
    // Without a network the session still writes its analytics to the journal and has the panels
    // registered; only the advert helper and manager are left unconnected.
    if (!options.adNetwork) return;
    options.adNetwork->presenter = AdPanels::Presenter();
    auto* helper = engine.CreateObject("AdsMediationHelper")->AddComponent<AdsMediationHelper>();
    helper->network = options.adNetwork;
    auto* ads = AdsMediationManager::Instance();
    // The helper already holds its network and the manager its helper by the time Init runs.
    ads->helper = helper;
    ads->Init();
}

/// The autopilot's part in a session: closes an advert once it ran to its end, and
/// answers a revive offer with a rewarded video.
void PlaySession(GUIManagerBase& gui) {
    // An advert still running is left alone, and one that already reports itself closed is not
    // closed a second time in a later frame.
    if (auto* ad = gui.GetGUI<AdvertPanel>(GUIName::GUI_AdvertHandler);
        ad && gui.IsShowed(GUIName::GUI_AdvertHandler) && ad->completed && !ad->closed)
        ad->Close();
    if (!gui.IsShowing(GUIName::GUI_ReviveHandler)) return;
    // Hidden before it is answered, so the decline branch later in Step no longer finds the offer
    // showing and does not skip it as well.
    gui.HideGUI(GUIName::GUI_ReviveHandler);
    const auto* d = gui.LastData<RevivePopup::Data>(GUIName::GUI_ReviveHandler);
    if (!d) return;
    // Both callbacks are copied into the lambda, so they no longer depend on the popup's data when
    // the advert reports back. A video that fails counts as a decline, so the offer does not stay
    // unanswered.
    AdsMediationManager::Instance()->ShowRewardVideoAds("Revive",
                                                        [onRevive = d->OnRevive, onSkip = d->OnSkip](bool ok) {
                                                            if (ok && onRevive) onRevive();
                                                            else if (!ok && onSkip) onSkip();
                                                        });
}

// The configs are copied into the returned value while the scratch engine still exists, so callers
// can keep them after it is gone. Each call loads the content again.
Records LoadRecords() {
    eng::Engine scratch;
    auto* configs = GameConfigManager::Instance();
    configs->Load();
    Records r{configs->FishDataConfig, configs->FishAssetsConfig, {}};
    // A record that does not load leaves `remote` at its defaults instead of failing here, which
    // is why ValidateSimulationOptions tests hero_datas before using it.
    if (auto rc = LoadRecordAsset<RemoteConfigData>(REMOTE_CONFIG_ASSET)) r.remote = std::move(*rc);
    return r;
}

// The gb:: qualifier is needed: an unqualified call would find this overload in the unnamed
// namespace first, and it would hide the one that takes a profile string.
std::string PilotProfileId(const SimulationOptions& o, const RemoteConfigData& rc) {
    return gb::PilotProfileId(o.pilotProfile, rc);
}

/// Fills empty ids with the catalogue's first entries.
SimulationOptions Resolved(SimulationOptions o, const FishDataConfig& cat) {
    // The options come in by value, so the caller's stay as given. Ids that are set pass through
    // unchecked, and an empty catalogue list leaves its id empty; validation then refuses either
    // kind as unknown.
    if (o.mapId.empty() && !cat.MapDatas.empty()) o.mapId = cat.MapDatas.front().Id;
    if (o.heroId.empty() && !cat.FishDatas.empty()) o.heroId = cat.FishDatas.front().Id;
    if (o.gloveId.empty() && !cat.BladeDatas.empty()) o.gloveId = cat.BladeDatas.front().Id;
    return o;
}

// Summarize compares these strings literally and the JSON carries them, so a changed spelling here
// would silently drop deaths from the counts there.
std::string CauseOfDeath(PlayerController::KilledBy by) {
    switch (by) {
        case PlayerController::KilledBy::Zone: return "zone";
        case PlayerController::KilledBy::Boss: return "boss";
        case PlayerController::KilledBy::Bot: return "bot";
        case PlayerController::KilledBy::Nobody: break;
    }
    return "survived";
}

// Fixed-point text, for example 12.345 with one digit gives "12.3". snprintf cuts a number longer
// than the buffer instead of writing past it.
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

// Returns the first problem found. The plain number checks come before LoadRecords, so bad numbers
// are refused without starting an engine, and later checks build on earlier ones: the hero is
// known to the catalogue before its combat values are looked up.
std::optional<std::string> ValidateSimulationOptions(const SimulationOptions& options) {
    if (options.matches < 1) return "--matches must be at least 1 (got " + std::to_string(options.matches) + ")";
    // Written as a negated comparison so that NaN is refused too; a test for timeLimit <= 0 would
    // let it through to the frame count.
    if (!(options.timeLimit > 0)) return "the time limit must be positive";
    if (options.maxBot && *options.maxBot < -1) return "--max-bot must be -1 or more";
    if (options.matchTime && *options.matchTime < 1) return "--match-time must be at least 1 second";
    const Records r = LoadRecords();
    const SimulationOptions o = Resolved(options, r.catalogue);
    auto known = [](const auto& list, const std::string& id) {
        for (const auto& e : list)
            if (e.Id == id) return true;
        return false;
    };
    auto ids = [](const auto& list) {
        std::string s;
        for (const auto& e : list) s += (s.empty() ? "" : ", ") + e.Id;
        return s;
    };
    if (!FindPilotSkill(o.pilotSkill)) {
        std::string names;
        for (const std::string& n : PilotSkillNames()) names += (names.empty() ? "" : ", ") + n;
        return "unknown pilot skill \"" + o.pilotSkill + "\" (skills: " + names + ")";
    }
    if (!known(r.catalogue.MapDatas, o.mapId))
        return "unknown map \"" + o.mapId + "\" (maps: " + ids(r.catalogue.MapDatas) + ")";
    if (!known(r.catalogue.FishDatas, o.heroId))
        return "unknown hero \"" + o.heroId + "\" (heroes: " + ids(r.catalogue.FishDatas) + ")";
    if (!known(r.catalogue.BladeDatas, o.gloveId))
        return "unknown glove \"" + o.gloveId + "\" (gloves: " + ids(r.catalogue.BladeDatas) + ")";
    // The catalogue and the remote record are separate sources, so a hero listed in the first can
    // still lack an entry in the second.
    if (!r.remote.hero_datas || !r.remote.hero_datas->GetFishByID(o.heroId, r.catalogue))
        return "hero \"" + o.heroId + "\" has no combat values in the remote record";
    const std::string pilot = PilotProfileId(o, r.remote);
    // FindPilotProfile hands back a profile rather than a failure, so a different id in its answer
    // is the sign that the one asked for is not in the record.
    if (pilot.empty() || FindPilotProfile(pilot, r.remote).id != pilot)
        return "unknown AI profile \"" + pilot + "\" for the autopilot";
    return std::nullopt;
}

// The catalogue's own order is kept, so the first id of each list is the one Resolved fills in for
// an empty option.
SimulationIds CatalogueIds() {
    const Records r = LoadRecords();
    SimulationIds ids;
    for (const auto& m : r.catalogue.MapDatas) ids.maps.push_back(m.Id);
    for (const auto& h : r.catalogue.FishDatas) ids.heroes.push_back(h.Id);
    for (const auto& g : r.catalogue.BladeDatas) ids.gloves.push_back(g.Id);
    return ids;
}

/// One match: simulated (the autopilot, frames of kFrame until the end screen) or
/// replayed (the recorded frame lengths, as many as were recorded). `record`, when
/// given, receives the recording; nothing it does changes the match. With `script`, a
/// person plays (see PlayScriptedMatch). A replay of a person's match has no autopilot,
/// its recorded commands written at the seam and its recorded answers given at the end
/// of their frames.
struct SteppedMatch::Impl {
    // The initialisers read the constructor's parameter, not the member. Seed 10 with index 2
    // seeds the source with 12, the same sum the constructor of SteppedMatch reports as
    // result.seed.
    Impl(const SimulationOptions& options, int index, const MatchRecording* replay, MatchRecording* record,
         const InputScript* script)
        : options(options), replay(replay), record(record), script(script), random(options.seed + index) {}

    // A copy, so the caller's options may go away while the match is stepped. The journal and the
    // advert network inside it are still plain pointers owned by the caller.
    SimulationOptions options;
    const MatchRecording* replay;
    MatchRecording* record;
    const InputScript* script;
    // Initialised before the engine below, so the wall time reported includes building the engine
    // and the scene.
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    MatchResult result;
    // The match's source, declared before the engine so it outlives the scene.
    eng::Random random;
    // Declared before the scene, recorder and playback because members are destroyed in reverse
    // order: those go first, while the engine still exists.
    eng::Engine engine;
    GamePlayScene scene;
    std::optional<CommandRecorder> recorder;
    std::optional<CommandPlayback> playback;
    // Set only for the replay of a person's match whose answers include a pause; otherwise
    // ApplyAnswer receives null.
    MatchPause* pause = nullptr;
    GUIManagerBase* gui = nullptr;
    DeathWatch deaths;
    StillWatch still;
    long maxFrames = 0;
    long frame = 0;
    // Index of the first recorded answer not applied yet. It only moves forward, so the answers
    // have to be in frame order.
    size_t nextAnswer = 0;
    bool over = false;
};

// What a starting match may read (store, config overrides, profile, country) is put in place
// before StartMatch. What needs the finished scene (autopilot, recorder, playback, the flow's
// hooks) is attached after it, and a recorded frame clock is restored last, just before the first
// frame.
SteppedMatch::SteppedMatch(const SimulationOptions& options, int index, const MatchRecording* replay,
                           MatchRecording* record, const InputScript* script)
    : impl_(std::make_unique<Impl>(options, index, replay, record, script)) {
    Impl& m = *impl_;
    m.result.index = index;
    m.result.seed = options.seed + static_cast<uint64_t>(index);
    eng::Engine& engine = m.engine;
    // Outside a session each match gets an empty store. In a session only match 0 does, and later
    // matches find what the earlier ones wrote, so a session has to begin at index 0.
    if (!options.journal || index == 0) SetGameStore(eng::MakeMemoryStore());
    // Has to follow the store swap above, which would otherwise discard the switch, and comes
    // before the services are prepared so that it is already there for them.
    if (options.immortal) GameStore().SetInt("GameConfig_EnablePlayerImmortal", 1);
    PrepareMatchServices(engine);
    if (options.journal) WireSession(engine, options);

    auto* configs = GameConfigManager::Instance();
    auto* service = GameService::Instance();
    const SimulationOptions o = Resolved(options, configs->FishDataConfig);
    RemoteConfigData& rc = service->RemoteConfig;
    // These overrides change the loaded config itself, so they must be made before StartMatch
    // builds the scene. An unset option leaves the tuning's value.
    if (o.maxBot) configs->GamePlayConfig.MaxBot = *o.maxBot;
    if (o.matchTime) {  // whichever clock the match runs on, scripted or ordinary
        configs->GamePlayConfig.TimeMatch = *o.matchTime;
        configs->GamePlayConfig.TimeMatchTuutorial = *o.matchTime;
    }

    if (record) {
        *record = RecordingSetup(o, m.result.seed);
        record->immortal = o.immortal;
        record->matchTime = o.matchTime;
        record->maxBot = o.maxBot;
        // A scripted match leaves the pilot fields alone: an empty pilotSkill is how a replay
        // later recognises a match played by a person.
        if (!script) {
            record->pilotSkill = o.pilotSkill;
            record->pilotProfile = PilotProfileId(o, rc);
        }
    }
    // The level and streaks belong to the player who was recorded, not to the new profile in this
    // store, so they are written over it before the match starts.
    if (replay) {
        gb::UserData& profile = UserDataService::Instance()->UserData;
        profile.Level = replay->level;
        profile.LossStreak = replay->lossStreak;
        profile.WinStreak = replay->winStreak;
    }
    // An online match's player carries the country it was played from: as found, so
    // the service's own refresh keeps it.
    if (replay && replay->online) {
        LocationService* location = LocationService::Instance();
        location->countryCode = replay->countryCode;
        location->isInit = true;
    }
    m.scene = StartMatch(engine, static_cast<const MatchStartOptions&>(o), m.random);
    // Both a live script and a replay without a recorded pilot skill do without the autopilot. A
    // plain simulation and the replay of a simulated match get one.
    const bool byPerson = script || (replay && replay->pilotSkill.empty());
    if (!byPerson) {
        Autopilot* pilot = &AddAutopilot(engine, m.scene);
        pilot->Profile = FindPilotProfile(PilotProfileId(o, rc), rc);
        if (auto skill = FindPilotSkill(o.pilotSkill)) pilot->Skill = *skill;
    }
    if (record) m.recorder.emplace(m.scene);
    // Only a person's match needs its commands played back; for a simulated one the autopilot
    // flies again from the same seed, over the recorded frame lengths.
    if (replay && byPerson) m.playback.emplace(m.scene, *replay);
    // The lambda refers to Impl, which stays at one heap address for as long as the match lives.
    // Step raises `frame` only after the panels are handled, so an answer given during frame 7 is
    // stored with 7, and playback applies it at the end of frame 7.
    if (record && script && m.scene.flow)  // what the driver answers on the match's panels
        m.scene.flow->Answered = [&m](RecordedAnswer::Kind kind) {
            m.record->answers.push_back({static_cast<uint32_t>(m.frame), kind});
        };
    if (m.playback && m.scene.flow) {  // the trial the person was offered, whatever the profile here
        const MatchRecording* r = replay;
        eng::Ref<GamePlayManager> gm(m.scene.manager);
        m.scene.flow->PickTrial = [r, gm]() -> std::optional<std::string> {
            // No trial is offered when the recording names no hero or the manager is gone;
            // otherwise the recorded draw goes along with the hero.
            if (r->trialHero.empty() || !gm.get()) return std::nullopt;
            return gm->RecordedTryHero(r->trialHero, r->trialDraw);
        };
    }
    if (m.playback) {
        // The pause without its keys: only the recorded answers freeze the match.
        for (const RecordedAnswer& a : replay->answers)
            if (a.kind == RecordedAnswer::Kind::Paused && !m.pause)
                m.pause = engine.CreateObject("MatchPause")->AddComponent<MatchPause>();
    }

    // A match recorded mid-run starts its frames where that run's frame loop stood.
    if (replay && replay->clock) engine.RestoreFrameClock(*replay->clock);
    m.gui = GUIManagerBase::Instance();
    // The division is rounded down: the default 900 s at 1/60 s comes to about 54000 frames. A
    // limit shorter than one frame gives 0, and Step then runs nothing.
    m.maxFrames = replay ? static_cast<long>(replay->frames.size()) : static_cast<long>(options.timeLimit / kFrame);
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
SteppedMatch::~SteppedMatch() = default;

// One frame in a fixed order: input, engine, recorder, watchers, then the panels' answers. The
// watchers therefore see the state the frame produced, before a revive or a decline can change it.
bool SteppedMatch::Step() {
    Impl& m = *impl_;
    if (m.over || m.frame >= m.maxFrames) {
        m.over = true;
        return false;
    }
    eng::Engine& engine = m.engine;
    GamePlayScene& scene = m.scene;
    GUIManagerBase* gui = m.gui;
    const long frame = m.frame;
    const size_t at = static_cast<size_t>(frame);
    // Playback begins the frame before the engine steps and supplies its length; the replay of a
    // simulated match takes just the length. The index stays in range because maxFrames equals
    // frames.size() in a replay.
    const double dt = m.playback ? m.playback->BeginFrame(at) : m.replay ? m.replay->frames[at].dt : kFrame;
    if (m.script) (*m.script)(engine, frame);
    engine.StepFrame(dt);
    if (m.script) engine.input().BeginFrame();  // as the window does before each frame's events
    if (m.recorder) m.recorder->EndFrame(*m.record, dt);
    // Called in every state and on each frame, since a revive is noticed only by seeing the player
    // alive between two deaths.
    m.deaths.Frame(*scene.player, *scene.manager);
    // Time spent outside play, such as on the end screen, must not count as standing still.
    if (scene.manager->CurState() == GameState::Playing) {
        std::vector<const FishBehavior*> live;
        if (!scene.player->isDead) live.push_back(scene.player);
        if (scene.bots)
            for (FishBehavior* b : scene.bots->LiveBots())
                if (!b->isDead && !b->isTutorialBot) live.push_back(b);
        m.still.Sample(scene.manager->eslapsedGameTime, live);
    }
    // Has to run before the decline below: in a session the revive offer is answered with a
    // rewarded video, and the fallback would otherwise skip it first.
    if (m.options.journal) PlaySession(*gui);
    if (m.playback) {
        // A person's answers, as they were given: nothing else answers the panels.
        const auto& answers = m.replay->answers;
        // Several answers may belong to one frame and are applied in recorded order. With answers
        // at frames 7, 7 and 12, frame 7 applies two and leaves nextAnswer at 2 until frame 12.
        for (; m.nextAnswer < answers.size() && answers[m.nextAnswer].frame <= at; ++m.nextAnswer)
            ApplyAnswer(engine, m.pause, answers[m.nextAnswer].kind);
    } else {
        // Simulated and scripted matches decline what is still showing at the end of the frame. A
        // popup without data or callback is merely hidden.
        if (gui->IsShowing(GUIName::GUI_ReviveHandler)) {
            gui->HideGUI(GUIName::GUI_ReviveHandler);
            if (auto* d = gui->LastData<RevivePopup::Data>(GUIName::GUI_ReviveHandler); d && d->OnSkip) d->OnSkip();
        }
        if (gui->IsShowing(GUIName::GUI_TryAndOfferHandler)) {  // the trial is declined too
            gui->HideGUI(GUIName::GUI_TryAndOfferHandler);
            if (auto* d = gui->LastData<TryAndOffer::Data>(GUIName::GUI_TryAndOfferHandler); d && d->OnClose)
                d->OnClose();
        }
    }
    // Counted before the end screen is looked for, so the frame that brings it up is included: if
    // that is frame 99, Step returns false although the frame ran, and Frame() gives 100.
    ++m.frame;
    if (gui->IsShowing(GUIName::GUI_EndGameV2Handler)) m.over = true;
    return !m.over;
}

long SteppedMatch::Frame() const { return impl_->frame; }
eng::Engine& SteppedMatch::engine() { return impl_->engine; }
const GamePlayScene& SteppedMatch::scene() const { return impl_->scene; }

// The steps depend on each other: the match length is set before the death figures, which may copy
// it, and the "cut" cause is written after them. It reads the live scene, so it must be called
// before the match is destroyed.
MatchResult SteppedMatch::Finish() {
    Impl& m = *impl_;
    GamePlayScene& scene = m.scene;
    GUIManagerBase* gui = m.gui;
    MatchResult& result = m.result;
    const auto* end = gui->LastData<EndGameV2::Data>(GUIName::GUI_EndGameV2Handler);
    // No end screen means the frames or the time limit ran out first. Such a match is never a win,
    // whatever the player's place.
    result.cut = !gui->IsShowing(GUIName::GUI_EndGameV2Handler);
    result.win = !result.cut && end && end->IsWin;
    // The place the end screen shows (after a death, the place at the death).
    result.rank = end && end->Player ? end->Player->Ranking : scene.manager->PlayerRanking;
    result.kills = scene.player->CurKill;
    result.heads = static_cast<int>(scene.player->listHeadInOrder.size());
    result.matchLength = scene.manager->eslapsedGameTime;
    result.gloveLevel = scene.player->CurBladeLevel;
    if (scene.bots) {
        result.bossesMet = static_cast<int>(scene.bots->bossIds.size());
        result.bossesBeaten = scene.bots->bossesBeaten;
    }
    result.virtualSeconds = m.engine.time().unscaledTime;
    m.deaths.Finish(result);
    result.longestStill = m.still.Longest();
    // Overwrites the cause the death watch just wrote, so a match cut while the player lay dead
    // still reads "cut", while its rankAtDeath and timeSurvived keep the figures of that death.
    if (result.cut) result.causeOfDeath = "cut";
    if (m.record) FinishRecording(*m.record, scene);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m.wallStart).count();
    return result;
}

namespace {

// The engine and scene live only inside this call; the result is copied out before they are
// destroyed.
MatchResult PlayMatch(const SimulationOptions& options, int index, const MatchRecording* replay, MatchRecording* record,
                      const InputScript* script = nullptr) {
    SteppedMatch run(options, index, replay, record, script);
    while (run.Step()) {
    }
    return run.Finish();
}

}  // namespace

MatchResult SimulateMatch(const SimulationOptions& options, int index, MatchRecording* recording) {
    MatchRecording own;
    // The caller's recording is preferred, a local one serves when just a folder is given, and
    // null means nothing is recorded. With a folder set `record` is thus never null, which the
    // write below relies on.
    MatchRecording* record = recording ? recording : options.recordFolder.empty() ? nullptr : &own;
    MatchResult result = PlayMatch(options, index, nullptr, record);
    if (!options.recordFolder.empty()) {
        char name[32];
        // Index 0 gives match-001.gbreplay, and 1233 gives match-1234.gbreplay, as the width is a
        // minimum. The buffer has room for ten digits.
        std::snprintf(name, sizeof name, "match-%03d.gbreplay", index + 1);
        const std::string path = (std::filesystem::path(options.recordFolder) / name).string();
        // A failed write is logged and the match's result is still returned, so one bad file does
        // not stop a run.
        if (auto problem = WriteRecordingFile(path, *record))
            eng::log::Error("The recording {} could not be written: {}", path, *problem);
    }
    return result;
}

// The script is used only during this call, so a temporary will do. Unlike SimulateMatch, this
// ignores recordFolder and records only into `recording`.
MatchResult PlayScriptedMatch(const SimulationOptions& options, int index, const InputScript& script,
                              MatchRecording* recording) {
    return PlayMatch(options, index, nullptr, recording, &script);
}

// Returns either a problem or the options, never both: each refusal leaves early and the options
// are assigned last.
ReplaySetup ReplaySetupOf(const MatchRecording& recording) {
    ReplaySetup out;
    out.problem = FingerprintRefusal(recording.rulesFingerprint, recording.contentFingerprint);
    if (!out.problem.empty()) return out;
    if (!recording.unreplayable.empty()) {
        out.problem = "this match cannot be replayed: " + recording.unreplayable;
        return out;
    }
    // An empty pilotSkill marks a person's match: step 2 is refused, step 3 passes. A simulated
    // match passes at any step, because the autopilot taps through the coaching again.
    if (recording.pilotSkill.empty() && recording.tutorialStep < 3) {
        out.problem = "a match played by a person during the coaching is not replayed (its taps are not recorded)";
        return out;
    }
    SimulationOptions o;
    o.mapId = recording.mapId;
    o.heroId = recording.heroId;
    o.gloveId = recording.gloveId;
    o.wins = recording.wins;
    o.countryCode = recording.countryCode;
    o.playedBefore = recording.played;
    o.timed = recording.timed;
    o.online = recording.online;
    o.immortal = recording.immortal;
    o.matchTime = recording.matchTime;
    o.maxBot = recording.maxBot;
    if (!recording.pilotSkill.empty()) {  // a person's match keeps the defaults, unused
        o.pilotSkill = recording.pilotSkill;
        o.pilotProfile = recording.pilotProfile;
    }
    o.seed = recording.seed;
    // The check covers the pilot as well, so for a person's match the default skill and profile
    // must be valid here even though no autopilot is added.
    if (auto problem = ValidateSimulationOptions(o)) {
        out.problem = "the recording's setup is not playable here: " + *problem;
        return out;
    }
    out.options = o;
    return out;
}

ReplayOutcome ReplayMatch(const MatchRecording& recording) {
    ReplayOutcome out;
    const ReplaySetup setup = ReplaySetupOf(recording);
    if (!setup.options) {
        out.problem = setup.problem;
        return out;
    }
    MatchRecording replayed;  // the replay's own figures, read the same way
    // Index 0 keeps the recorded seed as it is, since the index is added to it: a match recorded
    // from seed 5 and index 3 holds 8, and 8 + 0 seeds the replay. Recording the replay yields a
    // result line and hash comparable with the original's. An empty problem only says that the
    // replay ran; Matches tells whether it agreed.
    PlayMatch(*setup.options, 0, &recording, &replayed);
    out.result = replayed.result;
    out.finalStateHash = replayed.finalStateHash;
    return out;
}

void StillWatch::Sample(double playTime, const std::vector<const FishBehavior*>& fish) {
    if (playTime < nextSample_) return;
    // The next sample counts from this one, not from a fixed grid: after a sample at 3.01 s the
    // next is taken at the first call from 4.01 s on.
    nextSample_ = playTime + kSample;
    std::vector<Seen> next;
    next.reserve(fish.size());
    for (const FishBehavior* f : fish) {
        const eng::Vec3 at = f->transform().Position();
        Seen s{f, at.x, at.z, playTime};
        // The old entry is kept whole, so distance is measured from the first spot and slow drift
        // adds up. A fish at x = 0 at 10 s and 0.3 at 11 s is still since 10 s, which gives 1 s;
        // at 0.6 at 12 s it is beyond 0.5 and starts again from there.
        for (const Seen& old : seen_)
            if (old.fish == f && eng::Vec2::Distance({old.x, old.z}, at.XZ()) <= kStillRange) s = old;
        longest_ = std::max(longest_, playTime - s.since);
        next.push_back(s);
    }
    // Fish absent from this sample are forgotten and start afresh if they return. The stored
    // pointers are only compared, never followed, so an entry for a fish that is gone does no
    // harm.
    seen_ = std::move(next);
}

void DeathWatch::Frame(const PlayerController& player, const GamePlayManager& manager) {
    if (!player.isDead) {
        dead_ = false;  // alive, or revived
        return;
    }
    // Only the first dead frame is noted; going on would replace the place and time of the death
    // with later ones.
    if (dead_) return;
    dead_ = true;
    rank_ = manager.PlayerRanking;
    time_ = manager.eslapsedGameTime;
    cause_ = CauseOfDeath(player.killedBy);
}

void DeathWatch::Finish(MatchResult& result) const {
    // A player who died at 40 s, was revived and lived to the end at 120 s counts as a survivor
    // with 120 s, since the revive cleared dead_.
    if (!dead_) {
        result.rankAtDeath.reset();
        result.timeSurvived = result.matchLength;
        result.causeOfDeath = "survived";
        return;
    }
    result.rankAtDeath = rank_;
    result.timeSurvived = time_;
    result.causeOfDeath = cause_;
}

SimulationSummary Summarize(std::vector<MatchResult> matches) {
    SimulationSummary s;
    s.matches = std::move(matches);
    std::vector<double> kills, heads, survival, length, glove;
    double rank = 0;
    for (const MatchResult& m : s.matches) {
        s.wins += m.win;
        rank += m.rank;
        kills.push_back(m.kills);
        heads.push_back(m.heads);
        survival.push_back(m.timeSurvived);
        length.push_back(m.matchLength);
        glove.push_back(m.gloveLevel);
        // Counts matches, not bosses: a match in which three came adds one.
        s.withBoss += m.bossesMet > 0;
        s.bossBeaten += m.bossesBeaten > 0;
        // Finish gives each result one of five causes, with "cut" exactly when m.cut is set, so
        // these four counts and `cut` add up to the number of matches.
        s.byBot += m.causeOfDeath == "bot";
        s.byBoss += m.causeOfDeath == "boss";
        s.byZone += m.causeOfDeath == "zone";
        s.survived += m.causeOfDeath == "survived";
        s.cut += m.cut;
        s.longestStill = std::max(s.longestStill, m.longestStill);
    }
    const auto n = static_cast<long>(s.matches.size());
    // Called for an empty list too, as are the quartiles below; just the means are guarded,
    // because they divide by n here.
    s.winRate = WilsonInterval(s.wins, n);
    if (n > 0) {
        auto mean = [n](const std::vector<double>& v) {
            double sum = 0;
            for (double x : v) sum += x;
            return sum / static_cast<double>(n);
        };
        s.meanRank = rank / static_cast<double>(n);
        s.meanKills = mean(kills);
        s.meanSurvival = mean(survival);
    }
    s.kills = QuartilesOf(kills);
    s.heads = QuartilesOf(heads);
    s.survival = QuartilesOf(survival);
    s.matchLength = QuartilesOf(length);
    s.gloveLevel = QuartilesOf(glove);
    return s;
}

SimulationSummary RunSimulation(const SimulationOptions& options, void (*onMatch)(const MatchResult&, void*),
                                void* context) {
    std::vector<MatchResult> matches;
    for (int i = 0; i < options.matches; ++i) {
        // Matches run in index order, which a session needs because each one continues from the
        // store the previous one left.
        matches.push_back(SimulateMatch(options, i));
        // The reference points into a vector that is still growing, so a callback must copy
        // whatever it wants to keep.
        if (onMatch) onMatch(matches.back(), context);
    }
    return Summarize(std::move(matches));
}

// 3 of 8 gives "37.5%"; a whole of 0 gives "0.0%" instead of dividing by zero.
static std::string Percent(int part, size_t whole) {
    return Fixed(whole ? 100.0 * part / static_cast<double>(whole) : 0, 1) + "%";
}

std::string FormatAggregate(const SimulationSummary& summary) {
    const size_t n = summary.matches.size();
    // Puts the median first and the quartiles in brackets, the unit after each number: "61.5s
    // [40.2s-118.0s]".
    auto spread = [](const Quartiles& q, int digits, const char* unit) {
        return Fixed(q.median, digits) + unit + " [" + Fixed(q.q1, digits) + unit + "-" + Fixed(q.q3, digits) + unit +
               "]";
    };
    std::string out = "wins " + std::to_string(summary.wins) + "/" + std::to_string(n) + " (" +
                      Percent(summary.wins, n) + ", 95% Wilson interval " + Fixed(100 * summary.winRate.low, 1) + "%-" +
                      Fixed(100 * summary.winRate.high, 1) + "%), mean rank " + Fixed(summary.meanRank, 2) +
                      ", mean kills " + Fixed(summary.meanKills, 2) + ", mean survival " +
                      Fixed(summary.meanSurvival, 1) + "s\n";
    out += "median [quartiles]: kills " + spread(summary.kills, 1, "") + ", heads " + spread(summary.heads, 1, "") +
           ", survived " + spread(summary.survival, 1, "s") + ", match length " + spread(summary.matchLength, 1, "s") +
           ", glove level " + spread(summary.gloveLevel, 1, "") + "\n";
    out += "bosses met in " + std::to_string(summary.withBoss) + " (" + Percent(summary.withBoss, n) + "), beaten in " +
           std::to_string(summary.bossBeaten) + " (" + Percent(summary.bossBeaten, n) + ")\n";
    out += "deaths by bot " + std::to_string(summary.byBot) + ", by boss " + std::to_string(summary.byBoss) +
           ", by zone " + std::to_string(summary.byZone) + "; survived " + std::to_string(summary.survived) + "; cut " +
           std::to_string(summary.cut) + "\n";
    out += "longest stand-still of a live fish: " + Fixed(summary.longestStill, 0) + "s\n";
    return out;
}

std::string FormatSummaryTable(const SimulationOptions& options, const SimulationSummary& summary) {
    // The ids are resolved again so the heading names the content that was played even when the
    // options left them empty.
    const Records r = LoadRecords();
    const SimulationOptions o = Resolved(options, r.catalogue);
    std::string out = "map " + o.mapId + ", hero " + o.heroId + ", glove " + o.gloveId + ", pilot " + o.pilotSkill +
                      ", seed " + std::to_string(o.seed) + ", " + std::to_string(o.matches) + " match" +
                      (o.matches == 1 ? "" : "es") + "\n\n";
    char line[200];
    // The widths must agree with the row format below. Where this has %9s for a time, the row has
    // %8s followed by a literal s, which fills the ninth column.
    std::snprintf(line, sizeof line, "%5s  %-6s %4s %10s %5s %5s %9s %9s %6s %5s  %s\n", "match", "result", "rank",
                  "rank@death", "kills", "heads", "survived", "length", "bosses", "glove", "cause of death");
    out += line;
    bool anyCut = false;
    for (const MatchResult& m : summary.matches) {
        anyCut |= m.cut;
        const std::string atDeath = m.rankAtDeath ? std::to_string(*m.rankAtDeath) : "-";
        const std::string bosses = std::to_string(m.bossesBeaten) + "/" + std::to_string(m.bossesMet);
        std::snprintf(line, sizeof line, "%5d  %-6s %4d %10s %5d %5d %8ss %8ss %6s %5d  %s\n", m.index + 1,
                      m.win ? "win" : "loss", m.rank, atDeath.c_str(), m.kills, m.heads,
                      Fixed(m.timeSurvived, 1).c_str(), Fixed(m.matchLength, 1).c_str(), bosses.c_str(), m.gloveLevel,
                      m.causeOfDeath.c_str());
        out += line;
    }
    out += "\n(bosses: beaten/met; rank@death: the place in the frame of the death that ended the match)\n";
    out += FormatAggregate(summary);
    if (anyCut)
        out += "note: matches marked \"cut\" had not ended after " + Fixed(o.timeLimit, 0) +
               " s of virtual time and were stopped there (counted as losses)\n";
    return out;
}

std::string FormatSummaryJson(const SimulationOptions& options, const SimulationSummary& summary) {
    const Records r = LoadRecords();
    const SimulationOptions o = Resolved(options, r.catalogue);
    // Floats are rounded to fixed decimals so the text is identical on every run.
    auto round = [](double v, int digits) { return std::stod(Fixed(v, digits)); };
    auto quartiles = [&round](const Quartiles& q) {
        return nlohmann::ordered_json{{"q1", round(q.q1, 2)}, {"median", round(q.median, 2)}, {"q3", round(q.q3, 2)}};
    };
    // The ordered variant keeps keys in the order they are inserted, where plain nlohmann::json
    // would sort them.
    nlohmann::ordered_json j;
    // Options left unset appear as null, which is what a default-made JSON value holds, so the
    // keys are the same for every run. "pilot" is the profile id after the fallback, not the
    // option as given.
    j["options"] = {{"map", o.mapId},
                    {"hero", o.heroId},
                    {"glove", o.gloveId},
                    {"seed", o.seed},
                    {"matches", o.matches},
                    {"wins", o.wins},
                    {"timed", o.timed},
                    {"immortal", o.immortal},
                    {"matchTime", o.matchTime ? nlohmann::ordered_json(*o.matchTime) : nlohmann::ordered_json()},
                    {"maxBot", o.maxBot ? nlohmann::ordered_json(*o.maxBot) : nlohmann::ordered_json()},
                    {"pilot", PilotProfileId(o, r.remote)},
                    {"pilotSkill", o.pilotSkill},
                    {"timeLimit", round(o.timeLimit, 1)},
                    {"played", o.playedBefore ? nlohmann::ordered_json(*o.playedBefore) : nlohmann::ordered_json()}};
    // Made an array up front so that a summary without matches still has the key, with an empty
    // list.
    j["matches"] = nlohmann::ordered_json::array();
    for (const MatchResult& m : summary.matches)
        j["matches"].push_back(
            {{"match", m.index + 1},
             {"seed", m.seed},
             {"result", m.win ? "win" : "loss"},
             {"rank", m.rank},
             {"rankAtDeath", m.rankAtDeath ? nlohmann::ordered_json(*m.rankAtDeath) : nlohmann::ordered_json()},
             {"kills", m.kills},
             {"heads", m.heads},
             {"timeSurvived", round(m.timeSurvived, 2)},
             {"matchLength", round(m.matchLength, 2)},
             {"bossesMet", m.bossesMet},
             {"bossesBeaten", m.bossesBeaten},
             {"gloveLevel", m.gloveLevel},
             {"longestStill", round(m.longestStill, 1)},
             {"causeOfDeath", m.causeOfDeath},
             {"cut", m.cut}});
    // The bounds of the win rate stay fractions here, with four digits, while the text form prints
    // percentages: 0.4021 against 40.2%.
    j["aggregate"] = {
        {"matches", summary.matches.size()},
        {"wins", summary.wins},
        {"meanRank", round(summary.meanRank, 3)},
        {"meanKills", round(summary.meanKills, 3)},
        {"meanSurvival", round(summary.meanSurvival, 2)},
        {"winRate95",
         {{"method", "Wilson"}, {"low", round(summary.winRate.low, 4)}, {"high", round(summary.winRate.high, 4)}}},
        {"kills", quartiles(summary.kills)},
        {"heads", quartiles(summary.heads)},
        {"timeSurvived", quartiles(summary.survival)},
        {"matchLength", quartiles(summary.matchLength)},
        {"gloveLevel", quartiles(summary.gloveLevel)},
        {"matchesWithBoss", summary.withBoss},
        {"matchesBossBeaten", summary.bossBeaten},
        {"deaths", {{"bot", summary.byBot}, {"boss", summary.byBoss}, {"zone", summary.byZone}}},
        {"survived", summary.survived},
        {"cut", summary.cut},
        {"longestStill", round(summary.longestStill, 1)}};
    return j.dump(2) + "\n";
}

}  // namespace gb
