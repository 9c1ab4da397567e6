// The arena: random points and their retry bounds, the play zone's rounds and edge,
// the decoration's wrapping, and the arena files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/config/Assets.h"
#include "game/config/FishAssetsConfig.h"
#include "game/config/FishDataConfig.h"
#include "game/arena/ArenaLoader.h"
#include "game/arena/CameraBound.h"
#include "game/arena/Decoration.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "tests/support/LogCapture.h"

namespace {

using eng::Vec3;
using gb::ArenaData;
using gb::EnvironmentManager;

/// An open arena of the given edges, no paddings, walkable everywhere, zone radius 50.
ArenaData OpenArena(float halfX, float halfZ) {
    ArenaData d;
    d.Id = "Test";
    d.Left = -halfX;
    d.Right = halfX;
    d.Bottom = -halfZ;
    d.Top = halfZ;
    d.PaddingLeft = d.PaddingRight = d.PaddingBottom = d.PaddingTop = 0;
    d.Zone.Radius = 50;
    d.Boundary = {{0, 0, 0, halfX, halfZ, 0}};
    return d;
}

/// The draws RandomPoint makes, replayed on a copy of the generator.
struct DrawReplay {
    eng::Random rng;
    Vec3 Next(int minX, int maxX, int minZ, int maxZ) {
        const float x = static_cast<float>(rng.Range(minX, maxX + 1));
        const float z = static_cast<float>(rng.Range(minZ, maxZ + 1));
        return {x, 0, z};
    }
};

class ArenaFixture : public testing::Test {
protected:
    EnvironmentManager* Build(const ArenaData& d) {
        EnvironmentManager* env = gb::BuildArena(engine, d);
        env->random = &rng;  // the match's source, as the match controller hands it
        engine.StepFrame(1.0 / 60);
        return env;
    }
    eng::Random rng{1234};
    eng::Engine engine;
};

// --- random points ---------------------------------------------------------------------

struct CandidateCase {
    float minX, maxX, percent;
    int expectedLo, expectedHi;
};

TEST_F(ArenaFixture, RandomPointDrawsWholeNumbersOverTheScaledBounds) {
    const CandidateCase cases[] = {
        {-40, 40, 0.5f, -20, 20},        // half the arena: -20 … 20
        {-40, 40, 1.0f, -40, 40},        // the whole arena, both edges included
        {-40.7f, 40.7f, 1.0f, -40, 40},  // fractions are cut off towards zero
        {-10, 30, 0.25f, -2, 7},         // -2.5 truncates to -2; 7.5 rounds down to 7
    };
    for (const CandidateCase& c : cases) {
        ArenaData d = OpenArena(50, 50);
        auto* env = Build(d);
        auto setX = [](eng::GameObject* edge, float x) {
            eng::Vec3 p = edge->transform().LocalPosition();
            p.x = x;
            edge->transform().SetLocalPosition(p);
        };
        setX(env->Left, c.minX);
        setX(env->Right, c.maxX);
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            const Vec3 p = env->RandomPoint(c.percent);
            ASSERT_EQ(p.x, std::trunc(p.x));
            ASSERT_EQ(p.y, 0.0f);
            seen.insert(static_cast<int>(p.x));
        }
        EXPECT_EQ(*seen.begin(), c.expectedLo) << c.minX << " x " << c.percent;
        EXPECT_EQ(*seen.rbegin(), c.expectedHi) << c.maxX << " x " << c.percent;
        EXPECT_EQ(static_cast<int>(seen.size()), c.expectedHi - c.expectedLo + 1);
        engine.DestroyImmediate(env->gameObject());
    }
}

