/*
 * Keeps the object tree consistent while objects move, switch on and off and gain components. Pose
 * changes travel down the tree as stale marks and are worked out only when a world value is read.
 * Activation also travels downwards: RefreshActive recomputes each object's state, runs the
 * component hooks and queues components for Start. Hooks may change the tree while it is being
 * walked, so state is updated before a hook runs and checked again afterwards.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// --- Transform ---------------------------------------------------------------

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

// Counts once per stale period, not once per write: two local writes with no world query between
// them raise changes_ by one.
void Transform::Changed() {
    if (stale_) return;
    stale_ = true;
    ++changes_;
    for (auto& ch : owner_->children_) ch->transform_.Changed();
}

void Transform::Refresh() const {
    if (const Transform* p = parent()) {
        // Refreshes stale ancestors first, recursively. With an unrotated parent at x = 10 and
        // scale 2, a local x of 3 gives 10 + 2 * 3 = 16.
        const Pose& up = p->WorldPose();
        world_ = {up.Apply(localPosition_), up.rotation * localRotation_, Vec3::Scale(up.scale, localScale_)};
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse must be multiplied from the left;
    // quaternion products do not commute.
    SetLocalRotation(p ? p->Rotation().Inverse() * world : world);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Pose& pose = WorldPose();
    // Undoes Pose::Apply in reverse order: translation, rotation, then scale. World x = 16 under a
    // parent at 10 with scale 2 returns to 3.
    Vec3 v = pose.rotation.Inverse().Rotate(world - pose.position);
    Vec3 s = pose.scale;
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

// --- Component -----------------------------------------------------------------

Component::Component(const Component& other) : enabled_(other.enabled_) {}


void Component::MarkEnabled(bool enabled) {
    onEnableCalled_ = enabled;
    if (!owner_ || registryIndex_ < 0) return;  // joins when registered
    if (enabled) owner_->engine().JoinPhases(this);
    else owner_->engine().LeavePhases(this);
}


void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Here only the flag is stored; Attach or RefreshActive reads it when the component can take
    // part.
    if (!owner_ || !owner_->activeInHierarchy_ || !awoken_ || IsDestroyed()) return;
    if (enabled && !onEnableCalled_) {
        // Marked before the hook, so an OnEnable that calls SetEnabled(false) still gets its
        // matching OnDisable.
        MarkEnabled(true);
        OnEnable();
        if (!started_) engine().pendingStart_.push_back(this);
    } else if (!enabled && onEnableCalled_) {
        MarkEnabled(false);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests the object, not enabled_: a disabled component on an active object can start routines,
    // and disabling does not stop them here.
    if (!owner_ || !owner_->activeInHierarchy_ || IsDestroyed()) {
        log::Error("Routine not started: object '{}' is inactive", owner_ ? owner_->name : "?");
        return 0;
    }
    return engine().routines().Start(std::move(routine), this);
}

bool Component::StopRoutine(RoutineHandle handle) { return owner_ && engine().routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (owner_) engine().routines().StopOwner(this);
}

// --- GameObject ------------------------------------------------------------------

GameObject::GameObject(Engine* engine, std::string n) : name(std::move(n)), engine_(engine), transform_(this) {}

GameObject::~GameObject() = default;

// Holds at most one entry per type. A null component is stored too, so repeated failed lookups
// also skip the scan.
void GameObject::CacheLookup(const std::type_info* type, Component* c) const {
    for (LookupEntry& e : lookupCache_)
        if (e.type == type) {
            e.component = c;
            return;
        }
    lookupCache_.push_back({type, c});
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // A cached "none" for this type would otherwise hide the new component.
    ForgetLookups();
    if (!scene_) return;  // part of a template: no hooks
    // Comes before the hooks because MarkEnabled joins no phase while registryIndex_ is negative.
    engine_->Register(raw);
    if (activeInHierarchy_ && !destroyPending_) {
        raw->awoken_ = true;
        raw->Awake();
        // Checked after Awake, which may have disabled or destroyed the component, or toggled it
        // so that OnEnable already ran.
        if (raw->enabled_ && !raw->onEnableCalled_ && !raw->IsDestroyed()) {
            raw->MarkEnabled(true);
            raw->OnEnable();
            engine_->pendingStart_.push_back(raw);
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!scene_ || destroyPending_) return;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Children depend on this result alone, so an unchanged one ends the walk. Switching off a
    // child of an inactive parent runs no hooks.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components added by a hook lie beyond n; Attach has already handled them.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (now && destroyPending_) break;  // removed by an earlier component's Awake
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
                c->MarkEnabled(true);
                c->OnEnable();
                if (!c->started_) engine_->pendingStart_.push_back(c);
            }
        } else {
            if (c->onEnableCalled_) {
                c->MarkEnabled(false);
                c->OnDisable();
            }
            // Outside the check above, so routines of disabled components stop as well.
            engine_->routines().StopOwner(c);
        }
    }
    // The copy keeps children alive and the loop valid if hooks reparent them; those that moved
    // away are skipped.
    auto snapshot = children_;
    for (auto& ch : snapshot) {
        if (ch->parent_ == this) ch->RefreshActive(activeInHierarchy_);
    }
}

void GameObject::SetSceneRecursive(Scene* s) {
    // Must be tested before scene_ is overwritten: only objects coming from no scene register, so
    // a move between scenes does not register twice.
    if (!scene_ && s) {
        for (auto& c : components_) engine_->Register(c.get());
    }
    scene_ = s;
    for (auto& ch : children_) ch->SetSceneRecursive(s);
}

std::shared_ptr<GameObject> GameObject::DetachFromParent() {
    std::vector<std::shared_ptr<GameObject>>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (scene_) {
        list = &scene_->roots_;
    } else {
        list = &engine_->templates_;
    }
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    // Taken before the erase, since the list may hold the last owning reference.
    auto self = *it;
    list->erase(it);
    parent_ = nullptr;
    transform_.LocalChanged();
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so parenting an object to itself is refused too.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            log::Error("SetParent: '{}' cannot become a child of its own descendant", name);
            return;
        }
    }
    if (newParent && (newParent->scene_ == nullptr) != (scene_ == nullptr)) {
        log::Error("SetParent: '{}' cannot move between a template and a scene", name);
        return;
    }
    // Read before detaching, after which the old parent no longer contributes to the pose.
    Vec3 pos = transform_.Position();
    Quat rot = transform_.Rotation();
    Vec3 scale = transform_.LossyScale();
    auto self = DetachFromParent();
    if (!self) return;
    if (newParent) {
        newParent->children_.push_back(self);
        parent_ = newParent;
        if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    } else if (scene_) {
        scene_->roots_.push_back(self);
    } else {
        engine_->templates_.push_back(self);
    }
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vec3 ps = parent_ ? parent_->transform_.LossyScale() : Vec3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // A world scale of 6 under a parent of world scale 2 becomes a local 3.
        transform_.SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    if (scene_ && !destroyPending_) {
        // Activation is settled first, so the notification reaches components enabled by the move
        // and skips those it disabled.
        RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
        NotifyParentChanged();
    }
}

void GameObject::NotifyParentChanged() {
    if (!activeInHierarchy_ || destroyPending_) return;
    // By index: a callback may add components (appended) or destroy some (marked).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->onEnableCalled_ && !c->destroyPending_) c->OnTransformParentChanged();
    }
    auto snapshot = children_;
    for (auto& ch : snapshot)
        if (ch->parent_ == this) ch->NotifyParentChanged();
}

size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : engine_->templates_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index counts positions after removal: moving A to 2 in A, B, C, D gives B, C, A, D. Larger
// values mean the end.
void GameObject::SetSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : engine_->templates_);
    size_t cur = SiblingIndex();
    auto self = list[cur];
    list.erase(list.begin() + static_cast<long>(cur));
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<long>(index), self);
}

// Inactive children count as well; among equal names the first sibling wins.
GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& ch : children_)
        if (ch->name == childName) return ch.get();
    return nullptr;
}

}  // namespace eng
