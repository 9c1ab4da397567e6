/*
 * Rolls the hero ids and shown names of a match's bots, and looks up name pools and flags in the
 * loaded lists. RandomBotAppear has to fill botList before RandomBotId can draw from it, just as
 * RandomNewBotName fills the botNameList that GetDistinctBotName reads. Both rolls clear their
 * list first, so nothing carries over from an earlier match. Draws are taken from the caller's
 * generator in a fixed sequence, so adding, dropping or reordering one changes what a given seed
 * produces.
 */
#include "game/config/BotConfigs.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace gb {
namespace {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size test has to come first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
/// Uniform index below `n` (n > 0).
std::size_t Pick(eng::Random& rng, std::size_t n) {
    return static_cast<std::size_t>(rng.Range(0, static_cast<int>(n)));
}

}  // namespace

void BotLevelConfig::RandomBotAppear(int userPlayedCount, eng::Random& rng) {
    std::vector<const BotAppearInfo*> remaining;
    for (const auto& a : BotAppears)
        if (a.Session <= userPlayedCount) remaining.push_back(&a);
    botList.clear();
    for (int picks = 0; picks < 10 && !remaining.empty(); ++picks) {
        const std::size_t i = Pick(rng, remaining.size());
        // A Ratio of 0 or less adds nothing yet still uses up one of the ten picks. With two
        // heroes of Ratio 3 and 1 the list gets four entries, so RandomBotId returns the first
        // hero three times in four.
        for (int r = 0; r < remaining[i]->Ratio; ++r) botList.push_back(remaining[i]->Id);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The draw may return n - 1 itself, which leaves that entry where it is; excluding it would
    // make the shuffle uneven.
    for (std::size_t n = botList.size(); n >= 2; --n) std::swap(botList[n - 1], botList[Pick(rng, n)]);
}

std::optional<std::string> BotLevelConfig::RandomBotId(eng::Random& rng) const {
    if (botList.empty()) {
        eng::log::Error("RandomBotId: no hero available for bots");
        return std::nullopt;
    }
    return botList[Pick(rng, botList.size())];
}

void BotNameConfig::RandomNewBotName(std::string_view playerCountry, eng::Random& rng) {
    botNameList.clear();
    std::vector<std::string> used;
    for (int pair = 0; pair < 10; ++pair) {
        std::string country;
        const std::vector<std::string>* pool = nullptr;
        if (rng.Range(0, 100) < 20) {
            country = ToLower(playerCountry);
            pool = NamesOf(playerCountry);
        }
        // Also reached when the 20 % roll succeeds but the player's country is empty.
        if (country.empty() && !BotNameList.empty()) {
            country = BotNameList[Pick(rng, BotNameList.size())].Country;
            pool = NamesOf(country);
        }
        // Only the pool falls back, not the country: a player whose country has no pool gets "us"
        // names tagged with their own code.
        if (pool == nullptr || pool->empty()) pool = NamesOf("us");
        if (pool == nullptr || pool->empty()) {
            eng::log::Error("RandomNewBotName: no name pool to draw from");
            // Pairs rolled before this point stay in botNameList.
            return;
        }
        std::vector<std::string> candidates;
        // Names are compared by their text across the whole roll, so one that stands in two
        // countries' pools counts as used in both.
        for (const auto& n : *pool)
            if (std::find(used.begin(), used.end(), n) == used.end()) candidates.push_back(n);
        for (int k = 0; k < 2; ++k) {
            if (candidates.empty()) candidates = *pool;  // content below 20 names: repeat rather than shorten
            const std::size_t i = Pick(rng, candidates.size());
            used.push_back(candidates[i]);
            botNameList.push_back({candidates[i], ToUpper(country)});
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

std::vector<NameInfo> BotNameConfig::GetDistinctBotName() const {
    std::vector<NameInfo> shown;
    for (std::size_t i = 0; i < botNameList.size(); i += 2) shown.push_back(botNameList[i]);
    return shown;
}

const std::vector<std::string>* BotNameConfig::NamesOf(std::string_view country) const {
    auto it = std::find_if(BotNameList.begin(), BotNameList.end(),
                           [&](const BotName& pool) { return EqualsIgnoreCase(pool.Country, country); });
    return it == BotNameList.end() ? nullptr : &it->NameList;
}

std::string BotNameConfig::ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string BotNameConfig::ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<eng::Color> ParseFlagColor(std::string_view hex) {
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    auto digit = [](char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    };
    float rgb[3];
    for (size_t i = 0; i < 3; ++i) {
        const int hi = digit(hex[1 + 2 * i]), lo = digit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "#FF8000" gives 255, 128 and 0, so about 1.0, 0.502 and 0.0.
        rgb[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return eng::Color{rgb[0], rgb[1], rgb[2], 1};
}

const FlagSprite* FlagAssetConfig::GetSpriteByCountryCode(std::string_view countryCode,
                                                          std::string_view defaultCountry) const {
    for (std::string_view wanted : {countryCode, defaultCountry}) {
        auto it = std::find_if(FlagSprites.begin(), FlagSprites.end(),
                               [&](const FlagSprite& f) { return f.Name == wanted; });
        if (it != FlagSprites.end()) return &*it;
    }
    return nullptr;
}

}  // namespace gb
