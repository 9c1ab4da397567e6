/*
 * Drives coroutines frame by frame. Start takes over a coroutine frame, records it in an Entry and
 * runs it to its first wait; the awaiters then call Suspend or StartChild to store what it waits
 * for. The two Resume phases test those waits and continue the ready routines through ResumeEntry.
 * Finish destroys the frame, while the Entry itself stays in entries_ until Compact runs at the
 * end of a phase. The rest of the code refers to routines by id, since a routine can stop others,
 * or itself, while it runs.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// The exception ends only this routine. The coroutine then reaches its final suspend point and is
// cleaned up like a finished one, and a parent awaiting it goes on without seeing the exception.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::Error("Routine ended by an exception: {}", e.what());
    } catch (...) {
        log::Error("Routine ended by an unknown exception");
    }
}

bool Routine::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    if (!s) {
        log::Error("A routine was awaited outside the scheduler");
        return false;
    }
    RoutineHandle child = s->StartChild(parent, std::move(*this));
    // Returning false continues the parent at once, which is right when the child already ended
    // during its first run. True leaves the parent suspended until the update phase sees the child
    // gone.
    return child != 0 && s->IsRunning(child);
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    if (RoutineScheduler* s = h.promise().scheduler) {
        s->Suspend(h, std::move(wait));
    } else {
        log::Error("A routine waited outside the scheduler; it will not resume");
    }
}

void Completion::await_suspend(Routine::Handle h) const {
    RoutineWait w{RoutineWait::Kind::Completion};
    // Sharing the flag keeps it alive for the wait even if every Completion copy is gone.
    w.completed = done_;
    detail::WaitAwaiter{std::move(w)}.await_suspend(h);
}

struct RoutineScheduler::Entry {
    RoutineHandle id = 0;
    Routine::Handle handle;
    const void* owner = nullptr;
    RoutineHandle parent = 0;
    RoutineWait wait;
    int64_t frame = 0;  // frame in which it last suspended
    bool suspendedInEnd = false;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

RoutineScheduler::Entry* RoutineScheduler::FindByHandle(Routine::Handle h) const {
    // Few routines run at once; a linear scan from the newest is cheap and avoids a
    // second index to keep in step.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (!(*it)->done && (*it)->handle == h) return it->get();
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    // Set before the first resume, because the awaiters find the scheduler through the promise.
    h.promise().scheduler = this;
    auto entry = std::make_unique<Entry>();
    // Ids start at 1 and are not reused, so 0 can mean none and an old id finds nothing.
    entry->id = ++nextId_;
    entry->handle = h;
    entry->owner = owner;
    entry->frame = time_.frameCount;
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    byId_[e->id] = e;
    RoutineHandle id = e->id;
    ResumeEntry(*e);
    // The routine may have run to its end already, so the id returned here need not be running.
    return id;
}

RoutineHandle RoutineScheduler::StartChild(Routine::Handle parent, Routine child) {
    Entry* p = FindByHandle(parent);
    if (!p) return 0;
    RoutineHandle parentId = p->id;
    // The child takes the parent's owner, so StopOwner ends both.
    const void* owner = p->owner;
    RoutineHandle id = Start(std::move(child), owner);
    if (Entry* c = Find(id)) c->parent = parentId;
    // The parent is looked up again by id because the child has just run code that may have
    // changed the entries.
    if (Entry* pp = Find(parentId)) {
        pp->wait = RoutineWait{RoutineWait::Kind::Child};
        pp->wait.child = id;
        pp->frame = time_.frameCount;
    }
    return id;
}

void RoutineScheduler::Suspend(Routine::Handle h, RoutineWait wait) {
    Entry* e = FindByHandle(h);
    if (!e) return;
    switch (wait.kind) {
        // The deadline counts from the moment of suspension: waiting 0.5 seconds at time 2.0 ends
        // at 2.5.
        case RoutineWait::Kind::ScaledSeconds: wait.deadline = time_.time + wait.seconds; break;
        case RoutineWait::Kind::RealSeconds: wait.deadline = time_.unscaledTime + wait.seconds; break;
        default: break;
    }
    e->wait = std::move(wait);
    e->frame = time_.frameCount;
    e->suspendedInEnd = inEndPhase_;
}

void RoutineScheduler::ResumeEntry(Entry& e) {
    RoutineHandle id = e.id;
    // While this is set, Finish only records a stop request, since the frame of an executing
    // coroutine must not be destroyed.
    e.running = true;
    e.wait = RoutineWait{};
    e.handle.resume();
    // The entry may have moved in memory? No: entries are heap-allocated and stable.
    Entry* again = Find(id);
    if (!again) return;
    again->running = false;
    // The final suspend keeps the frame alive after the last statement, so its promise can still
    // be read here before Finish destroys it.
    if (again->handle.promise().finished || again->stopRequested) Finish(*again);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.done) return;
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    // Marked done and dropped from the index before the frame is destroyed: destructors of its
    // locals may call the scheduler, and must then find this routine gone.
    e.done = true;
    byId_.erase(e.id);
    // A stopped parent takes its awaited child along; if that child has already ended, Stop finds
    // nothing.
    if (e.wait.kind == RoutineWait::Kind::Child) Stop(e.wait.child);
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle);
    if (!e) return false;
    Finish(*e);
    return true;
}

void RoutineScheduler::StopOwner(const void* owner) {
    std::vector<RoutineHandle> ids;
    for (auto& e : entries_)
        if (!e->done && e->owner == owner) ids.push_back(e->id);
    // Stopping runs destructors, which could start routines and grow entries_, so ids are
    // collected first.
    for (auto id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    Entry* e = Find(handle);
    // A routine that asked for its own stop counts as ended even before its frame is gone.
    return e && !e->done && !e->stopRequested;
}

size_t RoutineScheduler::Count() const { return byId_.size(); }

void RoutineScheduler::ResumeUpdatePhase() {
    inEndPhase_ = false;
    std::vector<RoutineHandle> ids;
    ids.reserve(entries_.size());
    for (auto& e : entries_)
        if (!e->done) ids.push_back(e->id);
    constexpr double kEps = 1e-6;  // frame steps accumulate rounding error
    for (RoutineHandle id : ids) {
        Entry* e = Find(id);
        // A wait made in this frame is not tested until the next, so even a wait of zero seconds
        // lasts one frame.
        if (!e || e->running || e->frame >= time_.frameCount) continue;
        bool ready = false;
        switch (e->wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::EndOfFrame: ready = false; break;
            case RoutineWait::Kind::ScaledSeconds: ready = time_.time + kEps >= e->wait.deadline; break;
            case RoutineWait::Kind::RealSeconds: ready = time_.unscaledTime + kEps >= e->wait.deadline; break;
            case RoutineWait::Kind::Until: ready = !e->wait.predicate || e->wait.predicate(); break;
            // Parents stand before their children in entries_, so a child that finishes in this
            // pass lets its parent continue in the next frame's pass.
            case RoutineWait::Kind::Child: ready = !IsRunning(e->wait.child); break;
            case RoutineWait::Kind::Completion: ready = !e->wait.completed || *e->wait.completed; break;
        }
        e = Find(id);  // a predicate may have stopped it
        if (ready && e && !e->running) ResumeEntry(*e);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFramePhase() {
    inEndPhase_ = true;
    std::vector<RoutineHandle> ids;
    for (auto& e : entries_)
        if (!e->done && e->wait.kind == RoutineWait::Kind::EndOfFrame) ids.push_back(e->id);
    for (RoutineHandle id : ids) {
        Entry* e = Find(id);
        if (!e || e->running || e->wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        // A routine that began this wait in the update phase of frame 8 resumes at the end of
        // frame 8. One that began it in the end phase of frame 8 resumes at the end of frame 9, so
        // a loop on this wait runs once per frame.
        if (e->frame < time_.frameCount || !e->suspendedInEnd) ResumeEntry(*e);
    }
    inEndPhase_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->done && !e->running; }),
                   entries_.end());
}

}  // namespace eng
