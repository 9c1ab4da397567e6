// Small general-purpose components of the game layer.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/core/Copied.h"
#include "engine/core/Signal.h"
#include "game/core/Singleton.h"

namespace gb {

/// Deactivates its object `TimeDisable` scaled seconds after each activation; an
/// earlier deactivation cancels the pending wait.
class AutoDisable : public eng::Cloneable<AutoDisable> {
public:
    float TimeDisable = 5;

protected:
    void OnEnable() override;
};

/// Forwards trigger contacts of its object to whoever listens.
class TriggerCallback : public eng::Copied<TriggerCallback> {
public:
    eng::Signal<eng::Collider&> TriggerEnterEvent;
    eng::Signal<eng::Collider&> TriggerExitEvent;
    eng::Signal<eng::Collider&> TriggerStayEvent;

    TriggerCallback() = default;
    /// The settings a copy keeps (see eng::Copied); anything else starts as in a new component.
    static constexpr auto CopiedFields() { return std::tuple<>(); }

    void OnTriggerEnter(eng::Collider& other) override { TriggerEnterEvent.Emit(other); }
    void OnTriggerExit(eng::Collider& other) override { TriggerExitEvent.Emit(other); }
    void OnTriggerStay(eng::Collider& other) override { TriggerStayEvent.Emit(other); }
};

/// Keeps the start-up scene's service objects unique across reloads of that scene:
/// the first object of a name stays (and survives loads when it is a root); a later
/// object of the same name is destroyed at once. The names are kept per engine: an
/// engine on another thread keeps objects of the same names of its own.
class GlobalData : public eng::Cloneable<GlobalData> {
public:
    using Cache = std::unordered_map<std::string, std::weak_ptr<eng::GameObject>>;
    static Cache& cache(eng::Engine& engine);

protected:
    void Awake() override;
};

/// Runs work queued from any thread on the main thread, once per frame. The queue is
/// the process's: it serves the one windowed game, whose engine runs on the main
/// thread (answers of the network's worker threads come back through it). Engines on
/// other threads (simulated matches) have no DoOnMainThread and queue nothing.
class DoOnMainThread : public fw::SingletonMono<DoOnMainThread> {
public:
    /// Safe from any thread.
    static void QueueOnMainThread(std::function<void()> action);
    /// Runs queued actions in order, including those queued by the actions, outside
    /// the lock.
    static void HandleTasks();
    /// Does nothing but make sure the instance has been looked up.
    void Initial() {}
    static size_t PendingCount();

protected:
    void Update() override { HandleTasks(); }

private:
    static std::mutex& tasksLock();
    static std::deque<std::function<void()>>& tasks();
};

}  // namespace gb
