// The bot records: level records and the hero appearance table (BotLevelConfig,
// content/catalogue/bot_levels.json), name pools (BotNameConfig,
// content/catalogue/bot_names.json) and flags (FlagAssetConfig,
// content/catalogue/flags.json).
//
// Randomisers draw from the source their caller hands them (the match's, or the
// session's for the line-up rolled before a match) so that a match seeded the same way
// rolls the same bots and names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/config/Enums.h"
#include "game/core/JsonRecord.h"

namespace gb {

/// One bot level. Only `Level` (its name, shown in debug builds of names) is read; the
/// choice of record is what differs between bots. The other members are display data:
/// how a bot plays comes from its AI profile and its hero (content/README.md).
struct BotLevelBase {
    std::string Level;
    float IntervalMin = 0;
    float IntervalMax = 0;
    float IntervalScan = 0;
    float Range = 0;
    TargetEnum TargetFirst = TargetEnum::Fish;
    float PercentSwitchTarget = 0;
    bool CanActiveRush = false;
    float RushRate = 0;
};
GB_JSON_RECORD(BotLevelBase, Level, IntervalMin, IntervalMax, IntervalScan, Range, TargetFirst, PercentSwitchTarget,
               CanActiveRush, RushRate)

/// A hero bots may play once the player has played `Session` matches, with weight `Ratio`.
struct BotAppearInfo {
    std::string Id;
    int Session = 0;
    int Ratio = 0;
};
GB_JSON_RECORD(BotAppearInfo, Id, Session, Ratio)

struct BotLevelConfig {
    std::vector<BotLevelBase> BotLevels;  // ordinary bots, weakest first
    std::vector<BotLevelBase> BossLevels;
    std::vector<BotAppearInfo> BotAppears;
    /// Hero ids bots may play in the coming match: rolled by RandomBotAppear, so it is
    /// run-time state and not part of the JSON text.
    std::vector<std::string> botList;

    /// Rolls `botList` for a match: of the `BotAppears` entries with `Session` <=
    /// `userPlayedCount` (list order), at most 10 are picked uniformly without
    /// replacement, each adding its `Id` `Ratio` times; then the list is shuffled
    /// (Fisher-Yates from the end).
    void RandomBotAppear(int userPlayedCount, eng::Random& rng);

    /// A hero id drawn uniformly from `botList`; nothing (with an error log) when the
    /// roll left it empty, which means the appearance table has no entry for this
    /// played count.
    std::optional<std::string> RandomBotId(eng::Random& rng) const;
};
GB_JSON_RECORD(BotLevelConfig, BotLevels, BossLevels, BotAppears)

/// A bot's shown identity.
struct NameInfo {
    std::string Name;
    std::string Country;  // country code, upper case after a roll ("US")
};
GB_JSON_RECORD(NameInfo, Name, Country)

/// The first names of one country.
struct BotName {
    std::string Country;  // country code, compared ignoring case
    std::vector<std::string> NameList;
};
GB_JSON_RECORD(BotName, Country, NameList)

struct BotNameConfig {
    /// Name pools; one has the country "us" and is the fallback. Each pool should hold
    /// at least 20 distinct names (a roll may draw all its names from one pool).
    std::vector<BotName> BotNameList;
    std::vector<std::string> BossNameList;
    /// The 20 names rolled for the coming match, in pairs sharing a country. Run-time
    /// state, not part of the JSON text.
    std::vector<NameInfo> botNameList;

    /// Rolls `botNameList`: 10 times, a country (the player's own with 20 % chance, else
    /// that of a uniformly drawn pool) and two names not yet used in this roll from the
    /// first pool of that country (ignoring case; the "us" pool when there is none),
    /// each tagged with the country in upper case.
    /// When a pool runs out of unused names (content that breaks the 20-names rule) the
    /// roll reuses the pool's names rather than shorten the field; when there is no
    /// pool to draw from at all it logs an error and stops short.
    void RandomNewBotName(std::string_view playerCountry, eng::Random& rng);

    /// One name of each rolled pair (entries 0, 2, 4, ...), as copies: the names shown on
    /// the match-making screen.
    std::vector<NameInfo> GetDistinctBotName() const;

    /// Names of the first pool whose country equals `country` ignoring case, or null.
    const std::vector<std::string>* NamesOf(std::string_view country) const;

    static std::string ToLower(std::string_view s);
    static std::string ToUpper(std::string_view s);
};
GB_JSON_RECORD(BotNameConfig, BotNameList, BossNameList)

/// How a flag's emblem is drawn over its bands.
enum class FlagEmblem : int {
    None = 0,
    Disc = 1,    // a centred circle
    Star = 2,    // a centred five-pointed star
    Cross = 3,   // a cross whose upright sits towards the hoist
    Canton = 4,  // a rectangle in the upper hoist quarter
};

enum class FlagLayout : int { Horizontal = 0, Vertical = 1 };

/// A national flag as a procedural picture: equal bands of colour (top to bottom for
/// Horizontal, hoist to fly for Vertical) and an optional emblem. Colours are "#RRGGBB".
/// The renderer draws this; an unreadable colour draws as grey.
struct FlagSprite {
    std::string Name;  // the country code, e.g. "US" (matched exactly)
    FlagLayout Layout = FlagLayout::Horizontal;
    std::vector<std::string> Bands;
    FlagEmblem Emblem = FlagEmblem::None;
    std::string EmblemColor;
};
GB_JSON_RECORD(FlagSprite, Name, Layout, Bands, Emblem, EmblemColor)

/// A flag colour "#RRGGBB" (either case) as red, green, blue in 0..1; nothing for any
/// other text.
std::optional<eng::Color> ParseFlagColor(std::string_view hex);

struct FlagAssetConfig {
    std::vector<FlagSprite> FlagSprites;

    /// The first flag named exactly `countryCode`, else the first named `defaultCountry`,
    /// else null. Valid while the list is unchanged.
    const FlagSprite* GetSpriteByCountryCode(std::string_view countryCode, std::string_view defaultCountry) const;
};
GB_JSON_RECORD(FlagAssetConfig, FlagSprites)

}  // namespace gb
