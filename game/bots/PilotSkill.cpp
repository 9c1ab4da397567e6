/*
 * Keeps the pilot skills in one constant table, built on first use, which both the lookup by exact
 * name and the list of names read.
 */
#include "game/bots/PilotSkill.h"

namespace gb {

namespace {

const std::vector<PilotSkill>& Skills() {
    // Row order is part of the contract: PilotSkillNames returns it unchanged as weakest first.
    static const std::vector<PilotSkill> skills = {
        {"novice", 1.3f, 0, 0.25f, 0.15f, 0, 0},
        {"average", 1.0f, 3, 0.45f, 0.3f, 3, 1.5f},
        {"expert", 0.6f, 8, 0.7f, 0.5f, 2, 1.0f},
    };
    return skills;
}

}  // namespace

std::optional<PilotSkill> FindPilotSkill(std::string_view name) {
    for (const PilotSkill& s : Skills())
        if (s.name == name) return s;
    return std::nullopt;
}

std::vector<std::string> PilotSkillNames() {
    std::vector<std::string> names;
    for (const PilotSkill& s : Skills()) names.push_back(s.name);
    return names;
}

}  // namespace gb
