// The match-making screen: its title's dots, the cards resolving one by one within
// their delays, the match loading once after the last, the network-loss rule, and the
// text fitting at the smallest and largest windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ScreensFixture.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/bots/RandomNationality.h"
#include "game/config/GameConfigManager.h"
#include "tests/support/LogCapture.h"

namespace {

using gb::GUIName;
using gb::RandomNationality;
using gb::RandomPlayerChild;

// The screen meets the tests through two fields: it asks `online` for the state of the network,
// and its completion callback adds to `completed`, which stands in for loading the match.
class MatchMakingTest : public screenstest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine.input().SetScreenSize({1280, 720});
        // The lambda reads the field at each call, so a test cuts the network in the middle of a
        // showing just by clearing `online`.
        RandomNationality::Register(*gui, [this] { return online; });
    }
    // Names and countries repeat with different periods, 12 and 10, so entry 10 is Taro from VN.
    // Entry 2 is Jonas from DE, which tests below look for by name and by flag colour.
    static std::vector<gb::NameInfo> Names(int n) {
        static const char* const names[] = {"Linh", "Mai", "Jonas", "Aiko", "Pedro", "Sven",
                                            "Olga", "Nia", "Omar",  "Eva",  "Taro",  "Ines"};
        static const char* const countries[] = {"VN", "VN", "DE", "JP", "BR", "SE", "RU", "KE", "EG", "XX"};
        std::vector<gb::NameInfo> out;
        for (int i = 0; i < n; ++i) out.push_back({names[i % 12], countries[i % 10]});
        return out;
    }
    RandomNationality& Show(std::vector<gb::NameInfo> names) {
        // std::any gives back only the exact type it was given, so the argument must be a
        // RandomNationality::Data, not something convertible to it.
        EXPECT_TRUE(gui->ShowGUI(GUIName::GUI_RandomNationalityHandler,
                                 {std::any(RandomNationality::Data{std::move(names), [this] { ++completed; }})}));
        return *gui->GetGUI<RandomNationality>(GUIName::GUI_RandomNationalityHandler);
    }
    // Not the plain opposite of Waiting: each asks for two objects to be on, so a card caught
    // halfway can fail both. That is why a finished change is checked with the two together.
    static bool Revealed(const RandomPlayerChild& c) {
        return c.FlagImage->gameObject()->activeSelf() && c.PlayerNameText->gameObject()->activeSelf();
    }
    static bool Waiting(const RandomPlayerChild& c) {
        return c.LoadingGo->gameObject()->activeSelf() && c.WaitingGo->gameObject()->activeSelf();
    }
    bool online = true;
    // Show leaves this count alone, so a second showing in the same test brings it to 2.
    int completed = 0;
};

TEST_F(MatchMakingTest, TheTitleCyclesOneToFourDotsAStepEveryHalfSecond) {
    RandomNationality& screen = Show(Names(10));
    std::vector<std::string> titles{screen.TitleText->text};
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        Frames(1);
        // Stores a title only when it changes. The first title plus five changes, 0.5 s apart over
        // 2.5 s, make the six expected.
        if (screen.TitleText->text != titles.back()) titles.push_back(screen.TitleText->text);
    }
    const std::vector<std::string> expected{"MATCH MAKING.",    "MATCH MAKING..", "MATCH MAKING...",
                                            "MATCH MAKING....", "MATCH MAKING.",  "MATCH MAKING.."};
    // Stops the test on a short list, since the next line copies six elements from it.
    ASSERT_GE(titles.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6), expected);
}

