// The shipped content must pass; a copy broken in one place must fail, naming the file
// and the entry to fix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "game/config/ContentValidator.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Turns the problems into one indented line each for failure messages. An empty list becomes
// "(none)", so a failed search that found nothing doesn't end in a blank.
std::string Describe(const std::vector<gb::ContentProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + gb::FormatProblem(p) + "\n";
    return out.empty() ? "  (none)\n" : out;
}

/// A private copy of the shipped content folder, removed afterwards.
class ContentCopy {
public:
    // The random number in the folder's name keeps test processes running side by side out of each
    // other's copies. Edits go to this copy, so the shipped folder stays as it is for the other
    // tests.
    ContentCopy() {
        dir_ = fs::temp_directory_path() / ("gb_content_" + std::to_string(std::random_device{}()));
        fs::copy(GB_CONTENT_DIR, dir_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        // The overload taking an error_code reports a failed removal there instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Two objects holding the same path would both remove the folder, the first while the other
    // may still be using it.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::string Dir() const { return dir_.string(); }

    // Parses the file, lets `change` alter the tree in place and writes the result back. Arrays
    // keep their order, which the sorting cases depend on; object keys come out in alphabetical
    // order, as nlohmann's json stores them.
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json j;
        {
            // The inner block closes the input before Write opens the same file and empties it.
            std::ifstream in(dir_ / file);
            // Throws when the file is missing or isn't valid JSON, so a wrong path in a case fails
            // that test instead of editing nothing.
            j = json::parse(in);
        }
        change(j);
        Write(file, j.dump(2));
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the validator reads it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file) << text; }

private:
    fs::path dir_;
};

/// Erases the first element of `list` whose `key` equals `value`.
void EraseWhere(json& list, const std::string& key, const std::string& value) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)[key] == value) {
            // Erasing invalidates the iterator, so the function returns at once instead of going
            // round the loop again.
            list.erase(it);
            return;
        }
    // Catches a case that has fallen behind the content, such as an id renamed there: the erase
    // would otherwise change nothing. FAIL returns from this function only, so the test still runs
    // on to its own check.
    FAIL() << "fixture: no element with " << key << " = " << value;
}

}  // namespace

// Also the baseline for the broken cases: as long as this passes, a problem reported for an edited
// copy comes from the edit.
TEST(ContentValidator, ShippedContentPasses) {
    const auto problems = gb::ValidateContent(GB_CONTENT_DIR);
    EXPECT_TRUE(problems.empty()) << "problems in the shipped content:\n" << Describe(problems);
}

// One row of the table below: a single break and the problem it must cause. The break is either a
// change to the parsed file or a whole new text.
struct BrokenCase {
    const char* name;
    std::string file;                   // the file to break
    std::function<void(json&)> change;  // how (null: `text` replaces the file)
    // Needed for syntax errors, which `change` can't produce because a dumped tree is always
    // well-formed JSON.
    std::string text;
    // May differ from `file`, since some checks compare two files. TutorialHeroUnknown edits
    // configs/remoteconfig.json, but the problem is reported against catalogue/fish.json, where
    // the hero is not found.
    std::string wantFile;       // the problem must name this file...
    std::string wantEntry;      // ...this entry...
    std::string wantInMessage;  // ...and say this
};

class ContentValidatorBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(ContentValidatorBroken, ReportsTheFileAndEntry) {
    const auto& c = GetParam();
    // Each case gets a fresh copy, so breaks never add up and the cases can run in any order.
    ContentCopy copy;
    if (c.change) copy.Edit(c.file, c.change);
    else copy.Write(c.file, c.text);

    const auto problems = gb::ValidateContent(copy.Dir());
    // One match is enough, because a single break may upset several checks. File and entry must be
    // equal to the wanted ones, while the message need only contain the wanted words, so the rest
    // of its wording can change freely.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const gb::ContentProblem& p) {
        return p.File == c.wantFile && p.Entry == c.wantEntry && p.Message.find(c.wantInMessage) != std::string::npos;
    });
    EXPECT_TRUE(found) << "wanted " << c.wantFile << ": " << c.wantEntry << ": ..." << c.wantInMessage << "...\ngot:\n"
                       << Describe(problems);
}

