// Stand-in for the hero selection screen's shared selection. Replaced by that screen.
#pragma once

#include <string>

namespace gb {

struct ChoseFish {
    static inline std::string lastSelectFishId;
};

}  // namespace gb