TEST_F(ArenaFixture, RandomPointAvoidsObstaclesAndKeepsThe22ndDrawWhenAllAreBlocked) {
    ArenaData d = OpenArena(10, 10);
    // A rock over every candidate point.
    d.Obstacles = {{"rock", "", 0, 0, 20, 2, 2, 0}};
    auto* env = Build(d);

    DrawReplay replay{rng};
    Vec3 expected;
    for (int i = 0; i < 22; ++i) expected = replay.Next(-10, 10, -10, 10);
    EXPECT_EQ(env->RandomPoint(1), expected);
    // Exactly 22 draws were made: the generators are in step.
    EXPECT_EQ(rng.NextU64(), replay.rng.NextU64());

    // Only the left half blocked: every point lands on the free side.
    ArenaData half = OpenArena(10, 10);
    half.Obstacles = {{"grass", "", -6, 0, 0, 5.5f, 11, 0}};
    engine.DestroyImmediate(env->gameObject());
    env = Build(half);
    for (int i = 0; i < 300; ++i) EXPECT_GE(env->RandomPoint(1).x, 0.0f);
}

TEST_F(ArenaFixture, RandomPointNotInCameraRetriesTenTimesAtMost) {
    auto* env = Build(OpenArena(20, 20));
    eng::GameObject* camObject = engine.CreateObject("Camera");
    camObject->transform().SetLocalPosition({0, 30, 0});
    camObject->transform().SetEulerAngles({90, 0, 0});
    auto* cam = camObject->AddComponent<gb::MatchCamera>();
    env->GPCamera = cam;

    // The view covers the whole arena: 11 draws, the last one kept.
    cam->orthographicSize = 100;
    DrawReplay replay{rng};
    Vec3 expected;
    for (int i = 0; i < 11; ++i) expected = replay.Next(-20, 20, -20, 20);
    EXPECT_EQ(env->RandomPointNotInCamera(), expected);
    EXPECT_EQ(rng.NextU64(), replay.rng.NextU64());

    // A small view over the middle: points land outside it.
    cam->orthographicSize = 5;
    cam->aspect = 1;
    for (int i = 0; i < 300; ++i) {
        const Vec3 p = env->RandomPointNotInCamera();
        EXPECT_FALSE(cam->IsInView(p)) << p.x << "," << p.z;
    }
    // The arena's camera rectangle is three quarters of the view.
    const gb::CameraBound b = env->CameraBound();
    EXPECT_FLOAT_EQ(b.width, 0.75f * 5);
    EXPECT_FLOAT_EQ(b.height, 0.75f * 5);
    EXPECT_FLOAT_EQ(b.y, 30);
}

TEST_F(ArenaFixture, CameraViewportMatchesAnOrthographicTopDownView) {
    eng::GameObject* camObject = engine.CreateObject("Camera");
    camObject->transform().SetLocalPosition({10, 30, 5});
    camObject->transform().SetEulerAngles({90, 0, 0});
    auto* cam = camObject->AddComponent<gb::MatchCamera>();
    cam->orthographicSize = 10;
    cam->aspect = 2;
    const Vec3 centre = cam->WorldToViewportPoint({10, 0, 5});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 30, 1e-4f);
    // Screen up is world +z; the right edge is aspect × size away in x.
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 15}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(cam->WorldToViewportPoint({30, 0, 5}).x, 1.0f, 1e-5f);
    EXPECT_FALSE(cam->IsInView({30, 0, 5}));  // exactly on the frame is outside
    EXPECT_TRUE(cam->IsInView({29, 0, 14}));
    EXPECT_FALSE(cam->IsInView({10, 40, 5}));  // behind the camera
}

