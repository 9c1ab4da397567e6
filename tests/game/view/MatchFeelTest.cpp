// A readable match with weight: the fish's size on screen at the start, tags that do
// not pile up when fish crowd, the effects of a hit or a kill and the reduced-motion
// switch that calms them, the seams where effects must stop, and a window's effects
// leaving the match exactly as it would have been headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/RecordingCanvas2D.h"
#include "game/bots/BotController.h"
#include "game/camera/CameraController.h"
#include "game/config/GameConfigManager.h"
#include "game/fish/FishBehavior.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/profile/UserDataService.h"
#include "game/session/GamePlayScene.h"
#include "game/session/MatchRecorder.h"
#include "game/session/MatchSimulator.h"
#include "game/view/MatchFeel.h"
#include "game/view/MatchView.h"
#include "game/view/NameTags.h"
#include "tests/support/OrdinaryMatch.h"

namespace {

using namespace gb;

/// The ordinary match on an open 80 x 60 field (nobody burns), the player at the centre
/// with the scene's own camera, and still bots added where a test wants them.
class MatchFeelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArenaData arena;
        arena.Boundary.push_back({0, 0, 0, 40, 30, 0});
        arena.Zone.Radius = 100;
        arena.Zone.shrinkRounds = 0;
        scene = gbtest::BuildOrdinaryMatch(engine, arena);
        ASSERT_TRUE(gbtest::StepUntilPlaying(scene, [this] { Step(); }));
        scene.player->TeleportFishToPos({0, 0, 0});
        view = std::make_unique<MatchView>(engine);
    }
    void TearDown() override { UserDataService::Instance()->UserData.ReducedMotion = false; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.StepFrame(1.0 / 60);
    }
    GamePlayManager& gm() { return *scene.manager; }
    BotController* AddFish(int id, eng::Vec3 at) {
        auto* bot = CreateFishObject<BotController>(engine, "Fish" + std::to_string(id), false);
        FishBase base;
        base.Id = id;
        base.Name = "Fish" + std::to_string(id);
        base.FishData = *MatchHero("Manta");
        bot->InitBot(BotLevelBase{}, base, at, AIProfile{}, &gm());
        bot->StopAI();
        gm().AddPlayer(id, *bot);
        return bot;
    }
    /// The screen position of `world` in the view drawn on a canvas of `size`.
    static eng::Vec2 ScreenOf(eng::Vec3 world, eng::Vec2 size) {
        const eng::Vec3 vp = MatchView::FrameOf(*CameraController::Instance).WorldToViewportPoint(world);
        return {vp.x * size.x, (1 - vp.y) * size.y};
    }

    eng::Engine engine;
    GamePlayScene scene;
    std::unique_ptr<MatchView> view;
};

bool FarApart(eng::Color a, eng::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.3f;
}

// A fresh fish swimming across the screen, measured in pixels: the run of its body
// along the row through its centre, against the same frame without it. At every
// supported size its body spans at least 8% of the picture's height.
TEST_F(MatchFeelTest, AFishAtTheStartsSizeIsAtLeastEightPercentOfTheViewsHeight) {
    // A bot at the start's scale beside the player (the player's ring would widen the
    // run), heading right so its length lies along the row.
    BotController* fish = AddFish(101, {0, 0, 8});
    Step();
    ASSERT_FLOAT_EQ(scene.player->CurScale, 1.0f);
    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}, eng::Vec2{844, 390}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        CameraController::Instance->mCamera->aspect = size.x / size.y;
        Step();
        fish->CurAngle = 90;
        auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        view->Draw(surface->canvas());
        const eng::Vec2 at = ScreenOf(fish->transform().Position(), size);
        const int y = static_cast<int>(at.y);
        std::vector<eng::Color> with;
        for (int x = 0; x < static_cast<int>(size.x); ++x) with.push_back(surface->ReadPixel(x, y));
        fish->gameObject()->SetActive(false);
        view->Draw(surface->canvas());
        fish->gameObject()->SetActive(true);
        int first = -1, last = -1;
        for (int x = 0; x < static_cast<int>(size.x); ++x)
            if (FarApart(with[static_cast<size_t>(x)], surface->ReadPixel(x, y))) {
                if (first < 0) first = x;
                last = x;
            }
        ASSERT_GE(first, 0) << "the fish was not drawn";
        EXPECT_GE(static_cast<float>(last - first + 1) / size.y, 0.08f);
    }
}

