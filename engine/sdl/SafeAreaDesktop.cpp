// The desktop's safe area: a fullscreen window cut by its display's usable bounds
// (the browser page has its own, in engine/web/SafeArea.cpp). A windowed window has
// none: what of it lies beyond the display or under a panel is where the player put
// it, and the panels of the game keep their places in it (the UI lays out within the
// safe area, engine/ui/UICanvas.h).
#include <SDL.h>

#include "engine/sdl/SafeArea.h"

namespace eng::sdl {

SafeInsets ReadSafeInsets(SDL_Window* window) {
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return {};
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
