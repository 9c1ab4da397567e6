// Passive skills on a small live field: shields and their replacement, the shared kill
// counter across Init, the once-per-match revive, the rush-time handler, boss clones,
// and the four projectiles: their flight, their hit rules and their pooled reuse.
#include "tests/support/MatchFixture.h"

#include <functional>

#include "tests/support/LogCapture.h"
#include "engine/physics/Physics.h"
#include "game/fish/FishProjectiles.h"
#include "game/arena/EnvironmentManager.h"

namespace gbtest {
namespace {

using gb::SkillEnum;

// Shared ground for the skill and projectile tests. Most cases call the fish's skill and spawn
// methods directly, then judge the outcome by the fish's fields, by the pool counts from Out and
// by the projectiles from Live.
class SkillsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        s.bots->CurBot = 100;  // kills in a test never end the match
        StartMatch();
    }
    gb::SharedPool& pools() { return *gb::SharedPool::Instance(); }
    /// Instances of pool `name` handed out and not yet back.
    int Out(const char* name) { return pools().Manager()->TotalCount(name) - pools().Manager()->FreeCount(name); }
    // Pooled projectiles stay in the scene while they wait, so being found is not enough: an
    // instance counts as live when it is initialised and active up through its parents. Callers
    // should not rely on the order of the result.
    template <typename P>
    std::vector<P*> Live() {
        std::vector<P*> out;
        for (P* p : engine.FindObjectsOfType<P>())
            if (p->isInit && p->gameObject()->activeInHierarchy()) out.push_back(p);
        return out;
    }
    eng::Collider* BodyOf(gb::FishBehavior& f) {
        return f.fishRenderer->fishBody->gameObject()->GetComponent<eng::Collider>();
    }
    /// A kill of `victim` credited to `killer` by the glove.
    void GloveKill(gb::FishBehavior& killer, gb::FishBehavior& victim) {
        victim.Health = 1;
        killer.OnSwordCollide({BodyOf(victim), 0, gb::DamageSource::Strike, nextHash++});
        ASSERT_TRUE(victim.isDead);
    }
    int nextHash = 1000;
};

// --- shields -----------------------------------------------------------------------------

