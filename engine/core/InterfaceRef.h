// Weak references to an interface, for code that is handed a narrow interface of an
// object it must not own or outlive (a part given the whole it serves).
//
//   class Spawner : public eng::RefTarget { ... };
//   class Level : public Component, public Spawner {
//       void OnDestroy() override { EndRefs(); }   // where a published instance is cleared
//   };
//   eng::InterfaceRef<Spawner> spawner = level;   // null once the level went
//
// Component references (Ref<T> in Object.h) follow the component's own life; an
// interface says itself when its references end, so it can end them exactly where its
// owner stops serving (typically OnDestroy), whatever kind of object implements it.
#pragma once

#include <memory>

namespace eng {

class RefTarget {
public:
    RefTarget() = default;
    /// A copy is a new target: references to the original do not reach it.
    RefTarget(const RefTarget&) {}
    RefTarget& operator=(const RefTarget&) { return *this; }

protected:
    ~RefTarget() = default;
    /// Every reference taken so far reads null from now on; later ones work again.
    void EndRefs() { life_ = std::make_shared<int>(0); }

private:
    template <typename T>
    friend class InterfaceRef;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

/// Null, or the target while it has not ended its references (`T` derives RefTarget).
template <typename T>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(T* target) : ptr_(target) {  // NOLINT: implicit by design, like a pointer
        if (target) life_ = static_cast<const RefTarget*>(target)->life_;
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace eng
