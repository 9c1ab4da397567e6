// The back office's configuration file (config.json) on arbitrary contents: an
// operator's typo, a half-saved file, a hostile edit.
//
// Properties: reading never crashes; for a file it takes, every experiment's shares add
// up to at most 1, and the document every device could be served (each arm, and none)
// reads with the game's own record reader.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/config/RemoteConfigData.h"
#include "game/core/JsonRecord.h"
#include "server/ServeConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gbfuzz::QuietLog();
    const gb::server::ServeConfigResult r = gb::server::ParseServeConfig(gbfuzz::Text(data, size));
    if (!r.config) {
        gbfuzz::Check(!r.problem.empty(), "a refused file says why");
        return 0;
    }
    auto readable = [](const nlohmann::ordered_json& doc) {
        try {
            (void)gb::json::ParseRecord<gb::RemoteConfigData>(doc.dump());
            return true;
        } catch (const gb::json::RecordError&) {
            return false;
        }
    };
    gbfuzz::Check(readable(gb::server::DocumentFor(*r.config, {})), "the plain document reads in the game");
    for (const auto& e : r.config->experiments) {
        double total = 0;
        for (const auto& arm : e.arms) {
            total += arm.share;
            gbfuzz::Check(readable(gb::server::DocumentFor(*r.config, {{e.name, arm.name}})),
                          "every arm's document reads in the game");
        }
        gbfuzz::Check(total <= 1 + 1e-9, "an experiment's shares add up to at most 1");
    }
    gb::server::Assign(*r.config, "0123456789abcdef0123456789abcdef");
    return 0;
}
