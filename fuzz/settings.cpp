// settings.json from arbitrary text. Properties: never crashes; the settings it gives
// write to text that reads back to the same settings (written the same way again).
#include <cstdint>
#include <string>

#include "app/commands/Settings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const gb::app::GameSettings s = gb::app::ParseSettings(std::string(gbfuzz::Text(data, size)), "fuzz");
    const std::string once = gb::app::SettingsText(s);
    const std::string twice = gb::app::SettingsText(gb::app::ParseSettings(once, "fuzz"));
    gbfuzz::Check(once == twice, "written settings read back to the same settings");
    return 0;
}
