/*
 * Paints one frame of the match from back to front: water, zone, walls, pickups, clouds, fish and
 * their tags, effects, darts, slashes, numbers, then the HUD and the banners. Draw has the feel
 * object read the match first, because the shake and the view clock used further on come from it,
 * and then builds one Projection through which the passes turn world positions into pixels.
 * Several passes offer their work to the art object and fall back to plain shapes when it
 * declines. What is kept between frames serves the picture alone: the last health seen, flash
 * times and tag alphas.
 */
#include "game/view/MatchView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/config/GameConfigManager.h"
#include "game/fish/FishBehavior.h"
#include "game/fish/FishProjectiles.h"
#include "game/fish/StrikeSlash.h"
#include "game/camera/CameraController.h"
#include "game/pickups/Collectable.h"
#include "game/arena/EnvironmentManager.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/arena/PlayZone.h"
#include "game/view/FishVisibility.h"
#include "game/view/NameTags.h"
#include "game/arena/CameraBound.h"
#include "game/screens/UIGamePlay.h"
#include "game/screens/HeroArt.h"
#include "game/profile/UserDataService.h"

namespace gb {
namespace {

constexpr eng::Color kDeepWater{0.03f, 0.16f, 0.30f, 1};
constexpr eng::Color kArenaWater{0.07f, 0.34f, 0.52f, 1};
constexpr eng::Color kWalkable{0.10f, 0.42f, 0.60f, 1};
constexpr eng::Color kRock{0.42f, 0.42f, 0.46f, 1};
constexpr eng::Color kTree{0.16f, 0.45f, 0.22f, 1};
// Grass, like the burning water below, is translucent, so what was painted before it still shows
// through.
constexpr eng::Color kGrass{0.30f, 0.70f, 0.30f, 0.45f};
constexpr eng::Color kBurn{0.95f, 0.22f, 0.08f, 0.38f};
constexpr eng::Color kZoneEdge{1.0f, 0.55f, 0.25f, 0.9f};
constexpr eng::Color kWhite{1, 1, 1, 1};
constexpr eng::Color kBlack{0, 0, 0, 1};
constexpr eng::Color kInk{0.10f, 0.06f, 0.16f, 0.72f};
constexpr eng::Color kChill{0.72f, 0.95f, 1.0f, 0.85f};
constexpr eng::Color kDart{0.86f, 0.90f, 0.96f, 1};
constexpr eng::Color kPlayerDart{1.0f, 0.82f, 0.25f, 1};  // the player's own, gold like a good glove
constexpr eng::Color kBotDart{0.95f, 0.35f, 0.30f, 1};

using eng::Faded;
eng::Color Lighter(eng::Color c, float t) { return eng::Color::Lerp(c, kWhite, t); }
eng::Color Darker(eng::Color c, float t) { return eng::Color::Lerp(c, kBlack, t); }

/// How much of a projectile still shows: whole, then fading over its last half second.
float Fade(const FishProjectile& p) { return std::clamp((p.DestroyTimeout - p.currentTime) / 0.5f, 0.0f, 1.0f); }

// Projectiles that fail this are skipped by the cloud and dart passes, so one that exists but has
// not been initialised leaves no mark on the picture.
bool Flying(const FishProjectile& p) { return p.isInit && p.gameObject()->activeInHierarchy(); }

// Ownership is read from which mesh is switched on, not from the shooter. A projectile with no
// player mesh counts as somebody else's.
bool ShownAsPlayers(const eng::GameObject* playerMesh) { return playerMesh && playerMesh->activeSelf(); }

eng::Color PickupColor(TypeCollect t) {
    switch (t) {
        case TypeCollect::Energy: return {0.35f, 0.95f, 1.0f, 1};
        case TypeCollect::Sushi: return {1.0f, 0.55f, 0.45f, 1};
        case TypeCollect::HealthBottle: return {0.95f, 0.25f, 0.35f, 1};
        case TypeCollect::BigHealthBottle: return {1.0f, 0.15f, 0.55f, 1};
        case TypeCollect::Apple: return {0.85f, 0.10f, 0.10f, 1};
        case TypeCollect::Bread: return {0.90f, 0.70f, 0.35f, 1};
        case TypeCollect::Ham: return {0.95f, 0.50f, 0.55f, 1};
    }
    // Reached by a value outside the listed kinds. The switch has no default label, so a compiler
    // with switch warnings on can point out a newly added kind.
    return kWhite;
}

/// Glove colour by level: steel, gold, then a hot magenta for the top levels.
eng::Color GloveColor(int level) {
    // Levels of zero or below land here too, so a fish without a glove level gets steel.
    if (level <= 1) return {0.80f, 0.84f, 0.90f, 1};
    if (level == 2) return {1.0f, 0.82f, 0.25f, 1};
    return {1.0f, 0.30f, 0.75f, 1};
}

}  // namespace

// The gb:: is needed: inside the class the bare name finds this member first, and the call would
// recurse without end.
eng::Color MatchView::HeroColor(const std::string& heroId) { return gb::HeroColor(heroId); }

// One frame's camera, canvas size and scale, built once in Draw after the shake is applied. The
// passes share it, so the things they draw shake together and stay in line with each other.
struct MatchView::Projection {
    WorldView view() const { return {camera, size, ppu}; }
    DrawnFrame camera;
    eng::Vec2 size;
    float ppu = 1;  // pixels per world unit