TEST_F(MatchMakingTest, CardsResolveAfterTheirDelaysAndTheMatchLoadsOnceAfterTheLast) {
    RandomNationality& screen = Show(Names(10));
    ASSERT_EQ(screen.playerList.size(), 10u);
    std::vector<float> delays;
    for (auto& ref : screen.playerList) {
        RandomPlayerChild& c = *ref.get();
        EXPECT_TRUE(Waiting(c));
        EXPECT_FALSE(Revealed(c));
        EXPECT_GE(c.currentTime, RandomNationality::kMinDelay);
        EXPECT_LE(c.currentTime, RandomNationality::kMaxDelay);
        // Read before a frame has run, while currentTime still holds the whole delay.
        delays.push_back(c.currentTime);
    }
    EXPECT_GT(std::set<float>(delays.begin(), delays.end()).size(), 1u) << "every card drew the same delay";
    const float slowest = *std::max_element(delays.begin(), delays.end());
    double elapsed = 0;
    float lastAngle = screen.playerList[0]->angle;
    // Ends one frame short of the slowest card. With a slowest delay of 2 s and frames of 1/60 s,
    // 119 frames run, because the 120th would end at 2 s. The 1e-4 keeps float rounding from
    // letting that frame in.
    while (elapsed + kFrame < slowest - 1e-4) {
        Frames(1);
        elapsed += kFrame;
        for (std::size_t i = 0; i < delays.size(); ++i) {
            const RandomPlayerChild& c = *screen.playerList[i].get();
            // A frame's rounding either way of the delay.
            if (elapsed < delays[i] - kFrame) {
                EXPECT_FALSE(Revealed(c)) << "card " << i << " at " << elapsed;
            }
            if (elapsed > delays[i] + kFrame) {
                EXPECT_TRUE(Revealed(c) && !Waiting(c)) << "card " << i;
            }
        }
        // The angle is compared only while card 0 has more than a frame left, as a resolved card
        // need not turn any more.
        if (delays[0] > elapsed + kFrame) {
            EXPECT_LT(screen.playerList[0]->angle, lastAngle);  // spinning clockwise while it waits
            lastAngle = screen.playerList[0]->angle;
        }
    }
    EXPECT_EQ(completed, 0) << "the match loaded before the slowest card";
    // Covers the slowest card's own frame, with two to spare for rounding.
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(screen.successCount, 10);
    EXPECT_FALSE(screen.startCheckInternet);
    Frames(120);
    EXPECT_EQ(completed, 1);
    // The resolved cards show who was found.
    EXPECT_EQ(screen.playerList[2]->PlayerNameText->text, "Jonas");
}

