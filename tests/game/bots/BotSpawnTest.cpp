// Bot spawning: the line-up and its pacing, the respawn threshold, bosses on every
// sixth player kill with their levels and names, clones, and the level records a new
// bot is given.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/audio/AudioController.h"
#include "game/arena/ArenaLoader.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "tests/support/LogCapture.h"
#include "tests/game/bots/BotTestSupport.h"

namespace {

using namespace gb;
using gbtest::SpawnWorld;

/// Bots that never strike, so nobody dies unless a test kills it.
void MakeBotsHarmless(SpawnWorld& w) {
    // Changes the tuning that the spawner reads, so call it before letting any time pass.
    AIProfile p = gbtest::CalmProfile();
    // At a million seconds the attack delay outlasts any run in these tests.
    p.attackDelay = 1e6f;
    // Replaces the whole list with this one profile, so there is no other entry for a bot to be
    // given.
    w.service->RemoteConfig.aiProfiles = AIProfiles{{p}};
}

// --- where bots come in ----------------------------------------------------------------

TEST(BotPlacementTest, BotsArePlacedClearOfTheFireInEveryRound) {
    // The match is not started, so the test moves the play zone along by hand and creates the bots
    // itself.
    SpawnWorld w({1}, -1, false);
    EnvironmentManager* env = BuildArena(w.engine, LoadArenaData("CoralReef"));
    w.engine.StepFrame(1.0 / 60);
    PlayZone& zone = *env->playZone;
    // At the start, in the middle of the fifth round, and after the last one.
    for (const double played : {0.0, 45.0, 115.0}) {
        // The zone is never reset: the run to 45 s goes on to 115 s. For 0 the loop does not run
        // at all, so the first batch meets the zone as it was built.
        while (zone.eslapedTime < played) {
            w.engine.StepFrame(0.25);
            zone.UpdatePlayZone();
        }
        // The smaller of the current and the coming radius counts, so that a bot placed while the
        // zone shrinks is not caught by the fire when it reaches its next size.
        const float clear = std::min(zone.Radius(), zone.NextRadius()) - kSpawnMarginFromFire;
        // Several bots at each moment, so that a placement that goes wrong only now and then has
        // more chances to show.
        for (int i = 0; i < 25; ++i) {
            BotController* bot = w.bots->CreateBot(w.bots->botIndex++, gbtest::CalmProfile(), {});
            ASSERT_NE(bot, nullptr);
            const eng::Vec3 at = bot->transform().Position();
            // Measured on the plane from the zone's centre at that moment; the small allowance
            // covers float rounding.
            EXPECT_LE(eng::Vec2::Distance(at.XZ(), zone.Center().XZ()), clear + 1e-3f)
                << "at " << at.x << "," << at.z << " after " << played << " s of play";
        }
    }
}

// --- the line-up ----------------------------------------------------------------------

struct LineUpCase {
    const char* name;
    // With -1 each entry keeps its own count: {4} gives the opening bot plus 4, so 5. With 2 the
    // line-up is two bots in all: {4, 4} stops within its first entry and {1} is raised to 2, and
    // both end at 3 with the opening bot.
    int maxBot;
    std::vector<int> counts;
    // Times must ascend, since the test only advances by the difference from the previous one.
    std::vector<std::pair<double, int>> curBotAt;  // seconds since the start, CurBot
};

class BotLineUp : public ::testing::TestWithParam<LineUpCase> {};

// Checks the count at chosen moments on either side of a spawn, then the ids and registration of
// everyone who came.
TEST_P(BotLineUp, SpawnsOneBotPerIntervalOfPlay) {
    const LineUpCase c = GetParam();
    SpawnWorld w(c.counts, c.maxBot);
    // A death would lower CurBot and could bring a replacement, and either would upset the
    // expected counts.
    MakeBotsHarmless(w);
    double now = 0;
    for (const auto& [t, expected] : c.curBotAt) {
        w.Seconds(t - now);
        now = t;
        EXPECT_EQ(w.bots->CurBot, expected) << "at " << t << " s";
        // CurBot is kept apart from the list itself. The two agree here because there are no
        // bosses, which are listed but not counted.
        EXPECT_EQ(static_cast<int>(w.bots->botList.size()), expected) << "at " << t << " s";
    }
    // Ids from 100 on, each registered with the match.
    int id = BotManager::kFirstBotId;
    // The map runs in order of id, so counting up from the first id also shows that no id was
    // skipped.
    for (const auto& [botId, bot] : w.bots->botList) {
        EXPECT_EQ(botId, id++);
        EXPECT_EQ(bot->BotID, botId);
        EXPECT_TRUE(w.match->PlayerList.count(botId));
    }
}

// The opening bot comes when the match is ready; the line-up starts with the first
// frame of play and waits SpawnBotInterval (2 s) after each bot.
INSTANTIATE_TEST_SUITE_P(
    Cases, BotLineUp,
    ::testing::Values(
        LineUpCase{"each_entry_its_own_count", -1, {4}, {{0.2, 2}, {1.9, 2}, {2.2, 3}, {6.2, 5}, {12, 5}}},
        LineUpCase{"max_bot_two_skips_later_entries", 2, {4, 4}, {{0.2, 2}, {2.2, 3}, {12, 3}}},
        LineUpCase{"max_bot_two_replaces_small_counts", 2, {1}, {{0.2, 2}, {2.2, 3}, {12, 3}}}),
    [](const ::testing::TestParamInfo<LineUpCase>& p) { return std::string(p.param.name); });

TEST(BotLineUpTest, NamesComeFromTheRolledListWithoutRepeats) {
    // Three from the line-up and the opening bot make the four names expected below.
    SpawnWorld w({3});
    MakeBotsHarmless(w);
    // Set before any time passes, so that every bot is created in online mode and given a country.
    w.service->GameplayMode = GameMode::Online;
    w.Seconds(5);
    std::vector<std::string> names;
    for (const auto& [id, bot] : w.bots->botList) {
        names.push_back(bot->Data.Name);
        EXPECT_FALSE(bot->Data.CountryCode.empty()) << "online bots carry their country";
    }
    ASSERT_EQ(names.size(), 4u);
    // The order in which names are handed out is not fixed. Once sorted, four different names also
    // prove that none was used twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cid", "Dan"}));
}

TEST(BotLineUpTest, NoBotsWhenSpawningIsOff) {
    SpawnWorld w({4}, -1, true);
    // Switched off after the world is built but before any time runs, which keeps out even the
    // opening bot.
    w.bots->enableBot = false;
    w.Seconds(5);
    EXPECT_EQ(w.bots->CurBot, 0);
}

// --- deaths and respawns ------------------------------------------------------------------

struct RespawnCase {
    // The value of CurBot just before the death, with the dying bot included.
    int curBotBeforeDeath;
    bool replaced;
};

class BotRespawn : public ::testing::TestWithParam<RespawnCase> {};

TEST_P(BotRespawn, ADeadBotIsReplacedWhileTheFieldIsBelowTheThreshold) {
    const RespawnCase c = GetParam();
    SpawnWorld w({6, 4}, -1, /*startMatch=*/false);  // map total 10
    // Keeps the line-up out of the way. Replacements still come with this switch off, as the case
    // of 5 shows.
    w.bots->enableBot = false;
    // A single entry that reaches far beyond the test, so 50 % is in force whatever the match time
    // is.
    w.service->RemoteConfig.respawn_datas = RespawnDatas{{{100000, 50}}};
    BotController* bot = w.bots->CreateBot(w.bots->botIndex++, gbtest::CalmProfile(), {3, 0, 3});
    ASSERT_NE(bot, nullptr);
    const std::string name = bot->Data.Name;
    // Only one bot really exists. The threshold works on this count, so setting it stands for a
    // larger field.
    w.bots->CurBot = c.curBotBeforeDeath;
    // Read after the bot was created, so its own name is already out of the list.
    const size_t namesLeft = w.bots->botNameList.size();

    bot->Killed(nullptr, false);
    EXPECT_EQ(w.bots->botList.count(100), 0u);
    // From 5: the death leaves 4 and the replacement makes it 5 again. From 6: the death leaves 5
    // and nobody comes.
    EXPECT_EQ(w.bots->CurBot, c.curBotBeforeDeath - 1 + (c.replaced ? 1 : 0));
    EXPECT_EQ(w.bots->botList.size(), c.replaced ? 1u : 0u);
    if (c.replaced) {
        // Ids are not reused: the dead bot had 100 and its replacement gets the next one.
        EXPECT_EQ(w.bots->botList.begin()->first, 101);
    } else {
        // Asserted first, because back() on an empty list would be undefined.
        ASSERT_EQ(w.bots->botNameList.size(), namesLeft + 1);
        EXPECT_EQ(w.bots->botNameList.back().Name, name) << "the name is free again";
    }
}

// 50 % of 10 = 5 > 4 after the death: replaced; 5 > 5 fails: not.
INSTANTIATE_TEST_SUITE_P(Cases, BotRespawn, ::testing::Values(RespawnCase{5, true}, RespawnCase{6, false}),
                         [](const ::testing::TestParamInfo<RespawnCase>& tc) {
                             return "field_of_" + std::to_string(tc.param.curBotBeforeDeath);
                         });

TEST(BotRespawnTest, TheThresholdFollowsTheElapsedMatchTime) {
    SpawnWorld w({4});
    MakeBotsHarmless(w);
    // Each entry holds until its time: 100 % up to 30 s, then 40 % up to 60 s.
    w.service->RemoteConfig.respawn_datas = RespawnDatas{{{30, 100}, {60, 40}}};
    w.Seconds(0.5);
    EXPECT_FLOAT_EQ(w.bots->GetCurrentRespawnData()->respawn_threshold, 100);
    // The clock is set directly rather than played through. 45 is past the first entry and still
    // within the second.
    w.match->eslapsedGameTime = 45;
    EXPECT_FLOAT_EQ(w.bots->GetCurrentRespawnData()->respawn_threshold, 40);
    // Starts capturing just before the lookup that should log, so the message cannot come from the
    // earlier, valid ones.
    gbtest::LogCapture logs;
    w.match->eslapsedGameTime = 75;
    EXPECT_FLOAT_EQ(w.bots->GetCurrentRespawnData()->respawn_threshold, 100) << "past the table: the first";
    EXPECT_TRUE(logs.Contains("Some thing wrong"));
}

TEST(BotRespawnTest, AnUnknownIdOnlyLowersTheCount) {
    SpawnWorld w({4}, -1, false);
    w.bots->CurBot = 3;
    w.bots->BotDead(555);
    // 3 drops to 2 although no bot has that id, and no replacement brings it back up.
    EXPECT_EQ(w.bots->CurBot, 2);
}

// --- the line-up the player's run chooses ------------------------------------------------

// The spawner reads the wins and the run from the profile and the rule from the
// tuning: a losing run eases the line-up below the first one, a winning run raises it.
TEST(BotLineUpTest, TheProfilesRunMovesTheLineUpAlongTheLadder) {
    SpawnWorld w({4}, -1, false);
    // Three rungs in rising order, at -1, 0 and 2 wins. A new player with 0 wins starts on the
    // middle one, so "gentle" is reached only by easing down.
    w.service->RemoteConfig.mapConfigs =
        MapConfigs{{{"gentle", -1, {{"calm", 2}}}, {"rookie", 0, {{"calm", 4}}}, {"novice", 2, {{"calm", 5}}}}};
    auto& cfg = w.configs->GamePlayConfig;
    cfg.FormLossesBeforeEasing = 3;
    cfg.FormRungsPerLoss = 1;
    cfg.FormWinsBeforeTightening = 2;
    struct Case {
        int wins, losses, winsInRow;
        const char* expected;
    };
    // Easing starts at the third loss, one rung for that loss and one for each after it. With 2
    // wins the base is "novice", so 4 losses go down two rungs to "gentle", while 2 losses change
    // nothing. Two wins in a row raise "rookie" to "novice"; one does not.
    const Case cases[] = {{0, 0, 0, "rookie"}, {0, 3, 0, "gentle"}, {2, 4, 0, "gentle"},
                          {2, 2, 0, "novice"}, {0, 0, 2, "novice"}, {0, 0, 1, "rookie"}};
    for (const Case& c : cases) {
        w.profile->UserData.WinMatch = c.wins;
        w.profile->UserData.LossStreak = c.losses;
        w.profile->UserData.WinStreak = c.winsInRow;
        const MapConfig* map = w.bots->GetCurrentMapConfig();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->id, c.expected) << c.wins << " wins, " << c.losses << " losses and " << c.winsInRow
                                       << " wins in a row";
    }
    cfg.FormLossesBeforeEasing = 0;  // the rule off: the wins alone
    w.profile->UserData.WinMatch = 2;
    // Nine losses would ease the line-up all the way down if the rule were still on.
    w.profile->UserData.LossStreak = 9;
    EXPECT_EQ(w.bots->GetCurrentMapConfig()->id, "novice");
}

