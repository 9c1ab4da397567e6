// Scene objects, their transforms and their components.
//
// Ownership: a scene owns its root objects, an object owns its children and its
// components. Code that must notice an object's death holds a Ref (a weak handle).
//
// Component lifecycle (each hook at most once per transition, in this order):
//   Awake      when the component first finds itself on an object that is active in
//              the hierarchy of a loaded scene (at once on AddComponent/Instantiate
//              when the object is active, else on its first activation);
//   OnEnable   right after Awake, and every time the component becomes active and
//              enabled again;
//   Start      once, at the start of the first frame in which it is active and
//              enabled, before any FixedUpdate or Update of that frame;
//   FixedUpdate, Update, LateUpdate   every frame while active and enabled
//              (see Engine.h for the phases of a frame);
//   OnDisable  when it stops being active and enabled (deactivation, disabling,
//              destruction);
//   OnDestroy  when the object or component is destroyed, if Awake ran.
// Within one object the components are visited in the order they were added; when a
// subtree is activated, deactivated or destroyed, parents are visited before their
// children for enable/disable and children before parents for destroy.
// Components of the same phase run in the order they were registered with the
// engine (creation order).
//
// Templates are objects that belong to no scene: their components receive no hooks.
// Engine::Instantiate deep-copies a template (or any object) into a scene.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace eng {

class Engine;
class GameObject;
class Scene;
class Collider;  // defined by the physics module

/// Maps objects of a copied tree to their copies, so copied components can re-point
/// their references into the new tree.
class CloneMap {
public:
    void Add(const GameObject* from, GameObject* to) { map_[from] = to; }
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    GameObject* Map(GameObject* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }
    template <typename T>
    T* MapComponent(T* original) const;

private:
    std::unordered_map<const GameObject*, GameObject*> map_;
};

/// Where an object is: its placement relative to its parent, and the world placement
/// worked out from it.
///
/// The world pose is cached. Writing a local value (or moving the object to another
/// parent) marks the object and everything below it as stale, and the next world
/// query works the pose out again from the parent's cached one. Readers far outnumber
/// writers (physics, queries and drawing all ask where things are, many times per
/// frame), and most objects do not move in a given frame.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        LocalChanged();
    }
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        if (q == localRotation_) return;
        localRotation_ = q;
        LocalChanged();
    }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (s == localScale_) return;
        localScale_ = s;
        LocalChanged();
    }

    Vec3 Position() const { return WorldPose().position; }
    void SetPosition(Vec3 world);
    Quat Rotation() const { return WorldPose().rotation; }
    void SetRotation(Quat world);
    /// Euler degrees (Z, then X, then Y).
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::FromEuler(deg)); }
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::FromEuler(deg)); }
    /// World scale, ignoring rotation skew.
    Vec3 LossyScale() const { return WorldPose().scale; }
    Vec3 TransformPoint(Vec3 local) const { return WorldPose().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// The object's +z axis in world space.
    Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
    Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    /// The world placement: position, rotation and scale together.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 Apply(Vec3 local) const { return position + rotation.Rotate(Vec3::Scale(scale, local)); }
    };
    const Pose& WorldPose() const {
        if (stale_) Refresh();
        return world_;
    }
    /// Moves on whenever the world pose may have changed since it was last read: a
    /// caller that remembers it can tell "unchanged" without working anything out.
    uint64_t ChangeCount() const { return changes_; }
    /// Moves on whenever this object's own placement under its parent changed (a local
    /// value written, or another parent), but not when only an ancestor moved.
    uint64_t LocalChangeCount() const { return localChanges_; }

private:
    friend class GameObject;
    friend class Engine;
    /// Marks this transform and its subtree stale. A stale transform's subtree is
    /// stale already (a pose is only worked out after its parent's), so the walk stops
    /// there.
    void Changed();
    void LocalChanged() {
        ++localChanges_;
        Changed();
    }
    void Refresh() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Pose world_{};
    mutable bool stale_ = true;
    uint64_t changes_ = 1;
    uint64_t localChanges_ = 1;
};

class Component {
public:
    Component() = default;
    Component(const Component& other);  // copies settings, never identity or state
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// True once Destroy was asked for this component or its object.
    bool IsDestroyed() const;

