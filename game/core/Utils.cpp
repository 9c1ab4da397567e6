/*
 * Stateless helpers that turn directions into degrees, format clock text, reset or copy local
 * transforms, and walk object trees recursively.
 */
#include "game/core/Utils.h"

#include <cmath>

#include "engine/core/Renderable.h"

namespace gb::Utils {

// The horizontal part goes in first, so the angle is measured from the second axis: {0, 1} gives 0
// and {1, 0} gives 90.
float ToAngle(eng::Vec2 v) { return eng::Atan2(v.x, v.y) * 57.29578f; }
float ToAngle(eng::Vec3 v) { return eng::Atan2(v.x, v.z) * 57.29578f; }

std::string CalTime(double timeInSecond) {
    long long t = static_cast<long long>(timeInSecond);  // truncates towards zero
    if (t < 0) t = 0;                                    // a clock that ran past zero shows 00:00, not garbage
    auto two = [](long long v, bool pad) { return (pad ? "0" : "") + std::to_string(v); };
    std::string hours;
    // The hour is padded up to 35999 seconds, the last one below ten hours: 3661 gives 01:01:01
    // and 36000 gives 10:00:00.
    if (t >= 3600) hours = two(t / 3600, t <= 35999) + ":";
    long long rest = t % 3600;
    return hours + two(rest / 60, rest < 600) + ":" + two(t % 60, t % 60 < 10);
}

void ResetTransform(eng::Transform& t) {
    t.SetLocalPosition({});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(eng::Quat::Identity());
}

void CloneTransform(eng::Transform& target, const eng::Transform& source) {
    target.SetLocalPosition(source.LocalPosition());
    target.SetLocalScale(source.LocalScale());
    target.SetLocalRotation(source.LocalRotation());
}

namespace {
void Collect(const eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    for (auto& ch : o.children()) {
        out.push_back(ch.get());
        Collect(*ch, out);
    }
}
}  // namespace

// The pointers are borrowed from the tree, which keeps ownership, so they must not outlive it; the
// root itself is not in the list.
std::vector<eng::GameObject*> GetAllChilds(const eng::GameObject& t) {
    std::vector<eng::GameObject*> out;
    Collect(t, out);
    return out;
}

void SetLayerAllChild(eng::GameObject& object, const std::string& layerName, bool alls) {
    object.layer = layerName;
    if (alls) {
        for (auto* r : object.GetComponents<eng::Renderable>()) r->sortingLayer = layerName;
    }
    for (auto& ch : object.children()) SetLayerAllChild(*ch, layerName, alls);
}

}  // namespace gb::Utils
