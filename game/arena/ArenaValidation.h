// Offline checks of the arena files, for the content validator: every map's arena
// file exists, parses and is playable.
#pragma once

#include <string>
#include <vector>

#include "game/config/ContentValidator.h"

namespace gb {

/// Problems of the arenas named by catalogue/fish_assets.json's map assets. When that
/// catalogue itself is unreadable nothing is checked here (the record checks report it).
std::vector<ContentProblem> ValidateArenaFiles(const std::string& contentDir);

}  // namespace gb
