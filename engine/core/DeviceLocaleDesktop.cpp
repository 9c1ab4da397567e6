// The desktop's reading of the device locale (the browser page has its own, in
// engine/web/DeviceLocale.cpp).
#include <cstdlib>

#include "engine/core/DeviceLocale.h"

namespace eng {

std::string DeviceLocale() { return LocaleFromEnvironment(std::getenv("LC_ALL"), std::getenv("LANG")); }

}  // namespace eng