    eng::Vec2 ToScreen(eng::Vec3 world) const {
        eng::Vec3 v = camera.WorldToViewportPoint(world);
        // The viewport's y grows upwards and the canvas's grows downwards, hence the flip. On a
        // 1920 by 1080 canvas the viewport point (0.5, 0.75) becomes pixel (960, 270).
        return {v.x * size.x, (1 - v.y) * size.y};
    }
    eng::Vec2 ToScreen(eng::Vec2 plane) const { return ToScreen(eng::Vec3::FromXZ(plane)); }
};

bool MatchView::ReducedMotion() {
    // The instance is checked before it is used, so a view running without the user data service
    // draws with full motion.
    return UserDataService::IsInstanceValid() && UserDataService::Instance()->UserData.ReducedMotion;
}

DrawnFrame MatchView::FrameOf(const CameraController& controller) {
    // The camera is dereferenced unchecked here, so a caller must first make sure that mCamera is
    // set, as Draw does.
    const MatchCamera& camera = *controller.mCamera.get();
    DrawnFrame frame = controller.Drawn();
    if (frame.halfHeight <= 0) {  // not placed yet: over the rules' camera, at the start's zoom
        frame.position = camera.transform().Position();
        frame.rotation = camera.transform().Rotation();
        frame.halfHeight = CameraController::DrawnHalfHeight(camera.orthographicSize, 1);
    }
    // Taken from the camera in both cases, whether the frame came from the controller or was
    // filled in above.
    frame.aspect = camera.aspect;
    return frame;
}

void MatchView::Draw(eng::Canvas2D& c) {
    // Clearing comes before the early return, so a frame without a camera is plain deep water and
    // not what was left from the frame before.
    c.Clear(kDeepWater);
    CameraController* controller = CameraController::Instance;
    if (!controller || !controller->mCamera) return;
    const bool reduced = ReducedMotion();
    GamePlayManager* gm = GamePlayManager::Instance;
    // Has to run before Shake and ViewClock are read, or both would lag a frame behind the match.
    // It is called with a null match as well, which is how it drops the fish pointers it watches.
    // Unscaled time keeps its effects at real speed when the game's time is slowed.
    feel_.Observe(gm, engine_.time().unscaledTime, reduced);
    DrawnFrame frame = FrameOf(*controller);
    const eng::Vec2 shake = feel_.Shake();
    // The shake is given along the camera's right and up, so it is rotated into world space first.
    // It moves this local copy alone, and the controller's own frame stays where it was.
    frame.position = frame.position + frame.rotation.Rotate(eng::Vec3{shake.x, shake.y, 0});
    // The view is twice halfHeight tall in world units, so a 1080 pixel canvas with a halfHeight
    // of 10 gives 1080 / 20 = 54 pixels per unit. A height of zero falls back to 1 and avoids the
    // division.
    Projection p{frame, c.Size(), frame.halfHeight > 0 ? c.Size().y / (2 * frame.halfHeight) : 1};
    art_.reducedMotion = reduced;
    hasArt_ = art_.BeginFrame(c, p.view(), feel_.ViewClock());
    DrawArena(c, p);
    DrawZone(c, p);
    DrawWalls(c, p);
    DrawPickups(c, p);
    DrawClouds(c, p);
    if (gm) {
        // Bigger fish on top, so a small one under a boss is not hidden forever.
        std::vector<const FishBehavior*> fish;
        for (auto& [id, ref] : gm->PlayerList)
            if (auto* f = ref.get(); f && f->gameObject()->activeInHierarchy()) fish.push_back(f);
        // The sort is stable so that fish of equal scale keep the list's order and do not swap
        // places from one frame to the next while that order holds.
        std::stable_sort(fish.begin(), fish.end(),
                         [](const FishBehavior* a, const FishBehavior* b) { return a->CurScale < b->CurScale; });
        // The art of every fish goes out in one batch, their tags over all of them.
        std::vector<std::pair<const FishBehavior*, float>> tagged;
        for (const FishBehavior* f : fish) {
            if (!IsFishShown(*f)) continue;
            float half = p.ppu;
            if (hasArt_ && art_.DrawFish(c, p.view(), *f, half)) {
                tagged.emplace_back(f, half);
                continue;
            }
            // Sends out the art queued so far before plain shapes are drawn. Without it the
            // smaller fish still waiting in the batch would be painted later, over this bigger
            // one.
            art_.Flush(c);
            DrawFish(c, p, *f);
            tagged.emplace_back(f, p.ppu);
        }
        // The last fish must be out before the tags are drawn, or the batch would land on top of
        // them.
        art_.Flush(c);
        DrawTags(c, p, tagged, gm->Player);
    }
    if (hasArt_) art_.DrawEffects(c, p.view());
    feel_.DrawWorld(c, p.view());
    DrawDarts(c, p);
    DrawSlashes(c, p);
    numbers_.Draw(
        c, engine_, [&p](eng::Vec3 w) { return p.ToScreen(w); }, feel_.ViewClock(), reduced);
    hud_.Draw(c);
    const auto huds = engine_.FindObjectsOfType<UIGamePlay>();
    // The warning is read off the HUD's own object, so the pulsing edge follows the HUD's showing
    // of it. With no HUD in the match there is no warning.
    const bool bossWarning = !huds.empty() && huds.front()->BossAppear && huds.front()->BossAppear->activeInHierarchy();
    feel_.DrawOverlay(c, bossWarning);
}

// Works in three steps: order the fish by importance, measure a block for each tag in that order,
// and let StackTags decide which are shown and how far each is lifted. Blocks and slots are
// indexed by place in that order, while `tagged` keeps the drawing order, so order[k] is the link
// between them.
void MatchView::DrawTags(eng::Canvas2D& c, const Projection& p,
                         const std::vector<std::pair<const FishBehavior*, float>>& tagged,
                         const FishBehavior* player) {
    // Nearest the player first, the player's own before all: those are the tags that
    // keep their place when fish crowd.
    const eng::Vec3 centre = player ? player->transform().Position() : eng::Vec3{};
    std::vector<size_t> order(tagged.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto distance = [&](const FishBehavior* f) {
        // A squared distance is never negative, so -1 puts the player's own fish first. Squares
        // sort the same way as distances and save the root.
        return f == player ? -1.0f : (f->transform().Position() - centre).SqrMagnitude();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return distance(tagged[a].first) < distance(tagged[b].first); });
    std::vector<eng::Rect> blocks;
    blocks.reserve(order.size());
    for (size_t i : order) {
        const auto [f, half] = tagged[i];
        blocks.push_back(TagBlockOf(c, *f, p.ToScreen(f->transform().Position()), half));
    }
    const std::vector<TagSlot> slots = StackTags(blocks);
    // A tag pushed out fades rather than blinks; one let back in fades back.
    const double now = engine_.time().unscaledTime;
    // A full fade takes a tenth of a second: at 60 frames a second a step is about 0.0167 * 10 =
    // 0.17, or six frames. The clamp holds the step between 0 and 1 after a long pause or on the
    // first frame.
    const float step = static_cast<float>(std::clamp(now - tagClock_, 0.0, 0.1)) * 10;
    tagClock_ = now;
    std::unordered_map<const FishBehavior*, float> alphas;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto [f, half] = tagged[order[k]];
        const auto was = tagAlpha_.find(f);
        // A fish with no alpha from the last frame starts at its final value, so a newcomer's tag
        // is there at once instead of fading in.
        float a = was == tagAlpha_.end() ? (slots[k].shown ? 1.0f : 0.0f) : was->second;
        a = slots[k].shown ? std::min(1.0f, a + step) : std::max(0.0f, a - step);
        // Stored for hidden tags too, so their alpha keeps falling while they are not drawn. A
        // full tag hidden for one frame at 60 a second drops to about 0.83 and is back at 1 on the
        // next.
        alphas[f] = a;
        // A hidden tag is gone at once where it would cover another: only the fade in
        // takes its time, so the rule holds every frame.
        if (!slots[k].shown) continue;
        DrawNameTag(c, *f, p.ToScreen(f->transform().Position()), half, Flags(), slots[k].lift, a);
    }
    // Replacing the whole map forgets the fish that were not tagged this frame, so no pointer to a
    // departed fish is kept here.
    tagAlpha_ = std::move(alphas);
}

