// The developer switches: integers in the key-value store (keys in PrefsKeys.h) that
// the developer panel writes and gameplay code reads where it uses them, so a change
// takes effect at the next read without a restart.
//
// A stored value above 0 means on, so a tester or operator who writes 2 (or any other
// positive count) into the store gets the switch on rather than silently off. The one
// exception is EnableHead100, which counts only when the stored value is exactly 1.
#pragma once

namespace gb {

/// The stored value of `key` is above 0 (`fallback` when absent).
bool DevSwitchOn(const char* key, int fallback = 0);
/// The stored value of `key` is exactly 1 (`fallback` when absent).
bool DevSwitchIsOne(const char* key, int fallback = 0);
/// Stores 1 or 0 under `key` (reaching the disk with the next PrefsHelper::Save).
void SetDevSwitch(const char* key, bool on);

}  // namespace gb