// --- bosses ---------------------------------------------------------------------------------

TEST(BotBossTest, EverySixthKillBringsABossWithItsLevelAndTheNextName) {
    SpawnWorld w({1});
    MakeBotsHarmless(w);
    // Long enough for play to begin and for the line-up of one to have come, so the count saved
    // below changes only if a boss is wrongly included.
    w.Seconds(0.5);
    ASSERT_EQ(w.match->CurState(), GameState::Playing);
    const int curBot = w.bots->CurBot;
    auto* audio = AudioController::Instance();

    struct Step {
        int kills;
        const char* name;
        const char* level;
    };
    // Names go round, so the third boss is "Boss N1" again, but levels stay at the last one, "B2".
    const Step steps[] = {{6, "Boss N1", "B1"}, {12, "Boss N2", "B2"}, {18, "Boss N1", "B2"}};
    int bosses = 0;
    for (const Step& s : steps) {
        // Sounds add up over the test, so each step compares with the count just before its own
        // kill.
        const int sirens = audio->CountSfx("siren");
        // Takes the player's total kills, not an increase, which is why the steps can jump
        // straight from 6 to 12.
        w.match->UpdatePlayerKill(s.kills);
        EXPECT_EQ(audio->CountSfx("siren"), sirens + 1);
        // 3.4 s is just short of the 3.5 s delay, and the 0.2 s that follow carry it just past.
        w.Seconds(3.4);
        EXPECT_EQ(w.Bosses(), bosses) << "the boss comes 3.5 s after the siren";
        w.Seconds(0.2);
        ASSERT_EQ(w.Bosses(), ++bosses) << s.kills << " kills";
        // The map is ordered by id and ids only grow, so the last entry is the boss that has just
        // come.
        BotController* boss = std::prev(w.bots->botList.end())->second.get();
        EXPECT_TRUE(boss->Data.IsBoss);
        EXPECT_EQ(boss->Data.Name, s.name);
        EXPECT_EQ(boss->BotLevel.Level, s.level);
        EXPECT_EQ(boss->Data.FishData.Id, "Kraken");
        EXPECT_EQ(boss->CurKill, s.kills) << "credited with the player's kills";
        EXPECT_TRUE(boss->Data.CountryCode.empty());
        EXPECT_TRUE(w.match->PlayerList.count(boss->BotID));
    }
    EXPECT_EQ(w.bots->CurBot, curBot) << "bosses do not count";

    // 19 is not a multiple of six, and 4 s is longer than the boss delay, so a wrongly planned
    // boss would have arrived by the check.
    w.match->UpdatePlayerKill(19);
    w.Seconds(4);
    EXPECT_EQ(w.Bosses(), bosses);
}

