/*
 * Builds a small round badge on a map button and fills in its number from the player profile.
 * Attach sets the text reference before it calls Refresh, because Refresh writes nothing while
 * that reference is empty.
 */
#include "game/screens/MapButtonCount.h"

#include <string>

#include "game/profile/UserDataService.h"
#include "game/panels/PanelStyle.h"

namespace gb {

using panel::Palette;

int MapButtonCount::Count() {
    const UserDataService* profile = UserDataService::Instance();
    return (profile ? static_cast<int>(profile->UserData.listMapUnlocked.size()) : 0) + 1;
}

MapButtonCount* MapButtonCount::Attach(eng::Button& button) {
    eng::GameObject* badge = panel::MakeBox(*button.gameObject(), "MapButtonCount", {56, 56}, {22, 22}, {1, 1});
    // Neither disc nor label is a raycast target, so taps reach the button underneath.
    panel::AddImage(*badge, Palette::Coral, eng::UIShape::Circle)->raycastTarget = false;
    eng::Text* label = panel::MakeLabel(*badge, "Count", "1", 34, Palette::Abyss, {56, 56});
    label->raycastTarget = false;
    auto* count = badge->AddComponent<MapButtonCount>();
    count->text = label;
    count->Refresh();
    return count;
}

void MapButtonCount::Refresh() {
    if (eng::Text* t = text.get()) t->text = std::to_string(Count());
}

}  // namespace gb
