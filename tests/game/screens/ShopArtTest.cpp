// The shop's grids, the hero selection and the offers drawn as the window draws them, at
// the window sizes the game is played at (1280×720, 2560×1440, a phone's 844×390 at 3×
// density, and 4:3): each art place shows its own item's picture, and nothing there is a
// plain shape standing in for art. The pictures are kept (GB_PANEL_SHOTS, or the build
// folder's panel-shots) for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/OffscreenCanvas.h"
#include "engine/ui/UIRenderer.h"
#include "game/config/GameConfigManager.h"
#include "game/screens/HeroArt.h"
#include "game/screens/OfferProgressionPopup.h"
#include "game/screens/TryAndOffer.h"
#include "tests/support/SelectionFixture.h"

namespace selectiontest {
namespace {

using gb::CellLock;

constexpr eng::Vec2 kSizes[] = {{1280, 720}, {2560, 1440}, {2532, 1170}, {1024, 768}};

class ShopArtTest : public SelectionFixture {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SelectionFixture::SetUp();
    }
    /// Lays out and draws the UI at `size`, keeping it as `name`-WxH.png.
    void Render(const std::string& name, eng::Vec2 size) {
        surface = eng::OffscreenCanvas::Create(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_NE(surface, nullptr);
        surface->canvas().Clear({0, 0, 0, 1});
        pictures = std::make_unique<eng::UIPictureCache>();
        commands = eng::UISystem::Of(*engine).BuildDrawList(size);
        eng::DrawUIList(surface->canvas(), commands, pictures.get());
        const char* dir = std::getenv("GB_PANEL_SHOTS");
        surface->SavePng(std::string(dir ? dir : GB_BINARY_DIR "/panel-shots") + "/" + name + "-" +
                         std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
                         ".png");
    }
    /// Lays the panels out at `size` (a frame of the panel's own layout pass first).
    void LayOut(eng::Vec2 size) {
        eng::UISystem::Of(*engine).BuildDrawList(size);
        Step();
        eng::UISystem::Of(*engine).BuildDrawList(size);
    }

    /// Whether the screen under `img` around (fx, fy) of its rectangle is the colour of
    /// the picture `art` there, tinted by the image's colour: of five probes (the point
    /// and four `spread` away) where the art is opaque, at least three agree, so that a
    /// thin stroke of the pattern under one probe decides nothing.
    ::testing::AssertionResult ShowsArt(const eng::Image& img, const std::string& art, float fx, float fy,
                                        float spread = 0.05f) {
        const eng::Rect r = img.ScreenRect();
        const int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
        auto picture = gb::PictureOf(art);
        eng::RgbaImage raster;
        if (!picture || !surface->canvas().RasteriseSvg(picture->svg, w, h, raster))
            return ::testing::AssertionFailure() << art << " does not rasterise";
        // The picture keeps its aspect, centred in the rectangle.
        const float ox = (r.w - static_cast<float>(raster.w)) / 2, oy = (r.h - static_cast<float>(raster.h)) / 2;
        int opaque = 0, agree = 0;
        std::string seen;
        const eng::Vec2 probes[] = {
            {fx, fy}, {fx - spread, fy}, {fx + spread, fy}, {fx, fy - spread}, {fx, fy + spread}};
        for (eng::Vec2 f : probes) {
            const int px = std::clamp(static_cast<int>(static_cast<float>(raster.w) * f.x), 0, raster.w - 1);
            const int py = std::clamp(static_cast<int>(static_cast<float>(raster.h) * f.y), 0, raster.h - 1);
            const uint8_t* p =
                &raster.pixels[(static_cast<size_t>(py) * static_cast<size_t>(raster.w) + static_cast<size_t>(px)) * 4];
            if (p[3] < 250) continue;
            ++opaque;
            const eng::Color want{p[0] / 255.0f * img.color.r, p[1] / 255.0f * img.color.g, p[2] / 255.0f * img.color.b,
                                  1};
            // Within two pixels: the window may land a stroke's edge a pixel away.
            const int sx = static_cast<int>(std::lround(r.x + ox)) + px,
                      sy = static_cast<int>(std::lround(r.y + oy)) + py;
            bool found = false;
            eng::Color got = surface->ReadPixel(sx, sy);
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const eng::Color c = surface->ReadPixel(sx + dx, sy + dy);
                    found = std::fabs(c.r - want.r) < 0.08f && std::fabs(c.g - want.g) < 0.08f &&
                            std::fabs(c.b - want.b) < 0.08f;
                }
            if (found) ++agree;
            else
                seen += " drawn " + std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b) +
                        " art " + std::to_string(want.r) + "," + std::to_string(want.g) + "," + std::to_string(want.b);
        }
        if (opaque >= 3 && agree >= 3) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << art << ": " << agree << " of " << opaque << " agree;" << seen;
    }

