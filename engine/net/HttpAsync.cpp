/*
 * Runs the blocking HttpPerform on one detached thread per call.
 */
#include "engine/net/HttpAsync.h"

#include <system_error>
#include <thread>

namespace eng {

void HttpPerformAsync(HttpRequest request, std::function<void(HttpResponse)> done) {
    try {
        // `done` is copied, not moved, so the handler below can still call it.
        std::thread([request = std::move(request), done]() { done(HttpPerform(request)); }).detach();
    } catch (const std::system_error& e) {
        HttpResponse failed;
        failed.error = std::string("could not start the request: ") + e.what();
        done(std::move(failed));
    }
}

}  // namespace eng
