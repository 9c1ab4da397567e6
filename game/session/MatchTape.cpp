#include "game/session/MatchTape.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "game/boot/GameService.h"
#include "game/boot/MatchConfig.h"
#include "game/config/GameConfigManager.h"

#include "game/match/MatchPause.h"
#include "game/match/PlayerController.h"
#include "game/match/RecordingFile.h"
#include "game/panels/GUIManagerBase.h"
#include "game/profile/UserDataService.h"
#include "game/screens/UIGamePlay.h"
#include "game/services/LocationService.h"
#include "game/session/MatchFlow.h"

namespace gb {

namespace {

/// The file names' stamp: the time of the save, to the second, in UTC (so the names
/// sort by age across a change of the clocks).
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

MatchTape::MatchTape(std::string folder, uint64_t firstSeed) : folder_(std::move(folder)), firstSeed_(firstSeed) {}

eng::Random& MatchTape::BeginMatch() {
    const uint64_t seed = first_ ? firstSeed_ : eng::Rng().NextU64();
    first_ = false;
    previous_ = std::move(random_);
    random_ = std::make_unique<eng::Random>(seed);
    current_.reset();
    requested_ = true;
    auto* profile = UserDataService::Instance();
    if (profile && profile->UserData.TutorialStep < kCoachingMoves) return *random_;  // see the top
    const SessionData& session = GameService::Instance()->CurrentSession;
    MatchStartOptions setup;
    setup.mapId = session.MapId;
    setup.heroId = session.FishId;
    setup.gloveId = session.BladeId;
    if (profile) setup.wins = profile->UserData.WinMatch;
    // The country the bots' names are rolled for, as the request rolls them.
    if (auto* location = LocationService::Instance()) setup.countryCode = location->GetCountryCode();
    current_ = RecordingSetup(setup, seed);
    current_->immortal = DevSwitch("GameConfig_EnablePlayerImmortal");
    return *random_;
}

void MatchTape::MatchBuilt(eng::Engine& engine, GamePlayScene& scene, MatchPause* pause) {
    recorder_.reset();
    alive_ = {};
    const bool take = requested_ && current_;
    requested_ = false;
    if (!take || !scene.player) {
        current_.reset();
        return;
    }
    scene_ = scene;
    engine_ = &engine;
    alive_ = scene.player;
    builtAtFrame_ = engine.time().frameCount;
    current_->clock = engine.SaveFrameClock();
    enginePaused_ = engine.time().paused;
    auto* service = GameService::Instance();
    current_->online = service && service->GameplayMode == GameMode::Online;
    // The clock and the line-up's size as the match reads them now (the developer panel
    // may have changed the tuning): a replay runs on these, whatever the shipped ones.
    if (auto* configs = GameConfigManager::Instance()) {
        const bool scripted = service && service->TutorialSession() >= 0;
        current_->matchTime = scripted ? configs->GamePlayConfig.TimeMatchTuutorial : configs->GamePlayConfig.TimeMatch;
        current_->maxBot = configs->GamePlayConfig.MaxBot;
    }
    if (scene.hud && !scene.hud->CollectsInput)
        current_->unreplayable = "the match was flown by the autopilot, whose strikes are not recorded";
    recorder_.emplace(scene);
    if (scene.flow) {
        scene.flow->Answered = [this](RecordedAnswer::Kind kind) { Answer(kind); };
        scene.flow->TrialPicked = [this](const std::optional<std::string>& hero, int drewAmong) {
            if (!current_) return;
            current_->trialHero = hero.value_or("");
            current_->trialDraw = drewAmong;
        };
        scene.flow->AnsweredByAdvert = [this](const std::string& what) {
            if (current_ && current_->unreplayable.empty()) current_->unreplayable = what;
        };
    }
    if (pause)
        pause->OnFreeze = [this](bool on) {
            Answer(on ? RecordedAnswer::Kind::Paused : RecordedAnswer::Kind::Resumed);
        };
}

void MatchTape::Answer(RecordedAnswer::Kind kind) {
    if (!current_ || !engine_) return;
    // Given inside a frame: at its end, where a replay gives it. Given between two
    // frames (before the first one, too): at the end of the frame before.
    const size_t frames = current_->frames.size();
    const bool inFrame = engine_->InFrame() && engine_->time().frameCount != builtAtFrame_;
    if (!inFrame && frames == 0) return;  // before the match's first frame: nothing ran yet to answer
    current_->answers.push_back({static_cast<uint32_t>(inFrame ? frames : frames - 1), kind});
}

void MatchTape::AfterFrame(eng::Engine& engine) {
    if (!current_ || !recorder_) return;
    if (!alive_.get()) {  // the match was left before its end: nothing to check a replay against
        current_.reset();
        recorder_.reset();
        return;
    }
    // The frame that built the scene ran none of the match.
    if (engine.time().frameCount == builtAtFrame_) return;
    // A change of the engine's pause came between the last frame and this one.
    if (engine.time().paused != enginePaused_) {
        enginePaused_ = engine.time().paused;
        if (!current_->frames.empty())
            current_->answers.push_back(
                {static_cast<uint32_t>(current_->frames.size() - 1),
                 enginePaused_ ? RecordedAnswer::Kind::AppPaused : RecordedAnswer::Kind::AppResumed});
    }
    recorder_->EndFrame(*current_, engine.time().unscaledDeltaTime);
    auto* gui = GUIManagerBase::IsInstanceValid() ? GUIManagerBase::Instance() : nullptr;
    if (gui && gui->IsShowing(GUIName::GUI_EndGameV2Handler)) Finish();
}

void MatchTape::Finish() {
    FinishRecording(*current_, scene_);
    recorder_.reset();
    const SavedRecording saved = SaveRecording(folder_, Stamp(), *current_);
    if (saved.problem.empty()) eng::log::Info("The match was recorded: {}", saved.path);
    else eng::log::Error("The match's recording could not be saved into {}: {}", folder_, saved.problem);
    lastPath_ = saved.path;
    last_ = std::move(current_);
    current_.reset();
}

}  // namespace gb
