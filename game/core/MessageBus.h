// The in-process message bus: screens announce changes, listeners react.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/core/Singleton.h"

namespace gb {

enum class MessageBusType {
    NONE = 0,
    RequestUpdateRanking = 1,
    UpdatePlayerKillTutorial = 2,
    RequestUpdateShopItem = 3
};

struct Message {
    MessageBusType messageType = MessageBusType::NONE;
    std::any data;  // empty when absent

    Message() = default;
    explicit Message(MessageBusType type) : messageType(type) {}
    Message(MessageBusType type, std::any d) : messageType(type), data(std::move(d)) {}
};

/// A subscribed handler. The bus compares handlers by identity: subscribe and
/// unsubscribe the same MessageHandler object.
using MessageHandler = std::shared_ptr<std::function<void(const Message&)>>;
inline MessageHandler MakeMessageHandler(std::function<void(const Message&)> fn) {
    return std::make_shared<std::function<void(const Message&)>>(std::move(fn));
}

class MessageBus : public SingletonMono<MessageBus> {
public:
    /// Real seconds the bus may spend per frame on queued messages.
    static constexpr float MAX_FRAME_TIME = 0.016666668f;

    MessageBus();
    MessageBus(const MessageBus& o);

    /// Starts delivery; drops whatever was queued before.
    void Initialize();
    bool IsInit() const { return isInit; }
    static bool IsInitialize() { return isInitialize; }

    /// The same handler may be subscribed more than once.
    void Subscribe(MessageBusType type, const MessageHandler& handler);
    /// Removes the first subscription of this handler, if any.
    void Unsubscribe(MessageBusType type, const MessageHandler& handler);
    void SendMessage(const Message& message, bool immidiately);

    /// Queued; delivered by the bus's next per-frame update.
    static void Annouce(const Message& message);
    /// Delivered now, in the caller's stack.
    static void AnnouceHighPriorityMessage(const Message& message);

    size_t QueuedCount() const { return normalMSGs.size(); }
    std::unique_ptr<eng::Component> Clone() const override { return std::make_unique<MessageBus>(*this); }

protected:
    void Update() override;

private:
    void DispatchMessage(const Message& message);

    std::unordered_map<MessageBusType, std::vector<MessageHandler>> listeners;
    std::deque<Message> normalMSGs;
    float lastBreakTime = 0;
    bool isInit = false;
    // Whether a bus of this thread's game was initialised (per thread, like the
    // engine the bus lives in).
    static inline thread_local bool isInitialize = false;
};

}  // namespace gb