TEST(BotBossTest, NoBossOutsidePlayOrWhenBossesAreOff) {
    SpawnWorld w({1});
    MakeBotsHarmless(w);
    w.Seconds(0.5);
    w.bots->enableBoss = false;
    w.match->UpdatePlayerKill(6);
    w.Seconds(4);
    EXPECT_EQ(w.Bosses(), 0);

    w.bots->enableBoss = true;
    // Paused only while the kill is reported. Play goes on before the wait, so the state at the
    // moment of the kill decides, and the missed boss is not made up for later.
    w.match->CurState(GameState::Pausing);
    w.match->UpdatePlayerKill(12);
    w.match->CurState(GameState::Playing);
    w.Seconds(4);
    EXPECT_EQ(w.Bosses(), 0);
}

TEST(BotBossTest, ClonesOnlyForBossesAndTheCloneSkillIsAddedOnce) {
    SpawnWorld w({1}, -1, false);
    w.bots->enableBot = false;
    BotController* plain = w.bots->CreateBot(w.bots->botIndex++, gbtest::CalmProfile(), {1, 0, 1});
    ASSERT_NE(plain, nullptr);
    const int next = w.bots->botIndex;
    EXPECT_EQ(w.bots->CreateCloneBoss(*plain), nullptr);
    EXPECT_EQ(w.bots->botIndex, next + 1) << "the id is used up even when refused";

    // Turns the plain bot into a boss by its data alone; this flag is what the refusal above
    // depended on.
    plain->Data.IsBoss = true;
    plain->Data.Name = "Boss N1";
    // Cloned twice on purpose: a skill added again with each clone would only show from the second
    // one on.
    BotController* a = w.bots->CreateCloneBoss(*plain);
    BotController* b = w.bots->CreateCloneBoss(*plain);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Data.Name, "Boss N1 Clone");
    EXPECT_TRUE(a->Data.IsBoss);
    EXPECT_EQ(a->Data.FishData.Id, "Spawnling");
    EXPECT_EQ(a->transform().Position(), plain->transform().Position());
    // Looked up in the shared config record, not in either clone, because that is where repeated
    // additions would pile up.
    const auto& skills = w.configs->FishDataConfig.CloneSmallBoss.Skills;
    EXPECT_EQ(std::count(skills.begin(), skills.end(), SkillEnum::FishClonePassive), 1);
    EXPECT_EQ(w.bots->CurBot, 0) << "clones do not count";
}

