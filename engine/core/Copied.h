// What a component's copy keeps, declared once per component.
//
//   class Shield : public eng::Copied<Shield> {
//   public:
//       float seconds = 5;             // a setting: copied
//       GameObject* glow = nullptr;    // a setting that points into the tree: copied, remapped
//       float left = 0;                // state: a copy starts without it
//       static constexpr auto CopiedFields() { return std::make_tuple(&Shield::seconds, &Shield::glow); }
//   };
//
// Instantiate copies a component through Clone(): Copied<T> makes a new T (so every
// field not listed starts as a new component's would), copies the component's own
// settings (enabled) and each listed field, and once the whole tree is copied points
// every listed reference at its copy: GameObject*, Transform*, pointers to components
// and vectors of them. A reference to something outside the copied tree is kept.
//
// A subclass lists only its own fields and derives Copied<Sub, Base>: the base's fields
// are copied first. One that adds no settings may leave its list out; the base's list
// then applies a second time, which changes nothing. The copy constructor is
// deleted, so a subclass that forgets to derive Copied does not compile instead of
// silently copying everything.
#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

namespace detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename F>
void RemapCopied(F& field, const CloneMap& map) {
    if constexpr (std::is_same_v<F, GameObject*>) {
        field = map.Map(field);
    } else if constexpr (std::is_same_v<F, Transform*>) {
        if (field) field = &map.Map(field->gameObject())->transform();
    } else if constexpr (std::is_pointer_v<F>) {
        if constexpr (std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<F>>>)
            field = map.MapComponent(field);
    } else if constexpr (IsVector<F>::value) {
        for (auto& e : field) RemapCopied(e, map);
    }
}

}  // namespace detail

template <typename Derived, typename Base = Component>
class Copied : public Base {
public:
    using Base::Base;
    Copied() = default;
    Copied(const Copied&) = delete;
    Copied& operator=(const Copied&) = delete;

    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Derived>();
        CopyFields(*copy, static_cast<const Derived&>(*this));
        return copy;
    }
    void OnCloned(const CloneMap& map) override { RemapFields(static_cast<Derived&>(*this), map); }

protected:
    static void CopyFields(Derived& to, const Derived& from) {
        if constexpr (std::is_same_v<Base, Component>) Component::CopySettings(to, from);
        else Base::CopyFields(to, from);
        std::apply([&](auto... member) { ((to.*member = from.*member), ...); }, Derived::CopiedFields());
    }
    static void RemapFields(Derived& self, const CloneMap& map) {
        if constexpr (!std::is_same_v<Base, Component>) Base::RemapFields(self, map);
        std::apply([&](auto... member) { (detail::RemapCopied(self.*member, map), ...); }, Derived::CopiedFields());
    }
};

}  // namespace eng