// Rows pick records by id or by position in the shipped files, so reordering records there can
// mean updating a row here. In the sorting cases the wanted entry is the later of the two: with
// level steps 3 and 4 swapped, step 4 is named, being the one lower than its predecessor.
const BrokenCase kBrokenCases[] = {
    {"MapBossMissing", "catalogue/fish.json", [](json& j) { j["MapDatas"][1]["BossId"] = "Nessie"; }, "",
     "catalogue/fish.json", "MapDatas[KelpForest].BossId", "\"Nessie\" is not in BossDatas"},
    {"BossRecordRemoved", "catalogue/fish.json", [](json& j) { EraseWhere(j["BossDatas"], "Id", "Kraken"); }, "",
     "catalogue/fish.json", "MapDatas[CoralReef].BossId", "\"Kraken\""},
    {"HeroWithoutRemoteStats", "configs/remoteconfig.json",
     [](json& j) { EraseWhere(j["hero_datas"]["heroes"], "id", "Barracuda"); }, "", "configs/remoteconfig.json",
     "hero_datas.heroes", "no combat stats for \"Barracuda\""},
    {"DeveloperHeroWithoutStats", "configs/remoteconfig.json",
     [](json& j) { EraseWhere(j["hero_datas"]["heroes"], "id", "Dozir"); }, "", "configs/remoteconfig.json",
     "hero_datas.heroes", "\"Dozir\""},
    {"BotHeroWithoutGlove", "catalogue/fish.json", [](json& j) { EraseWhere(j["BladeDatas"], "Id", "Marlin"); }, "",
     "catalogue/fish.json", "BladeDatas", "no glove with the id of \"Marlin\""},
    {"TutorialHeroUnknown", "configs/remoteconfig.json",
     [](json& j) { j["sessionTutorial"]["FishId"][0] = "Gladiatr"; }, "", "catalogue/fish.json", "FishDatas",
     "\"Gladiatr\""},
    {"LevelStepsUnsorted", "configs/remoteconfig.json",
     [](json& j) { std::swap(j["level_up_datas"]["data"][3], j["level_up_datas"]["data"][4]); }, "",
     "configs/remoteconfig.json", "level_up_datas.data[4]", "ascending order of kill_required"},
    {"LevelStepRepeated", "configs/remoteconfig.json",
     [](json& j) { j["level_up_datas"]["data"][2]["kill_required"] = j["level_up_datas"]["data"][1]["kill_required"]; },
     "", "configs/remoteconfig.json", "level_up_datas.data[2]", "repeats"},
    {"PointsTableUnsorted", "catalogue/gameplay.json",
     [](json& j) {
         // Replaces the whole table, so the case doesn't depend on the shipped rows. KillCount
         // goes from 5 to 1, which puts row 1 out of order; KillPoint is equal in both and can't
         // be the cause.
         j["ListFishLevelUp"] = json::array({{{"KillCount", 5}, {"KillPoint", 100}}, {{"KillCount", 1}, {"KillPoint", 100}}});
     },
     "", "catalogue/gameplay.json",
     "ListFishLevelUp[1]", "ascending order of KillCount"},
    {"MapConfigsUnsorted", "configs/remoteconfig.json",
     [](json& j) { std::swap(j["mapConfigs"]["records"][1], j["mapConfigs"]["records"][2]); }, "",
     "configs/remoteconfig.json", "mapConfigs.records[2]", "winRequired"},
    {"RespawnUnsorted", "configs/remoteconfig.json",
     [](json& j) { std::swap(j["respawn_datas"]["records"][0], j["respawn_datas"]["records"][1]); }, "",
     "configs/remoteconfig.json", "respawn_datas.records[1]", "ascending order of time"},
    {"UnknownAiProfile", "configs/remoteconfig.json",
     [](json& j) { j["mapConfigs"]["records"][2]["mapAiConfig"][1]["id"] = "sleepy"; }, "", "configs/remoteconfig.json",
     "mapConfigs.records[rookie].mapAiConfig[1]", "\"sleepy\""},
    {"DropRowMissing", "configs/remoteconfig.json",
     [](json& j) { j["collectable_data"]["drop_amount"].erase(j["collectable_data"]["drop_amount"].size() - 1); }, "",
     "configs/remoteconfig.json", "collectable_data.drop_amount", "level 10"},
    {"NestedRecordMissing", "configs/remoteconfig.json", [](json& j) { j.erase("slash_data"); }, "",
     "configs/remoteconfig.json", "slash_data", "missing"},
    {"WrongValueForm", "catalogue/fish.json", [](json& j) { j["FishDatas"][0]["HP"] = "lots"; }, "",
     "catalogue/fish.json", "FishDatas[0].HP", "expected a number"},
    {"JsonSyntaxError", "catalogue/bot_names.json", nullptr, "{ \"BotNameList\": [ {\"Country\": \"us\", ",
     "catalogue/bot_names.json", "(file)", "not valid JSON"},
    {"FlagMissingForPool", "catalogue/flags.json", [](json& j) { EraseWhere(j["FlagSprites"], "Name", "VN"); }, "",
     "catalogue/flags.json", "FlagSprites", "\"VN\""},
    {"FlagBandUnreadable", "catalogue/flags.json", [](json& j) { j["FlagSprites"][2]["Bands"][1] = "white"; }, "",
     "catalogue/flags.json", "FlagSprites[FR]", "\"white\" is not #RRGGBB"},
    {"FlagEmblemColourMissing", "catalogue/flags.json", [](json& j) { j["FlagSprites"][8]["EmblemColor"] = ""; }, "",
     "catalogue/flags.json", "FlagSprites[JP]", "emblem colour"},
    {"PoolTooSmall", "catalogue/bot_names.json",
     [](json& j) {
         // Three entries but two different names, as "Al" comes twice. The message must say 2,
         // which shows that repeats are not counted towards the pool.
         j["BotNameList"][0]["NameList"] = json::array({"Al", "Bo", "Al"});
     },
     "", "catalogue/bot_names.json", "BotNameList[us]", "2 distinct names"},
    {"BotHeroWithPlayerRevive", "catalogue/bot_levels.json",
     [](json& j) {
         // Appended, so the shipped rows stay valid and only the new one can be at fault. A braced
         // list of pairs that each start with a string becomes a JSON object.
         j["BotAppears"].push_back({{"Id", "Koi"}, {"Session", 4}, {"Ratio", 1}});
     },
     "", "catalogue/bot_levels.json", "BotAppears[Koi]", "ReviveOncePerGame"},
    {"TrackStepOfNoKind", "configs/progressionmap.json", [](json& j) { j["ListProgressUnlockInOrder"][4]["type"] = 7; },
     "", "configs/progressionmap.json", "ListProgressUnlockInOrder[4].type", "type 7 is no kind"},
    {"TrackNamesAnUnknownHero", "configs/progressionmap.json",
     [](json& j) { j["ListProgressUnlockInOrder"][1]["id"] = "Hammerhed"; }, "", "configs/progressionmap.json",
     "ListProgressUnlockInOrder[1].id", "hero \"Hammerhed\" is not"},
    {"TrackNamesAnAdvertHero", "configs/progressionmap.json", [](json& j) { j["ListProgressLoop"][0]["id"] = "Dozir"; },
     "", "configs/progressionmap.json", "ListProgressLoop[0].id", "\"Dozir\""},
    {"TrackNamesAGloveAsAMap", "configs/progressionmap.json",
     [](json& j) { j["ListProgressUnlockInOrder"][0]["type"] = 2; }, "", "configs/progressionmap.json",
     "ListProgressUnlockInOrder[0].id", "map \"Hammerhead\""},
    {"TrackStepWithoutHeads", "configs/progressionmap.json",
     [](json& j) { j["ListProgressUnlockInOrder"][2]["fragmentRequire"] = 0; }, "", "configs/progressionmap.json",
     "ListProgressUnlockInOrder[2].fragmentRequire", "at least one head"},
    {"TrackNeverGivesAMap", "configs/progressionmap.json",
     [](json& j) { EraseWhere(j["ListProgressUnlockInOrder"], "id", "FrozenSea"); }, "", "configs/progressionmap.json",
     "ListProgressUnlockInOrder", "map \"FrozenSea\" of MapDatas"},
    {"TrackNotJson", "configs/progressionmap.json", nullptr, "{ \"ListProgressLoop\": [", "configs/progressionmap.json",
     "(file)", "not valid JSON"},
    {"GloveShapeOfNoGlove", "configs/gloves.json", [](json& j) { j["Gloves"][0]["id"] = "Katanna"; }, "",
     "configs/gloves.json", "Gloves[Katanna]", "\"Katanna\" is not a glove"},
    {"GloveReachAcrossTheArena", "configs/gloves.json", [](json& j) { j["Gloves"][1]["levels"][2]["reach"] = 40; }, "",
     "configs/gloves.json", "Gloves[Manta].levels[2]", "reach 40"},
    {"GloveWithoutWidth", "configs/gloves.json", [](json& j) { j["Default"]["width"] = 0; }, "", "configs/gloves.json",
     "Default", "width 0"},
};

// The last argument names each test after its row instead of its index, giving for example
// OneBreakEach/ContentValidatorBroken.ReportsTheFileAndEntry/MapBossMissing. GoogleTest accepts
// only letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(OneBreakEach, ContentValidatorBroken, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(ContentValidator, FileMissingIsReportedAsMissing) {
    ContentCopy copy;
    fs::remove(fs::path(copy.Dir()) / "catalogue/fish_assets.json");
    const auto problems = gb::ValidateContent(copy.Dir());
    // Must stop the test on a wrong count, because the lines below read problems[0], which an
    // empty list doesn't have.
    ASSERT_EQ(problems.size(), 1u) << Describe(problems);  // asset checks are skipped, not cascaded
    EXPECT_EQ(problems[0].File, "catalogue/fish_assets.json");
    EXPECT_NE(problems[0].Message.find("missing"), std::string::npos);
}
