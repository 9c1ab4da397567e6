// Fuzz target of the profile reader: any bytes stored under "USER_DATA_PREF".
//
// What must hold for every input:
//  - reading never crashes, throws out or hangs;
//  - no record: the text was kept aside verbatim and the original key is untouched;
//  - a record: its own text reads back to an equal record, and reading the input over
//    a default record (UserData::FromJson) gives the same record.
// A broken property aborts, so the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/kv/KeyValueStore.h"
#include "game/core/Store.h"
#include "game/profile/PrefsKeys.h"
#include "game/profile/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    using gb::PrefsKeys::USER_DATA_PREF;
    gb::SetGameStore(eng::MakeMemoryStore());
    eng::KeyValueStore& store = gb::GameStore();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store.SetString(USER_DATA_PREF, text);

    const std::optional<gb::UserData> record = gb::UserData::LoadData(USER_DATA_PREF);
    if (!record) {
        if (store.GetString(std::string(USER_DATA_PREF) + "_UNREADABLE_1", {}) != text) std::abort();
        if (store.GetString(USER_DATA_PREF, {}) != text) std::abort();
        return 0;
    }
    const gb::UserData again = gb::UserData::FromJSonString(record->ToJSonString());
    if (!(again == *record)) std::abort();
    gb::UserData merged;
    merged.FromJson(text);
    if (!(merged == *record)) std::abort();
    return 0;
}
