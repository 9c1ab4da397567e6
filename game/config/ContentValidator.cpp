/*
 * Checks the game's content files against the rules the game relies on and returns every finding
 * as a list of problems instead of stopping at the first. ValidateContent loads all records, then
 * runs one check function per area; these share a Checker that gathers the problems. Checks that
 * span files take the other record as a pointer or run only when both loaded, so an unreadable
 * file is reported once and not again through its missing entries. At the end the problems are
 * grouped by file. ValidateArtFiles is a separate pass over the pictures that callers start
 * themselves.
 */
#include "game/config/ContentValidator.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "game/config/Assets.h"
#include "game/config/BotConfigs.h"
#include "game/config/FishAssetsConfig.h"
#include "game/config/FishDataConfig.h"
#include "game/config/GamePlayConfig.h"
#include "game/core/JsonRecord.h"
#include "game/config/GloveShapes.h"
#include "game/config/ProgressionMap.h"
#include "game/config/RemoteConfigData.h"

namespace gb {

namespace {

// These names are tied to positions in kValidatedContentFiles. Reordering that array without
// changing the indices here would load files into the wrong record types; its order also decides
// the order of the final report.
constexpr std::string_view kRemote = kValidatedContentFiles[0];
constexpr std::string_view kGameplay = kValidatedContentFiles[1];
constexpr std::string_view kFish = kValidatedContentFiles[2];
constexpr std::string_view kAssets = kValidatedContentFiles[3];
constexpr std::string_view kBotLevels = kValidatedContentFiles[4];
constexpr std::string_view kBotNames = kValidatedContentFiles[5];
constexpr std::string_view kFlags = kValidatedContentFiles[6];
constexpr std::string_view kTrack = kValidatedContentFiles[7];
constexpr std::string_view kGloves = kValidatedContentFiles[8];

// The hero the developer panel's EnablePoppy switch forces on every bot.
constexpr const char* kDeveloperBotHero = "Dozir";
// Bot names draw two names per pair from one pool, ten pairs per match, never twice.
constexpr std::size_t kMinNamesPerPool = 20;
// Scripted first matches draw bot levels from the lowest three records.
constexpr std::size_t kMinBotLevels = 3;

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Streams the value because std::to_string would print a float such as 0.5 as 0.500000. Scoped
// enums have no stream operator, so callers cast them to int first.
template <class N>
std::string Number(N value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Problem entries are labelled by position, as in "VariantDatas[2]", or by id through Keyed, as in
// "VariantDatas[someId]". The index form is for entries whose id may be empty or is not what
// matters.
std::string Indexed(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }
std::string Keyed(const std::string& list, const std::string& id) { return list + "[" + id + "]"; }

// Carries the content directory and the growing problem list through all checks. Loading errors
// and rule violations land in the same list, in the order they are found.
class Checker {
public:
    explicit Checker(std::string dir) : dir_(std::move(dir)) {}

    void Report(std::string_view file, std::string entry, std::string message) {
        problems_.push_back({std::string(file), std::move(entry), std::move(message)});
    }

    /// The record in `file`, or nothing (with one problem) when it is missing or bad.
    template <class T>
    std::optional<T> Load(std::string_view file) {
        return LoadContentRecord<T>(dir_, file, problems_);
    }

    /// Reports entries of `list` whose key does not strictly exceed the previous one's.
    template <class T, class Key>
    void Ascending(std::string_view file, const std::string& listName, const std::vector<T>& list, Key key,
                   const std::string& keyName) {
        // Starting at 1 lets empty and single-entry lists pass. Only neighbours are compared: keys
        // 1, 9, 3, 4 give one problem, at index 2, because 4 does follow 3. Keys 5, 10, 10 give
        // the repeat message at index 2.
        for (std::size_t i = 1; i < list.size(); ++i) {
            const auto prev = key(list[i - 1]);
            const auto cur = key(list[i]);
            if (cur < prev) {
                Report(file, Indexed(listName, i),
                       keyName + " " + Number(cur) + " comes after " + Number(prev) +
                           ": the list must be in ascending order of " + keyName);
            } else if (cur == prev) {
                Report(file, Indexed(listName, i),
                       keyName + " " + Number(cur) + " repeats the entry before it: one of the two is never used");
            }
        }
    }

    /// Reports ids that occur more than once in `list` (lookups take the first).
    template <class T, class Id>
    void Unique(std::string_view file, const std::string& listName, const std::vector<T>& list, Id id) {
        // insert returns false in its second member when the id was already there, so the first
        // entry passes and each later copy is reported: three equal ids give two problems. Empty
        // ids count as equal to each other too.
        std::set<std::string> seen;
        for (const auto& e : list)
            if (!seen.insert(id(e)).second)
                Report(file, Keyed(listName, id(e)), "duplicate id: lookups take the first entry, this one is dead");
    }

    // Moves the list out, so it has to be called after the last check; the Checker's own list is
    // unspecified afterwards.
    std::vector<ContentProblem> Take() { return std::move(problems_); }
    const std::string& Dir() const { return dir_; }

private:
    std::string dir_;
    std::vector<ContentProblem> problems_;
};

// Linear search with an exact, case-sensitive match. The id argument tells it how to read the key,
// since the lists differ in where they keep it.
template <class T, class Id>
bool Contains(const std::vector<T>& list, const std::string& wanted, Id id) {
    return std::any_of(list.begin(), list.end(), [&](const T& e) { return id(e) == wanted; });
}

const auto kFishId = [](const FishData& f) { return f.Id; };
const auto kBladeId = [](const BladeData& b) { return b.Id; };
const auto kMapId = [](const MapData& m) { return m.Id; };

// Checks the remote record in two stages: first that each nested record is there, then the content
// of those that are. Each later block tests its optional again because a missing record is only
// reported, not treated as the end of the check.
void CheckRemote(Checker& c, const RemoteConfigData& rc) {
    // The names are the entry labels of the report. A nested record without a default has to be
    // added here, or its absence goes unnoticed.
    const std::pair<const char*, bool> nested[] = {
        {"level_up_datas", rc.level_up_datas.has_value()},
        {"collectable_data", rc.collectable_data.has_value()},
        {"knock_back_data", rc.knock_back_data.has_value()},
        {"hero_datas", rc.hero_datas.has_value()},
        {"aiProfiles", rc.aiProfiles.has_value()},
        {"mapConfigs", rc.mapConfigs.has_value()},
        {"banner_ads_settings", rc.banner_ads_settings.has_value()},
        {"respawn_datas", rc.respawn_datas.has_value()},
        {"energy_data", rc.energy_data.has_value()},
        {"slash_data", rc.slash_data.has_value()},
    };
    for (const auto& [name, present] : nested)
        if (!present) c.Report(kRemote, name, "missing: the game reads this nested record and has no default for it");

    if (rc.level_up_datas) {
        const auto& steps = rc.level_up_datas->data;
        if (steps.empty()) c.Report(kRemote, "level_up_datas.data", "empty: kills would never change a fish");
        // An unsorted or repeated kill_required is reported by index.
        c.Ascending(
            kRemote, "level_up_datas.data", steps, [](const LevelUpData& d) { return d.kill_required; },
            "kill_required");
        if (rc.collectable_data) {
            // Every fish starts at level 1, whatever the steps say.
            std::set<int> levels{1};
            // A set, so a level named by several steps is checked once. Steps with levelID 2 and 3
            // make the set 1, 2, 3, and each needs its own drop_amount row.
            for (const auto& d : steps) levels.insert(d.levelID);
            const auto& rows = rc.collectable_data->drop_amount;
            for (int level : levels)
                if (std::none_of(rows.begin(), rows.end(), [&](const DropAmount& r) { return r.level == level; }))
                    c.Report(kRemote, "collectable_data.drop_amount",
                             "no row for level " + std::to_string(level) + ", which a fish can reach");
        }
    }
    if (rc.aiProfiles) {
        const auto& profiles = rc.aiProfiles->records;
        if (profiles.empty()) c.Report(kRemote, "aiProfiles.records", "empty: bots need at least one profile");
        c.Unique(kRemote, "aiProfiles.records", profiles, [](const AIProfile& p) { return p.id; });
        // The profile references can be checked only when both records loaded; otherwise every id
        // would look unknown.
        if (rc.mapConfigs) {
            for (const auto& mc : rc.mapConfigs->records)
                for (std::size_t i = 0; i < mc.mapAiConfig.size(); ++i)
                    if (!Contains(profiles, mc.mapAiConfig[i].id, [](const AIProfile& p) { return p.id; }))
                        c.Report(kRemote, Indexed("mapConfigs.records[" + mc.id + "].mapAiConfig", i),
                                 "unknown AI profile " + Quoted(mc.mapAiConfig[i].id) +
                                     " (the game would silently use the first profile)");
        }
    }
    if (rc.mapConfigs) {
        const auto& records = rc.mapConfigs->records;
        // The first record has to be open to a player with 0 wins. Together with the ascending
        // check below, this makes it the lowest threshold, so any number of wins has a record at
        // or below it.
        if (records.empty()) c.Report(kRemote, "mapConfigs.records", "empty: no bot line-up for any match");
        else if (records.front().winRequired > 0)
            c.Report(kRemote, "mapConfigs.records[0]",
                     "winRequired " + std::to_string(records.front().winRequired) +
                         ": a new player with 0 wins would have no line-up");
        c.Ascending(
            kRemote, "mapConfigs.records", records, [](const MapConfig& m) { return m.winRequired; }, "winRequired");
        // Both bounds are allowed: 1 and 1000 pass, 0 and 1001 are reported.
        for (const MapConfig& m : records)
            if (m.botDamagePercent < 1 || m.botDamagePercent > 1000)
                c.Report(kRemote, "mapConfigs.records[" + m.id + "].botDamagePercent",
                         std::to_string(m.botDamagePercent) + " is outside 1..1000 (the game would use 100)");
    }
    if (rc.respawn_datas) {
        const auto& records = rc.respawn_datas->records;
        if (records.empty()) c.Report(kRemote, "respawn_datas.records", "empty: no respawn pacing");
        c.Ascending(
            kRemote, "respawn_datas.records", records, [](const RespawnData& r) { return r.time; }, "time");
    }
    if (rc.hero_datas)
        c.Unique(kRemote, "hero_datas.heroes", rc.hero_datas->heroes, [](const HeroRemoteData& h) { return h.id; });
}

// Covers the level-up points and the bot cap, both of which can be judged from this record alone.
void CheckGameplay(Checker& c, const GamePlayConfig& gp) {
    c.Ascending(
        kGameplay, "ListFishLevelUp", gp.ListFishLevelUp, [](const FishLevelUpPoint& p) { return p.KillCount; },
        "KillCount");
    // Accepted are -1 and anything from 1 up; 0, -2 and lower are reported.
    if (gp.MaxBot == 0 || gp.MaxBot < -1)
        c.Report(kGameplay, "MaxBot",
                 std::to_string(gp.MaxBot) +
                     " spawns no line-up bots (use -1 for each entry's count, or a positive cap)");
}

/// A variant recolours a hero or a glove of the catalogue, has an id of its own and
/// the pictures of its kind (a missing one would draw the base item: a reward that
/// shows as nothing new).
void CheckVariants(Checker& c, const FishDataConfig& fish) {
    c.Unique(kFish, "VariantDatas", fish.VariantDatas, [](const VariantData& v) { return v.Id; });
    for (std::size_t i = 0; i < fish.VariantDatas.size(); ++i) {
        const VariantData& v = fish.VariantDatas[i];
        // Without an id the index is the only way to point at the entry.
        const std::string entry = v.Id.empty() ? Indexed("VariantDatas", i) : Keyed("VariantDatas", v.Id);
        if (v.Id.empty()) {
            c.Report(kFish, entry, "no id: the variant can be neither won nor worn");
            // The remaining checks build on the id, for the clash test and the picture paths, so
            // they would only add misleading follow-up problems.
            continue;
        }
        // Variants and base items share one naming scheme for pictures, so an id has to be unique
        // across heroes, gloves and variants.
        if (fish.GetFishShopById(v.Id) || fish.GetBladeShopById(v.Id))
            c.Report(kFish, entry, Quoted(v.Id) + " is also a hero's or a glove's id: their pictures would clash");
        if (v.Title.empty()) c.Report(kFish, entry + ".Title", "empty: the shop would show no colour name");
        // Stays empty for an unknown kind, which skips the file test below: without a kind there
        // is no telling which pictures to expect.
        std::vector<std::string> pictures;
        if (v.Of == ShopItemType::Fish) {
            if (!fish.GetFishShopById(v.BaseId))
                c.Report(kFish, entry + ".BaseId", "hero " + Quoted(v.BaseId) + " is not in FishDatas");
            pictures.push_back("fish/" + v.Id);
        } else if (v.Of == ShopItemType::Blade) {
            if (!fish.GetBladeShopById(v.BaseId))
                c.Report(kFish, entry + ".BaseId", "glove " + Quoted(v.BaseId) + " is not in BladeDatas");
            // A glove has one picture per level: id "x" needs glove/x_1, glove/x_2 and glove/x_3,
            // while a hero needs just fish/x.
            for (int level = 1; level <= 3; ++level) pictures.push_back("glove/" + v.Id + "_" + std::to_string(level));
        } else {
            c.Report(kFish, entry + ".Of", "kind " + Number(static_cast<int>(v.Of)) + " is not 0 (hero) or 1 (glove)");
        }
        // The error_code overload of exists returns false instead of throwing, so a path that
        // cannot be examined is reported as missing and the check goes on.
        for (const std::string& picture : pictures)
            if (std::error_code ec;
                !std::filesystem::exists(std::filesystem::path(c.Dir()) / "art" / (picture + ".svg"), ec))
                c.Report(kFish, entry,
                         "picture art/" + picture + ".svg is missing: the variant would look like its base");
    }
}

// Checks the catalogue's own lists: that they are not empty, that ids are unique and that
// references inside the file resolve. It needs no other record, only the art directory for the
// variants.
void CheckCatalogue(Checker& c, const FishDataConfig& fish) {
    if (fish.FishDatas.empty()) c.Report(kFish, "FishDatas", "empty: a new profile needs a first hero");
    if (fish.BladeDatas.empty()) c.Report(kFish, "BladeDatas", "empty: a new profile needs a first glove");
    if (fish.MapDatas.empty()) c.Report(kFish, "MapDatas", "empty: a new profile needs a first map");
    c.Unique(kFish, "FishDatas", fish.FishDatas, kFishId);
    c.Unique(kFish, "BossDatas", fish.BossDatas, kFishId);
    c.Unique(kFish, "BladeDatas", fish.BladeDatas, kBladeId);
    c.Unique(kFish, "MapDatas", fish.MapDatas, kMapId);
    // CheckSpawnables leaves this test out for bosses, so it is the one place where a map pointing
    // at an unknown boss is reported.
    for (const auto& map : fish.MapDatas)
        if (!Contains(fish.BossDatas, map.BossId, kFishId))
            c.Report(kFish, Keyed("MapDatas", map.Id) + ".BossId",
                     "boss " + Quoted(map.BossId) + " is not in BossDatas");
    // SpawnableIds skips an empty clone id, which keeps this the only report about it.
    if (fish.CloneSmallBoss.Id.empty()) c.Report(kFish, "CloneSmallBoss.Id", "empty: boss clones would have no body");
    CheckVariants(c, fish);
}

// Decides which lists an id has to appear in: heroes are looked up in FishDatas and FishAssets,
// bosses and clones in BossAssets.
enum class SpawnKind { Hero, Boss, Clone };

/// An id the game can put into a match, and why.
struct Spawnable {
    std::string Id;
    SpawnKind Kind;
    std::string Why;
};

// Gathers the ids from every source the loaded records offer. rc and bots may be null, in which
// case their ids are left out.
std::vector<Spawnable> SpawnableIds(const FishDataConfig& fish, const RemoteConfigData* rc,
                                    const BotLevelConfig* bots) {
    std::vector<Spawnable> out;
    auto add = [&](const std::string& id, SpawnKind kind, const std::string& why) {
        // The first source to name an id fixes its kind and reason. A bot hero that is also in
        // FishDatas therefore reads as "a playable hero", and each id is checked once however many
        // sources name it.
        if (std::none_of(out.begin(), out.end(), [&](const Spawnable& s) { return s.Id == id; }))
            out.push_back({id, kind, why});
    };
    for (const auto& h : fish.FishDatas) add(h.Id, SpawnKind::Hero, "a playable hero");
    if (bots)
        for (const auto& a : bots->BotAppears) add(a.Id, SpawnKind::Hero, "a bot hero of BotAppears");
    // Added whatever the content says, because the id comes from the constant above and not from a
    // file.
    add(kDeveloperBotHero, SpawnKind::Hero, "the bot hero forced by the EnablePoppy developer switch");
    if (rc)
        for (const auto& id : rc->sessionTutorial.FishId)
            add(id, SpawnKind::Hero, "a scripted first match's hero (sessionTutorial.FishId)");
    for (const auto& m : fish.MapDatas) add(m.BossId, SpawnKind::Boss, "the boss of map " + Quoted(m.Id));
    if (!fish.CloneSmallBoss.Id.empty()) add(fish.CloneSmallBoss.Id, SpawnKind::Clone, "the boss clone");
    return out;
}

// Checks that each id that can enter a match has everything it needs: a body, combat stats and a
// glove. Null pointers stand for records that did not load, and the tests that need them are
// skipped.
void CheckSpawnables(Checker& c, const FishDataConfig& fish, const RemoteConfigData* rc, const BotLevelConfig* bots,
                     const FishAssetsConfig* assets) {
    for (const auto& s : SpawnableIds(fish, rc, bots)) {
        const std::string what = Quoted(s.Id) + " (" + s.Why + ")";
        switch (s.Kind) {
            case SpawnKind::Hero:
                // Can fail only for ids from BotAppears, the developer switch or the tutorial, as
                // the others of this kind were taken from FishDatas itself.
                if (!Contains(fish.FishDatas, s.Id, kFishId)) c.Report(kFish, "FishDatas", "no hero " + what);
                if (assets && !Contains(assets->FishAssets, s.Id, [](const FishAsset& a) { return a.Id; }))
                    c.Report(kAssets, "FishAssets", "no asset for hero " + what);
                break;
            case SpawnKind::Boss:
                if (assets && !Contains(assets->BossAssets, s.Id, [](const FishAsset& a) { return a.Id; }))
                    c.Report(kAssets, "BossAssets", "no asset for boss " + what);
                break;  // presence in BossDatas is reported with the map
            case SpawnKind::Clone:
                if (assets && !Contains(assets->BossAssets, s.Id, [](const FishAsset& a) { return a.Id; }))
                    c.Report(kAssets, "BossAssets", "no asset for " + what + ": clones take boss bodies");
                break;
        }
        // Stats are needed by all three kinds, so this and the glove test stand outside the
        // switch.
        if (rc && rc->hero_datas &&
            !Contains(rc->hero_datas->heroes, s.Id, [](const HeroRemoteData& h) { return h.id; }))
            c.Report(kRemote, "hero_datas.heroes", "no combat stats for " + what);
        // The glove is looked up under the fighter's own id, so a new hero, boss or clone also
        // needs a BladeDatas entry of the same name.
        if (!Contains(fish.BladeDatas, s.Id, kBladeId))
            c.Report(kFish, "BladeDatas", "no glove with the id of " + what);
    }
    // The tutorial names its gloves separately from its heroes, so they are not covered by the
    // loop above.
    if (rc)
        for (const auto& id : rc->sessionTutorial.BladeId)
            if (!Contains(fish.BladeDatas, id, kBladeId))
                c.Report(kRemote, "sessionTutorial.BladeId", "glove " + Quoted(id) + " is not in BladeDatas");
}

// Covers gloves and maps; the bodies of heroes, bosses and clones are left to CheckSpawnables.
void CheckAssets(Checker& c, const FishDataConfig& fish, const FishAssetsConfig& assets) {
    for (const auto& g : fish.BladeDatas)
        if (!Contains(assets.BladeAssets, g.Id, [](const BladeAsset& a) { return a.Id; }))
            c.Report(kAssets, "BladeAssets", "no asset for glove " + Quoted(g.Id));
    // Maps are matched by AssetId and not by their own id, so several maps may share one asset.
    for (const auto& m : fish.MapDatas)
        if (!Contains(assets.MapAssets, m.AssetId, [](const MapAsset& a) { return a.Id; }))
            c.Report(kAssets, "MapAssets", "no asset " + Quoted(m.AssetId) + " for map " + Quoted(m.Id));
}

// Checks the level records and the appearance table. fish may be null; then only the test that
// needs hero skills is dropped.
void CheckBotLevels(Checker& c, const BotLevelConfig& bots, const FishDataConfig* fish) {
    if (bots.BotLevels.size() < kMinBotLevels)
        c.Report(kBotLevels, "BotLevels",
                 std::to_string(bots.BotLevels.size()) + " records: bot spawning needs at least " +
                     std::to_string(kMinBotLevels));
    if (bots.BossLevels.empty()) c.Report(kBotLevels, "BossLevels", "empty: bosses need a level record");
    // The played count is raised before the roll, so the first match rolls with 1.
    if (std::none_of(bots.BotAppears.begin(), bots.BotAppears.end(),
                     [](const BotAppearInfo& a) { return a.Session <= 1; }))
        c.Report(kBotLevels, "BotAppears", "no entry with Session 0 or 1: the first match would have no bot heroes");
    for (const auto& a : bots.BotAppears) {
        // RandomBotAppear adds an id Ratio times, so 0 or a negative value adds none.
        if (a.Ratio <= 0)
            c.Report(kBotLevels, Keyed("BotAppears", a.Id),
                     "Ratio " + std::to_string(a.Ratio) + ": the hero never appears");
        if (!fish) continue;
        const auto it = std::find_if(fish->FishDatas.begin(), fish->FishDatas.end(),
                                     [&](const FishData& f) { return f.Id == a.Id; });
        // A hero that is not in FishDatas is passed over here, since CheckSpawnables reports it.
        if (it != fish->FishDatas.end() &&
            std::find(it->Skills.begin(), it->Skills.end(), SkillEnum::ReviveOncePerGame) != it->Skills.end())
            c.Report(kBotLevels, Keyed("BotAppears", a.Id),
                     "a bot hero with ReviveOncePerGame: its revive would revive the player's fish instead");
    }
}

// Checks that the pools are large enough for a roll and that every country a bot can be tagged
// with from a pool has a flag. flags may be null, which leaves the name checks in force.
void CheckNames(Checker& c, const BotNameConfig& names, const FlagAssetConfig* flags) {
    // NamesOf ignores case, so a pool called "US" satisfies this as well.
    if (!names.NamesOf("us")) c.Report(kBotNames, "BotNameList", "no \"us\" pool: the fallback for unknown countries");
    for (const auto& pool : names.BotNameList) {
        // Counts different names, not entries: a pool of 25 with only 19 distinct names is
        // reported, because a roll could run out of unused ones.
        const std::set<std::string> distinct(pool.NameList.begin(), pool.NameList.end());
        if (distinct.size() < kMinNamesPerPool)
            c.Report(kBotNames, Keyed("BotNameList", pool.Country),
                     std::to_string(distinct.size()) + " distinct names: a match may draw " +
                         std::to_string(kMinNamesPerPool) + " from one pool");
        // Flags are matched exactly while pool countries may be in either case. Upper case is the
        // form RandomNewBotName puts into its tags, so that is the form looked up.
        const std::string code = BotNameConfig::ToUpper(pool.Country);
        if (flags && !Contains(flags->FlagSprites, code, [](const FlagSprite& f) { return f.Name; }))
            c.Report(kFlags, "FlagSprites", "no flag " + Quoted(code) + " for the name pool " + Quoted(pool.Country));
    }
    if (names.BossNameList.empty()) c.Report(kBotNames, "BossNameList", "empty: bosses need names");
    // Tested apart from the pools, so it holds even when no pool is named "us".
    if (flags && !Contains(flags->FlagSprites, "US", [](const FlagSprite& f) { return f.Name; }))
        c.Report(kFlags, "FlagSprites", "no flag \"US\": the fallback of every unknown country");
}

// Checks each flag for values the renderer could not draw as meant. Colours go through
// ParseFlagColor, so the accepted form is the one that function parses.
void CheckFlags(Checker& c, const FlagAssetConfig& flags) {
    for (const FlagSprite& f : flags.FlagSprites) {
        const std::string entry = Keyed("FlagSprites", f.Name);
        if (f.Bands.empty()) c.Report(kFlags, entry, "no bands: the flag would draw plain grey");
        for (const std::string& band : f.Bands)
            if (!ParseFlagColor(band)) c.Report(kFlags, entry, "band colour " + Quoted(band) + " is not #RRGGBB");
        // An enum with a fixed underlying type can hold any int, so a number in the file may match
        // no enumerator.
        if (f.Layout != FlagLayout::Horizontal && f.Layout != FlagLayout::Vertical)
            c.Report(kFlags, entry, "Layout " + std::to_string(static_cast<int>(f.Layout)) + " is neither 0 nor 1");
        // Canton is taken as the highest emblem; a new one added after it has to replace it here
        // and in the message. The colour is tested only for a known emblem other than None, so a
        // flag without an emblem may leave it empty.
        const int emblem = static_cast<int>(f.Emblem);
        if (emblem < 0 || emblem > static_cast<int>(FlagEmblem::Canton))
            c.Report(kFlags, entry, "Emblem " + std::to_string(emblem) + " is not 0..4");
        else if (f.Emblem != FlagEmblem::None && !ParseFlagColor(f.EmblemColor))
            c.Report(kFlags, entry, "emblem colour " + Quoted(f.EmblemColor) + " is not #RRGGBB");
    }
}

// Gives the word used in track messages. The return after the switch covers values that match no
// enumerator.
const char* KindName(ShopItemType kind) {
    switch (kind) {
        case ShopItemType::Fish: return "hero";
        case ShopItemType::Blade: return "glove";
        case ShopItemType::Map: return "map";
        case ShopItemType::Variant: return "colour variant";
    }
    return "item";
}

// Checks each step on its own, without regard to the steps before it. It serves both track lists,
// and listName keeps their problems apart.
void CheckTrackSteps(Checker& c, const FishDataConfig& fish, const std::string& listName,
                     const std::vector<ProgressUnlockItem>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ProgressUnlockItem& s = steps[i];
        const std::string entry = Indexed(listName, i);
        // With an unknown kind there is no catalogue list to look the id up in, so the rest of the
        // step is skipped.
        if (!IsShopItemKind(s.type)) {
            c.Report(kTrack, entry + ".type",
                     "type " + Number(static_cast<int>(s.type)) +
                         " is no kind (0 hero, 1 glove, 2 map, 3 colour variant)");
            continue;
        }
        if (s.fragmentRequire < 1)
            c.Report(kTrack, entry + ".fragmentRequire",
                     Number(s.fragmentRequire) + ": a step needs at least one head, or it is won without playing");
        // A step with an empty id names no fixed item and has nothing to look up here.
        if (!s.id.empty() && !IsProgressionItem(fish, s.type, s.id))
            c.Report(kTrack, entry + ".id",
                     std::string(KindName(s.type)) + " " + Quoted(s.id) +
                         " is not a catalogue item that takes part in the track (unknown, another unlock type, or a "
                         "hidden map)");
    }
}

/// Walks the ordered list as a new profile would, every step won in turn, and reports
/// the items that take part but are never won by its end.
void CheckTrackCoverage(Checker& c, const FishDataConfig& fish, const ProgressionMap& track) {
    // Keyed by kind and id together, because a hero and its glove can carry the same id and
    // winning one must not count as winning the other.
    std::set<std::pair<int, std::string>> won;
    auto isWon = [&](ShopItemType kind, const std::string& id) { return won.count({static_cast<int>(kind), id}) > 0; };
    // The order matters: what a filler step gives depends on what was won before it. If the first
    // step gives hero A and the next is a filler, PickFiller is asked with A already marked as
    // won.
    for (const ProgressUnlockItem& s : track.ListProgressUnlockInOrder) {
        if (IsFillerStep(s)) {
            // The picked item's own kind is recorded, not the step's. When nothing is left to
            // pick, the step wins nothing and the walk goes on.
            if (auto pick = PickFiller(fish, s.type, isWon)) won.insert({static_cast<int>(pick->kind), pick->id});
        } else if (IsProgressionItem(fish, s.type, s.id)) {
            // A step whose item does not take part in the track wins nothing here; CheckTrackSteps
            // has already reported it.
            won.insert({static_cast<int>(s.type), s.id});
        }
    }
    // The list parameter is generic because the four catalogue lists hold different types that
    // share only an Id member. Items that take no part in the track are left out, so they need no
    // step.
    auto check = [&](ShopItemType kind, const auto& list, const char* listName) {
        for (const auto& item : list)
            if (IsProgressionItem(fish, kind, item.Id) && !isWon(kind, item.Id))
                c.Report(kTrack, "ListProgressUnlockInOrder",
                         std::string(KindName(kind)) + " " + Quoted(item.Id) + " of " + listName +
                             " takes part in the track but the ordered list never gives it");
    };
    check(ShopItemType::Fish, fish.FishDatas, "FishDatas");
    check(ShopItemType::Blade, fish.BladeDatas, "BladeDatas");
    check(ShopItemType::Map, fish.MapDatas, "MapDatas");
    check(ShopItemType::Variant, fish.VariantDatas, "VariantDatas");
}

// Both lists get the per-step checks, but coverage looks at the ordered list alone: an item given
// only by ListProgressLoop is still reported.
void CheckTrack(Checker& c, const FishDataConfig& fish, const ProgressionMap& track) {
    CheckTrackSteps(c, fish, "ListProgressUnlockInOrder", track.ListProgressUnlockInOrder);
    CheckTrackSteps(c, fish, "ListProgressLoop", track.ListProgressLoop);
    CheckTrackCoverage(c, fish, track);
}

// Turns a failed load into the null pointer that the checks accept for an absent record. The
// pointer refers into the optional, so it must not outlive it.
template <class T>
const T* Ptr(const std::optional<T>& o) {
    return o ? &*o : nullptr;
}

// Checks the default shapes, then every glove entry. fish may be null, which drops only the test
// that the glove exists.
void CheckGloveShapes(Checker& c, const GloveShapesConfig& shapes, const FishDataConfig* fish) {
    // GloveShapeProblem answers with a text, and an empty one means there is nothing to report.
    if (const std::string p = GloveShapeProblem(shapes.Default); !p.empty()) c.Report(kGloves, "Default", p);
    c.Unique(kGloves, "Gloves", shapes.Gloves, [](const GloveShapeEntry& e) { return e.id; });
    for (std::size_t i = 0; i < shapes.Gloves.size(); ++i) {
        const GloveShapeEntry& e = shapes.Gloves[i];
        // Falls back to the index when there is no id, as CheckVariants does.
        const std::string entry = e.id.empty() ? Indexed("Gloves", i) : Keyed("Gloves", e.id);
        if (e.id.empty()) c.Report(kGloves, entry, "no id: the shapes belong to no glove");
        else if (fish && !fish->GetBladeShopById(e.id))
            c.Report(kGloves, entry, Quoted(e.id) + " is not a glove of BladeDatas");
        if (e.levels.size() > 3)
            c.Report(kGloves, entry, Number(e.levels.size()) + " levels: a glove has three, the rest is never used");
        // The valid values are 0 to kGloveEffectCount - 1. The message spells out their names, so
        // a new effect needs its name added there.
        if (const int effect = static_cast<int>(e.effect); effect < 0 || effect >= kGloveEffectCount)
            c.Report(kGloves, entry + ".effect",
                     "effect " + Number(effect) + " is none of 0.." + Number(kGloveEffectCount - 1) +
                         " (none, charge, pierce, shove, drain, chill)");
        // Runs over all levels, including those past the third, and labels them from 0, as in
        // "Gloves[x].levels[0]".
        for (std::size_t l = 0; l < e.levels.size(); ++l)
            if (const std::string p = GloveShapeProblem(e.levels[l]); !p.empty())
                c.Report(kGloves, Indexed(entry + ".levels", l), p);
    }
}

}  // namespace

// Reads one content file up to the size limit. On failure it appends one problem under the entry
// "(file)", with the reason and the full path, and returns an empty optional.
std::optional<std::string> ReadContentText(const std::string& contentDir, std::string_view file,
                                           std::vector<ContentProblem>& problems) {
    const std::filesystem::path path = std::filesystem::path(contentDir) / std::string(file);
    std::string why;
    auto text = ReadBoundedFile(path, kMaxContentJsonBytes, &why);
    if (!text) problems.push_back({std::string(file), "(file)", why + " at " + path.string()});
    return text;
}

// Turns a parse or record error into one problem. An empty path means the error belongs to the
// document as a whole and not to a member.
void ReportRecordError(std::string_view file, const json::RecordError& e, std::vector<ContentProblem>& problems) {
    if (e.Path().empty()) {
        problems.push_back({std::string(file), "(file)", std::string("not valid JSON: ") + e.what()});
        return;
    }
    // Drop the "member '<path>': " prefix: the path is already the entry.
    std::string message = e.what();
    const std::string prefix = "member '" + e.Path() + "': ";
    // rfind with position 0 tests only the start of the text. For the path MaxBot, "member
    // 'MaxBot': wrong type" becomes "wrong type"; a message without the prefix is kept whole.
    if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
    problems.push_back({std::string(file), e.Path(), message});
}

// Reads every .svg under art and reports those that cannot be read or that ArtRefusal turns down.
// It keeps its own problem list, which ValidateContent does not include.
std::vector<ContentProblem> ValidateArtFiles(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<ContentProblem> problems;
    const fs::path art = fs::path(contentDir) / "art";
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error_code forms nothing is thrown: a missing art directory gives no files, and an
    // error on the way ends the walk with the files found so far.
    for (fs::recursive_directory_iterator it(art, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".svg") files.push_back(it->path());
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        // generic_string uses forward slashes on every platform, giving names such as
        // "art/fish/x.svg".
        const std::string file = fs::relative(f, contentDir, ec).generic_string();
        std::string why;
        auto text = ReadBoundedFile(f, kArtLimits.maxBytes, &why);
        // why holds either the read error or the refusal, and is empty when the picture is
        // accepted.
        if (text) why = ArtRefusal(*text);
        if (!why.empty()) problems.push_back({file, "(picture)", why + ": the game draws a plain shape instead"});
    }
    return problems;
}

std::string FormatProblem(const ContentProblem& problem) {
    return problem.File + ": " + problem.Entry + ": " + problem.Message;
}

std::vector<ContentProblem> ValidateContent(const std::string& contentDir) {
    Checker c(contentDir);
    // All records are loaded before any check runs, so the cross-file checks can see them all. A
    // record that fails to load has left its problem in c and stays empty.
    const auto rc = c.Load<RemoteConfigData>(kRemote);
    const auto gp = c.Load<GamePlayConfig>(kGameplay);
    const auto fish = c.Load<FishDataConfig>(kFish);
    const auto assets = c.Load<FishAssetsConfig>(kAssets);
    const auto bots = c.Load<BotLevelConfig>(kBotLevels);
    const auto names = c.Load<BotNameConfig>(kBotNames);
    const auto flags = c.Load<FlagAssetConfig>(kFlags);
    const auto track = c.Load<ProgressionMap>(kTrack);
    const auto gloves = c.Load<GloveShapesConfig>(kGloves);

    if (rc) CheckRemote(c, *rc);
    if (gp) CheckGameplay(c, *gp);
    // The catalogue is what spawnable ids, assets and the track are compared with, so without it
    // these checks are skipped altogether.
    if (fish) {
        CheckCatalogue(c, *fish);
        CheckSpawnables(c, *fish, Ptr(rc), Ptr(bots), Ptr(assets));
        if (assets) CheckAssets(c, *fish, *assets);
        if (track) CheckTrack(c, *fish, *track);
    }
    // These need the catalogue or the flags for part of their tests only, so they run without them
    // and receive a null pointer.
    if (bots) CheckBotLevels(c, *bots, Ptr(fish));
    if (names) CheckNames(c, *names, Ptr(flags));
    if (flags) CheckFlags(c, *flags);
    if (gloves) CheckGloveShapes(c, *gloves, Ptr(fish));

    auto problems = c.Take();
    // Group by file in the order of kValidatedContentFiles, keeping discovery order within a file.
    auto rank = [](const ContentProblem& p) {
        return std::find(kValidatedContentFiles.begin(), kValidatedContentFiles.end(), p.File) -
               kValidatedContentFiles.begin();
    };
    // The sort has to be stable: std::sort could mix up problems of equal rank and lose their
    // discovery order.
    std::stable_sort(problems.begin(), problems.end(),
                     [&](const ContentProblem& a, const ContentProblem& b) { return rank(a) < rank(b); });
    return problems;
}

}  // namespace gb
