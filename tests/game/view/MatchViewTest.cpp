// The match as a player sees it: frames drawn into an off-screen surface and probed
// where the camera puts the arena, the player's fish and the zone's edge.
#include <gtest/gtest.h>

#include "engine/sdl/OffscreenCanvas.h"
#include "game/screens/UIGamePlay.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishProjectiles.h"
#include "game/camera/CameraController.h"
#include "game/match/GamePlayManager.h"
#include "game/session/GamePlayScene.h"
#include "game/view/MatchView.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "game/match/PlayerController.h"
#include "game/boot/GameService.h"
#include "game/profile/UserDataService.h"
#include "tests/support/ArtProbe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OrdinaryMatch.h"

namespace {

using namespace gb;

bool NearColour(eng::Color a, eng::Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

class MatchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArenaData arena;  // 80 x 60, walkable everywhere
        arena.Boundary.push_back({0, 0, 0, 40, 30, 0});
        arena.Zone.Radius = 12;
        arena.Zone.shrinkRounds = 0;
        // The ordinary start: the camera follows the fish.
        scene = gbtest::BuildOrdinaryMatch(engine, arena);
        ASSERT_TRUE(gbtest::StepUntilPlaying(scene, [this] { engine.StepFrame(1.0 / 60); }));
        scene.player->TeleportFishToPos({0, 0, 0});
        auto& cam = *CameraController::Instance->mCamera.get();
        cam.orthographicSize = 15;  // 30 units tall: 12 px per unit on a 360 px surface
        cam.aspect = 640.0f / 360.0f;
        engine.StepFrame(1.0 / 60);
        surface = eng::OffscreenCanvas::Create(640, 360);
        ASSERT_NE(surface, nullptr);
        view = std::make_unique<MatchView>(engine);
        view->Draw(surface->canvas());
    }
    eng::Color ArtCentre(const std::string& name) { return gbtest::ArtCentre(surface->canvas(), name); }
    eng::Vec2 ScreenOf(eng::Vec3 world) const {
        eng::Vec3 vp = MatchView::FrameOf(*CameraController::Instance).WorldToViewportPoint(world);
        return {vp.x * 640, (1 - vp.y) * 360};
    }
    eng::Color At(eng::Vec3 world) {
        eng::Vec2 p = ScreenOf(world);
        return surface->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    /// Puts every live projectile of type P at `at` (away from the fish drawn over them).
    template <typename P>
    void MoveLive(eng::Vec3 at) {
        for (P* p : engine.FindObjectsOfType<P>())
            if (p->isInit) p->transform().SetPosition(at);
    }

    eng::Engine engine;
    GamePlayScene scene;
    std::unique_ptr<eng::OffscreenCanvas> surface;
    std::unique_ptr<MatchView> view;
};

TEST_F(MatchViewTest, TheFishTheArenaAndTheZoneEdgeAreWhereTheCameraPutsThem) {
    // The camera follows the fish, so it sits in the middle of the picture.
    eng::Vec3 fishAt = scene.player->transform().Position();
    eng::Vec2 fishPx = ScreenOf(fishAt);
    EXPECT_NEAR(fishPx.x, 320, 2);
    EXPECT_NEAR(fishPx.y, 180, 2);
    // The hero's own picture is drawn there: the frame shows the colour its art has at
    // the middle of the body.
    const eng::Color art = ArtCentre("fish/" + scene.player->Data.FishData.Id);
    const eng::Color got = At(fishAt);
    EXPECT_TRUE(NearColour(got, art, 0.15f))
        << "frame " << got.r << " " << got.g << " " << got.b << ", art " << art.r << " " << art.g << " " << art.b;

    // Inside the zone, away from the fish: the arena's walkable water.
    eng::Color water = At({-6, 0, 6});
    EXPECT_TRUE(NearColour(water, {0.10f, 0.42f, 0.60f, 1})) << water.r << " " << water.g << " " << water.b;

    // The zone's edge, just inside its radius to the right of its centre, is drawn in
    // its warm colour.
    const PlayZone& zone = *EnvironmentManager::Instance->playZone;
    eng::Color edge = At(zone.Center() + eng::Vec3{zone.Radius() - 1.0f / 12, 0, 0});
    EXPECT_GT(edge.r, 0.7f);
    EXPECT_GT(edge.r, edge.b + 0.3f);

    // Outside the zone the water burns: redder than inside (a point clear of the HUD).
    eng::Color burnt = At({20, 0, -4});
    EXPECT_GT(burnt.r, water.r + 0.15f);
}

TEST_F(MatchViewTest, MovingTheFishMovesItsPicture) {
    scene.player->TeleportFishToPos({30, 0, 0});  // past the point where the camera stops
    engine.StepFrame(1.0 / 60);
    view->Draw(surface->canvas());
    eng::Vec2 px = ScreenOf(scene.player->transform().Position());
    EXPECT_GT(px.x, 400) << "the camera stopped at the arena's edge, so the fish moved right on screen";
    eng::Color hero = ArtCentre("fish/" + scene.player->Data.FishData.Id);
    eng::Color got = surface->ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
    // Out here the zone burns it, so the body may be flashing white from the hit.
    // A flash lightens the picture towards white in every channel.
    const bool flashing = got.r >= hero.r - 0.05f && got.g >= hero.g - 0.05f && got.b >= hero.b - 0.05f &&
                          got.r + got.g + got.b > hero.r + hero.g + hero.b + 0.3f;
    EXPECT_TRUE(NearColour(got, hero, 0.15f) || flashing)
        << got.r << " " << got.g << " " << got.b << " at " << px.x << "," << px.y;
    // Beyond the right edge (x = 40) is open sea.
    eng::Color sea = At({42, 0, 0});
    EXPECT_LT(sea.g, 0.25f);
}

TEST_F(MatchViewTest, InkCloudsChillRingsAndDartsShowWhereTheyAre) {
    PlayerController& fish = *scene.player;
    const eng::Color water = At({-6, 0, 6});
    fish.SpawnInkFloating();
    MoveLive<FishInkFloating>({-6, 0, 4});
    fish.SpawnChillyWaveFloating(true);
    MoveLive<FishChillyWaveFloating>({6, 0, 4});
    fish.SetAngle({1, 0});
    fish.SpawnDartForward();
    MoveLive<FishDartForward>({0, 0, -6});
    view->Draw(surface->canvas());

    const eng::Color ink = At({-6, 0, 4});
    EXPECT_LT(ink.r + ink.g + ink.b, 0.6f * (water.r + water.g + water.b)) << "a dark cloud";
    // The ring's rim, somewhere within a pixel or two of its radius, is icy and bright.
    float rim = 0;
    const eng::Vec2 centre = ScreenOf({6, 0, 4});
    for (int dx = -3; dx <= 3; ++dx) {
        const eng::Color c = surface->ReadPixel(static_cast<int>(centre.x + ProjectileSize::ChillyWaveFloating * 12 +
                                                                 static_cast<float>(dx)),
                                                static_cast<int>(centre.y));
        rim = std::max(rim, c.r + c.g + c.b);
    }
    EXPECT_GT(rim, water.r + water.g + water.b + 0.8f);
    const eng::Color dart = At({0, 0, -6});
    EXPECT_GT(dart.r, 0.7f);
    EXPECT_GT(dart.b, 0.7f);
}

TEST_F(MatchViewTest, EveryFishInTheBurningWaterIsDrawnBurningBotsAsThePlayer) {
    const gbtest::ExpectErrorLogs errorsExpected;  // no bot heroes were rolled here: it says so and plays the default
    EnvironmentManager::Instance->playZone->damagePerSec = 0;  // burning but unhurt: no hit flash
    FishBehavior* bot = scene.hud->SpawnTutorialTarget({14, 0, -4}, std::nullopt, false);
    ASSERT_NE(bot, nullptr);
    const struct {
        FishBehavior* fish;
        eng::Vec3 at;
    } cases[] = {{bot, {14, 0, -4}}, {scene.player, {-14, 0, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fish->isPlayer ? "player" : "bot");
        c.fish->Data.FishData.Id = "Manta";  // a blue body, so the fire shows plainly
        c.fish->TeleportFishToPos(c.at);
        engine.StepFrame(1.0 / 60);  // the zone's check of every fish
        view->Draw(surface->canvas());
        const eng::Color burning = At(c.fish->transform().Position());
        // The same frame with the fish's burning switched off.
        c.fish->PlayBurningEffect(false);
        view->Draw(surface->canvas());
        const eng::Color plain = At(c.fish->transform().Position());
        EXPECT_GT((burning.r - burning.b) - (plain.r - plain.b), 0.2f)
            << "burning " << burning.r << " " << burning.g << " " << burning.b << ", plain " << plain.r << " "
            << plain.g << " " << plain.b;
    }
}

TEST_F(MatchViewTest, AHeroWithoutArtIsDrawnAsItsPlainShape) {
    scene.player->Data.FishData.Id = "NoSuchHero";  // no picture of that name was made
    view->Draw(surface->canvas());
    const eng::Color got = At(scene.player->transform().Position());
    EXPECT_TRUE(NearColour(got, MatchView::HeroColor("NoSuchHero"), 0.3f)) << got.r << " " << got.g << " " << got.b;
}

}  // namespace
