// The browser page's safe area: the CSS safe-area insets the browser gives the page
// (env(safe-area-inset-*); zero on a screen without a notch, and on a page whose
// viewport does not ask for the whole screen). They are read through a hidden probe
// element padded by them, in CSS pixels, the unit of the page's window size. In node
// (the simulator check) there is no document and every inset is 0.
#include <emscripten/emscripten.h>

#include "engine/sdl/SafeArea.h"

// Edge 0 left, 1 top, 2 right, 3 bottom.
EM_JS(double, gb_web_safe_inset, (int edge), {
    if (typeof document === 'undefined' || !document.body) return 0;
    var probe = document.getElementById('gb-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'gb-safe-area-probe';
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;left:0;top:0;' +
                              'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
                              'env(safe-area-inset-bottom) env(safe-area-inset-left);';
        document.body.appendChild(probe);
    }
    var style = getComputedStyle(probe);
    var side = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'][edge];
    var value = parseFloat(style[side]);
    return isFinite(value) && value > 0 ? value : 0;
});

namespace eng::sdl {

bool MainPointerIsTouch() {
    return emscripten_run_script_int(
               "(typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches) ? 1 : 0") != 0;
}

SafeInsets ReadSafeInsets(SDL_Window*) {
    auto inset = [](int edge) { return static_cast<float>(gb_web_safe_inset(edge)); };
    return {inset(0), inset(1), inset(2), inset(3)};
}

}  // namespace eng::sdl