TEST_F(ArenaFixture, RandomPointInBoundaryStaysOnTheWalkableAreaAndInsideTheNextShrinksCircle) {
    ArenaData d = OpenArena(40, 40);
    d.Boundary = {{20, 0, 0, 20, 40, 0}};  // only x from 0 to 40 is walkable
    auto* env = Build(d);
    env->playZone->currentShrinkRound = 5;  // the next shrink aims at half size
    for (int i = 0; i < 300; ++i) {
        const Vec3 p = env->RandomPointInBoundary();
        EXPECT_GE(p.x, -1.0f);  // within the query's 1-unit reach of the area
        EXPECT_LE(std::fabs(p.x), 20.0f);
        EXPECT_LE(std::fabs(p.z), 20.0f);
        // The square's corners lie beyond the circle of 25 the shrink leaves.
        EXPECT_LE(eng::Vec2::Distance(p.XZ(), {0, 0}), 25.0f) << p.x << "," << p.z;
    }
    const Vec3 origin{10, 0, 10};
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(eng::Vec2::Distance(env->RandomPointInBoundary(origin, 8).XZ(), origin.XZ()), 8.0f);
}

// --- play zone -------------------------------------------------------------------------

class ZoneFixture : public ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        env = Build(OpenArena(60, 60));
        zone = env->playZone;
        zone->PlayZoneSizeChanged.Connect([this](float size) { reported = size; });
    }
    /// Plays `seconds` of match time in quarter-second frames (exact in binary).
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
            engine.StepFrame(0.25);
            zone->UpdatePlayZone();
        }
    }
    EnvironmentManager* env = nullptr;
    gb::PlayZone* zone = nullptr;
    float reported = -1;
};

TEST_F(ZoneFixture, RoundsShrinkTowardsTheirTargetsAndEndAtOnePercent) {
    struct Check {
        float at;     // seconds of play
        float scale;  // zone scale x expected then
        int nextRound;
    };
    const Check checks[] = {
        {9.75f, 1.0f, 1},                   // nothing before the first round
        {15, 0.95f, 2},                     // half-way through the first shrink, constant rate
        {20, 0.9f, 3},                      // the first target reached as the second round starts
        {30, 0.8f, 4},    {100, 0.1f, 11},  // the last round (10) has started at 100 s
        {110, 0.01f, 11},                   // and ends at one percent
        {200, 0.01f, 11},                   // no round after the last
    };
    float played = 0;
    for (const Check& c : checks) {
        Play(c.at - played);
        played = c.at;
        EXPECT_NEAR(zone->transform().LocalScale().x, c.scale, 1e-4f) << "at " << c.at;
        EXPECT_EQ(zone->currentShrinkRound, c.nextRound) << "at " << c.at;
        EXPECT_NEAR(reported, c.scale, 1e-4f) << "minimap at " << c.at;
    }
    EXPECT_NEAR(zone->Radius(), 50 * 0.01f, 1e-4f);
    EXPECT_NEAR(zone->GetPlayZoneDesiredScale(), 0.01f, 1e-6f);
}

TEST_F(ZoneFixture, DesiredScaleFollowsTheRoundAndIsFlooredAtOnePercent) {
    const std::pair<int, float> cases[] = {{1, 0.9f}, {5, 0.5f}, {9, 0.1f}, {10, 0.01f}, {11, 0.01f}, {40, 0.01f}};
    for (auto [round, scale] : cases) {
        zone->currentShrinkRound = round;
        EXPECT_NEAR(zone->GetPlayZoneDesiredScale(), scale, 1e-6f) << round;
    }
}

TEST_F(ZoneFixture, SmokeStopsInTheLastRound) {
    ASSERT_NE(zone->smokeEffect, nullptr);
    Play(99.75f);
    EXPECT_TRUE(zone->smokeEffect->activeSelf());
    Play(0.25f);
    EXPECT_FALSE(zone->smokeEffect->activeSelf());
}

TEST_F(ZoneFixture, TheZoneStandsStillWhileNotPlayedAndResumesItsRound) {
    Play(15);  // half-way through round 1
    const float mid = zone->transform().LocalScale().x;
    for (int i = 0; i < 40; ++i) engine.StepFrame(0.25);  // ten seconds of a revive offer
    EXPECT_EQ(zone->transform().LocalScale().x, mid);
    EXPECT_EQ(zone->currentShrinkRound, 2);
    Play(5);  // the round finishes from where it stopped
    EXPECT_NEAR(zone->transform().LocalScale().x, 0.9f, 1e-4f);
    EXPECT_FLOAT_EQ(zone->eslapedTime, 20);
}

