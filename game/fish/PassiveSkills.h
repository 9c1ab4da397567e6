// The heroes' passive skills as a table: one entry per skill, holding the hooks the
// skill acts in (entering play, its end, each sushi, each algae, each kill, the death,
// each frame of a rush). A hook left empty means the skill does nothing at that moment,
// so a new skill is one entry and no fish class changes.
//
// The fish walks its hero's skills in the hero's list order at each moment and runs the
// matching hook of each (FishBehavior::CheckPassiveSkill and its siblings). Every fish
// reads FishPassiveSkills(); a controller may hand its fish a table of its own built
// from it (the player's adds a log line to every start and end).
//
// Shields: every skill that gives one sets the shield's time (GiveShield), so a new
// shield replaces what was left of the running one, longer or shorter.
#pragma once

#include <functional>
#include <map>

#include "game/config/Enums.h"

namespace gb {

class FishBehavior;

struct PassiveSkillHooks {
    /// The fish enters play (Init) or takes on the hero (a hero swap).
    std::function<void(FishBehavior& fish)> atStart;
    /// The skill's effect stops (the shield of a shield skill ran out).
    std::function<void(FishBehavior& fish)> atEnd;
    /// The fish ate a sushi, an algae.
    std::function<void(FishBehavior& fish)> perSushi;
    std::function<void(FishBehavior& fish)> perAlgae;
    /// The fish killed `killed`.
    std::function<void(FishBehavior& fish, FishBehavior& killed)> perKill;
    /// The fish dies; true: the skill turns the death into a pending revive, and no
    /// later skill of the list is asked.
    std::function<bool(FishBehavior& fish)> whenDying;
    /// A frame of `deltaTime` seconds of rushing.
    std::function<void(FishBehavior& fish, float deltaTime)> whenRushing;
};

/// Every skill of SkillEnum has an entry (empty for a skill that acts nowhere, such as
/// the energy skills the rules read elsewhere).
using PassiveSkillTable = std::map<SkillEnum, PassiveSkillHooks>;

/// The skills as every fish plays them.
const PassiveSkillTable& FishPassiveSkills();

}  // namespace gb
