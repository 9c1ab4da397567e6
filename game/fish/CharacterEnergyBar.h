// The energy slots over the player's fish: one slot per whole unit of capacity, slot 1
// at the right end and the last at the left, each filled by its share of the energy.
// A slot that has just become full celebrates (a flash drawn for a short while).
//
// Decision of ours for a fractional capacity: there are floor(max) slots of equal
// width, and the energy above the last whole slot is not shown.
#pragma once

#include <vector>

namespace gb {

struct CharacterEnergyBarSlot {
    float baseWidth = 2.7f;  ///< the whole bar's width the slot's share is taken from
    float width = 0;         ///< the slot's width (baseWidth / slot count)
    float x = 0;             ///< the slot's centre from the bar's centre (+ right)
    float fill = 0;          ///< 0..1
    int celebrations = 0;    ///< times it has become full
    double celebratedAt = -1;
    bool active = false;

    /// Width and place for slot `index` (from 1) of `maxIndex`.
    void UpdateSizeAndPosition(int index, int maxIndex);
    /// The fill shown; `celebrate` starts its flash.
    void UpdatePercentage(float p, bool celebrate, double now);
};

class CharacterEnergyBar {
public:
    std::vector<CharacterEnergyBarSlot> slots;
    float lastCurrentEnergy = 0;
    bool shown = true;

    /// The slots for `cur` energy of `max`, at game time `now` (for the flash).
    void UpdateEnergyBar(float cur, float max, double now = 0);
    void Show(bool show) { shown = show; }
};

}  // namespace gb
