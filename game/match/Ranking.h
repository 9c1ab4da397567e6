// The ranking of a match's field by points: highest first; on equal points a fish in
// play ranks above one that is out (the player lying dead: a death with no lead on
// points is never ahead of a living fish with as many), then the order the fish joined,
// a newcomer taking the slot of the most recently removed entry (so it ranks where that
// entry would have among equals).
//
// It is the match's one order: the match controller owns one and tells the board, the
// HUD, the player's fish and the end screen about the places a change touched, so no
// two of them can disagree on a place. The order is kept sorted as points change: an
// entry whose points changed is found by binary search and rotated to its new place,
// so a change costs the places it passes rather than a sort of the whole field (a
// crowded match changes points many times per frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/fish/FishTypes.h"

namespace gb {

class Ranking {
public:
    /// Places [first, last), counted from 0, whose holder may have changed.
    struct Span {
        size_t first = 0;
        size_t last = 0;
    };

    bool Contains(int id) const { return slotOfId.count(id) != 0; }
    size_t Size() const { return order.size(); }
    /// The entry at place `place` (0: first); `place` < Size().
    const FishPoint& At(size_t place) const { return *slots[order[place]]; }

    /// Sets the points of `id`, which must be ranked.
    Span Update(int id, int point);
    /// Ranks `id` (not yet ranked) with `point` under `name`.
    Span Add(int id, int point, const std::string& name);
    /// Marks `id` (which must be ranked) out of play or back in; its points stay.
    Span SetOut(int id, bool out);
    bool IsOut(int id) const { return outBySlot[slotOfId.at(id)]; }
    /// Takes `id` out; everyone below moves up a place. An unknown id changes nothing
    /// and gives the empty span at the end.
    Span Remove(int id);
    void Clear();

    /// The first `count` places, highest first.
    std::vector<FishPoint> Top(size_t count = SIZE_MAX) const;
    /// The entries by slot: the order equal points keep.
    std::vector<FishPoint> TableOrder() const;

private:
    /// What places an entry: its points, whether it is out, its slot.
    struct Key {
        int point;
        bool out;
        size_t slot;
    };
    Key KeyOf(size_t slot) const { return {slots[slot]->fPoint, outBySlot[slot], slot}; }
    /// Where `key` stands, or would stand, among places [lo, hi).
    size_t Position(const Key& key, size_t lo = 0, size_t hi = SIZE_MAX) const;
    /// Moves the entry in `slot` from where it stands to where `to` puts it.
    Span Move(size_t slot, const Key& to);

    std::vector<std::optional<FishPoint>> slots;  // a removal frees its slot
    std::unordered_map<int, size_t> slotOfId;
    std::vector<bool> outBySlot;    // by slot, beside slots
    std::vector<size_t> freeSlots;  // most recently freed last
    std::vector<size_t> order;      // the slot of each place
};

}  // namespace gb