    /// Starts a routine owned by this component (see Routine.h for when it ends).
    /// Returns 0 when the component is not active.
    RoutineHandle StartRoutine(Routine routine);
    bool StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// A deep copy for Instantiate. Derive from Cloneable<T> to get it; a component
    /// that cannot be copied is left out of the copy with an error log.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    /// Called on the copy after the whole tree was copied.
    virtual void OnCloned(const CloneMap& map) { (void)map; }

    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    /// After the object or one of its ancestors moved to another parent, for enabled
    /// components of active objects in the moved subtree.
    virtual void OnTransformParentChanged() {}

protected:
    /// What the copy constructor copies of the component itself (whether it is
    /// enabled); Copied<T> (Copied.h) uses it for its copies.
    static void CopySettings(Component& to, const Component& from) { to.enabled_ = from.enabled_; }
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    // The per-frame hooks. Only the engine calls them, so reaching one of these empty
    // bodies means the component's class does not use that phase: the engine then
    // leaves the component out of it from the next frame on. (They are private so that
    // no override can call them as a base and mark itself by mistake.)
    virtual void FixedUpdate() { usesFixedUpdate_ = false; }
    virtual void Update() { usesUpdate_ = false; }
    virtual void LateUpdate() { usesLateUpdate_ = false; }

    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool usesFixedUpdate_ = true;
    bool usesUpdate_ = true;
    bool usesLateUpdate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyPending_ = false;
    long registryIndex_ = -1;                    // slot in the engine's update list, -1 when absent
    std::array<long, 3> phaseSlot_{-1, -1, -1};  // slot in each of the engine's phase lists, -1 when absent
    uint64_t registrationOrder_ = 0;
    /// Sets onEnableCalled_, keeping the engine's per-frame lists in step.
    void MarkEnabled(bool enabled);
    // Expires when the component is freed; lets Ref<T> notice a component removed
    // from a living object.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    template <typename T>
    friend class Ref;
};

/// Gives a component its Clone() from its copy constructor.
template <typename Derived, typename Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";

    GameObject(Engine* engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyPending_; }
    bool CompareTag(const std::string& t) const { return tag == t; }

    GameObject* parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_.at(i).get(); }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    /// Moves this object under `newParent` (nullptr: to the root of its scene). With
    /// worldPositionStays the world position, rotation and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    /// A direct child by name, or nullptr.
    GameObject* FindChild(const std::string& childName) const;

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first live component of type T (or derived from it). Lookups are cached per
    /// type: the same few types are asked for every frame by many objects, and a failed
    /// dynamic_cast walks the whole class hierarchy.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const LookupEntry& e : lookupCache_)
            if (e.type == key && (!e.component || !e.component->destroyPending_)) return static_cast<T*>(e.component);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) {
                found = t;
                break;
            }
        // A cached component marked for destruction falls back to the scan above and is
        // replaced here, so the cache never answers with a dying component.
        CacheLookup(key, found);
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
        return out;
    }
    /// Depth first, this object first. Inactive objects only with includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// A weak handle; expires when the object is freed at the end of its destroy frame.
    std::weak_ptr<GameObject> Weak() { return weak_from_this(); }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Transform;

    void Attach(std::unique_ptr<Component> c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && scene_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActive(bool parentActive);
    void NotifyParentChanged();
    void SetSceneRecursive(Scene* s);
    std::shared_ptr<GameObject> DetachFromParent();

    struct LookupEntry {
        const std::type_info* type;
        Component* component;  // null: no such component
    };
    void CacheLookup(const std::type_info* type, Component* c) const;
    /// Cleared whenever the component list changes (a component added or removed).
    void ForgetLookups() const { lookupCache_.clear(); }

    Engine* engine_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    mutable std::vector<LookupEntry> lookupCache_;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
};

inline Transform& Component::transform() const { return owner_->transform(); }
inline Engine& Component::engine() const { return owner_->engine(); }
inline bool Component::IsDestroyed() const { return destroyPending_ || (owner_ && owner_->destroyPending_); }

inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy_ && !IsDestroyed();
}

template <typename T>
T* CloneMap::MapComponent(T* original) const {
    if (!original) return nullptr;
    GameObject* copy = Map(original->gameObject());
    if (copy == original->gameObject()) return original;
    // Same position among the components of the same type.
    auto src = original->gameObject()->template GetComponents<T>();
    auto dst = copy->template GetComponents<T>();
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i] == original) return dst[i];
    return nullptr;
}

/// A weak reference to a component: valid while its object lives and the component
/// has not been destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : ptr_(c) {  // NOLINT: implicit by design, like a pointer
        if (c) life_ = static_cast<const Component*>(c)->life_;
    }
    T* get() const {
        if (!ptr_ || life_.expired()) return nullptr;
        return ptr_->IsDestroyed() ? nullptr : ptr_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace eng