TEST_F(SkillsTest, StartShieldsLastSixOrFiveSecondsAndNeverTwo) {
    struct Row {
        std::vector<SkillEnum> skills;
        float shield;
    };
    // The same two skills stand in both orders because the longer shield has to win either way:
    // adding them up would give 11, and letting the last one win would give 5 in the first row.
    // The expected 6 is what the code grants, whatever number the skill's name carries.
    const Row rows[] = {
        {{SkillEnum::Immortal10s, SkillEnum::FirstPlayImmortal5s}, 6},
        {{SkillEnum::FirstPlayImmortal5s, SkillEnum::Immortal10s}, 6},
        {{SkillEnum::FirstPlayImmortal5s}, 5},
        {{SkillEnum::GainShieldAfterKillEnemies}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const int id = 101 + static_cast<int>(i);
        auto* bot = AddBot(id, {20.0f * static_cast<float>(i), 0, 20}, "Manta", false, rows[i].skills);
        EXPECT_FLOAT_EQ(bot->importalTimeout, rows[i].shield) << "row " << i;
        EXPECT_EQ(bot->fishRenderer->shieldShown, rows[i].shield > 0) << "row " << i;
    }
}

// The player's fish plays every fish's skills and logs each start and end; a bot's
// fish plays the same skills in silence.
TEST_F(SkillsTest, ThePlayersSkillStartsAndEndsAreLoggedABotsAreNot) {
    auto* bot = AddBot(101, {20, 0, 20}, "Manta", false, {SkillEnum::Immortal10s});
    LogCapture log;
    // The match has already started, so the skills are swapped in here and started by hand. The
    // bot runs the same Immortal10s start and end as the player, so a count of 1 below, not 2, is
    // what shows the bot's calls to be silent.
    player().Data.FishData.Skills = {SkillEnum::StartWith3Horn, SkillEnum::Immortal10s};
    player().CheckPassiveSkill();
    player().RunPassiveSkill(SkillEnum::Immortal10s, false);
    bot->CheckPassiveSkill();
    bot->RunPassiveSkill(SkillEnum::Immortal10s, false);
    EXPECT_EQ(log.Count("RunPassiveSkill:: skill: StartWith3Horn :::isActive: True"), 1);
    EXPECT_EQ(log.Count("RunPassiveSkill:: skill: Immortal10s :::isActive: True"), 1);
    EXPECT_EQ(log.Count("RunPassiveSkill:: skill: Immortal10s :::isActive: False"), 1);
    EXPECT_FALSE(player().fishRenderer->shieldShown) << "the end still takes the shield off";
    EXPECT_FALSE(bot->fishRenderer->shieldShown);
}

TEST_F(SkillsTest, AKillShieldReplacesWhatIsLeftOfTheRunningOneLongerOrShorter) {
    auto* bot = AddBot(101, {20, 0, 20}, "Manta", false, {SkillEnum::Gain4sShieldPerKill});
    // The two running times tell replacement from the other possible rules. Over 6 seconds,
    // keeping the longer shield would leave 6 and adding would give 8; over 0.5 seconds, adding
    // would give 2.5. Both have to end at 2. The cast makes the victims' ids 206 and 200, so they
    // do not clash.
    for (float running : {6.0f, 0.5f}) {
        bot->GiveShield(running);
        GloveKill(*bot, *AddBot(200 + static_cast<int>(running), {-20, 0, -20}));
        EXPECT_FLOAT_EQ(bot->importalTimeout, 2) << "over a shield of " << running << " s";
    }
    StepSeconds(2.1);
    EXPECT_EQ(bot->importalTimeout, 0);
    EXPECT_FALSE(bot->fishRenderer->shieldShown);
}

// --- counting skills -------------------------------------------------------------------------

TEST_F(SkillsTest, TheKillCounterOutlivesInitAndIsSharedByTheCountingSkills) {
    // Init needs a complete record, so one is built with the same id, hero and skill as the bot's.
    // What follows is then the same fish coming back, and a lost counter could not be blamed on
    // different data.
    gb::FishBase base;
    base.Id = 101;
    base.FishData = *gb::MatchHero("Manta");
    base.FishData.Skills = {SkillEnum::GainShieldAfterKillEnemies};  // every 3rd kill: 4 s
    base.BladeData = *gb::GameConfigManager::Instance()->FishDataConfig.GetBladeById("Manta");
    auto* bot = AddBot(101, {20, 0, 20}, "Manta", false, base.FishData.Skills);
    auto* victim = AddBot(102, {-20, 0, -20});
    // UpdateKill credits the killer without a strike, so one living victim can serve for all the
    // kills in this test.
    bot->UpdateKill(*victim);
    bot->UpdateKill(*victim);
    EXPECT_EQ(bot->NumberKillToActiveSkill, 2);

    bot->Init(base, {20, 0, 20}, &gm());  // a pooled bot coming back
    EXPECT_EQ(bot->NumberKillToActiveSkill, 2);
    bot->UpdateKill(*victim);
    EXPECT_EQ(bot->NumberKillToActiveSkill, 0);
    EXPECT_FLOAT_EQ(bot->importalTimeout, gb::Tuning().TimeoutShieldFromKillEnemies);

    // Two counting skills: each kill counts once per skill on the one counter, and the
    // first to reach its threshold empties it for both.
    bot->Data.FishData.Skills = {SkillEnum::GainShieldAfterKillEnemies, SkillEnum::ResetSizeAfterKillEnemies};
    // The shield from the third kill is still up. It is taken off here so that the last check, a
    // timeout above 0, can be met only by a newly given shield.
    bot->TriggerBreakShield();
    bot->UpdateKill(*victim);  // 1, then 2
    EXPECT_EQ(bot->NumberKillToActiveSkill, 2);
    bot->UpdateKill(*victim);  // 3: shield and 0, then 1
    EXPECT_EQ(bot->NumberKillToActiveSkill, 1);
    EXPECT_GT(bot->importalTimeout, 0);
}

// --- the revive skill ------------------------------------------------------------------------

class ReviveSkillTest : public SkillsTest {
protected:
    void SetUp() override {
        SkillsTest::SetUp();
        player().Data.FishData.Skills = {SkillEnum::ReviveOncePerGame};
        player().TriggerBreakShield();
        killer = AddBot(101, {20, 0, 20});
    }
    // Killed is called directly, without a strike, so the health that a fatal hit would have used
    // up has to be set to 0 by hand.
    void KillPlayer() {
        player().Health = 0;
        player().Killed(killer, true);
    }
    TestBot* killer = nullptr;
};

TEST_F(ReviveSkillTest, TheFirstDeathRevivesAfterThreeSecondsOfScaledTimeTheSecondLoses) {
    // A value other than 0 is planted so that the reset on revival can be seen; left at its
    // starting value, the later check for 0 might prove nothing.
    player().CurFishNeedForUpgrade = 3;
    KillPlayer();
    EXPECT_TRUE(player().isActiveBlockDead);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);  // no lose flow

    // Two clocks are read because the wait is measured in scaled time, which the death slow-down
    // makes run slower than real time. The loop gives up after 4 scaled seconds, so a revival that
    // never comes fails the ASSERT instead of hanging the test.
    const double scaledStart = engine.time().time, realStart = engine.time().unscaledTime;
    while (player().isDead && engine.time().time - scaledStart < 4) Step();
    ASSERT_FALSE(player().isDead);
    EXPECT_NEAR(engine.time().time - scaledStart, 3, 2 * kFrame);
    EXPECT_GT(engine.time().unscaledTime - realStart, 3.2);  // the death slow-down stretched it
    EXPECT_FLOAT_EQ(player().Health, player().MaxHealth);
    EXPECT_EQ(player().CurFishNeedForUpgrade, 0);
    EXPECT_EQ(gm().CurState(), gb::GameState::Playing);
    // The skill's revival is not entered in the match's own revive count.
    EXPECT_EQ(gm().totalRevive, 0);

    // The skill is spent by now, so the second death goes straight to the end of the match. The
    // four seconds stepped afterwards are longer than the skill's wait, which rules out a late
    // second revival.
    KillPlayer();
    EXPECT_FALSE(player().isActiveBlockDead);
    EXPECT_EQ(gm().CurState(), gb::GameState::End);
    StepSeconds(4);
    EXPECT_TRUE(player().isDead);
}

