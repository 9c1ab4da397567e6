#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/camera/CameraController.h"
#include "game/arena/EnvironmentManager.h"

namespace {

using namespace gb;

/// An arena of the given width (x from 0) and height, a camera of half view 16 x 9.
struct CameraFixture {
    eng::Engine engine;
    eng::GameObject* player;
    CameraController* controller;

    explicit CameraFixture(float arenaWidth, float arenaHeight = 40,
                           eng::Signal<eng::Vec3, eng::Vec3>* tuning = nullptr) {
        auto* arena = engine.CreateObject("Arena");
        auto* env = arena->AddComponent<EnvironmentManager>();
        auto edge = [&](const char* name, eng::Vec3 at) {
            auto* o = engine.CreateObject(name, arena);
            o->transform().SetLocalPosition(at);
            return o;
        };
        env->Left = edge("Left", {0, 0, arenaHeight / 2});
        env->Right = edge("Right", {arenaWidth, 0, arenaHeight / 2});
        env->Bottom = edge("Bottom", {arenaWidth / 2, 0, 0});
        env->Top = edge("Top", {arenaWidth / 2, 0, arenaHeight});
        player = engine.CreateObject("Player");
        player->transform().SetLocalPosition({arenaWidth / 2, 0, arenaHeight / 2});
        auto* cam = engine.CreateObject("Camera");
        cam->SetActive(false);
        cam->transform().SetLocalPosition({arenaWidth / 2, 30, arenaHeight / 2 - 2});
        auto* mc = cam->AddComponent<MatchCamera>();
        mc->orthographicSize = 9;
        mc->aspect = 16.0f / 9.0f;
        controller = cam->AddComponent<CameraController>();
        controller->Player = player;
        controller->CameraDataApplied = tuning;
        cam->SetActive(true);  // Awake takes the offset from the scene
        engine.StepFrame(1.0 / 60);
        controller->FollowPlayer();
    }
    eng::Vec3 CameraAt(eng::Vec3 p) {
        player->transform().SetLocalPosition(p);
        engine.StepFrame(1.0 / 60);
        return controller->mCamera->transform().Position();
    }
    /// The drawn view's position with the player at `p` (this camera is as close as
    /// the drawn view ever is, so both views have the same size).
    eng::Vec3 DrawnAt(eng::Vec3 p) {
        CameraAt(p);
        return controller->Drawn().position;
    }
};

TEST(CameraControllerTest, StopsAtTheLeftEdgeInsteadOfCentringTheFish) {
    CameraFixture f(100);
    eng::Vec3 at = f.CameraAt({5, 0, 20});
    EXPECT_FLOAT_EQ(at.x, 0 + 16.0f);  // Left.x + view half width
    EXPECT_FLOAT_EQ(at.y, 30);
    EXPECT_FLOAT_EQ(at.z, 18);  // offset of -2 in z kept
    EXPECT_FLOAT_EQ(f.CameraAt({50, 0, 20}).x, 50);
}

TEST(CameraControllerTest, TheWallsGiveWayToKeepTheFishsSquareInTheClearFrame) {
    CameraFixture f(100);
    const float r = CameraController::kFishFrameHalf;
    // No HUD: the square stays in the picture, so the camera goes past the wall.
    EXPECT_FLOAT_EQ(f.CameraAt({0.5f, 0, 20}).x, 0.5f + 16 - r);
    EXPECT_FLOAT_EQ(f.DrawnAt({0.5f, 0, 20}).x, 0.5f + 16 - r);
    // The HUD covers a quarter of the width on the left and a fifth of the height at
    // the top: the drawn fish stays right of and below them.
    f.controller->hudInsets = {0.25f, 0.1f, 0.2f, 0.05f};
    EXPECT_FLOAT_EQ(f.DrawnAt({0.5f, 0, 20}).x, 0.5f + 16 - 8 - r);
    EXPECT_FLOAT_EQ(f.DrawnAt({99.5f, 0, 20}).x, 99.5f - 16 + 3.2f + r);
    EXPECT_FLOAT_EQ(f.DrawnAt({50, 0, 39.5f}).z, 39.5f - 9 + 3.6f + r - 2);
    EXPECT_FLOAT_EQ(f.DrawnAt({50, 0, 0.5f}).z, 0.5f + 9 - 0.9f - r - 2);
    // The rules' camera stands where a headless match (no HUD) puts it.
    EXPECT_FLOAT_EQ(f.CameraAt({0.5f, 0, 20}).x, 0.5f + 16 - r);
    // A grown fish needs a larger square.
    f.player->transform().SetLocalScale({2, 2, 2});
    EXPECT_FLOAT_EQ(f.DrawnAt({0.5f, 0, 20}).x, 0.5f + 16 - 8 - 2 * r);
}

TEST(CameraControllerTest, TheTuningEventGivesANewOffsetUsedOnTheNextFrame) {
    eng::Signal<eng::Vec3, eng::Vec3> tuning;  // outlives the camera
    CameraFixture f(100, 40, &tuning);
    tuning.Emit({0, 40, -5}, {60, 0, 0});
    eng::Vec3 at = f.CameraAt({50, 0, 20});
    EXPECT_FLOAT_EQ(at.y, 40);
    EXPECT_FLOAT_EQ(at.z, 15);
}

TEST(CameraControllerTest, ANarrowArenaGivesTheLowerLimitOnlyBelowIt) {
    CameraFixture f(20);  // lower limit 16 > upper limit 4
    EXPECT_FLOAT_EQ(f.CameraAt({4, 0, 20}).x, 16);
    EXPECT_FLOAT_EQ(f.CameraAt({15.9f, 0, 20}).x, 16);
    EXPECT_FLOAT_EQ(f.CameraAt({16, 0, 20}).x, 4);
    EXPECT_FLOAT_EQ(f.CameraAt({17, 0, 20}).x, 4);
}

TEST(CameraControllerTest, NotFollowingLeavesTheCameraWhereItWas) {
    CameraFixture f(100);
    eng::Vec3 before = f.CameraAt({50, 0, 20});
    f.controller->UnFollowPlayer();
    EXPECT_EQ(f.CameraAt({70, 0, 20}), before);
}

}  // namespace
