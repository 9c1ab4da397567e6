#include "game/view/MatchFeel.h"

#include <algorithm>
#include <cmath>

#include "game/arena/EnvironmentManager.h"
#include "game/arena/PlayZone.h"
#include "game/fish/FishBehavior.h"
#include "game/match/GamePlayManager.h"
#include "game/match/PlayerController.h"
#include "game/view/WorldArt.h"

namespace gb {
namespace {

constexpr float kBurstTime = 0.55f;
constexpr float kFlourishTime = 1.4f;
constexpr float kBannerTime = 2.0f;
constexpr float kZoneHint = 5.0f;  // seconds before a shrink its target shows
constexpr eng::Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr eng::Color kHitRed{0.95f, 0.12f, 0.08f, 1};
constexpr eng::Color kLevel{0.45f, 1.0f, 0.55f, 1};
constexpr eng::Color kBoss{1.0f, 0.45f, 0.30f, 1};
constexpr eng::Color kZone{1.0f, 0.55f, 0.25f, 1};

using eng::Faded;

/// 1 at the start of a showing of `length`, easing out to 0 at its end.
float Left(double since, float length) {
    if (since < 0 || since >= length) return 0;
    return 1 - static_cast<float>(since) / length;
}

/// A pop: from 1.6 times the size back to 1 over the first 0.18 s (reduced motion: 1).
float Pop(double since, bool reduced) {
    if (reduced || since >= 0.18) return 1;
    const float k = static_cast<float>(std::max(0.0, since)) / 0.18f;
    return 1 + 0.6f * (1 - k) * (1 - k);
}

}  // namespace

void MatchFeel::ShakeBy(float amplitude) {
    // A new shake never weakens one under way.
    if (now_ - shakeStart_ < kShakeTime && amplitude < shakeAmplitude_ * Left(now_ - shakeStart_, kShakeTime)) return;
    shakeStart_ = now_;
    shakeAmplitude_ = amplitude;
}

void MatchFeel::Watch(const FishBehavior& f, const FishBehavior* player, bool playing) {
    auto [it, fresh] = watched_.try_emplace(&f);
    Watched& w = it->second;
    const Watched was = w;
    w = {f.hitsTaken, f.CurKill,         f.CurLevel, f.CurBladeLevel, f.isDead, f.Data.IsBoss, f.lastHitByPlayer,
         f.transform().Position().XZ()};
    if (fresh) {
        // A boss's clones come in with it: one arrival is told.
        if (w.boss && playing && now_ - lastArrival_ > 10) {
            arrival_ = {"The boss has arrived!", now_, kBoss};
            bursts_.push_back({w.at, viewClock_, 3.0f, kBoss, 0});
            lastArrival_ = now_;
        }
        return;
    }
    if (!playing) return;
    const bool mine = &f == player;
    if (w.hitsTaken > was.hitsTaken) {
        if (mine) {
            ShakeBy(kHitShake);
            hitFlashStart_ = now_;
        } else if (f.lastHitByPlayer) {
            hitStopUntil_ = now_ + kHitStop;
        }
    }
    if (mine && w.kills > was.kills) {
        ShakeBy(kKillShake);
        playerKilled_ = true;
    }
    if (w.dead && !was.dead && !mine && f.lastHitByPlayer) KillBurst(w.at);
    if (mine && w.level > was.level)
        flourishes_.push_back({&f, "Level " + std::to_string(w.level) + "!", now_, kLevel});
    if (mine && w.gloveLevel > was.gloveLevel && was.gloveLevel > 0)
        flourishes_.push_back({&f, "Glove upgraded!", now_ + (w.level > was.level ? 0.35 : 0.0), kGold});
}

void MatchFeel::KillBurst(eng::Vec2 at) { bursts_.push_back({at, viewClock_, 2.2f, kGold, 14}); }

void MatchFeel::Observe(const GamePlayManager* gm, double now, bool reducedMotion) {
    const double dt = started_ ? std::clamp(now - now_, 0.0, 0.1) : 0.0;
    started_ = true;
    now_ = now;
    reduced_ = reducedMotion;
    // The view's clock stands still through a hit-stop.
    if (!HitStopping()) viewClock_ += dt;
    playing_ = gm && gm->CurState() == GameState::Playing;
    if (!playing_) {
        // Nothing outlives the match's stop: a paused or ended match shows no shake,
        // no hold and no banner when it comes back.
        hitStopUntil_ = -1;
        hitFlashStart_ = -1e9;
        if (!gm || gm->CurState() != GameState::End) shakeStart_ = -1e9;
        flourishes_.clear();
        arrival_.start = zoneBanner_.start = -1e9;
    }
    if (!gm) {
        watched_.clear();
        bursts_.clear();
        return;
    }
    std::unordered_map<const FishBehavior*, bool> present;
    playerKilled_ = false;
    for (const auto& [id, ref] : gm->PlayerList)
        if (const FishBehavior* f = ref.get(); f && f->gameObject()->activeInHierarchy()) {
            Watch(*f, gm->Player, playing_);
            present[f] = true;
        }
    // A victim taken off the board the frame it died bursts where it was last seen.
    std::erase_if(watched_, [&](const auto& kv) {
        if (present.count(kv.first)) return false;
        if (playerKilled_ && kv.second.lastHitByPlayer && !kv.second.dead) KillBurst(kv.second.at);
        return true;
    });
    std::erase_if(flourishes_, [&](const Flourish& fl) { return !present.count(fl.fish) || now_ - fl.start > kFlourishTime; });
    std::erase_if(bursts_, [&](const Burst& b) { return viewClock_ - b.start > kBurstTime; });
    ObserveZone(gm);
}

void MatchFeel::ObserveZone(const GamePlayManager* gm) {
    const EnvironmentManager* env = EnvironmentManager::Instance;
    const PlayZone* zone = env ? env->playZone : nullptr;
    if (!zone) {
        zoneTarget_ = -1;
        return;
    }
    const bool shrinking = zone->IsShrinking();
    // Before a round starts, the next radius is the one it aims at; once it runs the
    // zone already names the round after, so the target is kept from before.
    if (!shrinking) zoneTarget_ = zone->SecondsToNextShrink() >= 0 ? zone->NextRadius() : -1;
    if (shrinking && !zoneWasShrinking_ && playing_) zoneBanner_ = {"The zone is closing in!", now_, kZone};
    zoneWasShrinking_ = shrinking;
    (void)gm;
}

eng::Vec2 MatchFeel::Shake() const {
    if (reduced_) return {};
    const double since = now_ - shakeStart_;
    const float left = Left(since, kShakeTime);
    if (left <= 0) return {};
    // Two unrelated wobbles, so it reads as a jolt and not a slide along one line.
    const float t = static_cast<float>(since);
    const float a = shakeAmplitude_ * left * left;
    return {a * std::sin(t * 71.0f), a * std::sin(t * 53.0f + 1.3f)};
}

float MatchFeel::HitFlash() const {
    if (reduced_ || !playing_) return 0;
    return Left(now_ - hitFlashStart_, 0.3f);
}

void MatchFeel::DrawWorld(eng::Canvas2D& c, const WorldView& v) {
    // The circle the zone shrinks to, while it is about to and while it does.
    if (const EnvironmentManager* env = EnvironmentManager::Instance; env && env->playZone && playing_) {
        const PlayZone& zone = *env->playZone;
        const float next = zone.SecondsToNextShrink();
        const bool soon = !zone.IsShrinking() && next >= 0 && next <= kZoneHint;
        if (zoneTarget_ > 0 && (soon || zone.IsShrinking())) {
            const eng::Vec2 centre = v.ToScreen(zone.Center());
            const float r = zoneTarget_ * v.ppu;
            const float w = std::max(2.0f, 0.08f * v.ppu);
            // A thin pale ring, so it reads as "where the edge is going", not a second edge.
            c.StrokeCircle(centre, r, w, {1, 1, 1, 0.45f});
            if (zone.IsShrinking()) {
                // Chevrons on the moving edge, pointing (and, with motion, sliding) in.
                const float edge = zone.Radius() * v.ppu;
                const float slide = reduced_ ? 0 : static_cast<float>(std::fmod(viewClock_, 0.6)) / 0.6f;
                const float size = std::max(6.0f, 0.5f * v.ppu);
                for (int i = 0; i < 10; ++i) {
                    const float a = static_cast<float>(i) / 10 * 6.2831853f;
                    const eng::Vec2 out{std::cos(a), std::sin(a)}, side{-out.y, out.x};
                    const eng::Vec2 tip = centre + out * (edge - size * (0.5f + 1.5f * slide));
                    const eng::Vec2 arrow[3] = {tip, tip + out * size + side * size, tip + out * size - side * size};
                    c.FillPolygon(arrow, Faded(kZone, 0.9f * (1 - 0.6f * slide)));
                }
            }
        }
    }
    for (const Burst& b : bursts_) {
        const float k = static_cast<float>(viewClock_ - b.start) / kBurstTime;
        if (k < 0 || k > 1) continue;
        const eng::Vec2 at = v.ToScreen(b.at);
        const float r = b.size * v.ppu * (0.35f + 0.65f * std::sqrt(k));
        if (!reduced_) c.FillCircle(at, r * 0.6f, Faded(b.color, 0.35f * (1 - k)));  // the flash of the blow
        c.StrokeCircle(at, r, std::max(2.0f, 0.14f * v.ppu * (1 - k)), Faded(b.color, 0.9f * (1 - k)));
        for (int i = 0; i < b.sparks; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(b.sparks) * 6.2831853f + 0.4f;
            const eng::Vec2 d{std::cos(a), std::sin(a)};
            c.DrawLine(at + d * (r * 0.7f), at + d * (r * (0.95f + 0.25f * (1 - k))),
                       std::max(2.0f, 0.1f * v.ppu), Faded(kGold, 1 - k));
        }
    }
    for (const Flourish& fl : flourishes_) {
        const double since = now_ - fl.start;
        if (since < 0) continue;
        const float left = Left(since, kFlourishTime);
        const eng::Vec2 at = v.ToScreen(fl.fish->transform().Position());
        const float s = std::max(1.0f, std::fabs(fl.fish->transform().LocalScale().x));
        // A ring widening out of the fish, then the line over its tag.
        const float k = static_cast<float>(std::min(since / 0.5, 1.0));
        if (k < 1) c.StrokeCircle(at, (1.2f + 1.8f * k) * s * v.ppu, std::max(2.0f, 0.15f * v.ppu), Faded(fl.color, 1 - k));
        const float font = std::max(18.0f, 0.8f * v.ppu) * Pop(since, reduced_);
        const float rise = reduced_ ? 0 : static_cast<float>(since) * 0.6f * v.ppu;
        const eng::Rect box{at.x - 6 * font, at.y - (2.6f + s) * v.ppu - font - rise, 12 * font, font * 1.2f};
        const float alpha = std::min(1.0f, left * 3);
        c.DrawText(fl.text, {box.x + 2, box.y + 2, box.w, box.h}, font, {0, 0, 0, 0.7f * alpha});
        c.DrawText(fl.text, box, font, Faded(fl.color, alpha));
    }
}

void MatchFeel::DrawOverlay(eng::Canvas2D& c, bool bossWarning) {
    const eng::Vec2 size = c.Size();
    const float u = size.y / 1080.0f;
    auto edge = [&](eng::Color col, float strength) {
        if (strength <= 0) return;
        const float w = 110 * u;
        for (int i = 0; i < 4; ++i) {
            const float k = static_cast<float>(i) / 4.0f, d = w * (1 - k);
            const eng::Color g = Faded(col, 0.14f * strength);
            c.FillRect({0, 0, size.x, d}, g);
            c.FillRect({0, size.y - d, size.x, d}, g);
            c.FillRect({0, d, d, size.y - 2 * d}, g);
            c.FillRect({size.x - d, d, d, size.y - 2 * d}, g);
        }
    };
    edge(kHitRed, HitFlash());
    if (bossWarning && playing_ && !reduced_)
        edge(kBoss, 0.6f + 0.4f * std::sin(static_cast<float>(now_) * 9));
    // The announcements stand in one band under the clock, clear of the player's fish
    // and its tag at the middle of the view; two at once stack rather than cover.
    auto banner = [&](const Banner& b, float y) {
        const double since = now_ - b.start;
        const float left = Left(since, kBannerTime);
        if (left <= 0 || !playing_) return false;
        const float alpha = std::min(1.0f, left * 4);
        const float font = 64 * u * Pop(since, reduced_);
        const eng::Rect box{size.x / 2 - 460 * u, y, 920 * u, 110 * u};
        c.FillRoundedRect(box, 26 * u, {0.03f, 0.09f, 0.17f, 0.8f * alpha});
        c.DrawText(b.text, box, font, Faded(b.color, alpha));
        return true;
    };
    float y = size.y * kAnnouncementTop;
    if (banner(arrival_, y)) y += 124 * u;
    banner(zoneBanner_, y);
}

}  // namespace gb