// The drawn view widens as the player grows, but never shows more than the rules'
// camera sees: a bot spawned out of the rules' sight is out of the player's too.
TEST(DrawnViewTest, TheZoomFollowsGrowthWithinTheRulesView) {
    struct Case {
        float rules, scale, expected;
    } cases[] = {
        {20, 1, CameraController::kDrawnHalfHeight},
        {20, 0.5f, CameraController::kDrawnHalfHeight},  // a shrunk fish keeps the start's view
        {20, 2, 1.5f * CameraController::kDrawnHalfHeight},
        {20, 3, 20},  // capped at the rules' view
        {9, 1, 9},    // a scene whose camera is closer still is drawn as it is
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraController::DrawnHalfHeight(c.rules, c.scale), c.expected)
            << c.rules << " at scale " << c.scale;
}

/// Overlap of two rectangles: the smaller side of their common part (0 when apart).
float Covered(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? std::min(w, h) : 0;
}

// Seven fish in a knot: no name, bar or energy row drawn for one fish covers the name
// of another by more than a few pixels, and the player's own tag is never the one
// pushed out.
TEST_F(MatchFeelTest, CrowdedFishDoNotPileTheirTagsOnEachOther) {
    const eng::Vec3 spots[] = {{0.6f, 0, 0.3f}, {-0.5f, 0, 0.4f}, {0.2f, 0, -0.6f}, {1.1f, 0, 0.9f},
                               {-1.0f, 0, -0.2f}, {0.0f, 0, 1.3f}};
    for (int i = 0; i < 6; ++i) AddFish(101 + i, spots[i]);
    Step();
    eng::RecordingCanvas2D rec({1280, 720});
    view->Draw(rec);
    // A fish's tag is drawn as one run: its bar's back, fill (energy slots), the name's
    // shadow and the name. Each bar's back starts a new fish.
    struct Tag {
        std::string name;
        std::vector<eng::Rect> parts;
        eng::Rect text;
    };
    std::vector<Tag> tags;
    for (const auto& cmd : rec.Commands()) {
        if (cmd.kind == eng::RecordingCanvas2D::Kind::Rect && cmd.color.r == 0 && cmd.color.g == 0 &&
            std::fabs(cmd.color.a - 0.6f) < 1e-3f && cmd.rect.w > 20 && cmd.rect.h < 20 && cmd.rect.y < 600)
            tags.push_back({});
        if (tags.empty()) continue;
        if (cmd.kind == eng::RecordingCanvas2D::Kind::Rect) tags.back().parts.push_back(cmd.rect);
        if (cmd.kind == eng::RecordingCanvas2D::Kind::Text && (cmd.text.rfind("Fish", 0) == 0 || cmd.text == "Player1")) {
            tags.back().name = cmd.text;
            tags.back().text = cmd.rect;
            tags.back().parts.push_back(cmd.rect);
        }
    }
    std::erase_if(tags, [](const Tag& t) { return t.name.empty(); });
    ASSERT_GE(tags.size(), 2u) << "some tags are drawn";
    EXPECT_TRUE(std::any_of(tags.begin(), tags.end(), [](const Tag& t) { return t.name == "Player1"; }));
    for (const Tag& a : tags)
        for (const Tag& b : tags) {
            if (&a == &b) continue;
            for (const eng::Rect& part : a.parts)
                EXPECT_LE(Covered(part, b.text), kTagOverlapTolerance) << a.name << " over " << b.name << "'s name";
        }
}