    /// The opaque plain shapes drawn inside `box` (a picture's place): a stand-in for art.
    /// (A translucent pulse behind a prize is decoration, not a stand-in.)
    std::vector<std::string> StandInsIn(const eng::Rect& box) const {
        std::vector<std::string> found;
        for (const eng::UIDrawCommand& c : commands) {
            if (c.kind != eng::UIDrawCommand::Kind::Shape || c.picture || c.color.a < 0.9f) continue;
            const eng::Vec2 mid{c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2};
            if (mid.x > box.x && mid.x < box.x + box.w && mid.y > box.y && mid.y < box.y + box.h &&
                c.rect.w < box.w * 1.05f && c.rect.h < box.h * 1.05f)
                found.push_back(std::to_string(static_cast<int>(c.rect.w)) + "x" +
                                std::to_string(static_cast<int>(c.rect.h)));
        }
        return found;
    }

    gb::GUI_ShopController& shop() { return *selection().shopController.get(); }

    std::unique_ptr<eng::OffscreenCanvas> surface;
    std::unique_ptr<eng::UIPictureCache> pictures;  // declared after the surface: goes first
    std::vector<eng::UIDrawCommand> commands;
};

// Every hero cell on the page shows its own hero's picture (dimmed while locked) and
// every glove cell its own glove's, at each window size; no plain shape sits where the
// art goes.
TEST_F(ShopArtTest, EachCellOfBothGridsDrawsItsOwnPicture) {
    Boot();
    for (int tab : {0, 1}) {
        selection().OnClickOpenShop(tab);
        for (eng::Vec2 size : kSizes) {
            SCOPED_TRACE(testing::Message() << (tab == 0 ? "heroes " : "gloves ") << size.x << "x" << size.y);
            LayOut(size);
            Render(tab == 0 ? "shop-heroes" : "shop-gloves", size);
            int probed = 0;
            if (tab == 0) {
                for (auto& ref : shop().fishCells) {
                    gb::GUI_FishItem* cell = ref.get();
                    if (!cell || !cell->gameObject()->activeInHierarchy()) continue;
                    const eng::Image& art = *cell->art->bodyArt.get();
                    EXPECT_TRUE(art.gameObject()->activeInHierarchy()) << cell->Id;
                    EXPECT_TRUE(ShowsArt(art, "fish/" + cell->Id, 0.5f, 0.5f)) << cell->Id;
                    EXPECT_EQ(StandInsIn(cell->art->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect()),
                              std::vector<std::string>{})
                        << cell->Id;
                    ++probed;
                }
            } else {
                for (auto& ref : shop().bladeCells) {
                    gb::GUI_BladeItem* cell = ref.get();
                    if (!cell || !cell->gameObject()->activeInHierarchy()) continue;
                    const eng::Image& art = cell->isOverflowImg ? *cell->bladeFullImg2.get()
                                                                : *cell->bladeFullImg.get();
                    // The mitt: its colour is the glove's own (the blades share steel).
                    EXPECT_TRUE(ShowsArt(art, "glove/" + cell->Id + "_1", 40.0f / 240, 0.5f, 0.03f)) << cell->Id;
                    for (const eng::Image* img : {cell->bladeFullImg.get(), cell->bladeFullImg2.get()})
                        EXPECT_EQ(StandInsIn(img->ScreenRect()), std::vector<std::string>{}) << cell->Id;
                    ++probed;
                }
            }
            EXPECT_EQ(probed, gb::GUI_ShopController::kPageSize);
        }
    }
}