void MatchView::DrawArena(eng::Canvas2D& c, const Projection& p) {
    EnvironmentManager* env = EnvironmentManager::Instance;
    // Both art calls must succeed to skip the plain arena. If the floor is drawn but the obstacles
    // are not, the shapes below are painted over that floor.
    if (hasArt_ && env && art_.DrawFloor(c, p.view()) && art_.DrawObstacles(c, p.view())) return;
    if (!env || !env->Left || !env->Right || !env->Top || !env->Bottom) return;
    eng::Vec2 tl = p.ToScreen(eng::Vec3{env->Left->transform().Position().x, 0, env->Top->transform().Position().z});
    eng::Vec2 br = p.ToScreen(
        eng::Vec3{env->Right->transform().Position().x, 0, env->Bottom->transform().Position().z});
    c.FillRect(eng::Rect::FromMinMax(tl, br), kArenaWater);

    auto colliders = engine_.FindObjectsOfType<eng::Collider>();
    auto drawShape = [&](const eng::Collider& col, eng::Color fill) {
        // The x scale stands for both axes, and its absolute value keeps a mirrored object from
        // getting a negative radius or size.
        float s = std::fabs(col.transform().LossyScale().x);
        eng::Vec2 center = p.ToScreen(col.transform().Position() + eng::Vec3::FromXZ(col.offset * s));
        if (col.shape == eng::ColliderDef::Shape::Circle) {
            c.FillCircle(center, col.radius * s * p.ppu, fill);
            return;
        }
        // A box turned by its object's yaw and its own angle, as a polygon.
        float yaw = col.transform().EulerAngles().y * eng::kDeg2Rad - col.angleDeg * eng::kDeg2Rad;
        // The box's own axes in world x-z. At a yaw of 90 degrees ax is (0, -1) and az is (1, 0),
        // so the box's width runs along z and its depth along x.
        eng::Vec2 ax{std::cos(yaw), -std::sin(yaw)}, az{std::sin(yaw), std::cos(yaw)};
        eng::Vec2 hx = ax * (col.halfExtents.x * s), hz = az * (col.halfExtents.y * s);
        eng::Vec2 base = col.transform().Position().XZ() + col.offset * s;
        // The corners go round the box in order; swapping two neighbours would make the outline
        // cross itself.
        eng::Vec2 pts[4] = {p.ToScreen(base - hx - hz), p.ToScreen(base + hx - hz), p.ToScreen(base + hx + hz),
                            p.ToScreen(base - hx + hz)};
        c.FillPolygon(pts, fill);
    };
    // The walkable ground gets a pass of its own before the obstacles, so it cannot cover them
    // whatever order the colliders were found in.
    for (auto* col : colliders)
        if (col->gameObject()->tag == "Boundary") drawShape(*col, kWalkable);
    for (auto* col : colliders) {
        const std::string& tag = col->gameObject()->tag;
        if (tag.find("Environment") == std::string::npos) continue;
        // Tested before the tree, so a tag holding both words is painted as grass. An environment
        // tag with neither word becomes rock.
        if (tag.find("Grass") != std::string::npos) {
            drawShape(*col, kGrass);
        } else if (tag.find("Tree") != std::string::npos) {
            drawShape(*col, kTree);
        } else {
            drawShape(*col, kRock);
        }
    }
}