TEST(StackTagsTest, LiftsWhatLandsOnAPlacedTagAndFadesWhatCannotBeLifted) {
    // Blocks of 100 x 30 in priority order.
    const std::vector<eng::Rect> blocks = {
        {0, 100, 100, 30},   // placed where it is
        {10, 105, 100, 30},  // lands on the first: lifted above it
        {400, 100, 100, 30}, // apart: untouched
        {5, 102, 100, 30},   // on both the first and the lifted second: two rows up at most
        {0, 101, 100, 30},   // no room left within reach: faded out
    };
    const std::vector<TagSlot> slots = StackTags(blocks);
    ASSERT_EQ(slots.size(), blocks.size());
    EXPECT_TRUE(slots[0].shown);
    EXPECT_FLOAT_EQ(slots[0].lift, 0);
    EXPECT_TRUE(slots[1].shown);
    EXPECT_NEAR(slots[1].lift, 105 + 30 - 100 - kTagOverlapTolerance, 0.6f);  // just above it
    EXPECT_TRUE(slots[2].shown);
    EXPECT_FLOAT_EQ(slots[2].lift, 0);
    EXPECT_TRUE(slots[3].shown);
    EXPECT_GT(slots[3].lift, 30);
    EXPECT_FALSE(slots[4].shown);
}

// A knot of fish piled on one spot at fractional coordinates: every block settles,
// and no two shown blocks overlap beyond the tolerance.
TEST(StackTagsTest, APileOfIdenticalBlocksSettles) {
    std::vector<eng::Rect> blocks;
    for (int i = 0; i < 30; ++i) blocks.push_back({5000.37f, 3000.71f + 0.013f * static_cast<float>(i), 97.3f, 33.7f});
    const std::vector<TagSlot> slots = StackTags(blocks);
    std::vector<eng::Rect> shown;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].shown) shown.push_back({blocks[i].x, blocks[i].y - slots[i].lift, blocks[i].w, blocks[i].h});
    EXPECT_GE(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_LE(Covered(shown[i], shown[j]), kTagOverlapTolerance);
}

// --- effects and the reduced-motion switch -------------------------------------------

/// How red the screen's edge is drawn (its left middle pixel).
float EdgeRedness(eng::OffscreenCanvas& surface) {
    const eng::Color c = surface.ReadPixel(2, surface.canvas().Size().y / 2);
    return c.r - (c.g + c.b) / 2;
}

TEST_F(MatchFeelTest, AHitOrAKillShakesAndAHitFlashesTheEdgeUnlessMotionIsReduced) {
    BotController* bot = AddFish(101, {2, 0, 0});
    Step();
    auto surface = eng::OffscreenCanvas::Create(320, 180);
    ASSERT_NE(surface, nullptr);
    CameraController::Instance->mCamera->aspect = 320.0f / 180.0f;
    struct Case {
        const char* what;
        bool reduced;
    } cases[] = {{"hit", false}, {"hit", true}, {"kill", false}, {"kill", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.reduced ? ", reduced motion" : ""));
        UserDataService::Instance()->UserData.ReducedMotion = c.reduced;
        Step(60);  // whatever the last case started is over
        view->Draw(surface->canvas());
        const float calm = EdgeRedness(*surface);
        if (std::string(c.what) == "hit") scene.player->TakeDamage(1, DamageSource::Strike, bot);
        else ++scene.player->CurKill;
        Step();
        view->Draw(surface->canvas());
        const eng::Vec2 shake = view->Feel().Shake();
        if (c.reduced) {
            EXPECT_FLOAT_EQ(shake.Magnitude(), 0);
            EXPECT_FLOAT_EQ(view->Feel().HitFlash(), 0);
            EXPECT_NEAR(EdgeRedness(*surface), calm, 0.02f);
        } else {
            EXPECT_GT(shake.Magnitude(), 0);
            if (std::string(c.what) == "hit") {
                EXPECT_GT(EdgeRedness(*surface), calm + 0.03f);
            }
        }
    }
}

