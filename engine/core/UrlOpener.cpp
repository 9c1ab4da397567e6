/*
 * Checks the address text first, then passes it to the one process-wide opener, and turns each
 * refusal or failure into a warning and false. The check itself needs no opener.
 */
#include "engine/core/UrlOpener.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

UrlOpenerFn& Opener() {
    static UrlOpenerFn opener;
    return opener;
}

// Searching backwards from position 0 can match only at the start, and letter case counts.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void SetUrlOpener(UrlOpenerFn opener) { Opener() = std::move(opener); }

bool IsOpenableUrl(const std::string& url) {
    const bool https = StartsWith(url, "https://");
    if (!https && !StartsWith(url, "http://")) return false;
    if (url.size() <= (https ? 8u : 7u)) return false;  // a scheme with no host
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and get refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        log::Warn("OpenURL: refused the address \"{}\" (only http and https addresses without blanks open)", url);
        return false;
    }
    // Calling an empty std::function would throw.
    if (!Opener()) {
        log::Warn("OpenURL: no browser on this platform; not opened: {}", url);
        return false;
    }
    if (!Opener()(url)) {
        log::Warn("OpenURL: the platform could not open {}", url);
        return false;
    }
    return true;
}

}  // namespace eng
