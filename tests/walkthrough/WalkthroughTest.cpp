// A new player's first session, start to finish, in the game's window on the
// off-screen video driver: the boot, the two scripted matches (the first
// coached) with no advert after them, the hero selection, its two grids, the ocean
// map, the settings, the name typed and the window closed; the game started again,
// the name still there, an ordinary match with a pause, a death, the revive offer and
// its video, the end screen with its progression strip (its place the board's); and a
// last start on the same data folder. Every step is taken through SDL events and checked against what the screen
// shows; a screenshot of each goes to <build>/walkthrough/.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptedPlayer.h"
#include "app/commands/DataDir.h"
#include "app/commands/Settings.h"
#include "engine/core/Probe.h"
#include "game/session/MatchFlow.h"
#include "game/config/GameConfigManager.h"
#include "game/match/GamePlayManager.h"
#include "game/arena/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/input/HudLayout.h"
#include "game/pickups/Collectable.h"
#include "game/screens/ChoseFish.h"
#include "game/screens/UIRanking.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"

namespace walkthrough {
namespace {

nlohmann::json Probe(const std::string& name) {
    const auto text = eng::ReadProbe(name);
    return text ? nlohmann::json::parse(*text) : nlohmann::json{};
}

/// Engine frames per drawn frame through the long stretches of a match.
constexpr int kFast = 15;

/// The match's state as the app reports it (-1: no match).
int MatchState() { return Probe("match").value("state", -1); }
constexpr int kPlaying = 3;  // GameState::Playing
int PlayedCount() { return Probe("profile").value("playedCount", -1); }

class WalkthroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window on the off-screen driver, whatever the shell says.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The software renderer draws into the driver's own frame buffer, not through a
        // GL texture (whose stack leaks at exit under the sanitizers).
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        dirs = gb::app::ResolveDataDir(data.path.string());
        // The operator's geolocation host, so the network is there and the player is in
        // Norway: the match-making screen shows only online (offline the match loads at
        // once). The revive's video needs no network: the simulated advert network
        // plays to an offline player too.
        geolocation.server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status": "success", "country": "Norway", "countryCode": "NO"})", "application/json");
        });
        geolocation.Start();
        gb::app::GameSettings s;
        s.geolocationUrl = geolocation.Url("/json");
        s.adFillRate = 1;  // every advert asked for is there
        ASSERT_TRUE(gb::app::SaveSettings(dirs.settingsFile, s));
        settings = gb::app::LoadSettings(dirs.settingsFile);
        // A new process knows no earlier choice (these live for the process).
        gb::ChoseFish::lastSelectFishId.clear();
        gb::ChoseFish::lastSelectBladeId.clear();
    }

    gbtest::TempDir data{"gb_walkthrough"};
    gbtest::LoopbackHttpServer geolocation;
    gb::app::DataDir dirs;
    gb::app::GameSettings settings;
    ScriptedPlayer player{std::string(GB_BINARY_DIR) + "/walkthrough"};
};

