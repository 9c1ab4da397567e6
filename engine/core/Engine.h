// The engine: loaded scenes, the frame loop, routines and the systems plugged in
// (physics, tweens, rendering...).
//
// One frame (Tick):
//   1. time: read the clock, compute unscaled and scaled frame time;
//   2. (reserved: background loads advance at the end of the frame, step 10);
//   3. Start of components that have not started yet and are active and enabled;
//   4. fixed steps: as many fixedDeltaTime steps as scaled time allows (at most 4):
//      FixedUpdate of components, then each system's FixedStep (physics steps and
//      delivers its trigger events here, after its step);
//   5. Update of components;
//   6. routines waiting for the next frame, for seconds or for a condition resume;
//   7. each system's Update (tweens step here);
//   8. LateUpdate of components;
//   9. routines waiting for the end of the frame resume; systems' EndOfFrame;
//  10. deferred destruction: objects and components destroyed during the frame are
//      disabled, told OnDestroy and freed; then scene loads asked for in this frame
//      are carried out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"

namespace eng {

class Engine;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

/// A background scene load. isDone becomes true in the frame the scene is loaded.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0;
    bool isDone = false;
};

/// A plug-in of the frame loop. Every hook is optional.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(Engine& engine, float dt) {
        (void)engine;
        (void)dt;
    }
    virtual void Update(Engine& engine) { (void)engine; }
    virtual void EndOfFrame(Engine& engine) { (void)engine; }
    /// An object is about to be freed (its components already had OnDestroy).
    virtual void OnObjectDestroyed(GameObject& object) { (void)object; }
};