TEST_F(MatchMakingTest, LosingTheNetworkResolvesEveryCardAtOnceWithoutRevealingThem) {
    RandomNationality& screen = Show(Names(10));
    Seconds(0.1);  // before the quickest possible card
    EXPECT_EQ(completed, 0);
    online = false;
    Frames(1);
    // Ten cards stop within the one frame, yet the callback must run once, not once per card.
    EXPECT_EQ(completed, 1);
    for (auto& ref : screen.playerList) {
        EXPECT_TRUE(ref->isStop);
        EXPECT_FALSE(Revealed(*ref.get()));
    }
    // Longer than the 2.6 s in which other tests see every card resolve, so a stopped card whose
    // timer still ran would show up as a second call.
    Seconds(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(MatchMakingTest, ACardCompletesOnceWhateverStopsIt) {
    RandomNationality& screen = Show(Names(10));
    RandomPlayerChild& card = *screen.playerList[0].get();
    struct Case {
        const char* name;
        float delay;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"runs out, then forced", 0.25f,
         [&] {
             // Runs 0.05 s past the card's delay, so it has already completed by itself when
             // ForceStop comes.
             Seconds(0.3);
             card.ForceStop();
         }},
        {"forced twice", 2.0f,
         [&] {
             card.ForceStop();
             card.ForceStop();
         }},
        {"forced, then its time runs out", 0.25f,
         [&] {
             card.ForceStop();
             Seconds(0.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Init must make the card ready again: the case before left it completed, and a leftover
        // mark of that would give 0 calls here.
        card.Init("DE", "Jonas", c.delay, [&calls] { ++calls; });
        c.stop();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(MatchMakingTest, AShowingAgainReusesTheCardsAndCountsAfresh) {
    RandomNationality& screen = Show(Names(10));
    Seconds(2.6);
    ASSERT_EQ(completed, 1);
    gui->HideGUI(GUIName::GUI_RandomNationalityHandler);
    Seconds(0.5);
    // Kept to compare after the second showing: the same address means the card was reused, not
    // built anew.
    const auto* first = screen.playerList[0].get();
    for (auto& ref : screen.playerList) EXPECT_FALSE(ref->gameObject()->activeSelf());
    Show(Names(10));
    EXPECT_EQ(screen.playerList.size(), 10u);
    EXPECT_EQ(screen.playerList[0].get(), first);
    // A count left at 10 from the first showing would already be full before a new card resolves.
    EXPECT_EQ(screen.successCount, 0);
    Seconds(2.6);
    EXPECT_EQ(completed, 2);
}

TEST_F(MatchMakingTest, TooFewNamesStillLoadTheMatch) {
    gbtest::ExpectErrorLogs expected;
    // In place before Show, so that a message written while the screen opens is caught too.
    gbtest::LogCapture log;
    Show(Names(3));
    Seconds(2.6);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Contains("3 names to show instead of 10"));
    gui->HideGUI(GUIName::GUI_RandomNationalityHandler);
    Seconds(0.5);
    // With no cards there is no delay to wait for, so a single frame has to be enough to load the
    // match.
    Show({});
    Frames(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(MatchMakingTest, TheBackKeyIsTakenAndIgnored) {
    Show(Names(10));
    Frames(1);
    // The key is held over one frame and released over the next, so the screen sees a whole press.
    engine.input().SetKey(eng::Key::Escape, true);
    Frames(1);
    engine.input().SetKey(eng::Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(gui->IsShowing(GUIName::GUI_RandomNationalityHandler));
    Seconds(2.6);
    EXPECT_EQ(completed, 1);
}

// Drawn as the window draws it, at the smallest and the largest window we ship for:
// every label fits its box and lies inside the window (pictures kept in
// GB_PANEL_SHOTS, or the build folder).
TEST_F(MatchMakingTest, EveryTextFitsAtBothWindowSizes) {
    // SDL's dummy video driver needs no display. The variable is read when SDL video starts, so it
    // is set before a canvas is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gb::GameConfigManager::Instance()->LoadContent();  // the shipped flag table
    RandomNationality& screen = Show(Names(10));
    for (double at : {0.4, 2.6}) {  // cards waiting, then resolved
        // The waits add up: 0.4 s, then 2.2 s more, reach the 2.6 s mark.
        Seconds(at == 0.4 ? 0.4 : 2.2);
        for (eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{2560, 1440}}) {
            // Gives names such as matchmaking-4-1280 and matchmaking-26-2560, so the four pictures
            // don't overwrite each other.
            const std::string name = "matchmaking-" + std::to_string(static_cast<int>(at * 10)) + "-" +
                                     std::to_string(static_cast<int>(size.x));
            auto surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
            ASSERT_NE(surface, nullptr);
            const auto cmds = eng::UISystem::Of(engine).BuildDrawList(size);
            eng::DrawUIList(surface->canvas(), cmds);
            const char* dir = std::getenv("GB_PANEL_SHOTS");
            EXPECT_TRUE(surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + ".png"));
            if (at > 1) {
                // Resolved: each card paints its country's flag; the third is Germany's,
                // whose middle stripe is red.
                const auto painted = std::count_if(cmds.begin(), cmds.end(), [](const eng::UIDrawCommand& c) {
                    return c.kind == eng::UIDrawCommand::Kind::Paint;
                });
                // One Paint command per card, so this also fails if anything else on the screen
                // starts to use that kind.
                EXPECT_EQ(painted, 10) << name;
                const eng::Rect flag = screen.playerList[2]->FlagImage->ScreenRect();
                const eng::Color mid = surface->ReadPixel(static_cast<int>(flag.Center().x),
                                                          static_cast<int>(flag.Center().y));
                // Together the two limits tell the red stripe from its neighbours: black has too
                // little red, and gold has too much green.
                EXPECT_GT(mid.r, 0.6f) << name << ": " << mid.r << " " << mid.g << " " << mid.b;
                EXPECT_LT(mid.g, 0.3f) << name;
            }
            int texts = 0;
            for (const eng::UIDrawCommand& c : cmds) {
                // Empty or fully transparent labels put nothing on the picture, so their boxes
                // don't matter.
                if (c.kind != eng::UIDrawCommand::Kind::Text || c.text.empty() || c.color.a <= 0) continue;
                ++texts;
                // Measured on the canvas that drew the text, at the command's own font size. The
                // check below allows one pixel for rounding.
                const eng::Vec2 m = surface->canvas().MeasureText(c.text, c.fontSize);
                EXPECT_LE(m.x, c.rect.w + 1) << name << ": \"" << c.text << "\" is wider than its box";
                EXPECT_GE(c.rect.x, 0) << name << " " << c.text;
                EXPECT_GE(c.rect.y, 0) << name << " " << c.text;
                EXPECT_LE(c.rect.x + c.rect.w, size.x) << name << " " << c.text;
                EXPECT_LE(c.rect.y + c.rect.h, size.y) << name << " " << c.text;
            }
            // Without a minimum, a draw list with no text would pass every check in the loop
            // above.
            EXPECT_GE(texts, 11) << name;
        }
    }
}

}  // namespace
