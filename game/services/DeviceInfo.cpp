/*
 * Makes and stores the device identifier, and fits a panel's rectangle to the safe area when its
 * component starts.
 */
#include "game/services/DeviceInfo.h"

#include <cstdint>
#include <random>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace gb {

std::string DeviceIdentifier(eng::KeyValueStore& store) {
    std::string id = store.GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    std::random_device entropy;
    // Joins two 32-bit draws into 64 bits; two such words, zero-padded to 16 digits each, make the
    // 32-digit identifier.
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
    const eng::Vec2 screen = screenSize.x > 0 ? screenSize : engine().input().ScreenSize();
    // An unset safe area falls back to the chosen screen size, so the inset is then 0.
    const eng::Vec2 safe = safeAreaSize.x > 0 ? safeAreaSize : screen;
    const std::string& name = gameObject()->name;
    eng::log::Info("{} ::areaSafe:: ({}, {})", name, safe.x, safe.y);
    eng::log::Info("{} ::screenSize:: ({}, {})", name, screen.x, screen.y);
    auto* rect = gameObject()->GetComponent<eng::RectTransform>();
    if (!rect) return;
    if (GameOrientation == NotchScreenOrientaton::Portrait) {
        // With screen height 2400, safe height 2320 and no offset, c is 20: the panel's y becomes
        // -7.5 and its height delta -25.
        const float c = NotchInset(GameOrientation, screen.y, safe.y) + offset.y;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, c * -0.375f});
        rect->sizeDelta = {rect->sizeDelta.x, c * -1.25f};
    } else {
        // Half the width difference, one side's share: 2400 against 2300 gives 50, and the width
        // delta becomes -100 for both sides.
        const float d = (screen.x - safe.x) * 0.5f;
        rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
        rect->sizeDelta = {-2 * d, rect->sizeDelta.y};
    }
}

}  // namespace gb
