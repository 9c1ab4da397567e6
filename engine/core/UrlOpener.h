// Opening a web page in the user's browser, through whatever the platform offers.
//
// The backend installs its opener (the desktop one asks the system's browser through
// SDL); without one nothing opens and OpenURL answers false. Only absolute http and
// https addresses are handed on, and only when they hold no blank or control
// character: the address is passed to the platform as one argument, never built into
// a command line, so no text can turn into a command.
#pragma once

#include <functional>
#include <string>

namespace eng {

/// Hands an address to the browser; true when the platform accepted it.
using UrlOpenerFn = std::function<bool(const std::string& url)>;

/// Installs the platform's opener (empty: none). The last one set wins. The process
/// has one platform, so one opener for all threads: install it at start-up, before
/// engines run on other threads.
void SetUrlOpener(UrlOpenerFn opener);

/// Whether `url` is an address OpenURL would hand on (see the top of this file).
bool IsOpenableUrl(const std::string& url);

/// Opens `url` in the browser. False, with a warning, when the address is refused,
/// no opener is installed, or the platform failed.
bool OpenURL(const std::string& url);

}  // namespace eng