class Engine {
public:
    explicit Engine(std::shared_ptr<Clock> clock = std::make_shared<VirtualClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine most recently created on the calling thread and still alive (static
    /// accessors of game services use it); null on a thread that has none. Per thread:
    /// a program may run one engine on each of several threads (the simulator plays
    /// matches side by side that way), and each thread sees only its own. An engine is
    /// created, run and destroyed on one thread.
    static Engine* Current();
    /// Makes this engine the calling thread's current one again (a program that runs a
    /// second engine on its thread for a while, and comes back to this one).
    void MakeCurrent();

    /// State that belongs to this engine: a value-initialised T made on first use and
    /// destroyed with the engine, after its objects, systems and routines (so a
    /// component's OnDestroy may still reach it). This is the home of what would
    /// otherwise be a process-wide static (a service's cached instance, a list of
    /// objects by name, a signal among the engine's objects): two engines never share
    /// it, on one thread or on several. Like the rest of an engine it is used from the
    /// engine's thread only.
    template <typename T>
    T& Local() {
        const size_t slot = LocalSlot<T>();
        if (slot >= locals_.size()) locals_.resize(slot + 1);
        std::shared_ptr<void>& value = locals_[slot];
        if (!value) value = std::make_shared<T>();
        return *static_cast<T*>(value.get());
    }

    // --- time -----------------------------------------------------------------
    const Time& time() const { return time_; }
    void SetTimeScale(float scale);
    /// Stops scaled time (see Time::paused) without touching the time scale.
    void SetPaused(bool paused) { time_.paused = paused; }
    void SetFixedDeltaTime(float dt);
    /// Real (unscaled) seconds since start, read from the clock now, not at frame start.
    double RealtimeSinceStartup() const { return clock_->Now(); }
    Clock& clock() { return *clock_; }
    /// The frame loop's time now (call between frames), and putting it back: the next
    /// frame then runs as if it followed the frame that was saved.
    FrameClock SaveFrameClock() const;
    void RestoreFrameClock(const FrameClock& clock);
    /// Only for engines running on a VirtualClock: advance it by dt, then Tick().
    void StepFrame(double dt);

    /// Runs one frame (see the top of this file).
    void Tick();
    bool InFrame() const { return inFrame_; }

    // --- objects --------------------------------------------------------------
    /// A new object at the root of the active scene, or under `parent`.
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    /// An object that belongs to no scene, for Instantiate. Owned by the engine.
    GameObject* CreateTemplate(const std::string& name);
    /// Deep copy of `original` (its tree and components) placed under `parent`, or at
    /// the root of the active scene.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Marked at once (IsDestroyed() is true, no more hooks), freed at the end of the
    /// current frame, or of the next one when called between frames, or by
    /// FlushDestroyed(), or at the end of a scene load.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Frees what Destroy marked, now. Only for callers outside any hook (tests, tools).
    void FlushDestroyed();
    /// Destroyed now. Never call it on an object whose code is running.
    void DestroyImmediate(GameObject* object);
    /// The object (a root) is moved to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry_) {
            if (!c || c->destroyPending_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : registry_) {
            if (!c || c->destroyPending_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    /// First object with this name among the loaded scenes' roots and their trees.
    GameObject* FindObject(const std::string& name) const;
    size_t ComponentCount() const;

    // --- scenes ---------------------------------------------------------------
    using SceneBuilder = std::function<void(Engine&, Scene&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    /// Loads a registered scene. Outside a frame it happens at once; inside, at the
    /// end of the current frame. Single mode unloads every loaded scene except the
    /// one that survives loads. Unknown names log an error and do nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// The load is carried out over the following frames; the returned record
    /// reports progress and isDone.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* ActiveScene() const { return active_; }
    Scene* GetSceneByName(const std::string& name) const;
    /// The loaded scenes, the one that survives loads first.
    std::vector<Scene*> LoadedScenes() const;
    Signal<Scene&, LoadSceneMode> sceneLoaded;

    // --- routines and systems -------------------------------------------------
    RoutineScheduler& routines() { return routines_; }
    /// A routine owned by no component: ends only by Stop or at engine shutdown.
    RoutineHandle StartRoutine(Routine routine) { return routines_.Start(std::move(routine), this); }

    /// Systems run in the order added. The engine owns them.
    template <typename T, typename... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemLookups_.clear();  // a type remembered as missing may be here now
        return raw;
    }
    /// The first system of type T (or derived from it). Remembered per type: systems
    /// are looked up many times per frame and never removed.
    template <typename T>
    T* GetSystem() const {
        const std::type_info* key = &typeid(T);
        for (const auto& [type, system] : systemLookups_)
            if (type == key) return static_cast<T*>(system);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemLookups_.emplace_back(key, found);
        return found;
    }

    /// Raised when an object is about to be freed.
    Signal<GameObject&> objectDestroyed;

    /// The application left the foreground (true: focus lost, minimised, sent to the
    /// background by the system, closing) or came back (false). The engine never raises
    /// it itself: the platform layer (or a test) does. Listeners write out what must
    /// survive the process being killed right afterwards.
    Signal<bool> applicationPause;

    /// This frame's player input (fed by the backend; empty headless).
    Input& input() { return input_; }
    const Input& input() const { return input_; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void Unregister(Component* c);
    void AwakeAndEnable(GameObject& o);
    void DisableTree(GameObject& o);
    void DestroyTreeNow(GameObject& o);
    void FlushDestroyQueue();
    void PerformLoad(const std::string& name, LoadSceneMode mode);
    void RunPendingLoads();
    void CompactRegistry();
    Scene* NewScene(const std::string& name);
    std::shared_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map);

    // Local<T>() values. The first member, so the last destroyed: everything else the
    // engine owns may still use them while it goes.
    std::vector<std::shared_ptr<void>> locals_;
    std::shared_ptr<Clock> clock_;
    Time time_;
    double lastFrameClock_ = 0;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool shuttingDown_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::unordered_map<std::string, SceneBuilder> builders_;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncSceneLoad> async;
        int framesLeft;
    };
    std::vector<PendingLoad> pendingLoads_;

    std::vector<std::shared_ptr<GameObject>> templates_;
    std::vector<Component*> registry_;
    size_t registryHoles_ = 0;
    // Per frame phase (fixed, update, late), the enabled components (OnEnable ran, no
    // OnDisable since) that may still use it, in registration order. Pooled and hidden
    // objects are then not even looked at, and one found not to use a phase leaves that
    // phase's list for good: most components (colliders, bodies, data holders) do
    // nothing per frame, and most that do use only one phase.
    enum Phase : size_t { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };
    struct PhaseList {
        struct Member {
            Component* component;  // null: left (a hole until the end of the frame)
            uint64_t order;        // registration order, kept by holes too
        };
        std::vector<Member> members;
        size_t holes = 0;
        // While this phase's pass runs: the member being called, and how many members
        // joined before it during the call (the pass steps over them).
        size_t cursor = SIZE_MAX;
        size_t joinedBefore = 0;
    };
    std::array<PhaseList, kPhaseCount> phases_;
    uint64_t nextOrder_ = 0;
    void JoinPhases(Component* c);
    void LeavePhases(Component* c);
    void LeavePhase(Component* c, Phase phase);
    friend class Component;
    std::vector<Component*> pendingStart_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::pair<Component*, std::weak_ptr<int>>> componentDestroyQueue_;

    RoutineScheduler routines_;
    Input input_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const std::type_info*, EngineSystem*>> systemLookups_;

    // Local<T>(): one slot per type, numbered process-wide on the type's first use (the
    // numbering is the only shared part, and it is fixed once given).
    static size_t NextLocalSlot();
    template <typename T>
    static size_t LocalSlot() {
        static const size_t slot = NextLocalSlot();
        return slot;
    }
};

}  // namespace eng