TEST_F(ReviveSkillTest, AMatchThatEndedDuringTheWaitIsNotBroughtBack) {
    KillPlayer();
    // The state is changed while the revival is still pending. When the wait is over, the revival
    // has to look at the state again: going by the state at the moment of death would put a living
    // player back into a stopped match.
    gm().CurState(gb::GameState::Pausing);  // the clock ran out meanwhile
    StepSeconds(5);
    EXPECT_TRUE(player().isDead);
    EXPECT_EQ(gm().CurState(), gb::GameState::Pausing);
}

TEST_F(ReviveSkillTest, ABotCarryingTheSkillSimplyDies) {
    auto* bot = AddBot(102, {-20, 0, -20}, "Manta", false, {SkillEnum::ReviveOncePerGame});
    const float playerHealth = player().Health;
    GloveKill(*killer, *bot);
    EXPECT_FALSE(bot->isActiveBlockDead);
    StepSeconds(4);
    EXPECT_TRUE(bot->isDead);
    EXPECT_FLOAT_EQ(player().Health, playerHealth);
}

// --- the forward dart ------------------------------------------------------------------------

TEST_F(SkillsTest, AForwardDartStartsTwoUnitsAheadFliesItsCourseAndGoesBackWithItsShot) {
    player().TeleportFishToPos({0, 0, 0});
    player().SetAngle({1, 0});  // moving along +x
    player().SpawnDartForward();
    auto darts = Live<gb::FishDartForward>();
    ASSERT_EQ(darts.size(), 1u);
    gb::FishDartForward& dart = *darts.front();
    // The start is the fish's position plus two units along its heading; the heading's second
    // component is the world's z, so {1, 0} leads to (2, 0, 0).
    EXPECT_EQ(dart.transform().Position(), (eng::Vec3{2, 0, 0}));
    EXPECT_EQ(dart.gameObject()->parent(), gm().gameObject());
    ASSERT_NE(dart.sfxShot, nullptr);
    EXPECT_EQ(dart.sfxShot->parent(), gb::EnvironmentManager::Instance->gameObject());
    EXPECT_EQ(dart.sfxShot->transform().Position(), (eng::Vec3{2, 0, 0}));

    const auto& cfg = gb::Tuning();
    StepSeconds(0.5);
    EXPECT_NEAR(dart.transform().Position().x, 2 + cfg.DartForwardSpeed * 0.5f, 0.05f);
    EXPECT_NEAR(dart.transform().Position().z, 0, 1e-4f);
    StepSeconds(cfg.DartForwardTimeout - 0.5 + 2 * kFrame);
    // The dart can still be read through the old reference because going back to the pool switches
    // the object off and does not destroy it. Both counts must reach 0, since the dart and its
    // shot come from separate pools.
    EXPECT_FALSE(dart.isInit);
    EXPECT_FALSE(dart.gameObject()->activeSelf());
    EXPECT_EQ(Out(gb::ProjectilePool::DartForward), 0);
    EXPECT_EQ(Out(gb::ProjectilePool::DartEffectShoot), 0);
}

