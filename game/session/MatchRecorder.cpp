/*
 * Turns a match into data that can be played again and compared. RecordingSetup fills the starting
 * facts. After that, each engine step passes one command through the seam, where CommandRecorder
 * copies it out or CommandPlayback writes it in. Both sides keep a single pending command, so
 * EndFrame has to follow the step it describes and BeginFrame has to precede it. ApplyAnswer
 * repeats the choices made on panels, which do not pass through the seam. ResultLine and
 * FinalStateHash then reduce the outcome to two values that can be compared.
 */
#include "game/session/MatchRecorder.h"

#include <cstdio>
#include <utility>

#include "engine/core/Compat.h"
#include "game/bots/BotManager.h"
#include "game/fish/FishBehavior.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/panels/GUIManagerBase.h"
#include "game/profile/UserDataService.h"
#include "game/screens/EndGameV2.h"
#include "game/screens/RevivePopup.h"
#include "game/screens/TryAndOffer.h"
#include "game/match/MatchPause.h"
#include "game/screens/UIGamePlay.h"
#include "game/session/RulesFingerprint.h"

namespace gb {

MatchRecording RecordingSetup(const MatchStartOptions& options, uint64_t seed) {
    MatchRecording r;
    r.rulesFingerprint = kRulesFingerprint;
    r.contentFingerprint = ContentFingerprint();
    r.seed = seed;
    r.mapId = options.mapId;
    r.heroId = options.heroId;
    r.gloveId = options.gloveId;
    r.wins = options.wins;
    r.countryCode = options.countryCode;
    r.timed = options.timed;
    r.online = options.online;
    if (auto* profile = UserDataService::Instance()) {
        // A given playedBefore overrides the profile here and for the tutorial step below: 5
        // records 5 matches played and step 3, while 0 records step 0. Level and streaks still
        // come from the profile.
        r.played = options.playedBefore ? *options.playedBefore : profile->UserPlayedCount();
        r.level = profile->UserData.Level;
        r.lossStreak = profile->UserData.LossStreak;
        r.winStreak = profile->UserData.WinStreak;
        r.tutorialStep = options.playedBefore ? (*options.playedBefore > 0 ? 3 : 0) : profile->UserData.TutorialStep;
    }
    return r;
}

CommandRecorder::CommandRecorder(GamePlayScene& scene) {
    if (scene.player) scene.player->Seam = this;
}

void CommandRecorder::EndFrame(MatchRecording& recording, double dt) {
    // The exchange also empties the stored command. Without that, a frame in which the fish takes
    // none would repeat the previous frame's steering.
    recording.frames.push_back({dt, std::exchange(taken, FishCommand{})});
}

// Keeps a reference to the recording, not a copy, so the recording must outlive this object.
CommandPlayback::CommandPlayback(GamePlayScene& scene, const MatchRecording& recording) : recording(recording) {
    if (scene.hud) scene.hud->CollectsInput = false;
    if (scene.player) scene.player->Seam = this;
}

double CommandPlayback::BeginFrame(size_t frame) {
    // The checked access throws for a frame past the end, so the caller has to stop at the
    // recording's frame count.
    const RecordedFrame& f = recording.frames.at(frame);
    next = f.command;
    return f.dt;
}

void ApplyAnswer(eng::Engine& engine, MatchPause* pause, RecordedAnswer::Kind kind) {
    auto* gui = GUIManagerBase::Instance();
    using Kind = RecordedAnswer::Kind;
    switch (kind) {
        case Kind::Paused:
        case Kind::Resumed:
            if (pause) pause->Freeze(kind == Kind::Paused);
            return;
        case Kind::AppPaused:
        case Kind::AppResumed: engine.SetPaused(kind == Kind::AppPaused); return;
        case Kind::ReviveDeclined:
            if (!gui) return;
            gui->HideGUI(GUIName::GUI_ReviveHandler);
            // The panel's data is read after the hide, so this relies on the panel manager keeping
            // the last data of a hidden panel.
            if (auto* d = gui->LastData<RevivePopup::Data>(GUIName::GUI_ReviveHandler); d && d->OnSkip) d->OnSkip();
            return;
        case Kind::TrialTaken:
        case Kind::OfferClosed: {
            if (!gui) return;
            gui->HideGUI(GUIName::GUI_TryAndOfferHandler);
            const auto* d = gui->LastData<TryAndOffer::Data>(GUIName::GUI_TryAndOfferHandler);
            if (!d) return;
            const std::function<void()>& act = kind == Kind::TrialTaken ? d->OnTry : d->OnClose;
            if (act) act();
            return;
        }
    }
}

std::string ResultLine(const GamePlayScene& scene) {
    auto* gui = GUIManagerBase::Instance();
    const auto* end = gui ? gui->LastData<EndGameV2::Data>(GUIName::GUI_EndGameV2Handler) : nullptr;
    // Having data is not enough, since it can remain from a panel that is no longer up; the screen
    // must also be showing.
    if (!end || !gui->IsShowing(GUIName::GUI_EndGameV2Handler) || !scene.player || !scene.manager) return "not ended";
    const int rank = end->Player ? end->Player->Ranking : scene.manager->PlayerRanking;
    char line[160];
    // Time is rounded to hundredths, so a drift of a millisecond can leave this line unchanged;
    // the state hash is the strict check.
    std::snprintf(line, sizeof line, "%s, rank %d, kills %d, heads %d, %.2f s", end->IsWin ? "win" : "loss", rank,
                  static_cast<int>(scene.player->CurKill), static_cast<int>(scene.player->listHeadInOrder.size()),
                  scene.manager->eslapsedGameTime);
    return line;
}

namespace {

// Folds one fish into the running hash, FNV-1a style. The order of the fields is part of the
// result: moving, adding or dropping one changes the hash and breaks comparison with stored
// recordings.
uint64_t HashFish(uint64_t hash, const FishBehavior& f) {
    auto add = [&hash](uint64_t v) {
        // Takes the value's eight bytes lowest first, by shifting, so the result does not depend
        // on the machine's byte order.
        for (int i = 0; i < 8; ++i) hash = (hash ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    };
    // Hashes the exact bits, with no tolerance: a difference in the last bit of a float gives
    // another hash.
    auto addF = [&add](float v) { add(eng::BitCast<uint32_t>(v)); };
    const eng::Vec3 at = f.transform().Position();
    add(static_cast<uint64_t>(f.Data.Id));
    add(static_cast<uint64_t>(f.Data.Point));
    add(static_cast<uint64_t>(f.CurKill));
    add(static_cast<uint64_t>(f.CurBladeLevel));
    addF(f.Health);
    addF(f.CurEnergy);
    addF(f.CurScale);
    addF(f.CurAngle);
    addF(at.x);
    addF(at.y);
    addF(at.z);
    add(f.isDead);
    return hash;
}

}  // namespace

uint64_t FinalStateHash(const GamePlayScene& scene) {
    uint64_t hash = Fnv1a("");
    if (scene.player) hash = HashFish(hash, *scene.player);
    // Bots are chained in list order, so the same bots in a different order hash differently.
    if (scene.bots)
        for (const FishBehavior* b : scene.bots->LiveBots()) hash = HashFish(hash, *b);
    return hash;
}

void FinishRecording(MatchRecording& recording, const GamePlayScene& scene) {
    recording.result = ResultLine(scene);
    recording.finalStateHash = FinalStateHash(scene);
}

}  // namespace gb
