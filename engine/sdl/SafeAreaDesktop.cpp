// The desktop's safe area: the window cut by its display's usable bounds (the browser
// page has its own, in engine/web/SafeArea.cpp).
#include <SDL.h>

#include "engine/sdl/SafeArea.h"

namespace eng::sdl {

SafeInsets ReadSafeInsets(SDL_Window* window) {
    if (!window) return {};
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return InsetsWithin(x, y, w, h, usable.x, usable.y, usable.w, usable.h);
}

bool MainPointerIsTouch() { return false; }

}  // namespace eng::sdl
