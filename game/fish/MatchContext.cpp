/*
 * Holds the default records, each built on first use and then shared by reference.
 */
#include "game/fish/MatchContext.h"

namespace gb {

const GamePlayConfig& DefaultTuning() {
    static const GamePlayConfig defaults;
    return defaults;
}

const RemoteConfigData& DefaultRemote() {
    static const RemoteConfigData defaults;
    return defaults;
}

}  // namespace gb
