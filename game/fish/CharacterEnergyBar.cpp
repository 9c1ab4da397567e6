/*
 * Splits the player's energy over equal slots and works out each slot's width, place, fill and
 * flash from the current and the previous energy.
 */
#include "game/fish/CharacterEnergyBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace gb {

void CharacterEnergyBarSlot::UpdateSizeAndPosition(int index, int maxIndex) {
    width = baseWidth / static_cast<float>(std::max(1, maxIndex));
    // With three slots of a 2.7 bar the width is 0.9: slot 1 gets offset -0.9 and so x = 0.9, slot
    // 3 gets x = -0.9.
    const float offset = width * static_cast<float>(index) - baseWidth * 0.5f - width * 0.5f;
    x = -offset;
    eng::log::Debug("UpdateSizeAndPosition {} {} {} {}", index, maxIndex, width, offset);
}

void CharacterEnergyBarSlot::UpdatePercentage(float p, bool celebrate, double now) {
    fill = p;
    if (!celebrate) return;
    ++celebrations;
    celebratedAt = now;
}

void CharacterEnergyBar::UpdateEnergyBar(float cur, float max, double now) {
    const int whole = max > 0 ? static_cast<int>(std::floor(max)) : 0;
    if (static_cast<int>(slots.size()) < whole) slots.resize(static_cast<size_t>(whole));
    for (CharacterEnergyBarSlot& s : slots) s.active = false;
    for (int i = 1; i - 1 < whole; ++i) {
        CharacterEnergyBarSlot& slot = slots[static_cast<size_t>(i - 1)];
        const float fill = std::clamp(cur - static_cast<float>(i - 1), 0.0f, 1.0f);
        slot.UpdateSizeAndPosition(i, whole);
        // The flash needs the energy to have been below this slot's top last time, so a slot that
        // stays full does not flash again.
        slot.UpdatePercentage(fill, fill == 1.0f && lastCurrentEnergy < static_cast<float>(i), now);
        slot.active = true;
    }
    lastCurrentEnergy = cur;
}

}  // namespace gb
