// The home panel's record (GUI_HomeHandler): the first out-of-match screen until the
// hero selection screen takes that place. It shows who is playing and starts a match.
#pragma once

#include <functional>
#include <string>

namespace gb {

struct HomeScreen {
    struct Data {
        std::string PlayerName;
        int Level = 1;
        /// Matches requested so far.
        int PlayedCount = 0;
        /// The Play button: a match with the profile's selection.
        std::function<void()> OnPlay;
        /// The back key on this panel: leave the game.
        std::function<void()> OnQuit;
    };
};

}  // namespace gb
