// The desktop has no download or picker service of its own: the player's files are in
// the data folder (see the page's piece in engine/web/FileExchange.cpp).
#include "engine/core/FileExchange.h"

namespace eng {

FileExchange PlatformFileExchange() { return {}; }

}  // namespace eng