TEST_F(ZoneFixture, ReEnablingTheZoneStartsItFullSizeAgain) {
    Play(25);
    zone->gameObject()->SetActive(false);
    zone->transform().SetLocalScale(Vec3::One());
    zone->gameObject()->SetActive(true);
    EXPECT_EQ(zone->eslapedTime, 0);
    EXPECT_EQ(zone->currentShrinkRound, 1);
    Play(5);
    EXPECT_EQ(zone->transform().LocalScale().x, 1.0f);
}

TEST_F(ZoneFixture, AFishExactlyOnTheEdgeIsInside) {
    // Radius 50 at scale 1; then 45 at scale 0.9.
    EXPECT_FALSE(zone->IsOutside({50, 0, 0}));
    EXPECT_FALSE(zone->IsOutside({30, 7, 40}));  // 3-4-5 on the plane; height is ignored
    EXPECT_TRUE(zone->IsOutside({50.01f, 0, 0}));
    Play(20);
    EXPECT_FALSE(zone->IsOutside({0, 0, -45}));
    EXPECT_TRUE(zone->IsOutside({0, 0, -45.01f}));
}

// --- decoration ------------------------------------------------------------------------

TEST_F(ArenaFixture, TilesWrapAheadOfTheCameraAndStayContiguous) {
    eng::GameObject* layer = engine.CreateObject("Layer");
    std::vector<eng::GameObject*> tiles;
    for (int i = 0; i < 4; ++i) {
        tiles.push_back(engine.CreateObject("T" + std::to_string(i), layer));
        tiles.back()->transform().SetLocalPosition({-15.0f + 10.0f * static_cast<float>(i), 0, 0});  // -15 … 15
    }
    auto xs = [&] {
        std::vector<float> v;
        for (auto* t : tiles) v.push_back(t->transform().LocalPosition().x);
        std::sort(v.begin(), v.end());
        return v;
    };
    gb::WrapTiles(tiles, 10, 0, 40, 5);  // a camera that did not move wraps nothing
    EXPECT_EQ(xs(), (std::vector<float>{-15, -5, 5, 15}));
    gb::WrapTiles(tiles, 10, 1, 2, 5);  // moving right, view -3 … 7: the -15 tile fell behind
    EXPECT_EQ(xs(), (std::vector<float>{-5, 5, 15, 25}));
    gb::WrapTiles(tiles, 10, -1, -20, 5);  // moving left, view -25 … -15: tiles right of it go behind
    EXPECT_EQ(xs().front(), -45.0f);
    const auto v = xs();
    for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i] - v[i - 1], 10.0f);
}

TEST_F(ArenaFixture, DriftingPropsReappearOnTheOtherSide) {
    auto* env = Build(OpenArena(20, 20));
    (void)env;
    eng::GameObject* prop = engine.CreateObject("Prop");
    prop->transform().SetLocalPosition({22, 0, 0});
    auto* moving = prop->AddComponent<gb::EnvirMoving>();
    moving->Size = {4, 4};
    moving->Speed = 4;
    moving->Direction = {1, 0, 0};
    engine.StepFrame(0.25);  // to 23: its left end (21) has passed the right edge (20)
    EXPECT_FLOAT_EQ(prop->transform().Position().x, -22.0f);
    for (int i = 0; i < 3; ++i) engine.StepFrame(0.25);
    EXPECT_FLOAT_EQ(prop->transform().Position().x, -19.0f);
}

