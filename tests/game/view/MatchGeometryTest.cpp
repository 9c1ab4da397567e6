// Where the player's fish can be and where it shows: the walls hold it in, and the
// camera keeps it in the picture and clear of every opaque HUD panel at three screen
// sizes, in every corner, in the burning band and against each wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/RecordingCanvas2D.h"
#include "game/session/MatchFlow.h"
#include "game/screens/UIMap.h"
#include "game/boot/GameService.h"
#include "game/config/Assets.h"
#include "game/fish/ArtSet.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/arena/ArenaLoader.h"
#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "game/camera/CameraController.h"
#include "game/view/HudView.h"
#include "game/view/MatchView.h"
#include "game/profile/UserDataService.h"
#include "game/session/GamePlayScene.h"
#include "tests/support/OrdinaryMatch.h"

namespace {

using namespace gb;

bool PanelOverlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class MatchGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        arena = LoadArenaData("CoralReef");  // the first map, without its rocks: open lanes to the walls
        arena.Obstacles.clear();
        scene = gbtest::BuildOrdinaryMatch(engine, arena);
        ASSERT_TRUE(gbtest::StepUntilPlaying(scene, [this] { engine.StepFrame(1.0 / 60); }));
        EnvironmentManager::Instance->playZone->damagePerSec = 0;  // the band burns nobody to death here
        view = std::make_unique<MatchView>(engine);
    }
    MatchCamera& Camera() { return *CameraController::Instance->mCamera.get(); }
    /// The screen square the player's body picture covers in the drawn view, turned any
    /// way: half its diagonal as drawn (the picture's world size x 1.2 x the fish's scale).
    eng::Rect FishRect(eng::Vec2 size) {
        const PlayerController& p = *scene.player;
        const eng::Vec2 art = SvgSize(LoadContentFile("art/fish/" + p.Data.FishData.Id + ".svg").value_or("")) * 0.01f;
        const DrawnFrame frame = MatchView::FrameOf(*CameraController::Instance);
        const float ppu = size.y / (2 * frame.halfHeight);
        const float half = 0.5f * std::hypot(art.x, art.y) * 1.2f * p.CurScale * ppu;
        const eng::Vec3 v = frame.WorldToViewportPoint(p.transform().Position());
        const eng::Vec2 at{v.x * size.x, (1 - v.y) * size.y};
        return {at.x - half, at.y - half, 2 * half, 2 * half};
    }
    void Grow(float scale) {
        scene.player->CurScale = scale;
        scene.player->transform().SetLocalScale({scale, scale, scale});
    }

    eng::Engine engine;
    ArenaData arena;
    GamePlayScene scene;
    std::unique_ptr<MatchView> view;
};

TEST_F(MatchGeometryTest, TheWallsHoldAFishSwimmingIntoEveryWallAndCorner) {
    const eng::Vec2 ways[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const eng::Vec2 way : ways) {
        scene.player->TeleportFishToPos({0, 0, 0});
        engine.input().SetPadStick(way.Normalized());
        for (int i = 0; i < 8 * 60; ++i) engine.StepFrame(1.0 / 60);  // 8 s: well past any wall
        engine.input().SetPadStick({});
        const eng::Vec3 at = scene.player->transform().Position();
        SCOPED_TRACE(::testing::Message()
                     << "swimming " << way.x << "," << way.y << " ended at " << at.x << "," << at.z);
        EXPECT_TRUE(at.x >= arena.Left && at.x <= arena.Right && at.z >= arena.Bottom && at.z <= arena.Top);
        // It got there: against the wall it swam at.
        if (way.x != 0) {
            EXPECT_LT(std::fabs(at.x - (way.x < 0 ? arena.Left : arena.Right)), 1.5f);
        }
        if (way.y != 0) {
            EXPECT_LT(std::fabs(at.z - (way.y < 0 ? arena.Bottom : arena.Top)), 1.5f);
        }
    }
}

TEST_F(MatchGeometryTest, TheFishStaysInThePictureAndOutFromUnderTheHudEverywhereItCanSwim) {
    const PlayZone& zone = *EnvironmentManager::Instance->playZone;
    const eng::Vec2 sizes[] = {{800, 450}, {1280, 720}, {2560, 1440}};
    for (const float scale : {1.0f, 3.0f}) {
        Grow(scale);
        const float in = 0.5f * scale;  // the body's radius: as close as the walls let it come
        const float l = arena.Left + in, r = arena.Right - in, b = arena.Bottom + in, t = arena.Top - in;
        const struct {
            const char* where;
            eng::Vec3 at;
        } spots[] = {
            {"bottom-left corner", {l, 0, b}},
            {"bottom-right corner", {r, 0, b}},
            {"top-left corner", {l, 0, t}},
            {"top-right corner", {r, 0, t}},
            {"left wall", {l, 0, 0}},
            {"right wall", {r, 0, 0}},
            {"bottom wall", {0, 0, b}},
            {"top wall", {0, 0, t}},
            {"band, top left", {-36, 0, 28}},
            {"band, bottom right", {38, 0, -26}},
            {"band by the left wall", {l, 0, 20}},
            {"open water", {0, 0, 0}},
        };
        for (const eng::Vec2 size : sizes) {
            Camera().aspect = size.x / size.y;  // as the window does every frame
            eng::RecordingCanvas2D canvas(size);
            view->Draw(canvas);  // the HUD hands the camera its clear frame
            const HudLayout layout = HudView::LayoutFor(size);
            for (const auto& s : spots) {
                SCOPED_TRACE(::testing::Message()
                             << s.where << " at " << size.x << "x" << size.y << ", scale " << scale);
                scene.player->TeleportFishToPos(s.at);
                engine.StepFrame(1.0 / 60);
                view->Draw(canvas);
                if (std::string(s.where).rfind("band", 0) == 0) {
                    EXPECT_TRUE(zone.IsOutside(scene.player->transform().Position())) << "the spot burns";
                }
                const eng::Rect fish = FishRect(size);
                EXPECT_TRUE(fish.x >= 0 && fish.y >= 0 && fish.x + fish.w <= size.x && fish.y + fish.h <= size.y)
                    << "in the picture: " << fish.x << "," << fish.y << " " << fish.w << "x" << fish.h;
                for (const eng::Rect& panel : layout.OpaqueBoxes())
                    EXPECT_FALSE(PanelOverlap(fish, panel)) << "under the panel at " << panel.x << "," << panel.y;
                // The minimap shows the player, inside its holder.
                const eng::Vec2 icon = scene.flow->UIMap->playerIcons.at(scene.player).anchoredPosition;
                EXPECT_TRUE(icon.x >= 0 && icon.y >= 0 && icon.x <= scene.flow->UIMap->mapWidth &&
                            icon.y <= scene.flow->UIMap->mapHeight);
            }
        }
    }
}

}  // namespace
