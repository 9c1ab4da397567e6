// Math and formatting helpers shared by the game.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace gb::Utils {

/// Degrees from +y towards +x of a 2D direction (0 straight up, 90 for +x).
float ToAngle(eng::Vec2 v);
/// Degrees from +z towards +x of a world direction.
float ToAngle(eng::Vec3 v);
/// Whole seconds as MM:SS, or HH:MM:SS from one hour on.
std::string CalTime(double timeInSecond);
void ResetTransform(eng::Transform& t);
void CloneTransform(eng::Transform& target, const eng::Transform& source);
/// Every descendant, depth first, each child followed by its own descendants.
std::vector<eng::GameObject*> GetAllChilds(const eng::GameObject& t);
/// Sets the layer of the object and its whole tree; with `alls`, also the sorting
/// layer of each drawable on them.
void SetLayerAllChild(eng::GameObject& object, const std::string& layerName, bool alls);

}  // namespace gb::Utils
