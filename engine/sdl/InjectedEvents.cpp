/*
 * Turns simple requests into SDL events. Each function fills a zeroed event, so fields it doesn't
 * set stay zero, and hands it to Push, the one place that talks to the queue and logs a refusal.
 * Only Text may push several events for one call.
 */
#include "engine/sdl/InjectedEvents.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"

namespace eng::injected {
namespace {

bool Push(SDL_Event e, const char* what) {
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative value for an error;
    // the last two both count as refused.
    if (SDL_PushEvent(&e) == 1) return true;
    log::Warn("an injected {} was refused: {}", what, SDL_GetError());
    return false;
}

}  // namespace

bool Key(const std::string& name, bool down) {
    const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
    if (code == SDL_SCANCODE_UNKNOWN) {
        log::Warn("no key is called \"{}\"", log::Printable(name));
        return false;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    // The key code follows the current keyboard layout, while the scancode names a physical
    // position.
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return Push(e, "key");
}

bool MouseButton(Vec2 windowAt, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(windowAt.x);
    e.button.y = static_cast<int>(windowAt.y);
    return Push(e, "mouse button");
}

bool Finger(Vec2 px, Vec2 drawable, bool down) {
    // Guards the divisions below: x = 480 on a drawable 1920 wide becomes 0.25.
    if (drawable.x <= 0 || drawable.y <= 0) return false;
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = px.x / drawable.x;
    e.tfinger.y = px.y / drawable.y;
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    return Push(e, "finger");
}

bool Text(const std::string& utf8) {
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t at = 0; at < utf8.size();) {
        // The byte tested is the first one left out. With 30 ASCII letters and then a two-byte
        // character, n starts at 31, finds a continuation byte and drops to 30.
        size_t n = std::min(kRoom, utf8.size() - at);
        // Never cut a character: back off to the start of the one that would not fit.
        while (n > 0 && at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80) --n;
        // Reached only when 31 continuation bytes follow, which is not valid UTF-8. Going on would
        // loop forever, as `at` would not advance; pieces already pushed stay queued.
        if (n == 0) return false;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%.*s", static_cast<int>(n), utf8.data() + at);
        if (!Push(e, "text")) return false;
        at += n;
    }
    return true;
}

bool Background(bool away) {
    SDL_Event e{};
    e.type = away ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    return Push(e, "background change");
}

bool Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e, "quit");
}

}  // namespace eng::injected
