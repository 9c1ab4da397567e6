/*
 * Answers two lookups on the remote tuning record: the level step for a kill count, and a hero's
 * catalogue entry with its combat stats replaced by remote ones.
 */
#include "game/config/RemoteConfigData.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace gb {

const LevelUpData* RemoteConfigData::GetLevelUpDataByKill(int kill) const {
    if (!level_up_datas) return nullptr;
    const auto& steps = level_up_datas->data;
    // Searching from the end lets the highest step win: with thresholds 0, 3 and 6, 5 kills skips
    // 6 and returns the step at 3.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (it->kill_required <= kill) return &*it;
    return nullptr;
}

std::optional<FishData> HeroRemoteDatas::GetFishByID(const std::string& id, const FishDataConfig& catalogue) const {
    std::optional<FishData> fish = catalogue.GetFishById(id);
    auto remote = std::find_if(heroes.begin(), heroes.end(), [&](const HeroRemoteData& h) { return h.id == id; });
    if (!fish || remote == heroes.end()) {
        eng::log::Error("hero not valid {}", id);
        return std::nullopt;
    }
    fish->HP = remote->hp;
    fish->StrikeDamage = remote->strike_damage;
    fish->MoveSpeed = remote->speed;
    fish->PowerStrikeDamage = remote->dash_damage;
    fish->PowerStrikeCoolDown = remote->dash_cooldown;
    return fish;
}

}  // namespace gb