TEST_F(ArenaFixture, ASparklePlaysForABladeOncePerCoolDown) {
    eng::GameObject* g = engine.CreateObject("Coral");
    auto* sparkle = g->AddComponent<gb::EnvironmentInteractible>();
    eng::GameObject* blade = engine.CreateObject("Glove");
    blade->tag = "Blade";
    auto* bladeCollider = blade->AddComponent<eng::Collider>();
    eng::GameObject* other = engine.CreateObject("Fish");
    auto* otherCollider = other->AddComponent<eng::Collider>();

    engine.StepFrame(2.0);
    sparkle->OnTriggerEnter(*otherCollider);
    EXPECT_EQ(sparkle->playCount, 0);
    sparkle->OnTriggerEnter(*bladeCollider);
    sparkle->OnTriggerEnter(*bladeCollider);  // within the cool-down
    EXPECT_EQ(sparkle->playCount, 1);
    engine.StepFrame(1.01);
    sparkle->OnTriggerEnter(*bladeCollider);
    EXPECT_EQ(sparkle->playCount, 2);
}

// --- arena files -----------------------------------------------------------------------

std::vector<std::string> ShippedArenaIds() {
    const auto maps = gb::LoadRecordAsset<gb::FishDataConfig>("catalogue/fish");
    const auto assets = gb::LoadRecordAsset<gb::FishAssetsConfig>("catalogue/fish_assets");
    std::vector<std::string> ids;
    if (!maps || !assets) return ids;
    for (const gb::MapData& m : maps->MapDatas) {
        const gb::MapAsset* a = assets->FindMapAssetById(m.AssetId);
        ids.push_back(a ? a->EnvTemplate : "<no asset for " + m.Id + ">");
    }
    return ids;
}

TEST_F(ArenaFixture, EveryMapHasAPlayableArenaOfItsOwn) {
    const std::vector<std::string> ids = ShippedArenaIds();
    ASSERT_FALSE(ids.empty());
    std::set<std::pair<float, float>> sizes;
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        gbtest::LogCapture logs;
        const ArenaData d = gb::LoadArenaData(id);
        EXPECT_FALSE(logs.Contains(eng::log::Level::Error, "Arena file"));
        EXPECT_EQ(d.Id, id);
        sizes.insert({d.Right - d.Left, d.Top - d.Bottom});

        auto* env = Build(d);
        const float minX = env->MinXBound(), maxX = env->MaxXBound();
        const float minZ = env->MinZBound(), maxZ = env->MaxZBound();
        const Vec3 tutorial = env->tutorialPoint->transform().Position();
        EXPECT_FALSE(env->IsOnObstacle(tutorial, 1.0f));
        EXPECT_TRUE(env->IsOnBoundary(tutorial));
        EXPECT_TRUE(tutorial.x >= minX && tutorial.x <= maxX && tutorial.z >= minZ && tutorial.z <= maxZ);
        // The zone's circle starts inside the walls, and a first-time player starts
        // well clear of the fire.
        const float r = env->playZone->Radius();
        const Vec3 c = env->playZone->Center();
        EXPECT_TRUE(c.x - r >= d.Left && c.x + r <= d.Right && c.z - r >= d.Bottom && c.z + r <= d.Top) << r;
        EXPECT_LE(eng::Vec2::Distance(tutorial.XZ(), c.XZ()), r - gb::kSpawnMarginFromFire);

        int free = 0;
        for (int i = 0; i < 200; ++i) {
            const Vec3 p = env->RandomPoint(1);
            EXPECT_TRUE(p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ);
            if (!env->IsOnObstacle(p)) ++free;
            const Vec3 q = env->RandomPointInBoundary();
            EXPECT_TRUE(env->IsOnBoundary(q)) << q.x << "," << q.z;
        }
        EXPECT_EQ(free, 200);  // obstacles leave plenty of room: no draw ran out of retries
        // Obstacles carry the tags gloves and bots react to.
        const std::set<std::string> known{gb::ObstacleTag::Rock, gb::ObstacleTag::Tree, gb::ObstacleTag::Grass};
        const eng::GameObject* obstacles = env->gameObject()->FindChild("Obstacles");
        ASSERT_NE(obstacles, nullptr);
        EXPECT_EQ(obstacles->ChildCount(), d.Obstacles.size());
        for (const auto& o : obstacles->children()) EXPECT_EQ(known.count(o->tag), 1u) << o->tag;
        engine.DestroyImmediate(env->gameObject());
    }
    EXPECT_EQ(sizes.size(), ids.size()) << "arenas should differ in size";
}

