// The key-value store opened on arbitrary bytes: a damaged or hostile profile.db and
// its WAL file. Input: the first two bytes give the length of the database part, the
// rest after it is the WAL.
//
// Properties: opening never crashes and always gives a working store; a value written
// and flushed is there when the store is opened again.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/kv/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("gb_fuzz_kv_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void Write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    if (size < 2) return 0;
    const std::size_t dbSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string_view db = gbfuzz::Text(data + 2, dbSize);
    const std::string_view wal = gbfuzz::Text(data + 2 + dbSize, size - 2 - dbSize);

    const std::filesystem::path file = Folder() / "profile.db";
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", ".corrupt", ".corrupt-wal", ".corrupt-shm"})
        std::filesystem::remove(file.string() + suffix, ec);
    Write(file, db);
    if (!wal.empty()) Write(file.string() + "-wal", wal);

    bool flushed = false;
    {
        auto store = eng::MakeSqliteStore(file.string());
        for (const std::string& key : store->Keys()) {
            (void)store->GetString(key);
            (void)store->GetInt(key);
            (void)store->GetFloat(key);
        }
        store->SetString("fuzz-probe", "kept");
        flushed = store->Flush();
    }
    if (flushed) {
        auto again = eng::MakeSqliteStore(file.string());
        gbfuzz::Check(again->GetString("fuzz-probe") == "kept", "a flushed value is there after reopening");
    }
    return 0;
}
