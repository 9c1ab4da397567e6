/*
 * Loads or creates the settings file with the operator token, and supplies the two steps for
 * checking a request against it: BearerToken cuts the token out of the header, SameSecret compares
 * it.
 */
#include "server/ServerSettings.h"

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/RegularFile.h"
#include "engine/kv/AtomicFile.h"
#include "game/core/JsonRecord.h"

namespace gb::server {
namespace {

// Eight 32-bit words of eight hex digits each make 64 digits, or 256 bits. Digits go out lowest
// first, which does not matter for random data.
std::string NewToken() {
    std::random_device entropy;
    std::string hex;
    static constexpr char digits[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = entropy();
        for (int b = 0; b < 8; ++b) hex += digits[(word >> (b * 4)) & 0xf];
    }
    return hex;
}

}  // namespace

bool SameSecret(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    // Unequal lengths must count from the start: a missing byte is read as 0, so "a" and "a"
    // followed by a zero byte would otherwise compare equal.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are gathered with OR and the loop has no early exit; leaving at the first
        // mismatch would reveal its position through the time taken.
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::string_view BearerToken(std::string_view header) {
    constexpr std::string_view prefix = "Bearer ";
    // The prefix is matched with its exact case, and a header with nothing after it gives "". The
    // result points into `header`, which must outlive it.
    if (header.size() <= prefix.size() || header.substr(0, prefix.size()) != prefix) return {};
    return header.substr(prefix.size());
}

std::optional<ServerSettings> LoadOrCreateServerSettings(const std::string& path, std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        ServerSettings fresh{NewToken()};
        const std::string text = nlohmann::json{{"operatorToken", fresh.operatorToken}}.dump(2) + "\n";
        if (auto why = eng::WriteFileAtomically(path, text, 0600)) {
            problem = "cannot write " + path + ": " + *why;
            return std::nullopt;
        }
        return fresh;
    }
    const eng::FileText file = eng::ReadRegularFile(path, 64 * 1024);
    // A file that vanishes after the existence check is reported, not replaced by a new token.
    if (!file.problem.empty() || file.missing) {
        problem = "cannot read " + path + ": " + (file.missing ? "it is gone" : file.problem);
        return std::nullopt;
    }
    const std::string& text = file.bytes;
    try {
        const nlohmann::json j = json::ParseText(text);
        // Anything but an object yields end(), so one test covers both a wrong root and a missing
        // member.
        const auto it = j.is_object() ? j.find("operatorToken") : j.end();
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() < 16) {
            problem = path + ": \"operatorToken\" must be a string of at least 16 characters";
            return std::nullopt;
        }
        return ServerSettings{it->get<std::string>()};
    } catch (const json::RecordError& e) {
        problem = path + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace gb::server