TEST_F(SkillsTest, ForwardDartHitRules) {
    struct Row {
        const char* name;
        std::function<void(TestBot& owner, TestBot& target)> setUp;
        bool hurts;
        bool shieldBroken;
    };
    const Row rows[] = {
        {"a plain fish loses the dart's 50", [](TestBot&, TestBot&) {}, true, false},
        {"a shield takes the dart instead", [](TestBot&, TestBot& t) { t.GiveShield(5); }, false, true},
        {"a dead owner's dart hurts nobody", [](TestBot& o, TestBot&) { o.isDead = true; }, false, false},
        {"the owner's object now another fish", [](TestBot& o, TestBot&) { o.Data.Id = 999; }, false, false},
    };
    int id = 101;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Ids go up by two per row, so the rows lie at x = 0, 80, 160 and 240, far enough apart
        // that one row's dart does not meet another row's fish. The target stands five units ahead
        // of the owner, on the dart's course.
        const float x = 40.0f * static_cast<float>(id - 101);
        auto* owner = AddBot(id++, {x, 0, 30});
        auto* target = AddBot(id++, {x + 5, 0, 30});
        owner->SetAngle({1, 0});
        owner->SpawnDartForward();
        // The change is made after the dart has left, so the owner's death, its new id and the
        // target's shield all have to be judged at the moment of the hit, not when the dart is
        // fired. The new id stands for a pooled fish object that has been given to another fish.
        r.setUp(*owner, *target);
        StepSeconds(0.5);
        EXPECT_FLOAT_EQ(target->Health, r.hurts ? target->MaxHealth - gb::DartDamage::Forward : target->MaxHealth);
        if (r.shieldBroken) {
            EXPECT_EQ(target->importalTimeout, 0);
            EXPECT_FALSE(target->fishRenderer->shieldShown);
        }
        EXPECT_FALSE(target->isDead);
    }
}

TEST_F(SkillsTest, ADartKillEndsTheDartAndFiresNoOtherButAGloveKillFiresOne) {
    auto* owner = AddBot(101, {0, 0, 30}, "Manta", false, {SkillEnum::FireDartPerKill});
    owner->SetAngle({1, 0});
    auto* first = AddBot(102, {5, 0, 30});
    auto* second = AddBot(103, {8, 0, 30});  // behind the first, on the dart's course
    first->Health = 1;
    owner->SpawnDartForward();
    for (int i = 0; i < 30 && !first->isDead; ++i) Step();
    ASSERT_TRUE(first->isDead);
    EXPECT_EQ(owner->CurKill, 1);
    // The mark must be cleared once the dart's kill is settled. The same owner makes a glove kill
    // at the end of this test, and that one does have to fire a dart.
    EXPECT_FALSE(owner->isFromDart);
    Step(2);
    EXPECT_EQ(Out(gb::ProjectilePool::DartForward), 0);  // ended, and no dart for the dart's kill
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(second->Health, second->MaxHealth);

    GloveKill(*owner, *second);
    EXPECT_EQ(Out(gb::ProjectilePool::DartForward), 1);
}

