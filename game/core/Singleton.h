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
//
// Where the state lives, so that engines on several threads (the simulator's matches)
// never see each other's services:
//  - the instance an accessor settled on is kept per engine (eng::Engine::Local), so
//    it is the current engine's, and goes with it;
//  - the registry of live T is kept per thread: a component joins it when it is
//    constructed, before it belongs to an object and so to an engine, and every search
//    keeps to the current engine's objects. An engine lives on one thread, so its
//    components join and leave that thread's list;
//  - the plain singletons (Singleton<T>, fw::Singleton<T>) hold one object per thread:
//    they have no engine to belong to.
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
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : typeid(T).name();
    if (auto lt = full.find('<'); lt != std::string::npos) full.resize(lt);
    if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}

namespace detail {

template <typename T>
class Registered;

/// Every live component of type T constructed on this thread, in construction order.
/// Entries are stored as the base and turned into T only when looked up (T is complete
/// by then).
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
        thread_local std::vector<Registered<T>*> list;
        return list;
    }
};

/// The instance the accessors of `Base` settled on, in one engine.
template <typename Base, typename T>
struct CachedInstance {
    eng::Ref<T> instance;
};

/// The current engine's cached instance for the accessors of `Base`. The engine must
/// exist.
template <typename Base, typename T>
eng::Ref<T>& Cached() {
    return eng::Engine::Current()->Local<CachedInstance<Base, T>>().instance;
}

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
        eng::Ref<T>& singleton = Cache();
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
        eng::Ref<T>& singleton = Cache();
        if (!autoNew) return singleton.get();
        T* found = detail::Registry<T>::FindInScenes();
        singleton = found ? found : detail::CreateHolder<T>(false);
        return singleton.get();
    }
    static bool IsInstanceValid() { return eng::Engine::Current() && static_cast<bool>(Cache()); }

private:
    static eng::Ref<T>& Cache() { return detail::Cached<SingletonMono, T>(); }
};

template <typename T>
class SingletonMonoDontDestroy : public detail::Registered<T> {
public:
    static T* Instance() {
        if (!eng::Engine::Current()) return nullptr;
        eng::Ref<T>& singleton = Cache();
        if (T* t = singleton.get()) return t;
        T* found = detail::Registry<T>::FindInScenes();
        singleton = found ? found : detail::CreateHolder<T>(true);
        return singleton.get();
    }
    static bool IsInstanceValid() { return eng::Engine::Current() && static_cast<bool>(Cache()); }

private:
    static eng::Ref<T>& Cache() { return detail::Cached<SingletonMonoDontDestroy, T>(); }
};

/// One T per thread, made on the thread's first access.
template <typename T>
class Singleton {
public:
    static T& Instance() {
        thread_local T t;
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
        eng::Ref<T>& registered = First(*eng::Engine::Current());
        if (!registered) registered = detail::Registry<T>::FindInScenes();
        return registered.get();
    }
    static T* Instance() { return instance(); }

protected:
    void Awake() override {
        T* self = static_cast<T*>(this);
        eng::Ref<T>& registered = First(this->engine());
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
        const eng::Ref<T>& registered = First(this->engine());
        for (T* t : detail::Registry<T>::AllInScenes()) {
            if (t != registered.get() && !t->gameObject()->IsDestroyed()) this->engine().Destroy(t->gameObject());
        }
    }

    /// The first instance in `engine` (the one that stays).
    static eng::Ref<T>& First(eng::Engine& engine) {
        return engine.template Local<detail::CachedInstance<SingletonMono, T>>().instance;
    }

private:
    eng::ConnectionId sceneConnection_ = 0;
};

/// One T per thread, made before the thread first uses the class.
template <typename T>
class Singleton {
public:
    static T& instance() { return holder; }
    static T& Instance() { return holder; }

private:
    static inline thread_local T holder{};
};

}  // namespace fw
}  // namespace gb
