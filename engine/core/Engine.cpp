/*
 * Drives the per-frame calls of components and systems and owns the lifetime of scenes, objects
 * and routines. Components enter a registry and, while enabled, one sorted list per phase; Tick
 * walks those lists by index, so leaving only nulls an entry and the real removal waits for the
 * end of the frame. Destroy and in-frame scene loads likewise only queue work, which Tick carries
 * out after the last phase in a fixed order: destruction, compaction, loads. DestroyTreeNow is the
 * common path that tears down whole objects, whether for the queue, DestroyImmediate, a Single
 * load or the destructor.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "engine/core/Log.h"

namespace eng {
namespace {
// Per thread: see Engine::Current().
thread_local Engine* g_current = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

// Samples the clock so the first Tick measures from construction. The persistent scene is made
// first, which keeps it at the front of scenes_.
Engine::Engine(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), routines_(time_) {
    lastFrameClock_ = clock_->Now();
    persistent_ = NewScene(kPersistentSceneName);
    persistent_->loaded_ = true;
    g_current = this;
}

Engine::~Engine() {
    shuttingDown_ = true;
    // Objects go first so their OnDestroy can still reach the systems (physics
    // bodies, tweens); the systems follow; routines last.
    for (auto& s : scenes_) {
        auto roots = s->roots_;
        for (auto& r : roots) {
            if (!r->destroyPending_) {
                r->destroyPending_ = true;
                DestroyTreeNow(*r);
            }
        }
    }
    scenes_.clear();
    templates_.clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

void Engine::MakeCurrent() { g_current = this; }

size_t Engine::NextLocalSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::SetTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }
// The floor of 0.0001 s keeps the step positive. With a zero step the accumulator would never
// shrink, and Tick would run its four steps in each frame.
void Engine::SetFixedDeltaTime(float dt) { time_.fixedDeltaTime = std::max(1e-4f, dt); }

FrameClock Engine::SaveFrameClock() const {
    return {time_.time, time_.unscaledTime, time_.frameCount, fixedAccumulator_, time_.timeScale, time_.fixedDeltaTime};
}

void Engine::RestoreFrameClock(const FrameClock& clock) {
    time_.time = clock.time;
    time_.unscaledTime = clock.unscaledTime;
    time_.frameCount = clock.frameCount;
    fixedAccumulator_ = clock.fixedAccumulator;
    SetTimeScale(clock.timeScale);
    SetFixedDeltaTime(clock.fixedDeltaTime);
}

void Engine::StepFrame(double dt) {
    if (auto* v = dynamic_cast<VirtualClock*>(clock_.get())) {
        v->Advance(dt);
    } else {
        log::Error("StepFrame needs a VirtualClock; running one frame on the real clock");
    }
    Tick();
}

// --- the frame -------------------------------------------------------------------

void Engine::Tick() {
    inFrame_ = true;
    double now = clock_->Now();
    // A clock that went backwards gives 0 and a long stall gives at most maximumDeltaTime. The
    // excess is dropped, since lastFrameClock_ moves to now in either case.
    float unscaled = static_cast<float>(std::clamp(now - lastFrameClock_, 0.0, double(time_.maximumDeltaTime)));
    lastFrameClock_ = now;
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = time_.paused ? 0.0f : unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;
    time_.frameCount++;

    // Start: components become started in the order they were enabled. Entries are
    // read by index because a Start may enable (append) or destroy (null) others.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c || c->started_ || c->registryIndex_ < 0) continue;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();

    // The list is read by index: a call may enable (join) or disable (leave) others. A
    // component that joins after the one being called is reached later in the pass,
    // one that joins before it waits for the next frame; one registered during the
    // pass has not started yet.
    auto forEachLive = [this](Phase phase, bool Component::*uses, auto&& fn) {
        PhaseList& list = phases_[phase];
        for (size_t i = 0; i < list.members.size(); ++i) {
            Component* c = list.members[i].component;
            if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
            list.cursor = i;
            list.joinedBefore = 0;
            fn(c);
            // Insertions before the running member pushed it up. If i was 5 and one joined at
            // index 2, the member now sits at 6; without the correction the loop would call it a
            // second time.
            i += list.joinedBefore;
            // Read again: the call may have destroyed and unregistered it.
            if (list.members[i].component == c && !(c->*uses)) LeavePhase(c, phase);
        }
        // Marks that no pass is running, so later joins are not counted.
        list.cursor = SIZE_MAX;
    };

    // Fixed steps. The accumulator is in scaled time so slow motion steps physics
    // less often, unless the fixed step is shortened with the time scale.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // With a step of 0.02 an accumulator of 0.05 runs two steps and keeps 0.01 for the next frame.
    // The 1e-7 lets a sum that rounding left just short of a step still count as one.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < 4) {
        forEachLive(kFixedPhase, &Component::usesFixedUpdate_, [](Component* c) { c->FixedUpdate(); });
        for (auto& s : systems_) s->FixedStep(*this, time_.fixedDeltaTime);
        fixedAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    // After four steps at most one step of debt is kept: 0.2 with a step of 0.02 leaves 0.12, cut
    // to 0.02, so a slow stretch does not build a growing backlog.
    if (steps == 4) fixedAccumulator_ = std::min(fixedAccumulator_, double(time_.fixedDeltaTime));
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    forEachLive(kUpdatePhase, &Component::usesUpdate_, [](Component* c) { c->Update(); });
    routines_.ResumeUpdatePhase();
    for (auto& s : systems_) s->Update(*this);
    forEachLive(kLatePhase, &Component::usesLateUpdate_, [](Component* c) { c->LateUpdate(); });
    routines_.ResumeEndOfFramePhase();
    for (auto& s : systems_) s->EndOfFrame(*this);

    // Destruction leaves holes, so compaction follows it, and no phase pass is running by then.
    // Loads come last with inFrame_ still true, so a LoadScene called by a scene builder waits for
    // the next frame.
    FlushDestroyQueue();
    CompactRegistry();
    RunPendingLoads();
    inFrame_ = false;
}

// --- registry --------------------------------------------------------------------

void Engine::Register(Component* c) {
    if (c->registryIndex_ >= 0) return;
    c->registryIndex_ = static_cast<long>(registry_.size());
    registry_.push_back(c);
    // The number only grows and is not reused, so it fixes a component's place in each phase even
    // after compaction changes its registry index.
    c->registrationOrder_ = nextOrder_++;
    if (c->onEnableCalled_) JoinPhases(c);
}

void Engine::JoinPhases(Component* c) {
    const bool uses[kPhaseCount] = {c->usesFixedUpdate_, c->usesUpdate_, c->usesLateUpdate_};
    for (size_t p = 0; p < kPhaseCount; ++p) {
        if (!uses[p] || c->phaseSlot_[p] >= 0) continue;
        PhaseList& list = phases_[p];
        auto& m = list.members;
        // Holes keep their order number, so the list stays sorted for the search. Joining a list
        // of 3, 7, 9 with order 5 gives index 1.
        auto at = std::lower_bound(m.begin(), m.end(), c->registrationOrder_,
                                   [](const PhaseList::Member& e, uint64_t order) { return e.order < order; });
        size_t index = static_cast<size_t>(at - m.begin());
        // Order numbers are unique, so an equal entry can only be this component's own hole.
        if (at != m.end() && at->order == c->registrationOrder_) {
            at->component = c;  // back into the hole it left this frame
            --list.holes;
        } else {
            m.insert(at, {c, c->registrationOrder_});
            // The insertion moved the later members up by one; a stale slot would make LeavePhase
            // clear the wrong member.
            for (size_t i = index + 1; i < m.size(); ++i)
                if (m[i].component) m[i].component->phaseSlot_[p] = static_cast<long>(i);
            if (list.cursor != SIZE_MAX && index <= list.cursor) ++list.joinedBefore, ++list.cursor;
        }
        c->phaseSlot_[p] = static_cast<long>(index);
    }
}

void Engine::LeavePhases(Component* c) {
    for (size_t p = 0; p < kPhaseCount; ++p) LeavePhase(c, static_cast<Phase>(p));
}

// Only clears the entry and does not erase it, so the indexes of a running pass and the slots of
// other members hold until CompactRegistry. Does nothing if the component is not in the phase.
void Engine::LeavePhase(Component* c, Phase phase) {
    long& slot = c->phaseSlot_[phase];
    if (slot < 0) return;
    phases_[phase].members[static_cast<size_t>(slot)].component = nullptr;
    slot = -1;
    ++phases_[phase].holes;
}

void Engine::Unregister(Component* c) {
    if (c->registryIndex_ < 0) return;
    registry_[static_cast<size_t>(c->registryIndex_)] = nullptr;
    c->registryIndex_ = -1;
    ++registryHoles_;
    LeavePhases(c);
    // The component may be freed right after this, and Tick would otherwise read a dangling
    // pointer from the start list.
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

// Closes the holes while keeping the order, then rewrites the stored indexes, through which
// Unregister and LeavePhase find their entries. It must not run during a phase pass, which holds
// an index into the list.
void Engine::CompactRegistry() {
    if (registryHoles_ != 0) {
        registry_.erase(std::remove(registry_.begin(), registry_.end(), nullptr), registry_.end());
        for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = static_cast<long>(i);
        registryHoles_ = 0;
    }
    for (size_t p = 0; p < kPhaseCount; ++p) {
        PhaseList& list = phases_[p];
        if (list.holes == 0) continue;
        std::erase_if(list.members, [](const PhaseList::Member& e) { return e.component == nullptr; });
        for (size_t i = 0; i < list.members.size(); ++i)
            list.members[i].component->phaseSlot_[p] = static_cast<long>(i);
        list.holes = 0;
    }
}

size_t Engine::ComponentCount() const { return registry_.size() - registryHoles_; }

// --- objects ---------------------------------------------------------------------

Scene* Engine::NewScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, nextSceneHandle_++));
    return scenes_.back().get();
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(this, name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(obj));
        raw->activeInHierarchy_ = parent->scene_ && parent->activeInHierarchy_;
    } else {
        if (!active_) {
            active_ = NewScene("Untitled");
            active_->loaded_ = true;
        }
        raw->scene_ = active_;
        active_->roots_.push_back(std::move(obj));
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

GameObject* Engine::CreateTemplate(const std::string& name) {
    auto obj = std::make_shared<GameObject>(this, name);
    templates_.push_back(obj);
    return obj.get();
}

// Copies the tree depth first and records each object and its copy in the map. Parts marked for
// destruction are left out. Scene and active state are left to Instantiate, which sets them once
// the tree is complete.
std::shared_ptr<GameObject> Engine::CloneTree(const GameObject& src, CloneMap& map) {
    auto copy = std::make_shared<GameObject>(this, src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.SetLocalPosition(src.transform_.LocalPosition());
    copy->transform_.SetLocalRotation(src.transform_.LocalRotation());
    copy->transform_.SetLocalScale(src.transform_.LocalScale());
    map.Add(&src, copy.get());
    for (auto& c : src.components_) {
        if (c->destroyPending_) continue;
        auto cc = c->Clone();
        if (!cc) {
            log::Error("Instantiate: a component of '{}' cannot be copied and was left out", src.name);
            continue;
        }
        cc->owner_ = copy.get();
        copy->components_.push_back(std::move(cc));
        copy->ForgetLookups();
    }
    for (auto& ch : src.children_) {
        if (ch->destroyPending_) continue;
        auto cch = CloneTree(*ch, map);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    auto copy = CloneTree(original, map);
    GameObject* raw = copy.get();
    std::function<void(GameObject&)> remap = [&](GameObject& o) {
        for (auto& c : o.components_) c->OnCloned(map);
        for (auto& ch : o.children_) remap(*ch);
    };
    // Runs only after the whole tree is copied, so that a component in the first child can already
    // find the copy of the second child in the map.
    remap(*raw);
    Scene* scene = nullptr;
    if (parent) {
        raw->parent_ = parent;
        raw->transform_.LocalChanged();  // the copy's components may have read its pose already
        scene = parent->scene_;
        parent->children_.push_back(std::move(copy));
    } else {
        if (!active_) {
            active_ = NewScene("Untitled");
            active_->loaded_ = true;
        }
        scene = active_;
        active_->roots_.push_back(std::move(copy));
    }
    if (scene) {
        raw->SetSceneRecursive(scene);
        raw->RefreshActive(parent ? parent->activeInHierarchy_ : true);
    } else {
        raw->scene_ = nullptr;
    }
    return raw;
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (auto& ch : o.children_) mark(*ch);
    };
    // Always deferred, even between frames: the caller may be a hook of this very
    // object (a duplicate service removing itself in Awake).
    mark(*object);
    // Only the top object is queued, by weak reference: if something else frees it before the
    // flush, the entry is skipped.
    destroyQueue_.push_back(object->Weak());
}

void Engine::FlushDestroyed() { FlushDestroyQueue(); }

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    // The queue holds a raw pointer, so life_ goes with it as a weak token that shows whether the
    // component still exists at the flush.
    componentDestroyQueue_.emplace_back(component, component->life_);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (auto& ch : o.children_) mark(*ch);
    };
    mark(*object);
    DestroyTreeNow(*object);
}

// Switches off parents before children. OnDisable goes only to components whose OnEnable ran,
// while routines are stopped for all components, even those on objects that were already inactive.
void Engine::DisableTree(GameObject& o) {
    if (o.activeInHierarchy_) {
        o.activeInHierarchy_ = false;
        for (auto& c : o.components_) {
            if (c->onEnableCalled_) {
                c->MarkEnabled(false);
                c->OnDisable();
            }
        }
    }
    for (auto& c : o.components_) routines_.StopOwner(c.get());
    auto snapshot = o.children_;
    for (auto& ch : snapshot) DisableTree(*ch);
}

// Makes two walks: the whole tree is disabled first, then OnDestroy goes from the leaves up to the
// root, so a component's OnDestroy comes after its whole tree was switched off. The root leaves
// its parent last.
void Engine::DestroyTreeNow(GameObject& root) {
    auto keep = root.shared_from_this();  // stays alive until we are done
    DisableTree(root);
    std::function<void(GameObject&)> destroyPost = [&](GameObject& o) {
        auto snapshot = o.children_;
        for (auto& ch : snapshot) destroyPost(*ch);
        for (auto& c : o.components_) {
            if (c->awoken_) {
                // Cleared before the call, so that a nested destruction of the same object does
                // not call OnDestroy twice.
                c->awoken_ = false;
                c->OnDestroy();
            }
            routines_.StopOwner(c.get());
            Unregister(c.get());
        }
        objectDestroyed.Emit(o);
        for (auto& s : systems_) s->OnObjectDestroyed(o);
    };
    destroyPost(root);
    root.DetachFromParent();
}

void Engine::FlushDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taken out of the member so hooks can queue more while this batch is walked; the outer
        // loop picks those up.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& [c, life] : comps) {
            if (life.expired()) continue;
            if (c->onEnableCalled_) {
                c->MarkEnabled(false);
                c->OnDisable();
            }
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            routines_.StopOwner(c);
            Unregister(c);
            auto& list = c->owner_->components_;
            // Read before the erase below, which may free the component and with it owner_.
            GameObject* owner = c->owner_;
            list.erase(std::remove_if(list.begin(), list.end(), [comp = c](auto& p) { return p.get() == comp; }),
                       list.end());
            owner->ForgetLookups();
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) DestroyTreeNow(*o);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene_) return;
    if (object->parent_) {
        log::Warn("DontDestroyOnLoad only works for root objects ('{}' has a parent)", object->name);
        return;
    }
    if (object->scene_ == persistent_) return;
    auto& roots = object->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [object](auto& p) { return p.get() == object; });
    if (it == roots.end()) return;
    // Holds the object while it is in neither list; the erase may drop its last owner.
    auto self = *it;
    roots.erase(it);
    persistent_->roots_.push_back(self);
    object->SetSceneRecursive(persistent_);
}

GameObject* Engine::FindObject(const std::string& name) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
        if (o.name == name && !o.destroyPending_) return &o;
        for (auto& ch : o.children_)
            if (auto* f = search(*ch)) return f;
        return nullptr;
    };
    for (Scene* s : LoadedScenes())
        for (auto& r : s->roots_)
            if (auto* f = search(*r)) return f;
    return nullptr;
}

// --- scenes ----------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

Scene* Engine::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && s->loaded_) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

void Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!HasScene(name)) {
        log::Error("Scene '{}' is not registered", name);
        return;
    }
    // A Single load destroys objects whose hooks may be on the call stack, so inside a frame it
    // waits until the phases are over.
    if (inFrame_) {
        pendingLoads_.push_back({name, mode, nullptr, 0});
    } else {
        PerformLoad(name, mode);
    }
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->sceneName = name;
    if (!HasScene(name)) {
        log::Error("Scene '{}' is not registered", name);
        op->isDone = true;
        return op;
    }
    // One frame of "loading" so callers polling the flag see it go from false to true.
    pendingLoads_.push_back({name, mode, op, 1});
    return op;
}

void Engine::RunPendingLoads() {
    if (pendingLoads_.empty()) return;
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& l : loads) {
        if (l.framesLeft > 0) {
            --l.framesLeft;
            if (l.async) l.async->progress = 0.9f;
            pendingLoads_.push_back(std::move(l));
            continue;
        }
        PerformLoad(l.name, l.mode);
        if (l.async) {
            l.async->progress = 1;
            l.async->isDone = true;
        }
    }
}

void Engine::PerformLoad(const std::string& name, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        for (auto& s : scenes_) {
            if (s.get() == persistent_ || !s->loaded_) continue;
            auto roots = s->roots_;
            for (auto& r : roots) {
                // A hook of an earlier root may have moved this one to another scene, for example
                // with DontDestroyOnLoad; it is then kept.
                if (r->scene_ != s.get()) continue;
                std::function<void(GameObject&)> mark = [&](GameObject& o) {
                    o.destroyPending_ = true;
                    for (auto& ch : o.children_) mark(*ch);
                };
                mark(*r);
                DestroyTreeNow(*r);
            }
            s->loaded_ = false;
        }
        scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                     [this](auto& s) { return s.get() != persistent_ && !s->loaded_; }),
                      scenes_.end());
        active_ = nullptr;
    }
    Scene* scene = NewScene(name);
    scene->loaded_ = true;
    Scene* previous = active_;
    active_ = scene;  // the builder's objects go into the new scene
    // The public load calls check HasScene first. Without that check, operator[] would insert an
    // empty builder and calling it would throw.
    builders_[name](*this, *scene);
    // An additive load gives the active place back, but its scene stays active when there was none
    // before.
    if (mode == LoadSceneMode::Additive && previous) active_ = previous;
    log::Debug("Scene loaded: {}", name);
    sceneLoaded.Emit(*scene, mode);
    FlushDestroyQueue();  // duplicates removed by the new scene's objects go now
}

}  // namespace eng
