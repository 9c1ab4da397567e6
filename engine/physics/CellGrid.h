// A uniform grid of cells over the plane that files small items by the cells their
// boxes cover, for finding what lies near a point without a tree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

// Meant for many small shapes that stay where they are put. A search tree over
// thousands of them costs a walk of its depth per query, with a cache miss at nearly
// every level; the cell holding the few shapes near a point is found directly, so a
// query costs the same whatever the count. Items are small integers (the caller's
// slots); coordinates are in cells, so the caller picks the cell size by its units.
class CellGrid {
public:
    struct Range {
        int32_t x0 = 1, y0 = 1, x1 = 0, y1 = 0;  // empty by default
        bool Empty() const { return x1 < x0 || y1 < y0; }
        bool operator==(const Range&) const = default;
    };

    /// An axis-aligned box of the plane.
    struct Box {
        float x0, y0, x1, y1;
    };

    static Range RangeOf(const Box& box) { return {Cell(box.x0), Cell(box.y0), Cell(box.x1), Cell(box.y1)}; }

    /// Puts the item in the cells of `r` (moving it from where it was).
    void Place(uint32_t item, Range r) {
        if (item >= ranges_.size()) ranges_.resize(item + 1);
        if (ranges_[item] == r) return;
        Remove(item);
        if (!Covers(r)) Grow(r);
        ranges_[item] = r;
        ForCells(r, [item](std::vector<uint32_t>& cell) { cell.push_back(item); });
    }

    void Remove(uint32_t item) {
        if (item >= ranges_.size() || ranges_[item].Empty()) return;
        ForCells(ranges_[item], [item](std::vector<uint32_t>& cell) { std::erase(cell, item); });
        ranges_[item] = {};
    }

    /// Whether the item can be placed at `r` without the block outgrowing its limit (a
    /// shape parked far from the rest would otherwise make it span the distance).
    bool Fits(const Range& r) const { return Covers(r) || Area(Grown(r)) <= kMostCells; }

    /// How many cells the range covers (what a query over it looks at, at most).
    static int64_t Area(const Range& b) { return int64_t{b.x1 - b.x0 + 1} * int64_t{b.y1 - b.y0 + 1}; }

    /// Each item whose cells meet those of `range` (see RangeOf), once, until
    /// `visit(item)` returns false. Returns false when a visit stopped the walk.
    template <typename Visit>
    bool Query(Range q, Visit&& visit) const {
        q = {std::max(q.x0, bounds_.x0), std::max(q.y0, bounds_.y0), std::min(q.x1, bounds_.x1),
             std::min(q.y1, bounds_.y1)};
        if (q.Empty()) return true;
        for (int32_t y = q.y0; y <= q.y1; ++y)
            for (int32_t x = q.x0; x <= q.x1; ++x)
                for (uint32_t item : cells_[Index(x, y)]) {
                    // An item spanning several cells answers only in the first of them
                    // that the query covers, so it is never reported twice.
                    const Range& r = ranges_[item];
                    if (x != std::max(r.x0, q.x0) || y != std::max(r.y0, q.y0)) continue;
                    if (!visit(item)) return false;
                }
        return true;
    }

private:
    static constexpr float kLimit = 1 << 20;        // cell coordinates; far beyond any level
    static constexpr int64_t kMostCells = 1 << 18;  // about 6 MB of empty cells at most
    static int32_t Cell(float v) { return static_cast<int32_t>(std::clamp(std::floor(v), -kLimit, kLimit)); }

    bool Covers(const Range& r) const {
        return r.x0 >= bounds_.x0 && r.y0 >= bounds_.y0 && r.x1 <= bounds_.x1 && r.y1 <= bounds_.y1;
    }
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y - bounds_.y0) * static_cast<size_t>(bounds_.x1 - bounds_.x0 + 1) +
               static_cast<size_t>(x - bounds_.x0);
    }
    template <typename Fn>
    void ForCells(const Range& r, Fn fn) {
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) fn(cells_[Index(x, y)]);
    }
    // The cells are one flat block over the area used so far. An item outside it grows
    // the block and every item is sorted in again; the block at least doubles on each
    // side it grows, so spreading items over a level costs a handful of growths.
    // What growing to take `r` would make the block: doubled on each side it grows
    // (fewer regrowths while items spread out), or just large enough when doubling
    // would pass the limit.
    Range Grown(const Range& r) const {
        constexpr int32_t kSpare = 8;
        const Range b = bounds_.Empty() ? Range{r.x0 - kSpare, r.y0 - kSpare, r.x1 + kSpare, r.y1 + kSpare} : bounds_;
        const Range needed{std::min(b.x0, r.x0 - kSpare), std::min(b.y0, r.y0 - kSpare), std::max(b.x1, r.x1 + kSpare),
                           std::max(b.y1, r.y1 + kSpare)};
        const int32_t w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
        Range doubled = needed;
        if (r.x0 < b.x0) doubled.x0 = std::min(needed.x0, b.x0 - w);
        if (r.x1 > b.x1) doubled.x1 = std::max(needed.x1, b.x1 + w);
        if (r.y0 < b.y0) doubled.y0 = std::min(needed.y0, b.y0 - h);
        if (r.y1 > b.y1) doubled.y1 = std::max(needed.y1, b.y1 + h);
        return Area(doubled) <= kMostCells ? doubled : needed;
    }
    void Grow(const Range& r) {
        const Range b = Grown(r);
        bounds_ = b;
        cells_.assign(static_cast<size_t>(b.x1 - b.x0 + 1) * static_cast<size_t>(b.y1 - b.y0 + 1), {});
        for (uint32_t item = 0; item < ranges_.size(); ++item)
            if (!ranges_[item].Empty())
                ForCells(ranges_[item], [item](std::vector<uint32_t>& cell) { cell.push_back(item); });
    }

    Range bounds_;                              // the cells stored; empty at first
    std::vector<std::vector<uint32_t>> cells_;  // row by row over bounds_
    std::vector<Range> ranges_;                 // by item; empty when not placed
};

}  // namespace eng
