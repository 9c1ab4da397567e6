/*
 * Delivers messages to the handlers subscribed to their type, either at once in the sender's stack
 * or from a first-in, first-out queue that Update drains within a time budget. Both paths end in
 * DispatchMessage. Messages may be queued before Initialize, but Update holds them until then and
 * Initialize clears them; immediate delivery does not wait for it.
 */
#include "game/core/MessageBus.h"

#include <algorithm>

namespace gb {

MessageBus::MessageBus() { listeners.reserve(50); }
// A copy starts with no listeners, an empty queue and isInit false, so it needs its own
// Initialize.
MessageBus::MessageBus(const MessageBus& o) : SingletonMono<MessageBus>(o) { listeners.reserve(50); }

void MessageBus::Initialize() {
    normalMSGs = {};
    isInitialize = true;
    isInit = true;
}

void MessageBus::Subscribe(MessageBusType type, const MessageHandler& handler) {
    auto& list = listeners[type];
    if (list.capacity() == 0) list.reserve(20);
    list.push_back(handler);
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
    auto it = listeners.find(type);
    if (it == listeners.end()) return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), handler);
    if (found != list.end()) list.erase(found);
}

void MessageBus::SendMessage(const Message& message, bool immidiately) {
    if (immidiately) {
        DispatchMessage(message);
    } else {
        normalMSGs.push_back(message);
    }
}

void MessageBus::Annouce(const Message& message) {
    if (auto* bus = Instance()) bus->SendMessage(message, false);
}

void MessageBus::AnnouceHighPriorityMessage(const Message& message) {
    if (auto* bus = Instance()) bus->DispatchMessage(message);
}

void MessageBus::DispatchMessage(const Message& message) {
    auto it = listeners.find(message.messageType);
    if (it == listeners.end()) return;
    // A snapshot: handlers may (un)subscribe while being called without changing who
    // is called now. The newest subscriber hears first.
    auto snapshot = it->second;
    for (auto h = snapshot.rbegin(); h != snapshot.rend(); ++h) {
        if (*h && **h) (**h)(message);
    }
}

void MessageBus::Update() {
    if (!isInit || normalMSGs.empty()) return;
    lastBreakTime = static_cast<float>(engine().RealtimeSinceStartup());
    while (!normalMSGs.empty()) {
        // Checked only between messages, so one slow handler can overrun the budget; the remainder
        // waits for the next frame.
        if (static_cast<float>(engine().RealtimeSinceStartup()) - lastBreakTime >= MAX_FRAME_TIME) break;
        // Taken off the queue before dispatch, because a handler may queue more messages or clear
        // the queue.
        Message m = std::move(normalMSGs.front());
        normalMSGs.pop_front();
        DispatchMessage(m);
    }
}

}  // namespace gb
