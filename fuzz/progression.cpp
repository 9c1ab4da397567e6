// Fuzz target of the progression track reader and its walk: any bytes as the text of
// "configs/progressionmap", then a run of matches on a new profile over the shipped
// catalogue, each adding a few heads and requesting the next match.
//
// What must hold for every input:
//  - reading never crashes or throws out; text that is no track leaves no track;
//  - every refresh returns (the search for the next step always ends);
//  - the profile's step stays sound: position ≥ 0, heads within 0..target, a current
//    id once the track has started; each pass-progression list holds an id once;
//  - once the track is finished it stays finished and keeps its last step.
// A broken property aborts, so the fuzzer keeps the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/kv/KeyValueStore.h"
#include "game/config/Assets.h"
#include "game/config/FishDataConfig.h"
#include "game/core/Store.h"
#include "game/profile/ProgressionMapManager.h"
#include "game/profile/UserDataService.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

bool Unique(const std::vector<std::string>& list) {
    return std::set<std::string>(list.begin(), list.end()).size() == list.size();
}

const gb::FishDataConfig& Catalogue() {
    static const gb::FishDataConfig catalogue = [] {
        auto c = gb::LoadRecordAsset<gb::FishDataConfig>("catalogue/fish");
        return c ? *c : gb::FishDataConfig{};
    }();
    return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        if (!std::getenv("GB_FUZZ_LOG")) eng::log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gb::SetGameStore(eng::MakeMemoryStore());
    {
        eng::Engine engine;
        auto* profile = engine.CreateObject("UserDataService")->AddComponent<gb::UserDataService>();
        auto* track = engine.CreateObject("ProgressionMapManager")->AddComponent<gb::ProgressionMapManager>();
        profile->CreateNewUserData();
        track->Use(profile, &Catalogue());
        profile->onRefreshProgressStatus = [track](bool moveOn) { track->RefreshProgressStatus(moveOn); };

        const bool loaded = track->LoadTrack(text);
        Check(loaded == track->Track().has_value(), "a track is held exactly when the text was one");
        if (loaded) {
            const gb::ProgressionUserInfo& info = profile->UserData.DefaultProgressionInfo;
            track->RefreshProgressStatus(true);
            bool finished = false;
            gb::ProgressionUserInfo last;
            for (int match = 0; match < 200; ++match) {
                // Heads per match from the input's bytes, so the fuzzer steers the pace.
                const int heads = size ? static_cast<int>(data[static_cast<size_t>(match) % size] % 10) : 1;
                profile->UserData.GameCountBetweenLevelProgress += 1;  // the match request
                profile->AddFragmentToProgress(heads);
                track->RefreshProgressStatus(true);
                Check(info.CurrentIndexProgression >= 0, "the position is never negative");
                Check(info.CurrentFragmentProgression >= 0 &&
                          info.CurrentFragmentProgression <= std::max(0, info.TargetFragmentProgression),
                      "heads stay within the target");
                Check(track->IsFinishProgressMap() || !info.CurrentIDProgression.empty(),
                      "a running track has a current item");
                const gb::UserData& u = profile->UserData;
                Check(Unique(u.listFishPassProgression) && Unique(u.listBladePassProgression) &&
                          Unique(u.listMapPassProgression) && Unique(u.listMapUnlocked) &&
                          Unique(u.listVariantPassProgression.value),
                      "each won id is listed once");
                if (finished) {
                    Check(track->IsFinishProgressMap(), "a finished track stays finished");
                    Check(info.CurrentIDProgression == last.CurrentIDProgression &&
                              info.CurrentTypeProgression == last.CurrentTypeProgression &&
                              info.CurrentIndexProgression == last.CurrentIndexProgression &&
                              info.TargetFragmentProgression == last.TargetFragmentProgression,
                          "a finished track keeps its last step");
                }
                finished = track->IsFinishProgressMap();
                last = info;
                (void)track->CurrentProgressItem();
            }
        }
    }
    gb::SetGameStore(nullptr);
    return 0;
}
