// The browser page's device store (contract in engine/kv/DeviceStore.h).
#include "engine/kv/DeviceStore.h"

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

namespace eng {
namespace {

// clang-format off
// One write-back at a time; a flush during one asks for one more after it, so the
// last commit always reaches IndexedDB. The page may refuse a write-back
// (Module.gbMayWrite, app/web/index.html): another tab of the game owns the profile,
// or wrote it after this one read it, and this copy must never replace that one. The
// store's file in memory stays as it is; only the browser's storage is left alone.
EM_JS(void, gb_web_sync_fs, (), {
    function allowed() {
        if (!Module["gbMayWrite"] || Module["gbMayWrite"]()) return true;
        if (!Module["gbWriteRefused"]) console.warn("Not saving: another tab of the game holds the profile");
        Module["gbWriteRefused"] = (Module["gbWriteRefused"] || 0) + 1;
        return false;
    }
    if (Module["gbSyncing"]) { Module["gbSyncAgain"] = true; return; }
    if (!allowed()) return;
    Module["gbSyncing"] = true;
    FS.syncfs(false, function done(err) {
        if (err) console.error("Saving to the browser's storage failed: " + err);
        if (Module["gbSyncAgain"]) {
            Module["gbSyncAgain"] = false;
            if (allowed()) {
                FS.syncfs(false, done);
                return;
            }
        }
        Module["gbSyncing"] = false;
        Module["gbSyncs"] = (Module["gbSyncs"] || 0) + 1;
    });
});
// clang-format on

class SyncedStore final : public KeyValueStore {
public:
    explicit SyncedStore(std::unique_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}

    // These calls go straight to the inner store and start no write-back; only Flush does.
    void SetInt(const std::string& k, int32_t v) override { inner_->SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner_->SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner_->SetString(k, v); }
    int32_t GetInt(const std::string& k, int32_t f) const override { return inner_->GetInt(k, f); }
    float GetFloat(const std::string& k, float f) const override { return inner_->GetFloat(k, f); }
    std::string GetString(const std::string& k, const std::string& f) const override {
        return inner_->GetString(k, f);
    }
    bool HasKey(const std::string& k) const override { return inner_->HasKey(k); }
    void DeleteKey(const std::string& k) override { inner_->DeleteKey(k); }
    void DeleteAll() override { inner_->DeleteAll(); }
    std::vector<std::string> Keys() const override { return inner_->Keys(); }

    bool Flush() override {
        // The inner commit must come first, since the write-back copies what the file system holds
        // at that point. It finishes later, so a result of true reports the inner commit and not
        // that IndexedDB has the data.
        bool committed = inner_->Flush();
        if (committed) gb_web_sync_fs();
        return committed;
    }

private:
    std::unique_ptr<KeyValueStore> inner_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeDeviceStore(const std::string& path) {
    return std::make_unique<SyncedStore>(MakeSqliteStore(path));
}

}  // namespace eng
