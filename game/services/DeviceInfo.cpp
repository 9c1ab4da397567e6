/*
 * Gives the device a lasting identifier and fits a panel to the screen's safe area; the two parts
 * share no state. DeviceIdentifier() settles any identifier left under the old key first, then
 * returns the stored one or makes a new one. DetectNotchScreen works once, at Start(), from the
 * sizes the engine reports, so a later change of window or safe area does not move the panel.
 */
#include "game/services/DeviceInfo.h"

#include <cstdint>
#include <random>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICanvas.h"

namespace gb {

std::string DeviceIdentifier(eng::KeyValueStore& store) {
    if (store.HasKey(kOldAttributionIdKey)) {
        const std::string reported = store.GetString(kOldAttributionIdKey);
        // An empty old value carries no identity: its key is just deleted and the normal lookup
        // below decides.
        if (!reported.empty()) {
            const std::string mine = store.GetString(kDeviceIdKey);
            if (!mine.empty() && mine != reported)
                eng::log::Info("DeviceIdentifier: two identifiers were stored; the one analytics reported is kept");
            store.SetString(kDeviceIdKey, reported);
            if (!store.Flush()) {
                eng::log::Warn(
                    "DeviceIdentifier: the merged identifier could not be saved yet; merged again next start");
                return reported;
            }
        }
        store.DeleteKey(kOldAttributionIdKey);
        if (!store.Flush()) eng::log::Warn("DeviceIdentifier: the old attribution key could not be removed yet");
        if (!reported.empty()) return reported;
    }
    std::string id = store.GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    std::random_device entropy;
    // Each draw supplies 32 bits, so two make one 64-bit word. The zero padding in the format
    // keeps the result at 32 digits even when a word starts with zeros.
    auto word = [&] { return (static_cast<uint64_t>(entropy()) << 32) ^ entropy(); };
    id = fmt::format("{:016x}{:016x}", word(), word());
    store.SetString(kDeviceIdKey, id);
    if (!store.Flush()) eng::log::Warn("DeviceIdentifier: the new identifier could not be saved yet");
    return id;
}

float NotchInset(NotchScreenOrientaton orientation, float screenHeight, float safeHeight) {
    if (orientation != NotchScreenOrientaton::Portrait) return 0;
    return (screenHeight - safeHeight) * 0.5f * 0.5f;
}

void DetectNotchScreen::Start() {
    const eng::Input& input = engine().input();
    const eng::Vec2 screen = input.ScreenSize();
    const eng::Vec2 safe = input.SafeAreaSize();
    const std::string& name = gameObject()->name;
    eng::log::Info("{} ::areaSafe:: ({}, {})", name, safe.x, safe.y);
    eng::log::Info("{} ::screenSize:: ({}, {})", name, screen.x, screen.y);
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!rect) return;
    // Pixels to the canvas's units (see the top of the header).
    eng::UICanvas* canvas = nullptr;
    // The search starts at the parent and stops at the nearest canvas above; a canvas on this
    // object itself is not considered.
    for (eng::GameObject* o = gameObject()->parent(); o && !canvas; o = o->parent())
        canvas = o->GetComponent<eng::UICanvas>();
    const float scale = canvas && screen.x > 0 && screen.y > 0 ? canvas->Layout(screen) : 1;
    // Converts pixels to canvas units: at scale 2, an inset of 100 pixels becomes 50 units. A
    // scale of zero or less falls back to 1, which avoids a division by zero.
    const float perPixel = scale > 0 ? 1 / scale : 1;
    if (GameOrientation == NotchScreenOrientaton::Portrait) {
        // With screen height 2400, safe height 2320, scale 1 and no offset, c is 20: the panel's y
        // becomes -7.5 and its sizeDelta.y -25.
        const float c = NotchInset(GameOrientation, screen.y, safe.y) * perPixel + offset.y;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, c * -0.375f});
        rect->sizeDelta = {rect->sizeDelta.x, c * -1.25f};
    } else {
        // The lost width is split evenly between both sides, hence x = 0. A 2000-wide screen with
        // 1900 safe gives d = 50 and sizeDelta.x = -100 at scale 1; `offset` plays no part here.
        const float d = (screen.x - safe.x) * 0.5f * perPixel;
        rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
        rect->sizeDelta = {-2 * d, rect->sizeDelta.y};
    }
}

}  // namespace gb
