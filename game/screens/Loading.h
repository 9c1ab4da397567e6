// The loading panel's record (GUI_LoadingHandler): what boot hands over when it opens
// the panel. The panel itself (bar, "{0}%" text, its analytics) belongs to the screen
// framework.
#pragma once

#include <functional>

namespace gb {

struct Loading {
    struct Data {
        /// The progress to show, 0 to 1 (the panel clamps it).
        std::function<float()> GetProgress;
    };
};

}  // namespace gb
