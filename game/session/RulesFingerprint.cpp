/*
 * Tells whether a recording can be replayed here by comparing its two fingerprints with this
 * build's rules constant and a hash of the content folder, which is worked out on first need and
 * then kept per folder.
 */
#include "game/session/RulesFingerprint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "game/config/Assets.h"

namespace gb {

namespace {

std::string Hex(uint64_t v) {
    // Two characters of prefix, sixteen digits and the terminating null make 19.
    char buf[19];
    std::snprintf(buf, sizeof buf, "0x%016llx", static_cast<unsigned long long>(v));
    return buf;
}

uint64_t HashContent(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const char* folder : {"arenas", "catalogue", "configs"}) {
        std::error_code ec;
        for (fs::directory_iterator it(fs::path(root) / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json")
                names.push_back(std::string(folder) + "/" + it->path().filename().string());
    }
    // Directory order is unspecified, so unsorted names could give the same files a different hash
    // elsewhere.
    std::sort(names.begin(), names.end());
    uint64_t hash = Fnv1a("");
    for (const std::string& name : names) {
        hash = Fnv1a(name, hash);
        hash = Fnv1a(LoadContentFile(name).value_or(""), hash);
    }
    return hash;
}

}  // namespace

uint64_t ContentFingerprint() {
    static std::mutex lock;  // the simulator's jobs run matches on several threads
    static std::map<std::string, uint64_t> known;
    const std::string root = ContentDir();
    // Held through the hashing, so a second thread waits for the value instead of reading the
    // files again.
    std::lock_guard guard(lock);
    auto it = known.find(root);
    if (it == known.end()) it = known.emplace(root, HashContent(root)).first;
    return it->second;
}

std::string FingerprintRefusal(uint64_t rulesFingerprint, uint64_t contentFingerprint) {
    // Rules come first: when both differ, only they are named and no content is hashed.
    if (rulesFingerprint != kRulesFingerprint)
        return "recorded under other rules (" + Hex(rulesFingerprint) + "; this game plays by " +
               Hex(kRulesFingerprint) + "): it cannot be replayed faithfully here";
    if (contentFingerprint != ContentFingerprint())
        return "recorded with other content (" + Hex(contentFingerprint) + "; this game's is " +
               Hex(ContentFingerprint()) + "): it cannot be replayed faithfully here";
    return {};
}

}  // namespace gb