/// The arena's rectangle on screen (its walls), or nothing without its edge markers.
static std::optional<eng::Rect> ArenaOnScreen(const EnvironmentManager* env,
                                              const std::function<eng::Vec2(eng::Vec3)>& toScreen) {
    if (!env || !env->Left || !env->Right || !env->Top || !env->Bottom) return std::nullopt;
    const eng::Vec2 tl = toScreen({env->Left->transform().Position().x, 0, env->Top->transform().Position().z});
    const eng::Vec2 br = toScreen({env->Right->transform().Position().x, 0, env->Bottom->transform().Position().z});
    return eng::Rect::FromMinMax(tl, br);
}

void MatchView::DrawWalls(eng::Canvas2D& c, const Projection& p) {
    const auto arena = ArenaOnScreen(EnvironmentManager::Instance, [&p](eng::Vec3 w) { return p.ToScreen(w); });
    if (!arena) return;
    // Beyond the walls is deep sea nobody swims in: darkened, the wall a rocky rim.
    const eng::Rect a = *arena;
    const eng::Color beyond = Faded(kDeepWater, 0.88f);
    // The strips above and below span the full width and the side strips fill just the height
    // between them. The colour is translucent, so strips overlapping at the corners would show
    // there as darker patches.
    c.FillRect({0, 0, p.size.x, a.y}, beyond);
    c.FillRect({0, a.y + a.h, p.size.x, p.size.y - a.y - a.h}, beyond);
    c.FillRect({0, a.y, a.x, a.h}, beyond);
    c.FillRect({a.x + a.w, a.y, p.size.x - a.x - a.w, a.h}, beyond);
    // The rim scales with the zoom but keeps at least 3 pixels, so the wall stays visible when the
    // view is far out.
    const float rim = std::max(3.0f, p.ppu * 0.35f);
    c.StrokeRect({a.x - rim / 2, a.y - rim / 2, a.w + rim, a.h + rim}, rim, kRock);
}

