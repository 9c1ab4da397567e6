/*
 * Entries stay in fixed slots while a separate list of slot numbers is kept sorted by points, with
 * ties going to the lower slot. A change finds its place in that list by binary search, shifts the
 * list and returns the span of places it touched. The search reads points out of the slots, so the
 * list must match the stored points whenever it runs.
 */
#include "game/match/Ranking.h"

#include <algorithm>

namespace gb {

namespace {
// Points descending, equal points by slot.
bool RanksBefore(int pointA, size_t slotA, int pointB, size_t slotB) {
    return pointA > pointB || (pointA == pointB && slotA < slotB);
}
long Off(size_t i) { return static_cast<long>(i); }
}  // namespace

size_t Ranking::Position(int point, size_t slot, size_t lo, size_t hi) const {
    hi = std::min(hi, order.size());
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (RanksBefore(slots[order[mid]]->fPoint, order[mid], point, slot)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

Ranking::Span Ranking::Update(int id, int point) {
    // An unranked id makes at() throw std::out_of_range before anything changes.
    const size_t slot = slotOfId.at(id);
    FishPoint& entry = *slots[slot];
    // The old points must still be stored here, since they are the key that finds the current
    // place.
    const size_t from = Position(entry.fPoint, slot);
    Span span;
    if (RanksBefore(point, slot, entry.fPoint, slot)) {
        const size_t to = Position(point, slot, 0, from);
        std::rotate(order.begin() + Off(to), order.begin() + Off(from), order.begin() + Off(from + 1));
        span = {to, from + 1};
    } else {
        // With 50, 40, 30 and the first falling to 35, from is 0 and end is 2, giving 40, 35, 30.
        const size_t end = Position(point, slot, from + 1);  // one past the new place
        std::rotate(order.begin() + Off(from), order.begin() + Off(from + 1), order.begin() + Off(end));
        span = {from, end};
    }
    entry.fPoint = point;
    return span;
}

Ranking::Span Ranking::Add(int id, int point, const std::string& name) {
    size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = slots.size();
        slots.emplace_back();
    }
    slots[slot] = FishPoint{id, point, name};
    slotOfId[id] = slot;
    const size_t first = Position(point, slot);
    order.insert(order.begin() + Off(first), slot);
    return {first, order.size()};  // everyone below moved down a place
}

Ranking::Span Ranking::Remove(int id) {
    auto it = slotOfId.find(id);
    if (it == slotOfId.end()) return {order.size(), order.size()};
    const size_t slot = it->second;
    // The search dereferences the slot, so it has to come before the reset.
    const size_t first = Position(slots[slot]->fPoint, slot);
    order.erase(order.begin() + Off(first));
    slots[slot].reset();
    freeSlots.push_back(slot);
    slotOfId.erase(it);
    return {first, order.size()};
}

void Ranking::Clear() {
    slots.clear();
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