// --- floating dart, ink, chill ----------------------------------------------------------------

TEST_F(SkillsTest, AFloatingDartHurtsOneFishOnceAndShowsWhoseItIs) {
    auto* owner = AddBot(101, {0, 0, 30});
    auto* a = AddBot(102, {0.8f, 0, 30});
    owner->SpawnDartFloating(false);
    auto darts = Live<gb::FishDartFloating>();
    ASSERT_EQ(darts.size(), 1u);
    EXPECT_FALSE(darts.front()->PlayerMesh->activeSelf());
    EXPECT_TRUE(darts.front()->BotMesh->activeSelf());
    // The dart appears where its owner is, so it touches the owner as well as the fish 0.8 units
    // away. A few frames are stepped to let physics report the contacts.
    Step(3);
    EXPECT_FLOAT_EQ(a->Health, a->MaxHealth - gb::DartDamage::Floating);
    EXPECT_FLOAT_EQ(owner->Health, owner->MaxHealth);  // its own body is passed by

    // A second fish swimming into the same dart: the dart's one strike is spent.
    auto* b = AddBot(103, {-0.8f, 0, 30});
    Step(3);
    EXPECT_FLOAT_EQ(b->Health, b->MaxHealth);

    player().SpawnDartFloating(false);  // the player's are always the player's
    auto mine = Live<gb::FishDartFloating>();
    // The bot's dart is still afloat although its strike is spent, so two are live now, and the
    // player's has to be picked out by its owner.
    ASSERT_EQ(mine.size(), 2u);
    for (auto* d : mine)
        if (d->owner.get() == &player()) {
            EXPECT_TRUE(d->PlayerMesh->activeSelf());
        }
}

TEST_F(SkillsTest, InkAndChillReachUnshieldedFishOnlyAndFindTheirOwnerSelf) {
    struct Row {
        const char* name;
        std::function<void(gb::FishBehavior& owner)> spawn;
        std::function<bool()> reached;
    };
    const Row rows[] = {
        {"ink", [](gb::FishBehavior& o) { o.SpawnInkFloating(); }, [this] { return s.hud->InkOnCamera->activeSelf(); }},
        {"chill", [](gb::FishBehavior& o) { o.SpawnChillyWaveFloating(false); },
         [this] { return player().negativeSpeed > 0 && player().ChillyDebuffDuration > 0; }},
    };
    int id = 101;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        player().TeleportFishToPos({0, 0, 0});
        auto* owner = AddBot(id++, {1, 0, 0});

        // The shielded pass comes first so that one cloud serves both halves of the row: it must
        // leave the shield standing now and still be there to reach the fish later. The owner is
        // inside the cloud too, and the log line shows that it was met and recognised.
        player().GiveShield(5);
        LogCapture log;
        r.spawn(*owner);
        Step(3);
        EXPECT_FALSE(r.reached());
        EXPECT_GT(player().importalTimeout, 0);  // passed by, not broken
        EXPECT_TRUE(log.Contains("Found Self"));
        EXPECT_EQ(owner->negativeSpeed, 0);
        EXPECT_FLOAT_EQ(owner->Health, owner->MaxHealth);

        // The cloud stays: a fish leaving it and coming back unshielded is reached.
        player().TriggerBreakShield();
        player().TeleportFishToPos({-20, 0, 0});
        // The frames between the two teleports are needed for physics to see the fish outside the
        // cloud. Moved out and back within one frame, it would not have left, and there would be
        // no new entry to react to.
        Step(3);
        player().TeleportFishToPos({0, 0, 0});
        Step(3);
        EXPECT_TRUE(r.reached());
        // The next row puts its owner on the same spot, so this one is removed first and a frame
        // is stepped to let the removal take effect.
        engine.Destroy(owner->gameObject());
        Step();
    }
    StepSeconds(gb::Tuning().ChillyWaveDebuffDuration + 0.1);
    EXPECT_EQ(player().negativeSpeed, 0);
}

