#include "game/services/RatingService.h"

#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

namespace gb {

void RatingService::RequestReview() { StartRoutine(IRequestReview()); }

eng::Routine RatingService::IRequestReview() {
    // The request: is there a page to review on?
    const std::string page = StorePageUrl;
    co_await eng::NextFrame();
    if (!eng::IsOpenableUrl(page)) {
        eng::log::Warn("RatingService: no usable store page is set (\"{}\"); no review asked for", page);
        co_return;
    }
    // The launch.
    if (eng::OpenURL(page)) ++launched;
    co_await eng::NextFrame();
}

}  // namespace gb