// --- level records ------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    int played;  // with one scripted match: 0 is during it, 5 after
    int kills;
    int playerLevel;
    // The lowest and highest index into BotLevels that may be drawn, both included.
    int lowest, highest;
};

class BotLevelPick : public ::testing::TestWithParam<LevelCase> {};

// Draws many records and compares the lowest and highest index seen with the window's ends, so a
// window that is too narrow fails just like one that is too wide.
TEST_P(BotLevelPick, TheRecordIsDrawnFromAWindowBelowTheUpperBound) {
    const LevelCase c = GetParam();
    SpawnWorld w({1}, -1, false);
    w.profile->UserPlayedCount(c.played);
    w.profile->UserData.Level = c.playerLevel;
    w.bots->playerKillCount = c.kills;
    const auto& levels = w.configs->BotLevelConfig.BotLevels;
    // Start values outside the expected indices, so the first draw replaces both.
    int lo = 100, hi = -1;
    // If draws are even, 400 make it practically certain that both ends of a window of three or
    // four records turn up.
    for (int i = 0; i < 400; ++i) {
        // PickBotLevel returns a pointer into the config's own list, so subtracting its start
        // gives the index.
        const int index = static_cast<int>(w.bots->PickBotLevel() - levels.data());
        lo = std::min(lo, index);
        hi = std::max(hi, index);
    }
    EXPECT_EQ(lo, c.lowest);
    EXPECT_EQ(hi, c.highest);
}

// The scripted match ignores 9 kills and level 9 and stays at 0 to 2, the same window that a level
// 1 player without kills gets later. 5 kills at level 4 move it to 3 to 6, and even 30 kills take
// it no further than 4 to 7.
INSTANTIATE_TEST_SUITE_P(Cases, BotLevelPick,
                         ::testing::Values(LevelCase{"scripted_match", 0, 9, 9, 0, 2},
                                           LevelCase{"kills_and_level_raise_it", 5, 5, 4, 3, 6},
                                           LevelCase{"at_least_three", 5, 0, 1, 0, 2},
                                           LevelCase{"capped_by_the_list", 5, 30, 1, 4, 7}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) { return std::string(p.param.name); });

}  // namespace