void MatchView::DrawZone(eng::Canvas2D& c, const Projection& p) {
    EnvironmentManager* env = EnvironmentManager::Instance;
    if (!env || !env->playZone) return;
    const PlayZone& zone = *env->playZone;
    // The fire burns the arena's water only, not the sea beyond the walls.
    const auto arena = ArenaOnScreen(env, [&p](eng::Vec3 w) { return p.ToScreen(w); });
    if (arena) c.SetClipRect(*arena);
    DrawZoneInside(c, p, zone);
    // The clip has to be lifted here: DrawWalls runs next and paints outside the arena, where a
    // clip left in place would swallow it.
    if (arena) c.SetClipRect(std::nullopt);
}

void MatchView::DrawZoneInside(eng::Canvas2D& c, const Projection& p, const PlayZone& zone) {
    eng::Vec2 center = p.ToScreen(zone.Center());
    float r = zone.Radius() * p.ppu;
    // Leaving early is harmless to the clip, since DrawZone sets and lifts it around this call.
    if (r <= 0) return;
    // The burning water: a ring from the zone's edge out past every screen corner.
    float reach = std::hypot(p.size.x, p.size.y) + std::fabs(center.x) + std::fabs(center.y);
    // By the triangle inequality `reach` is longer than the way from the centre to the furthest
    // screen corner, even with the centre off screen. On a 1920 by 1080 canvas with the zone in
    // the middle it is 2203 + 960 + 540 = 3703 pixels, against 1101 to a corner.
    c.StrokeCircle(center, r + reach, reach, kBurn);
    if (hasArt_) art_.DrawBurningWater(c, p.view(), zone.Center().XZ(), zone.Radius());
    // The edge pulses so it reads as moving even between shrinks.
    const float pulse = hasArt_ ? 0.75f + 0.25f * std::sin(static_cast<float>(engine_.time().unscaledTime) * 6) : 1;
    c.StrokeCircle(center, r, std::max(3.0f, p.ppu * 0.15f), Faded(kZoneEdge, pulse));
}

