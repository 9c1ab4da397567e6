/*
 * Walks a new profile along the progression track, feeding it one match's heads at a time, and
 * prints the resulting rows. The managers are singletons that share the profile, so the order
 * counts: memory store, engine, content, profile, then track. A row records the step before the
 * heads are added and the fill before the track moves on.
 */
#include "game/session/TrackPace.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/kv/KeyValueStore.h"
#include "game/config/GameConfigManager.h"
#include "game/core/Store.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"

namespace gb {

std::vector<TrackPaceRow> WalkTrackPace(const std::vector<int>& headsPerMatch) {
    std::vector<TrackPaceRow> rows;
    SetGameStore(eng::MakeMemoryStore());
    {
        // The inner scope destroys the engine before the store is taken away below.
        eng::Engine engine;
        GameConfigManager::Instance()->LoadContent();
        UserDataService* profile = UserDataService::Instance();
        profile->Load();  // the store is empty: a new profile
        ProgressionMapManager* track = ProgressionMapManager::Instance();
        track->Init();
        // A live reference: the same fields give the step before AddFragmentToProgress and the new
        // fill after it.
        const ProgressionUserInfo& info = profile->UserData.DefaultProgressionInfo;
        for (size_t i = 0; i < headsPerMatch.size(); ++i) {
            TrackPaceRow row;
            row.match = static_cast<int>(i) + 1;
            row.heads = headsPerMatch[i];
            row.position = info.CurrentIndexProgression;
            row.target = info.CurrentTypeProgression + " " + info.CurrentIDProgression;
            profile->UserData.GameCountBetweenLevelProgress += 1;  // the match request
            // Keeps a step that was already complete from being credited to this match as well.
            const bool wasComplete = profile->IsCompleteProgress();
            profile->AddFragmentToProgress(row.heads);
            row.fragments = info.CurrentFragmentProgression;
            row.required = info.TargetFragmentProgression;
            if (!wasComplete && profile->IsCompleteProgress() && !track->IsFinishProgressMap())
                row.won.push_back(row.target);
            // Runs after the row's target and fill are read, because it can move `info` to the
            // next step.
            track->RefreshProgressStatus(true);  // the next match request
            row.finished = track->IsFinishProgressMap();
            rows.push_back(std::move(row));
        }
    }
    SetGameStore(nullptr);
    return rows;
}

std::string FormatTrackPace(const std::vector<TrackPaceRow>& rows) {
    std::string out = fmt::format("{:>5}  {:>5}  {:>8}  {:<24}  {:>7}  {}\n", "match", "heads", "position", "target",
                                  "heads", "won");
    int total = 0;
    for (const TrackPaceRow& r : rows) {
        total += r.heads;
        std::string won;
        for (const std::string& w : r.won) won += (won.empty() ? "" : ", ") + w;
        if (r.finished && won.empty()) won = "(track finished)";
        out += fmt::format("{:>5}  {:>5}  {:>8}  {:<24}  {:>3}/{:<3}  {}\n", r.match, r.heads, r.position + 1, r.target,
                           r.fragments, r.required, won);
    }
    out += fmt::format("{} heads in {} matches\n", total, rows.size());
    return out;
}

}  // namespace gb
