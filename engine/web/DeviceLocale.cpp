// The browser page's reading of the device locale: navigator.language, the language
// the player chose for the browser. In node (the simulator check) there is no
// navigator and the environment is read as on the desktop.
#include <cstdlib>
#include <string>

#include <emscripten/emscripten.h>

#include "engine/core/DeviceLocale.h"

namespace eng {

std::string DeviceLocale() {
    const char* language = emscripten_run_script_string(
        "(typeof navigator !== 'undefined' && navigator.language) || ''");
    if (language && *language) return language;
    return LocaleFromEnvironment(std::getenv("LC_ALL"), std::getenv("LANG"));
}

}  // namespace eng