void MatchView::DrawPickups(eng::Canvas2D& c, const Projection& p) {
    // Comes before both ways of drawing the pickups, so the ring lies under the item in either
    // case.
    DrawCoachedFoodRing(c, p);
    if (hasArt_ && art_.DrawPickups(c, p.view())) return;
    for (auto* item : engine_.FindObjectsOfType<Collectable>()) {
        eng::Vec2 at = p.ToScreen(item->transform().Position());
        float r = std::max(3.0f, 0.35f * p.ppu * std::fabs(item->transform().LossyScale().x));
        eng::Color col = PickupColor(item->CollectType);
        if (item->IsDestroy) col = Faded(col, 0.5f);  // not armed yet
        switch (item->CollectType) {
            case TypeCollect::HealthBottle:
            case TypeCollect::BigHealthBottle: {
                float w = r * (item->CollectType == TypeCollect::BigHealthBottle ? 1.3f : 1.0f);
                c.FillRoundedRect({at.x - w * 0.6f, at.y - w, w * 1.2f, w * 1.8f}, w * 0.35f, col);
                c.FillRect({at.x - w * 0.25f, at.y - w * 1.35f, w * 0.5f, w * 0.4f}, Lighter(col, 0.5f));
                // This bar and the next cross each other to form the white cross on the bottle.
                c.FillRect({at.x - w * 0.12f, at.y - w * 0.55f, w * 0.24f, w * 0.9f}, kWhite);
                c.FillRect({at.x - w * 0.45f, at.y - w * 0.22f, w * 0.9f, w * 0.24f}, kWhite);
                break;
            }
            case TypeCollect::Energy:
                c.FillCircle(at, r * 0.7f, col);
                c.FillCircle(at, r * 0.35f, Lighter(col, 0.7f));
                break;
            // The foods share one disc with a dark rim and are told apart by colour alone.
            default:
                c.FillCircle(at, r, col);
                c.StrokeCircle(at, r, std::max(1.5f, r * 0.2f), Darker(col, 0.35f));
                break;
        }
    }
}

// Shows while a match exists and the first HUD's tutorial is in its Run state. The pulse takes the
// radius from 1.4 * 0.85 = 1.19 to 1.4 * 1.15 = 1.61 world units, and collectables that are
// inactive or out of view get no ring.
void MatchView::DrawCoachedFoodRing(eng::Canvas2D& c, const Projection& p) {
    const auto huds = engine_.FindObjectsOfType<UIGamePlay>();
    if (!GamePlayManager::Instance || huds.empty() || huds.front()->currentTutorialState != TutorialState::Run) return;
    const float pulse = 1 + 0.15f * std::sin(static_cast<float>(engine_.time().unscaledTime) * 5);
    const float r = 1.4f * p.ppu * pulse;
    for (auto* item : engine_.FindObjectsOfType<Collectable>()) {
        if (!item->gameObject()->activeInHierarchy() || !p.camera.IsInView(item->transform().Position())) continue;
        const eng::Vec2 at = p.ToScreen(item->transform().Position());
        c.FillCircle(at, r, {1.0f, 0.85f, 0.40f, 0.25f});
        c.StrokeCircle(at, r, std::max(2.0f, 0.15f * p.ppu), {1, 1, 1, 0.9f});
    }
}

