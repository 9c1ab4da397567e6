/*
 * Switches objects off after a delay, keeps one live object per name, and drains a queue of
 * deferred calls. The three parts share no state: the name map belongs to one engine, while the
 * queue and its mutex are process-wide and the queue is touched only under that mutex.
 */
#include "game/core/Components.h"

#include "engine/core/Engine.h"

namespace gb {

void AutoDisable::OnEnable() {
    float wait = TimeDisable;
    // Deactivation stops the routines of the object's components, which cancels the
    // pending wait.
    StartRoutine([](AutoDisable* self, float seconds) -> eng::Routine {
        // Both values come in as parameters because the coroutine frame copies those; captures
        // would die with the temporary lambda while the wait is still pending.
        co_await eng::WaitSeconds(seconds);
        self->gameObject()->SetActive(false);
    }(this, wait));
}

GlobalData::Cache& GlobalData::cache(eng::Engine& engine) { return engine.Local<Cache>(); }

void GlobalData::Awake() {
    eng::GameObject* o = gameObject();
    if (!o->parent()) engine().DontDestroyOnLoad(o);
    Cache& names = cache(engine());
    auto it = names.find(o->name);
    if (it != names.end()) {
        auto existing = it->second.lock();
        if (existing && existing.get() != o && !existing->IsDestroyed()) {
            engine().Destroy(o);
            return;
        }
    }
    // Reached for a new name, an expired or destroyed holder, or this same object; a duplicate
    // returned earlier, leaving the survivor's entry intact.
    names[o->name] = o->Weak();
}

std::mutex& DoOnMainThread::tasksLock() {
    static std::mutex m;
    return m;
}

std::deque<std::function<void()>>& DoOnMainThread::tasks() {
    static std::deque<std::function<void()>> q;
    return q;
}

void DoOnMainThread::QueueOnMainThread(std::function<void()> action) {
    std::lock_guard lock(tasksLock());
    tasks().push_back(std::move(action));
}

size_t DoOnMainThread::PendingCount() {
    std::lock_guard lock(tasksLock());
    return tasks().size();
}

void DoOnMainThread::HandleTasks() {
    for (;;) {
        std::function<void()> action;
        {
            // The lock ends before the action runs: std::mutex is not recursive, so an action that
            // queues more work would otherwise deadlock.
            std::lock_guard lock(tasksLock());
            if (tasks().empty()) return;
            action = std::move(tasks().front());
            tasks().pop_front();
        }
        // Calling an empty std::function would throw, so empty entries are dropped.
        if (action) action();
    }
}

}  // namespace gb
