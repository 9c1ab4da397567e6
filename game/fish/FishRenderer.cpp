/*
 * Assembles the visible fish from two pooled objects, a body and a worn glove, and turns it
 * towards its heading each frame. `link` must be set before Init, since the pools and the turning
 * speed come from it. The body is made before the glove because the glove hangs from it, and
 * HookBodyGloves runs after either one changes to route strike contacts to `OnBladeCollide`. A
 * missing body or glove leaves a null pointer that the other methods tolerate, so the fish goes on
 * without that part.
 */
#include "game/fish/FishRenderer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/fish/FishBody.h"
#include "game/fish/StrikeSlash.h"
#include "game/boot/SharedPool.h"

namespace gb {

// A name of 14 characters stays whole; one of 15 becomes its first 13 plus three dots.
std::string NameTagText(const std::string& name) {
    return eng::Utf8Length(name) < 15 ? name : eng::Utf8Prefix(name, 13) + "...";
}

void FishRenderer::Init(const std::string& username, const std::string& fishAssetId, const std::string& bladeAssetId,
                        int bladeLevel, bool boss, const std::string& countryCode) {
    // Set before CreateBody, which picks the boss or the normal pool by it.
    isBoss = boss;
    // The heading starts at the present yaw, so a newly placed fish does not swing round on its
    // first frames.
    currentAngles = RootObject()->transform().LocalEulerAngles().y;
    SetShield(false);
    if (ShieldGo) ShieldGo->transform().SetLocalScale(eng::Vec3::One() * (boss ? 2.0f : 1.0f));
    UserName = {NameTagText(username), countryCode, 0, true};
    HealthBar = 1;
    CreateBody(fishAssetId);
    CreateBlade(bladeAssetId, bladeLevel, false);
}

void FishRenderer::CreateBody(const std::string& fishAssetId) {
    if (fishBody) {
        fishBody->ReturnToPool();
        fishBody = nullptr;
    }
    SharedPool* pools = link.Pools();
    // An asset id of "carp" gives "carpBossBody" for a boss and "carpBody" otherwise.
    const std::string pool = fishAssetId + (isBoss ? "BossBody" : "Body");
    eng::GameObject* go = pools ? pools->Get(pool, false) : nullptr;
    FishBody* body = go ? go->GetComponent<FishBody>() : nullptr;
    if (!body) {
        eng::log::Error("Didn't found this body,{} ", fishAssetId);
        if (go) pools->Return(go);
        return;
    }
    go->SetParent(BodyParent(), false);
    go->transform().SetLocalPosition({});
    go->transform().SetLocalRotation({});
    go->transform().SetLocalScale({1, 1, 1});
    body->TriggerEnterEvent = [this](eng::Collider& c) {
        if (OnFishBodyCollide) OnFishBodyCollide(c);
    };
    // The link and the contact callback are in place before activation, so whatever starts with
    // the object already finds them; Init follows once it is active.
    body->SetLink(link);
    go->SetActive(true);
    body->Init();
    fishBody = body;
}

// Three sources share one report: the worn glove, the body's own glove and its slash. Call this
// after either the body or the worn glove is replaced, or the new object reports to nobody and the
// striking glove keeps the old shape.
void FishRenderer::HookBodyGloves() {
    // The body's own glove strikes; the worn glove's shape says where it connects.
    if (fishBody && fishBody->blade) fishBody->blade->WearShapeOf(blade);
    auto report = [this](const Blade::StrikeData& d) {
        if (OnBladeCollide) OnBladeCollide(d);
    };
    if (blade) blade->TriggerEnterEvent = report;
    if (fishBody && fishBody->blade) fishBody->blade->TriggerEnterEvent = report;
    if (fishBody && fishBody->StrikeSlash) fishBody->StrikeSlash->TriggerEnterEvent = report;
}

void FishRenderer::CreateBlade(const std::string& bladeAssetId, int level, bool isUpdrage) {
    (void)isUpdrage;
    // Recorded even when the pool has no such glove, so these hold what was asked for and `blade`
    // tells whether it is there. Id "mitt" at level 2 asks for pool "mitt_2".
    bladeId = bladeAssetId;
    bladeLevelShown = level;
    if (blade) {
        blade->ReturnToPool();
        blade = nullptr;
    }
    SharedPool* pools = link.Pools();
    eng::GameObject* go = pools ? pools->Get(bladeAssetId + "_" + std::to_string(level), false) : nullptr;
    if (go) {
        eng::GameObject* parent = fishBody ? fishBody->GetBladeParent() : BodyParent();
        go->SetParent(parent, false);
        go->transform().SetLocalPosition({});
        go->transform().SetLocalRotation({});
        go->transform().SetLocalScale({1, 1, 1});
        blade = go->GetComponent<Blade>();
        if (blade) blade->link = link;
        go->SetActive(true);
        if (blade) blade->Init(level, false);
    }
    HookBodyGloves();
}

void FishRenderer::ChangeBody(const std::string& fishAssetId, const std::string& bodySkinId) {
    (void)bodySkinId;
    // The glove is a child of the old body, so it is moved out first; otherwise it would go into
    // the pool along with that body. It is kept as it is, without a new Init, and only hung on the
    // new body.
    if (blade) blade->gameObject()->SetParent(gameObject(), false);
    CreateBody(fishAssetId);
    if (blade) {
        eng::GameObject* parent = fishBody ? fishBody->GetBladeParent() : BodyParent();
        blade->gameObject()->SetParent(parent, false);
        blade->transform().SetLocalPosition({});
        blade->transform().SetLocalRotation({});
        blade->transform().SetLocalScale({1, 1, 1});
    }
    HookBodyGloves();
}

void FishRenderer::SetFishState(FishState state, bool force) {
    if (!fishBody) {
        eng::log::Error("FishBody is null in fish: {}", gameObject()->name);
        return;
    }
    fishBody->SetState(state, force);
}

void FishRenderer::SetShield(bool isActive) {
    shieldShown = isActive;
    if (ShieldGo) ShieldGo->SetActive(isActive);
}

void FishRenderer::ShowBody(bool show) {
    if (fishBody) fishBody->ShowBody(show);
}

void FishRenderer::StopAll() {
    if (fishBody) fishBody->StopAll();
}

// Without a body there is no strike to wait for, so steering counts as unlocked.
bool FishRenderer::IsMovementInputLocked() const { return fishBody && fishBody->IsMovementInputLocked(); }

void FishRenderer::ReturnToPool() {
    // The glove goes first because it hangs from the body, which would otherwise take it along.
    if (blade) blade->ReturnToPool();
    blade = nullptr;
    if (fishBody) fishBody->ReturnToPool();
    fishBody = nullptr;
    UserName.active = false;
    SetShield(false);
}

void FishRenderer::PlayPowerUpEffect(bool enable) {
    if (fishBody) fishBody->PlayPowerUpEffect(enable);
}
void FishRenderer::PlayTakeHitEffect() {
    if (fishBody) fishBody->PlayTakeHitEffect();
}
void FishRenderer::PlayBurningEffect(bool enable) {
    if (fishBody) fishBody->PlayBurningEffect(enable);
}
void FishRenderer::PlayLevelUpEffect() {
    if (fishBody) fishBody->PlayLevelUpEffect();
}

void FishRenderer::Update() {
    // Turn the root towards the heading by the shorter way, at a fixed angular speed.
    eng::Transform& root = RootObject()->transform();
    // Facing its heading already, with nothing turned since: working it out again gives
    // the same rotation (the last pass was a no-op), so skip the trigonometry.
    if (settled_ && root.LocalRotation() == settledRotation_ && currentAngles == settledAngles_) return;
    const eng::Quat before = root.LocalRotation();
    const eng::Vec3 e = root.LocalEulerAngles();
    // fmod leaves a value between -360 and 360, so one correction is enough. From yaw 10 to
    // heading 350 the difference of 340 becomes -20, and with a step of 5 the next yaw is 5.
    float diff = std::fmod(currentAngles - e.y, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    const float step = link.Tuning().RotateSpeed * engine().time().deltaTime;
    // Within one step of the heading the yaw snaps to it, which prevents overshooting and swinging
    // back and forth.
    const float yaw = std::fabs(diff) <= step ? currentAngles : e.y + (diff > 0 ? step : -step);
    root.SetLocalEulerAngles({e.x, yaw, e.z});
    // Arriving is not enough: the pass must also leave the rotation unchanged, so the frame after
    // arrival is normally the one that settles. A new heading, or a root turned by other code, no
    // longer matches the stored values and the turning resumes.
    settled_ = yaw == currentAngles && root.LocalRotation() == before;
    settledRotation_ = before;
    settledAngles_ = currentAngles;
}

}  // namespace gb