void MatchView::DrawFish(eng::Canvas2D& c, const Projection& p, const FishBehavior& fish) {
    const double now = engine_.time().unscaledTime;
    FishMemory& mem = memory_[&fish];
    // Compares with the health stored when this method last drew the fish, so the new value must
    // be stored after the test. Healing raises the stored value and starts no flash.
    if (fish.Health < mem.health) mem.flashUntil = now + 0.12;
    mem.health = fish.Health;

    eng::Vec2 at = p.ToScreen(fish.transform().Position());
    float scale = fish.CurScale > 0 ? fish.CurScale : 1.0f;
    float len = 1.1f * scale * p.ppu;  // half length of the body
    float wid = 0.62f * len;
    // Heading: degrees from +z towards +x; on screen +z is up.
    float a = fish.CurAngle * eng::kDeg2Rad;
    // A heading of 0 gives fwd (0, -1), up the screen, and 90 degrees gives (1, 0), to the right.
    // `side` is the fish's right hand.
    eng::Vec2 fwd{std::sin(a), -std::cos(a)}, side{std::cos(a), std::sin(a)};
    // Takes a point in half body lengths, forward and to the right, so the whole figure grows with
    // the fish from one set of numbers.
    auto local = [&](float f, float s) { return at + fwd * (f * len) + side * (s * len); };

    eng::Color body = HeroColor(fish.Data.FishData.Id);
    if (fish.Data.IsBoss) body = Darker(body, 0.25f);
    if (now < mem.flashUntil && !art_.reducedMotion) body = Lighter(body, 0.8f);
    // The tints build on each other: boss, then hit flash, then burning, which still shows through
    // a flash. The fin colour is derived after them and so follows each one.
    if (IsBurning(fish)) body = eng::Color::Lerp(body, kFishBurn, 0.6f);
    eng::Color fin = Darker(body, 0.3f);

    eng::Vec2 tail[3] = {local(-0.8f, 0), local(-1.45f, -0.55f), local(-1.45f, 0.55f)};
    c.FillPolygon(tail, fin);
    eng::Vec2 finL[3] = {local(0.1f, -0.45f), local(-0.35f, -0.95f), local(-0.45f, -0.4f)};
    eng::Vec2 finR[3] = {local(0.1f, 0.45f), local(-0.35f, 0.95f), local(-0.45f, 0.4f)};
    c.FillPolygon(finL, fin);
    c.FillPolygon(finR, fin);
    // The body as a polygon ellipse along the heading.
    eng::Vec2 outline[20];
    for (int i = 0; i < 20; ++i) {
        float t = static_cast<float>(i) / 20.0f * 6.2831853f;
        outline[i] = at + fwd * (std::cos(t) * len) + side * (std::sin(t) * wid);
    }
    c.FillPolygon(outline, body);
    c.FillCircle(local(0.55f, -0.28f), 0.14f * len, kWhite);
    c.FillCircle(local(0.6f, -0.28f), 0.07f * len, kBlack);

    // The glove on the blade arm, bigger and brighter with its level.
    int level = std::max(1, fish.CurBladeLevel);
    eng::Color glove = GloveColor(level);
    // The glove stops growing at level 5, at 0.22 + 0.30 = 0.52 half lengths, while the blade
    // below goes on lengthening: 2.5 glove sizes at level 1 and 4.3 at level 7.
    float gloveSize = (0.22f + 0.06f * static_cast<float>(std::min(level, 5))) * len;
    eng::Vec2 hand = local(0.85f, 0.55f);
    c.DrawLine(local(0.3f, 0.45f), hand, std::max(2.0f, 0.08f * len), Darker(glove, 0.4f));
    c.FillCircle(hand, gloveSize, glove);
    eng::Vec2 blade[3] = {hand + side * (gloveSize * 0.5f), hand - side * (gloveSize * 0.5f),
                          hand + fwd * (gloveSize * (2.2f + 0.3f * static_cast<float>(level)))};
    c.FillPolygon(blade, Lighter(glove, 0.4f));

    // The tail's outer corners lie about 1.55 half lengths from the centre, so the ring passes
    // right by them and encloses the body and fins.
    if (!fish.CanCatch()) c.StrokeCircle(at, len * 1.55f, std::max(2.0f, 0.08f * len), {0.6f, 0.9f, 1.0f, 0.8f});
}

const FlagAssetConfig& MatchView::Flags() {
    // Static because a reference to it is returned; an ordinary local would be gone by the time
    // the caller read it.
    static const FlagAssetConfig kNone;
    const auto* configs = GameConfigManager::Instance();
    return configs ? configs->FlagAssetsConfig : kNone;
}

void MatchView::DrawClouds(eng::Canvas2D& c, const Projection& p) {
    for (auto* ink : engine_.FindObjectsOfType<FishInkFloating>()) {
        if (!Flying(*ink)) continue;
        const eng::Vec2 at = p.ToScreen(ink->transform().Position());
        const float r = ProjectileSize::InkFloating * p.ppu;
        const eng::Color col = Faded(kInk, Fade(*ink));
        // A lumpy cloud: one body and three puffs around it.
        c.FillCircle(at, r * 0.8f, col);
        c.FillCircle(at + eng::Vec2{-0.45f, -0.3f} * r, r * 0.5f, col);
        c.FillCircle(at + eng::Vec2{0.5f, -0.2f} * r, r * 0.45f, col);
        c.FillCircle(at + eng::Vec2{0.05f, 0.5f} * r, r * 0.5f, col);
    }
    for (auto* wave : engine_.FindObjectsOfType<FishChillyWaveFloating>()) {
        if (!Flying(*wave)) continue;
        const eng::Vec2 at = p.ToScreen(wave->transform().Position());
        const float fade = Fade(*wave);
        const float r = ProjectileSize::ChillyWaveFloating * p.ppu;
        // The ring breathes a little so it reads as moving cold water, not a marker.
        const float breathe = 1 + 0.06f * std::sin(wave->currentTime * 6.0f);
        // Waves that are not the player's get a darker rim, while the fill below is the same for
        // both.
        const eng::Color edge = ShownAsPlayers(wave->PlayerMesh) ? kChill : Darker(kChill, 0.25f);
        c.FillCircle(at, r * breathe, Faded(kChill, 0.18f * fade));
        c.StrokeCircle(at, r * breathe, std::max(2.0f, 0.12f * p.ppu), Faded(edge, fade));
        c.StrokeCircle(at, r * 0.6f * breathe, std::max(1.5f, 0.06f * p.ppu), Faded(edge, 0.5f * fade));
    }
}

