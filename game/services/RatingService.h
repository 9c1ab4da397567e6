// The store review request. The desktop form of the platform's in-app review: the
// game's store page, an address set by the operator (settings.json "storePageUrl"),
// opens in the browser through the engine (eng::OpenURL, which only hands on plain
// http(s) addresses as one argument). No address set: nothing opens.
//
// RequestReview is stepwise like the platform's flow: ask for a review flow (here:
// an address that can open), stop when that failed, then launch it. Its outcome is
// not reported anywhere; the log says what happened.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace gb {

class RatingService : public SingletonMonoDontDestroy<RatingService> {
public:
    /// The store page; empty: no review can be asked for.
    std::string StorePageUrl;
    /// Times the flow was launched (the browser was asked to open the page).
    int launched = 0;

    /// Starts IRequestReview on this service.
    void RequestReview();
    eng::Routine IRequestReview();
};

}  // namespace gb