TEST_F(SkillsTest, AChilledFishSwimsSlowerUntilTheChillEnds) {
    player().TeleportFishToPos({0, 0, 0});
    s.hud->CollectsInput = false;  // the test steers the fish
    player().Command.steer = {1, 0};
    player().Command.steering = true;
    // Steering set on the command keeps its value from frame to frame, so it is given once for the
    // whole test. The first frames let the fish get up to speed before its normal speed is read.
    // The setting called a percentage is used as a fraction: a value of 0.3, say, would leave 70
    // percent of that speed.
    Step(5);
    const float normal = player().body->Velocity().x;
    player().OnFishGotChillyWave();
    Step(2);
    EXPECT_NEAR(player().body->Velocity().x, normal * (1 - gb::Tuning().ChillyWaveReduceSpeedPercent), 0.05f * normal);
    StepSeconds(gb::Tuning().ChillyWaveDebuffDuration + 0.1);
    EXPECT_NEAR(player().body->Velocity().x, normal, 0.01f * normal);
}

// --- pools ---------------------------------------------------------------------------------------

TEST_F(SkillsTest, EveryProjectileGoesBackToItsPoolAtItsTimeoutAndIsReused) {
    const auto& cfg = gb::Tuning();
    struct Row {
        const char* pool;
        std::function<void(gb::FishBehavior&)> spawn;
        float timeout;
    };
    const Row rows[] = {
        {gb::ProjectilePool::DartForward, [](gb::FishBehavior& f) { f.SpawnDartForward(); }, cfg.DartForwardTimeout},
        {gb::ProjectilePool::DartFloating, [](gb::FishBehavior& f) { f.SpawnDartFloating(false); },
         cfg.DartFloatingTimeout},
        {gb::ProjectilePool::InkFloating, [](gb::FishBehavior& f) { f.SpawnInkFloating(); }, cfg.InkFloatingTimeout},
        {gb::ProjectilePool::ChillyWaveFloating, [](gb::FishBehavior& f) { f.SpawnChillyWaveFloating(false); },
         cfg.ChillyWaveTimeout},
    };
    auto* owner = AddBot(101, {30, 0, 30});
    owner->SetAngle({0, 1});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pool);
        // The number of instances is noted before the first spawn. If it is unchanged after the
        // second, the pool handed out a returned object and made no new one.
        const int total = pools().Manager()->TotalCount(r.pool);
        r.spawn(*owner);
        ASSERT_EQ(Out(r.pool), 1);
        eng::GameObject* first = nullptr;
        // The spawn methods hand nothing back here, so the instance is looked up among the game
        // manager's active children by the start of its name, which is the pool's name.
        for (const auto& child : gm().gameObject()->children())
            if (child->name.rfind(r.pool, 0) == 0 && child->activeSelf()) first = child.get();
        ASSERT_NE(first, nullptr);
        // The two steps close in on the timeout: still out 0.1 seconds before it, back 0.1 seconds
        // after it.
        StepSeconds(r.timeout - 0.1);
        EXPECT_EQ(Out(r.pool), 1);
        StepSeconds(0.2);
        EXPECT_EQ(Out(r.pool), 0);
        EXPECT_EQ(first->parent(), pools().Container(r.pool));

        r.spawn(*owner);
        EXPECT_TRUE(first->activeSelf());  // the same object again
        EXPECT_EQ(pools().Manager()->TotalCount(r.pool), total);
        StepSeconds(r.timeout + 0.1);
    }
}

