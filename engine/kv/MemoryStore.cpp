#include "engine/kv/KeyValueStore.h"
#include "engine/kv/MirroredStore.h"

namespace eng {
namespace {

// Nothing behind the mirror: every change is "durable" as soon as it is made.
class MemoryStore final : public kv_detail::MirroredStore {
public:
    bool Flush() override { return true; }

private:
    void OnSet(const std::string&, const kv_detail::Value&) override {}
    void OnDelete(const std::string&) override {}
    void OnDeleteAll() override {}
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace eng
