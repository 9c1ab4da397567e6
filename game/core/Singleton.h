// The bases through which game services are reached.
//
// Instead of searching every object of the loaded scenes, each base keeps a typed
// registry: every live component of type T is listed from construction to
// destruction, so "find one in the loaded scenes" is a walk over the few T that
// exist. The accessor rules are those of a scene search:
//  - SingletonMono<T>: find a T on an active object of a loaded scene, else create
//    one on a new object named "[@" + class name + "]"; the cached instance is used
//    while it lives.
//  - SingletonMonoDontDestroy<T>: the same, and a created holder survives scene loads.
//  - Singleton<T>: a plain object made on first access.
//  - fw::SingletonMono<T>: placed in scenes, never created; the first instance stays
//    (surviving loads when it is a root) and later ones are destroyed, also after
//    every scene load.
//  - fw::Singleton<T>: a plain object made when the class is first used.
// All accessors return nullptr while no engine runs (tools, static initialisation).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "engine/core/Engine.h"

namespace gb {

/// The class name without namespaces or template arguments ("AudioController").
template <typename T>
std::string SimpleTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
    if (auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
    if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}

namespace detail {

template <typename T>
class Registered;

/// Every live component of type T, in construction order. Entries are stored as the
/// base and turned into T only when looked up (T is complete by then).
template <typename T>
class Registry {
public:
    static void Add(Registered<T>* t) { List().push_back(t); }
    static void Remove(Registered<T>* t) {
        auto& l = List();
        l.erase(std::remove(l.begin(), l.end(), t), l.end());
    }
    /// The first T on an active object of a loaded scene of the current engine.
    static T* FindInScenes(bool includeInactive = false) {
        eng::Engine* e = eng::Engine::Current();
        for (Registered<T>* r : List()) {
            eng::GameObject* o = r->gameObject();
            if (!o || !o->scene() || r->IsDestroyed() || &o->engine() != e) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            return static_cast<T*>(r);
        }
        return nullptr;
    }
    static std::vector<T*> AllInScenes() {
        std::vector<T*> out;
        eng::Engine* e = eng::Engine::Current();
        for (Registered<T>* r : List()) {
            eng::GameObject* o = r->gameObject();
            if (o && o->scene() && !r->IsDestroyed() && &o->engine() == e) out.push_back(static_cast<T*>(r));
        }
        return out;
    }

private:
    static std::vector<Registered<T>*>& List() {
        static std::vector<Registered<T>*> list;
        return list;
    }
};

/// Lists the component in Registry<T> for its whole life.
template <typename T>
class Registered : public eng::Component {
protected:
    Registered() { Registry<T>::Add(this); }
    Registered(const Registered& o) : eng::Component(o) { Registry<T>::Add(this); }
    ~Registered() override { Registry<T>::Remove(this); }
};

template <typename T>
T* CreateHolder(bool persistent) {
    eng::Engine* e = eng::Engine::Current();
    eng::GameObject* holder = e->CreateObject("[@" + SimpleTypeName<T>() + "]");
    if (persistent) e->DontDestroyOnLoad(holder);
    return holder->AddComponent<T>();
}

}  // namespace detail

template <typename T>
class SingletonMono : public detail::Registered<T> {
public:
    static T* Instance() {
        if (!eng::Engine::Current()) return nullptr;
        if (T* t = singleton.get()) return t;
        T* found = detail::Registry<T>::FindInScenes();
        singleton = found ? found : detail::CreateHolder<T>(false);
        return singleton.get();
    }
    static T* instance() { return Instance(); }
    /// With autoNew, searches again even when an instance is cached and creates one
    /// when none is found; without, returns the cache as it is.
    static T* GetInstance(bool autoNew) {
        if (!eng::Engine::Current()) return nullptr;
        if (!autoNew) return singleton.get();
        T* found = detail::Registry<T>::FindInScenes();
        singleton = found ? found : detail::CreateHolder<T>(false);
        return singleton.get();
    }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

protected:
    static inline eng::Ref<T> singleton;
};

template <typename T>
class SingletonMonoDontDestroy : public detail::Registered<T> {
public:
    static T* Instance() {
        if (!eng::Engine::Current()) return nullptr;
        if (T* t = singleton.get()) return t;
        T* found = detail::Registry<T>::FindInScenes();
        singleton = found ? found : detail::CreateHolder<T>(true);
        return singleton.get();
    }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

protected:
    static inline eng::Ref<T> singleton;
};

template <typename T>
class Singleton {
public:
    static T& Instance() {
        static T t;
        return t;
    }
    static T& instance() { return Instance(); }
};

namespace fw {

template <typename T>
class SingletonMono : public detail::Registered<T> {
public:
    static T* instance() {
        if (!eng::Engine::Current()) return nullptr;
        if (!registered) registered = detail::Registry<T>::FindInScenes();
        return registered.get();
    }
    static T* Instance() { return instance(); }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!registered || registered.get() == self) {
            registered = self;
            if (!this->gameObject()->parent()) this->engine().DontDestroyOnLoad(this->gameObject());
        } else {
            this->engine().Destroy(this->gameObject());
        }
        sceneConnection_ = this->engine().sceneLoaded.Connect(
            [this](eng::Scene& s, eng::LoadSceneMode m) { OnEventLevelWasLoaded(s, m); });
    }
    void OnDestroy() override { this->engine().sceneLoaded.Disconnect(sceneConnection_); }
    virtual void OnEventLevelWasLoaded(eng::Scene& scene, eng::LoadSceneMode mode) {
        (void)scene;
        (void)mode;
        for (T* t : detail::Registry<T>::AllInScenes()) {
            if (t != registered.get() && !t->gameObject()->IsDestroyed()) this->engine().Destroy(t->gameObject());
        }
    }

    static inline eng::Ref<T> registered;

private:
    eng::ConnectionId sceneConnection_ = 0;
};

/// Made eagerly: the instance exists from static initialisation on.
template <typename T>
class Singleton {
public:
    static T& instance() { return holder; }
    static T& Instance() { return holder; }

private:
    static inline T holder{};
};

}  // namespace fw
}  // namespace gb