// The player's landed strike holds the view's clock for a moment; a bot's does not.
TEST_F(MatchFeelTest, OnlyThePlayersLandedStrikeHoldsTheDrawnFrame) {
    BotController* a = AddFish(101, {2, 0, 0});
    BotController* b = AddFish(102, {-2, 0, 0});
    Step();
    eng::RecordingCanvas2D rec({640, 360});
    view->Draw(rec);
    a->TakeDamage(1, DamageSource::Strike, b);
    Step();
    view->Draw(rec);
    EXPECT_FALSE(view->Feel().HitStopping()) << "a bot's hit on a bot";
    a->TakeDamage(1, DamageSource::Strike, scene.player);
    Step();
    view->Draw(rec);
    EXPECT_TRUE(view->Feel().HitStopping());
    const double held = view->Feel().ViewClock();
    Step(2);
    view->Draw(rec);
    EXPECT_DOUBLE_EQ(view->Feel().ViewClock(), held);
    Step(6);  // past the hold the clock runs again
    view->Draw(rec);
    EXPECT_GT(view->Feel().ViewClock(), held);
}

// A pause cuts every effect under way: nothing shakes behind the pause panel, and
// nothing picks up again when the match resumes.
TEST_F(MatchFeelTest, APauseCutsTheShakeAndItDoesNotComeBackOnResume) {
    BotController* bot = AddFish(101, {2, 0, 0});
    Step();
    eng::RecordingCanvas2D rec({640, 360});
    view->Draw(rec);
    scene.player->TakeDamage(1, DamageSource::Strike, bot);
    Step();
    view->Draw(rec);
    ASSERT_GT(view->Feel().Shake().Magnitude(), 0);
    gm().CurState(GameState::Pausing);
    view->Draw(rec);
    EXPECT_FLOAT_EQ(view->Feel().Shake().Magnitude(), 0);
    gm().CurState(GameState::Playing);
    view->Draw(rec);
    EXPECT_FLOAT_EQ(view->Feel().Shake().Magnitude(), 0);
}

// The same match played by the same keys, once with the window's view drawing every
// frame (hit-stops, shakes, bursts and all) and once without: the same result and the
// same final state.
TEST(MatchFeelHeadlessTest, TheWindowsEffectsLeaveTheMatchAsItIs) {
    eng::log::SetEnabled(false);
    SimulationOptions o;
    o.playedBefore = 5;
    o.matchTime = 30;
    o.seed = 3;
    // A player who heads for the nearest fish and strikes twice a second.
    auto keys = [](eng::Engine& engine, long frame) {
        eng::Input& in = engine.input();
        const GamePlayManager* gm = GamePlayManager::Instance;
        eng::Vec2 to{};
        if (gm && gm->Player) {
            const eng::Vec2 me = gm->Player->transform().Position().XZ();
            float best = 1e9f;
            for (const auto& [id, ref] : gm->PlayerList)
                if (const FishBehavior* f = ref.get(); f && f != gm->Player && !f->isDead) {
                    const eng::Vec2 d = f->transform().Position().XZ() - me;
                    if (d.SqrMagnitude() < best) best = d.SqrMagnitude(), to = d;
                }
        }
        in.SetKey(eng::Key::Right, to.x > 0.5f);
        in.SetKey(eng::Key::Left, to.x < -0.5f);
        in.SetKey(eng::Key::Up, to.y > 0.5f);
        in.SetKey(eng::Key::Down, to.y < -0.5f);
        in.SetKey(eng::Key::A, frame % 30 == 0);
    };
    MatchRecording plain, drawn;
    PlayScriptedMatch(o, 0, keys, &plain);
    std::unique_ptr<MatchView> view;
    eng::RecordingCanvas2D canvas({1280, 720});
    int held = 0;
    PlayScriptedMatch(
        o, 0,
        [&](eng::Engine& engine, long frame) {
            keys(engine, frame);
            if (!view) view = std::make_unique<MatchView>(engine);
            canvas.Reset();
            view->Draw(canvas);
            held += view->Feel().HitStopping() ? 1 : 0;
        },
        &drawn);
    view.reset();
    eng::log::SetEnabled(true);
    EXPECT_GT(held, 0) << "no strike of the player's landed: the test shows nothing";
    EXPECT_GT(plain.frames.size(), 10u * 60) << plain.result;
    EXPECT_EQ(drawn.result, plain.result);
    EXPECT_EQ(drawn.finalStateHash, plain.finalStateHash);
}

}  // namespace
