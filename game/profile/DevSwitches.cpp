/*
 * Reads switches as stored integers; a caller's fallback passes the same test, so 2 passes
 * DevSwitchOn but not DevSwitchIsOne.
 */
#include "game/profile/DevSwitches.h"

#include "game/profile/PrefsHelper.h"

namespace gb {

bool DevSwitchOn(const char* key, int fallback) { return PrefsHelper::GetInt(key, fallback) > 0; }

bool DevSwitchIsOne(const char* key, int fallback) { return PrefsHelper::GetInt(key, fallback) == 1; }

void SetDevSwitch(const char* key, bool on) { PrefsHelper::SetInt(key, on ? 1 : 0); }

}  // namespace gb