TEST_F(WalkthroughTest, ANewPlayersFirstSessionAndARestart) {
    ScriptedPlayer& p = player;
    auto screen = [&p] { return p.screen(); };
    auto expectShown = [&p](std::vector<std::string> texts, std::string where) {
        p.Do("check " + where, [&p, texts, where] {
            const Screen s = p.screen();
            for (const auto& t : texts)
                EXPECT_TRUE(s.Shows(t)) << where << ": \"" << t << "\" missing from " << s.Describe();
        });
    };
    // Back on the selection: the rating prompt may ask over it first.
    auto untilSelection = [&p](int speed = 1) {
        p.Until(
            "the selection (the rating prompt may ask first)",
            [&p] { return p.screen().Control("PLAY").reachable || p.screen().Control("Not now").reachable; }, 30,
            speed);
        p.Wait(0.5);
        p.ClickIfShown("Not now");
        p.UntilPressable("PLAY", 5);
    };
    // The match clock the HUD shows ("01:59"), or "" when none is drawn.
    auto hudClock = [&p] {
        static const std::regex clock("[0-9]{2}:[0-9]{2}");
        for (const auto& t : p.screen().HudTexts())
            if (std::regex_match(t, clock)) return t;
        return std::string();
    };
    auto centreOfScreen = [&p] { return p.app->DrawableSize() * 0.5f; };
    // The end of a match. Interstitials start after the fourth match: none comes
    // before these end screens (one that did is closed with Esc, to go on).
    auto untilEndScreen = [&p](const std::string& button) {
        p.Until(
            "the match ends",
            [&p, button] { return p.screen().Control(button).reachable || p.screen().Shows("ADVERTISEMENT"); }, 120,
            kFast);
        p.Do("no advert before the end screen",
             [&p] { EXPECT_FALSE(p.screen().Shows("ADVERTISEMENT")) << "an interstitial before the fourth match"; });
        p.Do("Esc on an advert, if one came", [&p] {
            if (p.screen().Shows("ADVERTISEMENT")) ScriptedPlayer::PushKey(SDL_SCANCODE_ESCAPE, true);
        });
        p.NextFrame();
        p.Do("let go of Esc", [] { ScriptedPlayer::PushKey(SDL_SCANCODE_ESCAPE, false); });
        p.UntilPressable(button, 40);
    };
    // The end screen's "#N" is the place the board behind it gives the player.
    auto expectEndPlaceIsBoards = [&p](std::string where) {
        p.Do("the end screen's place is the board's: " + where, [&p, where] {
            const gb::GamePlayManager* gm = gb::GamePlayManager::Instance;
            const gb::MatchFlow* flow = gm ? gm->gameObject()->GetComponent<gb::MatchFlow>() : nullptr;
            ASSERT_TRUE(flow && flow->UIRanking) << where;
            const int board = flow->UIRanking->PlayerPlace();
            EXPECT_GT(board, 0) << where << ": the board shows no place for the player";
            EXPECT_EQ(p.screen().StartingWith("#"), "#" + std::to_string(board))
                << where << ": " << p.screen().Describe();
        });
    };
    // The pick-ups in the picture, in drawable pixels.
    auto pickupsOnScreen = [&p] {
        std::vector<std::pair<eng::Vec2, eng::Vec3>> out;
        const auto* cam = gb::CameraController::Instance;
        if (!cam || !cam->mCamera) return out;
        const gb::MatchCamera& camera = *cam->mCamera.get();
        const eng::Vec2 size = p.app->DrawableSize();
        for (auto* item : p.engine->FindObjectsOfType<gb::Collectable>()) {
            if (!item->gameObject()->activeInHierarchy()) continue;
            const eng::Vec3 world = item->transform().Position();
            if (!camera.IsInView(world)) continue;
            const eng::Vec3 v = camera.WorldToViewportPoint(world);
            out.push_back({{v.x * size.x, (1 - v.y) * size.y}, world});
        }
        return out;
    };
    auto playerAt = [] {
        const auto j = Probe("match");
        if (!j.contains("player")) return eng::Vec2{};
        return eng::Vec2{j["player"].value("x", 0.0f), j["player"].value("z", 0.0f)};
    };
    // What the first run leaves behind, for the restart to compare.
    const std::string kName = "Marlin";
    // (The steps run later, inside Play, while these locals still live.)
    std::string levelBeforeQuit;
    int playedBeforeQuit = -1;

    // --- the boot, straight into the first scripted match, coached -----------------
    p.UntilShown("GILLBLADE", 5);  // the loading screen
    p.Shot("boot");
    p.UntilShown("Tap to strike!", 60, 4);
    p.Wait(0.6);  // the target appears half a second into the step
    p.Shot("coaching-strike");
    p.Do("tap the screen with a finger", [&] { p.TapAt(centreOfScreen()); });
    p.NextFrame();
    p.UntilShown("Tap to swim to the food", 5);
    p.Wait(2.1);  // the HUD stays frozen two seconds after a tap
    eng::Vec2 food;
    p.Do("the food in the picture, a swim away from the fish", [&] {
        const auto items = pickupsOnScreen();
        ASSERT_EQ(items.size(), 1u) << "the strike target's food";
        const eng::Vec2 size = p.app->DrawableSize();
        const auto layout = gb::HudLayout::For(size);
        EXPECT_FALSE(layout.coachingCard.Contains(items[0].first)) << "under the coaching's card";
        EXPECT_GT(eng::Vec2::Distance(items[0].second.XZ(), playerAt()), 4.0f) << "under or beside the fish";
        food = items[0].second.XZ();
    });
    p.Shot("coaching-food");
    p.Key(SDL_SCANCODE_RETURN);
    p.UntilShown("Tap to dash!", 5);
    p.Do("the fish swam to its food and took it", [&] {
        EXPECT_LT(eng::Vec2::Distance(playerAt(), food), 0.1f);
        EXPECT_TRUE(pickupsOnScreen().empty());
    });
    p.Wait(2.1);
    p.Shot("coaching-dash");
    p.Do("click the screen", [&] {
        const eng::Vec2 at = p.ToWindow(centreOfScreen());
        p.PushMouse(at, true);
        p.PushMouse(at, false);
    });
    p.NextFrame();
    p.Until(
        "the coached match plays", [&] { return MatchState() == kPlaying; }, 10);
    p.Wait(2.1);  // the HUD is released two seconds after the last tap
    p.Do("no coaching left, the controls shown", [&] {
        const Screen s = screen();
        for (const char* step : {"Tap to strike!", "Tap to swim to the food", "Tap to dash!"})
            EXPECT_FALSE(s.Shows(step)) << step;
        const auto hud = s.HudTexts();
        for (const char* control : {"A", "S", "Kills"})
            EXPECT_NE(std::find(hud.begin(), hud.end(), control), hud.end())
                << control << " missing from " << s.Describe();
    });
    p.Shot("first-match");

    // --- its end screen: only RETRY, which plays the second scripted match ----------
    untilEndScreen("RETRY");
    p.Wait(1);  // the strip has nothing to count in a scripted match
    expectEndPlaceIsBoards("the first match");
    p.Do("the first end screen", [&] {
        const Screen s = screen();
        EXPECT_TRUE(s.Shows("GAME OVER") || s.Shows("VICTORY!")) << s.Describe();
        EXPECT_FALSE(s.Control("Home").control) << "no way home during the scripted matches";
        EXPECT_FALSE(s.Control("Shop").control);
        EXPECT_TRUE(s.Shows("Prizes start after your first matches")) << "no heads counted: " << s.Describe();
    });
    p.Shot("first-end");
    p.Key(SDL_SCANCODE_RETURN);  // the focus starts on RETRY
    p.Until(
        "the second scripted match plays", [&] { return MatchState() == kPlaying; }, 30, 4);
    p.Do("not coached again", [&] { EXPECT_FALSE(screen().Shows("Tap to strike!")); });
    p.Shot("second-match");
    untilEndScreen("Home");
    p.Wait(1);
    expectEndPlaceIsBoards("the second match");
    p.Shot("second-end");
    p.Click("Home");

    // --- the hero selection ---------------------------------------------------------
    untilSelection();
    p.Do("the selection", [&] {
        const Screen s = screen();
        for (const char* t : {"Heroes & gloves", "Ocean map", "Edit"})
            EXPECT_TRUE(s.Shows(t)) << t << " missing from " << s.Describe();
        EXPECT_EQ(s.CountNamed("Settings"), 1) << "the settings button (its gear icon)";
        EXPECT_EQ(s.StartingWith("Level "), "Level 1");
        EXPECT_EQ(s.FieldValue("YourNameInput"), "") << "no name typed yet";
        EXPECT_TRUE(s.Shows("Your name")) << "the field's placeholder: " << s.Describe();
        EXPECT_EQ(PlayedCount(), 2);
    });
    p.Shot("selection");

    // --- the shop's two grids -------------------------------------------------------
    auto cellsOnAPage = [](size_t count) {
        return static_cast<int>(std::min<size_t>(count, gb::GUI_ShopController::kPageSize));
    };
    p.Click("Heroes & gloves");
    p.UntilPressable("Gloves");
    p.Wait(0.5);
    p.Do("the hero grid", [&] {
        const auto& heroes = gb::GameConfigManager::Instance()->FishDataConfig.FishDatas;
        EXPECT_EQ(screen().CountNamed("FishItem"), cellsOnAPage(heroes.size()));
        EXPECT_EQ(screen().CountNamed("BladeItem"), 0);
    });
    p.Shot("shop-heroes");
    p.Click("Gloves");
    p.Wait(0.3);
    p.Do("the glove grid", [&] {
        const auto& gloves = gb::GameConfigManager::Instance()->FishDataConfig.BladeDatas;
        EXPECT_EQ(screen().CountNamed("BladeItem"), cellsOnAPage(gloves.size()));
        EXPECT_EQ(screen().CountNamed("FishItem"), 0);
    });
    p.Shot("shop-gloves");
    p.Click("Back");
    p.UntilPressable("PLAY");

    // --- the ocean map --------------------------------------------------------------
    p.Click("Ocean map");
    p.UntilShown("OCEAN MAP");
    p.Wait(0.5);
    p.Do("the maps", [&] {
        const auto& maps = gb::GameConfigManager::Instance()->FishDataConfig.MapDatas;
        EXPECT_EQ(screen().CountNamed("Planet_"), static_cast<int>(maps.size()));
        for (const auto& m : maps) EXPECT_TRUE(screen().Shows(m.Title)) << m.Title;
    });
    p.Shot("ocean-map");
    p.Key(SDL_SCANCODE_ESCAPE);  // the back key closes the map
    p.UntilPressable("PLAY");

    // --- the settings ---------------------------------------------------------------
    p.Click("Settings");
    p.UntilShown("Music: On");
    p.Wait(0.5);
    expectShown({"Settings", "Music: On", "Sound: On", "Vibration: On", "Credits"}, "the settings");
    p.Click("Vibration: On");
    p.UntilShown("Vibration: Off", 2);
    p.Shot("settings");
    p.Click("Close");
    p.UntilPressable("PLAY");

    // --- the name, typed -------------------------------------------------------------
    p.Click("YourNameInput");
    bool backspaceDown = false;
    p.Until(
        "Backspace until the field is empty",
        [&] {
            if (!backspaceDown && screen().FieldValue("YourNameInput").empty()) return true;
            backspaceDown = !backspaceDown;  // down one frame, up the next
            ScriptedPlayer::PushKey(SDL_SCANCODE_BACKSPACE, backspaceDown);
            return false;
        },
        5);
    p.Do("type the name", [&] { ScriptedPlayer::PushText(kName); });
    p.NextFrame();
    p.Until(
        "the field shows the name", [&] { return screen().FieldValue("YourNameInput") == kName; }, 2);
    p.NextFrame();  // the label follows at the next layout
    p.Do("the name on screen, with the caret",
         [&] { EXPECT_TRUE(screen().Shows(kName + "|")) << screen().Describe(); });
    p.Key(SDL_SCANCODE_RETURN);
    p.NextFrame();
    p.Do("Enter keeps the name", [&] { EXPECT_EQ(screen().FieldValue("YourNameInput"), kName); });
    p.Shot("name");
    // The script's end closes the window (SDL_QUIT) from the selection, PLAY unpressed.

    const auto started = std::chrono::steady_clock::now();
    p.Play(dirs, settings);
    ASSERT_TRUE(p.Finished()) << "the first run stopped early";

    // --- the game again: the typed name kept, then an ordinary match, paused once ------
    gb::ChoseFish::lastSelectFishId.clear();
    gb::ChoseFish::lastSelectBladeId.clear();
    p.NewScript();
    untilSelection(2);
    p.Do("the name typed before the window closed", [&] {
        EXPECT_EQ(screen().FieldValue("YourNameInput"), kName);
        EXPECT_TRUE(screen().Shows(kName)) << screen().Describe();
    });
    p.Shot("name-kept");
    p.Click("PLAY");
    p.Until(
        "the match making", [&] { return !screen().StartingWith("MATCH MAKING.").empty(); }, 5);
    p.Wait(1.5);
    p.Do("the opponents found", [&] {
        const Screen s = screen();
        EXPECT_EQ(s.CountNamed("RandomPlayerChild"), 10) << s.Describe();
    });
    p.Shot("match-making");
    p.Until(
        "the match starts, or offers a hero to try",
        [&] { return MatchState() == kPlaying || screen().Control("No thanks").reachable; }, 30, 2);
    p.ClickIfShown("No thanks");
    p.Until(
        "the ordinary match plays", [&] { return MatchState() == kPlaying; }, 10);
    p.Wait(1);
    p.Do("the HUD, no coaching", [&] {
        const Screen s = screen();
        EXPECT_FALSE(s.Shows("Tap to strike!"));
        EXPECT_NE(hudClock(), "") << "the clock: " << s.Describe();
        EXPECT_TRUE(s.Shows("Marlin")) << "the typed name on the board: " << s.Describe();
    });
    p.Shot("match");
    p.Do("tap the pause button with a finger", [&] {
        const auto layout = gb::HudLayout::For(p.app->DrawableSize());
        p.TapAt({layout.pause.x + layout.pause.w / 2, layout.pause.y + layout.pause.h / 2});
    });
    p.NextFrame();
    p.UntilShown("Paused", 3);
    p.Wait(0.5);
    expectShown({"Resume", "Music: On", "Sound: On", "Vibration: Off"}, "the pause panel");
    p.Shot("pause");
    p.Tap("Resume");  // a finger on a panel's button
    p.Until(
        "the match runs on", [&] { return !screen().Shows("Paused") && MatchState() == kPlaying; }, 3);

    // --- into the burning water, until the fish dies: the revive offer ---------------
    p.Do("hold left and down", [] {
        ScriptedPlayer::PushKey(SDL_SCANCODE_LEFT, true);
        ScriptedPlayer::PushKey(SDL_SCANCODE_DOWN, true);
    });
    p.UntilShown("Burning! Swim back into the zone", 60, kFast);
    p.Shot("burning");
    p.UntilShown("REVIVE?", 90, kFast);
    p.Wait(0.5);
    expectShown({"REVIVE", "Watch a video to come back with a shield", "5"}, "the revive offer");
    p.Do("no way to give up yet, and what killed the fish", [&] {
        const Screen s = screen();
        EXPECT_FALSE(s.Control("No thanks").reachable);
        EXPECT_TRUE(s.Shows("Burned in the zone") || !s.StartingWith("Killed by ").empty()) << s.Describe();
    });
    p.Shot("revive-offer");
    p.Click("REVIVE");
    p.UntilShown("REWARDED VIDEO", 10);
    p.Do("the video counts down",
         [&] { EXPECT_EQ(screen().StartingWith("Reward in ").empty(), false) << screen().Describe(); });
    p.Shot("advert");
    p.UntilShown("Reward earned", 40, kFast);
    p.Shot("reward");
    p.Key(SDL_SCANCODE_ESCAPE);  // the back key closes the finished video
    p.Until(
        "back in the match", [&] { return MatchState() == kPlaying && !screen().Shows("REVIVE?"); }, 5);
    p.Do("the video gone", [&] {
        EXPECT_FALSE(screen().Shows("REWARDED VIDEO")) << screen().Describe();
        EXPECT_FALSE(screen().Shows("Reward earned"));
    });
    std::string clockAtRevive;
    p.Do("the clock at the revive", [&] { clockAtRevive = hudClock(); });
    p.Shot("revived");
    p.Wait(2);
    p.Do("the match runs on", [&] {
        EXPECT_NE(hudClock(), "");
        EXPECT_NE(hudClock(), clockAtRevive) << "the clock stood still after the revive";
    });

    // --- the second death ends the match: the end screen and its strip ---------------
    untilEndScreen("Home");
    p.Do("let go of the keys", [] {
        ScriptedPlayer::PushKey(SDL_SCANCODE_LEFT, false);
        ScriptedPlayer::PushKey(SDL_SCANCODE_DOWN, false);
    });
    p.Wait(3);  // the heads fly into the strip
    p.Do("the end screen", [&] {
        const Screen s = screen();
        EXPECT_TRUE(s.Shows("GAME OVER")) << s.Describe();
        EXPECT_TRUE(s.Shows("Burned in the zone") || !s.StartingWith("Killed by ").empty())
            << "the cause of the death that ended it: " << s.Describe();
        EXPECT_TRUE(s.Shows("RETRY")) << s.Describe();
        EXPECT_TRUE(s.Shows("Shop")) << s.Describe();
        EXPECT_NE(s.StartingWith("#"), "") << "the rank: " << s.Describe();
        EXPECT_TRUE(s.Shows("KILLS") && s.Shows("HEADS")) << "the result row: " << s.Describe();
        EXPECT_NE(s.StartingWith("Level "), "") << "the strip's level: " << s.Describe();
        const auto texts = s.PanelTexts();
        const std::regex fill("[0-9]+/[0-9]+");
        EXPECT_TRUE(
            std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_match(t, fill); }))
            << "the strip's fill: " << s.Describe();
        EXPECT_TRUE(s.Shows("x2 HEADS (VIDEO)")) << s.Describe();
    });
    expectEndPlaceIsBoards("the ordinary match");
    p.Shot("end-screen");
    p.Click("Home");
    untilSelection();
    p.Do("what the second run leaves", [&] {
        levelBeforeQuit = screen().StartingWith("Level ");
        playedBeforeQuit = PlayedCount();
        EXPECT_EQ(playedBeforeQuit, 3);
        EXPECT_EQ(screen().FieldValue("YourNameInput"), kName);
    });
    p.Shot("selection-again");
    // The script's end closes the window (SDL_QUIT).

    p.Play(dirs, settings);
    ASSERT_TRUE(p.Finished()) << "the second run stopped early";

    // --- a last start on the same folder: the name and the progress kept ---------------
    gb::ChoseFish::lastSelectFishId.clear();
    gb::ChoseFish::lastSelectBladeId.clear();
    p.NewScript();
    untilSelection(2);
    p.Do("the restarted selection", [&] {
        const Screen s = screen();
        EXPECT_EQ(s.FieldValue("YourNameInput"), kName);
        EXPECT_TRUE(s.Shows(kName)) << s.Describe();
        EXPECT_EQ(s.StartingWith("Level "), levelBeforeQuit);
        EXPECT_EQ(PlayedCount(), playedBeforeQuit);
        EXPECT_FALSE(s.Shows("Tap to strike!"));
    });
    p.Click("Settings");
    p.UntilShown("Vibration: Off", 3);
    p.Shot("restart");
    p.Play(dirs, settings);
    ASSERT_TRUE(p.Finished()) << "the restart stopped early";
    std::printf("walkthrough: %ld frames drawn in the three runs, %.1f s wall\n", p.DrawnFrames(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

}  // namespace
}  // namespace walkthrough