TEST_F(SkillsTest, TheEndOfTheMatchStopsProjectilesInFlight) {
    player().SpawnDartForward();
    player().SpawnInkFloating();
    // Everything is called back at once, long before the timeouts. The shot's pool is checked as
    // well, because the dart holds that object and has to let go of it on this path too. Exactly
    // one live dart afterwards means the recalled one did not come back to life.
    pools().ReturnAll();
    EXPECT_TRUE(Live<gb::FishDartForward>().empty());
    EXPECT_TRUE(Live<gb::FishInkFloating>().empty());
    EXPECT_EQ(Out(gb::ProjectilePool::DartEffectShoot), 0);
    player().SpawnDartForward();  // the next match takes them afresh
    ASSERT_EQ(Live<gb::FishDartForward>().size(), 1u);
    EXPECT_NE(Live<gb::FishDartForward>().front()->sfxShot, nullptr);
}

// --- rush-time skills and clones ------------------------------------------------------------

TEST_F(SkillsTest, RushSkillsFireOnTheirIntervalOfRushTime) {
    auto* bot = AddBot(101, {30, 0, 30}, "Manta", false, {SkillEnum::RushSpawnChillyWave});
    // Nine calls of 0.25 add up to 2.25 seconds, so the wave is due at 1 and at 2 seconds, and the
    // remaining 0.25 is not enough for a third. No frames are stepped, so no wave can time out
    // before the count.
    for (int i = 0; i < 9; ++i) bot->CheckPassiveSkillWhenRush(0.25f);  // 2.25 s, interval 1 s
    EXPECT_EQ(Out(gb::ProjectilePool::ChillyWaveFloating), 2);
    EXPECT_FLOAT_EQ(bot->rushIntervalSkill, gb::Tuning().IntervalChillyWaveFloating);

    const auto& cfg = gb::Tuning();
    bot->Data.FishData.Skills = {SkillEnum::GainSpeedRushWhenFullEnergy};
    // This skill goes by energy and not by an interval, so one short call is enough to switch it.
    // At full energy it adds to the rush speed and changes the energy cost; at 0 both must return
    // to neutral, which is 0 for the added speed and 1 for the cost factor.
    bot->UpdateEnergy(bot->MaxEnergy);
    bot->CheckPassiveSkillWhenRush(0.1f);
    EXPECT_FLOAT_EQ(bot->plusSpeedRush, cfg.SpeedGainWhenFullEnergy);
    EXPECT_FLOAT_EQ(bot->percentEnegryComsume, cfg.PercentEnergyCost);
    EXPECT_FLOAT_EQ(bot->CurSpeed, bot->DefaultRushSpeed() + cfg.SpeedGainWhenFullEnergy);
    bot->UpdateEnergy(0);
    bot->CheckPassiveSkillWhenRush(0.1f);
    EXPECT_EQ(bot->plusSpeedRush, 0);
    EXPECT_EQ(bot->percentEnegryComsume, 1);
}

TEST_F(SkillsTest, OnlyABossRushSpawnsClonesOfItself) {
    // Ids far from those the bots hand out.
    auto* boss = AddBot(901, {30, 0, 30}, "Manta", true, {SkillEnum::RushSpawnClone});
    boss->Data.Name = "Big";
    auto* plain = AddBot(902, {-30, 0, 30}, "Manta", false, {SkillEnum::RushSpawnClone});
    const size_t before = gm().PlayerList.size();
    // The plain bot goes first, so the same starting count serves both checks. Each is given one
    // full second of rush in a single call, leaving the boss flag to decide.
    plain->CheckPassiveSkillWhenRush(1.0f);
    EXPECT_EQ(gm().PlayerList.size(), before);
    boss->CheckPassiveSkillWhenRush(1.0f);
    ASSERT_EQ(gm().PlayerList.size(), before + 1);
    bool found = false;
    // An entry may refer to a fish that is gone, so the reference is tested before use. The boss
    // was renamed after it was added, which lets the clone be recognised by a name built from its
    // original's.
    for (auto& [id, ref] : gm().PlayerList)
        if (auto* f = ref.get(); f && f->Data.Name == "Big Clone") {
            found = true;
            EXPECT_TRUE(f->Data.IsBoss);
            EXPECT_FLOAT_EQ(f->CurScale, gb::Tuning().CloneRushSpawnScale);
        }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace gbtest
