// Device facts other than the country: the device identifier, the safe area around a
// screen's notch and the device's performance class.
//
// Decisions of ours, where the design leaves the choice:
//  - The device identifier is 32 lower-case hexadecimal digits (128 random bits from
//    the system's entropy source, not the game's seeded one, which decides matches),
//    generated the first time it is asked for and kept under "DEVICE_ID_PREF" in the
//    player's store, flushed at once so a crash right after cannot hand the device a
//    second identity next start. A stored identifier is kept as it is; an empty one
//    counts as none. The same identifier is the attribution id analytics and the ad
//    mediation report (AnalyticService::GetAttributionId): one device, one id.
//  - Earlier builds let analytics keep an identifier of its own under
//    "ATTRIBUTION_DEVICE_ID". When that key holds one, it is the device's identifier
//    (it is the one already reported to the attribution and ad services, so keeping it
//    keeps the device's history there): it is written under "DEVICE_ID_PREF", flushed,
//    and only then the old key is deleted (and flushed). A failed flush leaves both
//    keys as they are; the next start merges again, to the same answer.
//  - Safe area: read from the platform through the engine (Input::SafeAreaSize: on
//    the desktop the window cut by its display's usable bounds, in a page the CSS
//    safe-area insets; the whole screen when there is none). The platform measures
//    pixels and a panel's rectangle is in its canvas's reference units, so the
//    inset is divided by the canvas's scale before it moves the panel; without a
//    canvas above it, pixels are used as they are. The game is played in landscape:
//    the home screen's areas carry the component with GameOrientation = Landscape
//    and shrink by the side insets.
//  - Device profile: performance classes are only scored on phones of one platform;
//    on ours GetDeviceProfile answers Unknow, as on every other platform, and no
//    hardware score is computed (no reference configuration is shipped).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/kv/KeyValueStore.h"

namespace gb {

/// The store key of the device identifier.
inline constexpr const char* kDeviceIdKey = "DEVICE_ID_PREF";
/// Where analytics kept an identifier of its own before; merged away (see the top).
inline constexpr const char* kOldAttributionIdKey = "ATTRIBUTION_DEVICE_ID";

/// The stored device identifier, generating and storing one first when there is none.
std::string DeviceIdentifier(eng::KeyValueStore& store);

enum class NotchScreenOrientaton : int { Landscape = 0, Portrait = 1 };

/// How far a portrait panel moves in from the notch: (screen height - safe height) /
/// 4 in portrait (a 2400-high screen with a 2320-high safe area gives 20); 0 in
/// landscape.
float NotchInset(NotchScreenOrientaton orientation, float screenHeight, float safeHeight);

/// Shrinks its panel's rectangle to the platform's safe area when it starts.
class DetectNotchScreen : public eng::Component {
public:
    NotchScreenOrientaton GameOrientation = NotchScreenOrientaton::Portrait;
    eng::Vec3 offset{};

protected:
    void Start() override;
};

enum class ProfileRange : int { Unidentified = 0, VeryLow = 1, Low = 2, Mid = 3, High = 4, VeryHigh = 5, Unknow = 6 };

struct DeviceProfile {
    /// Unknow on every platform this game runs on (see the top of this file).
    static ProfileRange GetDeviceProfile() { return ProfileRange::Unknow; }
};

}  // namespace gb