// The badges say each state: the chosen cell its ring and no badge, an owned one the
// check, an advert lock the video, a track lock the lock with the level it is won at;
// an item won while the grid was up is NEW until it is chosen.
TEST_F(ShopArtTest, EachStateHasItsOwnBadge) {
    Boot();
    selection().OnClickOpenShop(0);
    auto cell = [&](const std::string& id) -> gb::GUI_FishItem* {
        for (auto& c : shop().fishCells)
            if (c && c->Id == id) return c.get();
        return nullptr;
    };
    struct Case {
        const char* id;
        CellLock state;
        const char* badge;  // "" none
        bool ring;
    } cases[] = {
        {"Gladiator", CellLock::Selectable, "", true},  // the profile's hero
        {"Manta", CellLock::Selectable, "icon/Check", false},
        {"Dozir", CellLock::AdvertLock, "icon/Video", false},
        {"Swordfin", CellLock::FragmentLock, "icon/Lock", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        gb::GUI_FishItem* item = cell(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->State, c.state);
        EXPECT_EQ(item->chosenRing->activeSelf(), c.ring);
        const eng::Image* badge = item->stateBadge.get();
        EXPECT_EQ(badge->gameObject()->activeSelf(), c.badge[0] != 0);
        if (c.badge[0]) {
            EXPECT_EQ(badge->picture->name, c.badge);
        }
        EXPECT_FALSE(item->newBadge->activeSelf());
    }
    // The track lock names how far: the level the hero is won at.
    EXPECT_EQ(cell("Swordfin")->lockLevelText->text.rfind("Level ", 0), 0u) << cell("Swordfin")->lockLevelText->text;

    profile().UnlockFish("Swordfin");  // won and claimed after an end screen
    gb::MessageBus::Annouce(gb::Message(gb::MessageBusType::RequestUpdateShopItem));
    Step();
    EXPECT_TRUE(cell("Swordfin")->newBadge->activeSelf());
    EXPECT_FALSE(cell("Manta")->newBadge->activeSelf());  // owned all along: no news
    cell("Swordfin")->OnClickSelected();
    Step();
    EXPECT_FALSE(cell("Swordfin")->newBadge->activeSelf());
    EXPECT_TRUE(cell("Swordfin")->chosenRing->activeSelf());
}

// The home area at each shape of window: the hero large with its glove, the hero card
// beside it; nothing of the two overlaps and nothing leaves the window, and the right
// half is not empty.
TEST_F(ShopArtTest, TheSelectionFillsWindowsOfEveryShape) {
    Boot();
    selection().OnClickCloseShop();
    for (eng::Vec2 size : kSizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        LayOut(size);
        Render("selection", size);
        const eng::Rect hero = selection().FishRender->bodyArt->ScreenRect();
        const eng::Rect card = selection().heroCard->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_TRUE(
            ShowsArt(*selection().FishRender->bodyArt.get(), "fish/" + selection().FishRender->fishId, 0.5f, 0.5f));
        EXPECT_TRUE(selection().FishRender->gloveArt->gameObject()->activeInHierarchy());
        EXPECT_LE(hero.x + hero.w, card.x);
        EXPECT_GE(hero.x, 0);
        EXPECT_GT(card.x, size.x / 2);       // the card stands in the right half...
        EXPECT_LE(card.x + card.w, size.x);  // ...inside the window
        EXPECT_GT(hero.h, size.y * 0.15f);   // the hero large
        const std::vector<const eng::Component*> parts = {selection().playButton.get(), selection().passiveText.get(),
                                                          selection().swingText.get(), selection().fishNameText.get()};
        for (const eng::Component* c : parts) {
            const eng::Rect r = c->gameObject()->GetComponent<eng::RectTransform>()->ScreenRect();
            EXPECT_GE(r.y, 0) << c->gameObject()->name;
            EXPECT_LE(r.y + r.h, size.y + 1) << c->gameObject()->name;
        }
        // The passive skill is the hero's own sentence, the stats its numbers.
        EXPECT_FALSE(selection().passiveText->text.empty());
        EXPECT_EQ(selection().statValues[0]->text, "100");  // Gladiator's health
    }
}

// A glove's swing in words, against the usual glove.
TEST_F(ShopArtTest, TheSwingIsSaidInWords) {
    const gb::GloveShape usual{2.1f, 1.6f};
    struct Case {
        gb::GloveShape shape;
        const char* words;
    } cases[] = {
        {{2.1f, 1.6f}, "Even reach, even swing"},
        {{2.4f, 1.3f}, "Long reach, narrow swing"},
        {{1.7f, 2.6f}, "Short reach, wide swing"},
        {{2.2f, 1.7f}, "Even reach, even swing"},
    };
    for (const Case& c : cases) EXPECT_EQ(gb::ChoseFish::SwingFeel(c.shape, usual), c.words);
}

// The offers show the won item's own picture: the hero, the glove alone (never a blank
// tile), the map's boss; the trial its hero.
TEST_F(ShopArtTest, EachOfferShowsItsOwnPicture) {
    Boot();
    // An offer comes over the end screen, not the home screen.
    gui().HideGUI(gb::GUIName::GUI_ChoseFishHandler);
    Step(40);
    auto* offer = gui().GetGUI<gb::OfferProgressionPopup>(gb::GUIName::GUI_OfferProgressionHandler);
    struct Case {
        const char* name;
        const char* type;
        const char* id;
        std::string art;
    } cases[] = {
        {"offer-hero", "Hero", "Barracuda", "fish/Barracuda"},
        {"offer-glove", "Glove", "Katana", "glove/Katana_1"},
        {"offer-map", "map", "", ""},
    };
    const auto& maps = gb::GameConfigManager::Instance()->FishDataConfig.MapDatas;
    ASSERT_GE(maps.size(), 2u);
    cases[2].id = maps[1].Id.c_str();
    cases[2].art = "fish/" + maps[1].BossId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gb::ProgressionUserInfo info;
        info.CurrentIDProgression = c.id;
        info.CurrentTypeProgression = c.type;
        gui().ShowGUI(gb::GUIName::GUI_OfferProgressionHandler, {gb::OfferProgressionPopup::Data{info, {}, {}}});
        Step(40);
        if (!offer) offer = gui().GetGUI<gb::OfferProgressionPopup>(gb::GUIName::GUI_OfferProgressionHandler);
        ASSERT_NE(offer, nullptr);
        for (eng::Vec2 size : kSizes) {
            SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
            LayOut(size);
            Render(c.name, size);
            const bool glove = std::string(c.type) == "Glove";
            const eng::Image& img = glove ? *offer->glovePicture.get() : *offer->heroPicture->bodyArt.get();
            EXPECT_TRUE(img.gameObject()->activeInHierarchy());
            EXPECT_TRUE(ShowsArt(img, c.art, glove ? 40.0f / 240 : 0.5f, 0.5f, glove ? 0.03f : 0.05f));
            EXPECT_EQ(StandInsIn((glove ? offer->glovePictureGo : offer->heroPictureGo)
                                     ->GetComponent<eng::RectTransform>()
                                     ->ScreenRect()),
                      std::vector<std::string>{});
        }
        gui().HideGUI(gb::GUIName::GUI_OfferProgressionHandler);
        Step(40);
    }

    gui().ShowGUI(gb::GUIName::GUI_TryAndOfferHandler,
                  {gb::TryAndOffer::Data{gb::TryAndOffer::PopupType::Try, "Marlin", {}, {}, {}}});
    Step(40);
    auto* trial = gui().GetGUI<gb::TryAndOffer>(gb::GUIName::GUI_TryAndOfferHandler);
    ASSERT_NE(trial, nullptr);
    for (eng::Vec2 size : kSizes) {
        SCOPED_TRACE(testing::Message() << "trial " << size.x << "x" << size.y);
        LayOut(size);
        Render("offer-trial", size);
        EXPECT_TRUE(ShowsArt(*trial->preview->bodyArt.get(), "fish/Marlin", 0.5f, 0.5f));
    }
}

}  // namespace
}  // namespace selectiontest