void MatchView::DrawDarts(eng::Canvas2D& c, const Projection& p) {
    for (auto* dart : engine_.FindObjectsOfType<FishDartForward>()) {
        if (!Flying(*dart)) continue;
        eng::GameObject* shot = dart->ShotEffect();
        // Over its quarter second the flash widens from 0.4 to 1 world unit while its strength
        // falls from 0.7 to 0. Halfway, at 0.125 s, it is 0.7 units wide in radius at strength
        // 0.35.
        if (shot && dart->currentTime < 0.25f) {  // the flash of the shot, where it left
            const float t = dart->currentTime / 0.25f;
            c.FillCircle(p.ToScreen(shot->transform().Position()), (0.4f + 0.6f * t) * p.ppu,
                         Faded(kPlayerDart, 0.7f * (1 - t)));
        }
        eng::Vec2 dir{dart->Direction.x, -dart->Direction.y};  // +z is up on screen
        // A direction of almost no length cannot be normalised sensibly, so such a dart points up
        // the screen.
        if (dir.SqrMagnitude() < 1e-8f) dir = {0, -1};
        dir = dir.Normalized();
        const eng::Vec2 side{-dir.y, dir.x};
        const eng::Vec2 at = p.ToScreen(dart->transform().Position());
        // The pixel minimums keep a dart readable when the view is zoomed far out.
        const float len = std::max(7.0f, 0.9f * p.ppu), wid = std::max(3.0f, 0.22f * p.ppu);
        const eng::Vec2 shape[4] = {at + dir * len, at + side * wid, at - dir * (len * 0.8f), at - side * wid};
        c.FillPolygon(shape, kDart);
        c.DrawLine(at - dir * (len * 0.8f), at - dir * (len * 1.6f), std::max(1.5f, wid * 0.6f), Faded(kDart, 0.4f));
    }
    for (auto* dart : engine_.FindObjectsOfType<FishDartFloating>()) {
        if (!Flying(*dart)) continue;
        const eng::Vec2 at = p.ToScreen(dart->transform().Position());
        const float r = std::max(4.0f, ProjectileSize::DartFloating * p.ppu);
        // Floating darts carry their owner in the colour, unlike the flying ones above, which
        // share one steel tone.
        const eng::Color col = Faded(ShownAsPlayers(dart->PlayerMesh) ? kPlayerDart : kBotDart, Fade(*dart));
        const eng::Vec2 diamond[4] = {at + eng::Vec2{0, -r}, at + eng::Vec2{r * 0.6f, 0}, at + eng::Vec2{0, r},
                                      at + eng::Vec2{-r * 0.6f, 0}};
        c.FillPolygon(diamond, col);
    }
}

void MatchView::DrawSlashes(eng::Canvas2D& c, const Projection& p) {
    for (auto* slash : engine_.FindObjectsOfType<StrikeSlash>()) {
        if (!slash->flying) continue;
        eng::Vec2 at = p.ToScreen(slash->transform().Position());
        float r = std::max(6.0f, 0.8f * p.ppu * std::fabs(slash->transform().LossyScale().x));
        const float yaw = slash->transform().EulerAngles().y * eng::kDeg2Rad;
        // The direction handed to the art is in world x-z, where a yaw of 0 is (0, 1), so its
        // second part is not negated as the screen directions are. If the art declines, the plain
        // ring below stands in for the slash.
        if (hasArt_ &&
            art_.DrawSlash(c, p.view(), slash->transform().Position(), {std::sin(yaw), std::cos(yaw)}, 2.4f * r))
            continue;
        c.StrokeCircle(at, r, std::max(2.0f, r * 0.25f), {0.9f, 0.95f, 1.0f, 0.85f});
    }
}

}  // namespace gb
