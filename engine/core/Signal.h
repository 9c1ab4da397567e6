// A multicast signal: handlers connected to it are called in connection order.
//
// Safe against changes during dispatch: a dispatch calls the handlers that were
// connected when it began; a handler disconnected during the dispatch is not called
// afterwards, one connected during it is first called by the next dispatch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace eng {

using ConnectionId = unsigned long long;

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    ConnectionId Connect(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{++lastId_, std::move(handler), true});
        slots_.push_back(slot);
        return slot->id;
    }

    /// Returns false when the id is not (or no longer) connected.
    bool Disconnect(ConnectionId id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->connected = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    void DisconnectAll() {
        for (auto& s : slots_) s->connected = false;
        slots_.clear();
    }

    void Emit(Args... args) const {
        if (slots_.empty()) return;
        auto snapshot = slots_;  // keeps slots alive even if disconnected meanwhile
        for (auto& s : snapshot) {
            if (s->connected && s->fn) s->fn(args...);
        }
    }
    void operator()(Args... args) const { Emit(args...); }

    size_t Count() const { return slots_.size(); }

private:
    struct Slot {
        ConnectionId id;
        Handler fn;
        bool connected;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    ConnectionId lastId_ = 0;
};

/// Disconnects on destruction; lets an object tie a subscription to its lifetime.
template <typename... Args>
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Signal<Args...>& s, ConnectionId id) : signal_(&s), id_(id) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept : signal_(o.signal_), id_(o.id_) { o.signal_ = nullptr; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Reset();
            signal_ = o.signal_;
            id_ = o.id_;
            o.signal_ = nullptr;
        }
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() {
        if (signal_) signal_->Disconnect(id_);
        signal_ = nullptr;
    }

private:
    Signal<Args...>* signal_ = nullptr;
    ConnectionId id_ = 0;
};

}  // namespace eng
