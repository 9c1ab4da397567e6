// Requests that never block the caller: the form a browser page needs (it has no
// threads to wait on), and the one the game uses everywhere so the same code runs on
// both.
#pragma once

#include <functional>

#include "engine/net/HttpClient.h"

namespace eng {

/// Starts one request and returns at once. `done` gets the outcome exactly once, as
/// HttpPerform would return it:
///  - desktop: on a worker thread of its own (HttpPerform there), so `done` must hand
///    anything touching game state to the main thread;
///  - browser page: on the page's main thread, from the browser's event loop, never
///    inside this call (the browser's fetch; the page's origin rules apply, and a
///    response a cross-origin server does not allow reads as a transport error).
/// When no worker can be started, `done` is called at once with ok == false.
void HttpPerformAsync(HttpRequest request, std::function<void(HttpResponse)> done);

}  // namespace eng
