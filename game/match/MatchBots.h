// What the match controller needs of the bots: the count that ends a match, and the
// things it asks of the field. The bot manager implements it and registers
// itself with the controller it subscribes to; the match never names the bots' types,
// so the bots sit above the match.
#pragma once

#include "engine/core/InterfaceRef.h"

namespace gb {

class FishBehavior;

class MatchBots : public eng::RefTarget {
public:
    /// The spawning count (BotManager::CurBot): a match with the clock off ends when it
    /// is zero or less.
    virtual int BotsLeft() const = 0;
    /// Hides bots in grass far from `player` and shows the rest.
    virtual void UpdateBotVisibility(FishBehavior& player) = 0;
    /// Moves bots within a camera width of the player elsewhere (a revive).
    virtual void MoveBotAwayfromPlayer() = 0;
    /// Forgets every bot (the end of the match).
    virtual void ClearBot() = 0;
    /// A small clone of `boss` joins the field; refused unless it is a boss.
    virtual void AddCloneOf(FishBehavior& boss) = 0;

protected:
    ~MatchBots() = default;
};

}  // namespace gb
