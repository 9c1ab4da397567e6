/*
 * Keeps order sorted through every change, so a place is found by binary search and a change
 * shifts only the places it crosses. Ids lead to slots through slotOfId; slots hold the entries
 * while order holds slot numbers, so sorting moves indexes and not entries. Searches read the
 * stored points and out flags, so an entry must be located before these are overwritten. Mutators
 * other than Clear return the places to refresh.
 */
#include "game/match/Ranking.h"

#include <algorithm>

namespace gb {

namespace {
long Off(size_t i) { return static_cast<long>(i); }
// Points descending; on equal points in play before out; then by slot.
bool RanksBefore(int pointA, bool outA, size_t slotA, int pointB, bool outB, size_t slotB) {
    if (pointA != pointB) return pointA > pointB;
    if (outA != outB) return !outA;
    return slotA < slotB;
}
}  // namespace

// A lower bound search. Slots are unique, so no two keys tie and searching for an entry's stored
// key lands exactly on its place.
size_t Ranking::Position(const Key& key, size_t lo, size_t hi) const {
    hi = std::min(hi, order.size());
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const Key at = KeyOf(order[mid]);
        if (RanksBefore(at.point, at.out, at.slot, key.point, key.out, key.slot)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

Ranking::Span Ranking::Move(size_t slot, const Key& to) {
    const Key now = KeyOf(slot);
    const size_t from = Position(now);
    Span span;
    // Moving up: with points 50, 40, 30, 20, raising the last to 45 gives from 3 and place 1, the
    // order becomes 50, 45, 40, 30 and the span is 1 to 4.
    if (RanksBefore(to.point, to.out, slot, now.point, now.out, slot)) {
        const size_t place = Position(to, 0, from);
        std::rotate(order.begin() + Off(place), order.begin() + Off(from), order.begin() + Off(from + 1));
        span = {place, from + 1};
    } else {
        // Moving down or staying: lowering the 50 to 35 gives end 2, so 40 moves up and the span
        // is 0 to 2. An unchanged key gives end = from + 1 and rotates nothing.
        const size_t end = Position(to, from + 1);  // one past the new place
        std::rotate(order.begin() + Off(from), order.begin() + Off(from + 1), order.begin() + Off(end));
        span = {from, end};
    }
    // Stored only now, because the searches above compare against the old values.
    slots[slot]->fPoint = to.point;
    outBySlot[slot] = to.out;
    return span;
}

Ranking::Span Ranking::Update(int id, int point) {
    const size_t slot = slotOfId.at(id);
    return Move(slot, {point, outBySlot[slot], slot});
}

Ranking::Span Ranking::SetOut(int id, bool out) {
    const size_t slot = slotOfId.at(id);
    return Move(slot, {slots[slot]->fPoint, out, slot});
}

Ranking::Span Ranking::Add(int id, int point, const std::string& name) {
    size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = slots.size();
        slots.emplace_back();
        outBySlot.push_back(false);
    }
    slots[slot] = FishPoint{id, point, name};
    outBySlot[slot] = false;
    slotOfId[id] = slot;
    // The slot is not in order yet, so this is the place to insert at.
    const size_t first = Position(KeyOf(slot));
    order.insert(order.begin() + Off(first), slot);
    return {first, order.size()};  // everyone below moved down a place
}

Ranking::Span Ranking::Remove(int id) {
    auto it = slotOfId.find(id);
    if (it == slotOfId.end()) return {order.size(), order.size()};
    const size_t slot = it->second;
    // Needs the entry's points, so it comes before the slot is reset.
    const size_t first = Position(KeyOf(slot));
    order.erase(order.begin() + Off(first));
    slots[slot].reset();
    freeSlots.push_back(slot);
    slotOfId.erase(it);
    return {first, order.size()};
}

void Ranking::Clear() {
    slots.clear();
    outBySlot.clear();
    slotOfId.clear();
    freeSlots.clear();
    order.clear();
}

std::vector<FishPoint> Ranking::Top(size_t count) const {
    std::vector<FishPoint> out;
    for (size_t i = 0; i < order.size() && i < count; ++i) out.push_back(*slots[order[i]]);
    return out;
}

std::vector<FishPoint> Ranking::TableOrder() const {
    std::vector<FishPoint> out;
    for (const auto& s : slots)
        if (s) out.push_back(*s);
    return out;
}

}  // namespace gb