TEST_F(ArenaFixture, ABrokenArenaFileFallsBackToTheDefaultWithALogLine) {
    const gbtest::ExpectErrorLogs errorsExpected;
    struct Case {
        const char* name;
        std::string text;
        const char* logged;  // what the log line must name besides the file
    };
    const Case cases[] = {
        {"not JSON", "{ \"Left\": -10, ", "parse error"},
        {"wrong form", R"({"Left": "wide"})", "Left"},
        {"wrong form deep", R"({"Obstacles": [{"x": 1}, {"Radius": true}]})", "Obstacles[1].Radius"},
        {"edges out of order", R"({"Left": 10, "Right": -10, "Boundary": [{"Radius": 5}]})", "Left"},
        {"no walkable area", R"({"Boundary": []})", "Boundary"},
        {"unknown shape", R"({"Boundary": [{"Radius": 5}], "Obstacles": [{"Shape": "bush"}]})", "Obstacles[0].Shape"},
        {"tag without Environment", R"({"Boundary": [{"Radius": 5}], "Obstacles": [{"Shape": "rock", "Tag": "Rock"}]})",
         "Obstacles[0].Tag"},
        {"zone without radius", R"({"Boundary": [{"Radius": 5}], "Zone": {"Radius": 0}})", "Zone.Radius"},
        {"zone past an edge", R"({"Boundary": [{"Radius": 5}], "Zone": {"Radius": 31}})", "Zone.Radius"},
        {"zone off centre past an edge", R"({"Boundary": [{"Radius": 5}], "Zone": {"x": 15, "Radius": 30}})",
         "Zone.Radius"},
        {"start beside the fire", R"({"Boundary": [{"Radius": 5}], "TutorialPoint": {"x": 0, "z": -25}})",
         "TutorialPoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbtest::LogCapture logs;
        const ArenaData d = gb::ParseArenaData(c.text, "arenas/Broken.json");
        EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "Arena file arenas/Broken.json"));
        EXPECT_TRUE(logs.Contains(c.logged));
        EXPECT_EQ(d.Id, "Default");
        EXPECT_FALSE(gb::ValidateArenaData(d).has_value());
    }
    // A parse error names its position.
    gbtest::LogCapture logs;
    gb::ParseArenaData("{\n  \"Left\": -10,\n  oops\n}", "arenas/Broken.json");
    EXPECT_TRUE(logs.Contains("line 3"));
}

TEST_F(ArenaFixture, AMissingArenaFileFallsBackToAPlayableDefault) {
    const gbtest::ExpectErrorLogs errorsExpected;
    gbtest::LogCapture logs;
    auto* env = gb::LoadArena(engine, "NoSuchOcean");
    engine.StepFrame(1.0 / 60);
    EXPECT_TRUE(logs.Contains(eng::log::Level::Error, "arenas/NoSuchOcean.json"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(EnvironmentManager::Instance, env);
    EXPECT_LT(env->MinXBound(), env->MaxXBound());
    ASSERT_NE(env->playZone, nullptr);
    EXPECT_TRUE(env->IsOnBoundary(env->RandomPointInBoundary()));
}

TEST_F(ArenaFixture, InstanceIsClearedWhenTheArenaGoes) {
    auto* env = Build(OpenArena(10, 10));
    EXPECT_EQ(EnvironmentManager::Instance, env);
    engine.DestroyImmediate(env->gameObject());
    EXPECT_EQ(EnvironmentManager::Instance, nullptr);
}

}  // namespace
