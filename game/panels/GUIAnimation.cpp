/*
 * Plays panel tweens through the engine's TweenSystem, for named clips and for decorative
 * components alike. Each player keeps the id of its latest tween and kills it before starting
 * another, so its motions do not overlap.
 */
#include "game/panels/GUIAnimation.h"

#include "engine/tween/TweenSystem.h"

namespace gb {

const GUIAnimClip* GUIAnimPlayer::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

bool GUIAnimPlayer::Play(const std::string& name, eng::GameObject& panel) {
    const GUIAnimClip* clip = Find(name);
    if (!clip || !clip->build) return false;
    auto& tweens = eng::TweenSystem::Of(panel.engine());
    // Killed before build runs, so the new clip is built from where the old one left the panel.
    tweens.Kill(playing_);
    eng::tween::TweenOptions o;
    o.realTime = true;
    o.target = &panel;
    o.alive = panel.Weak();
    playing_ = tweens.Play(clip->build(panel), o);
    return true;
}

void GUIAnimPlayer::Stop(eng::Engine& engine) {
    eng::TweenSystem::Of(engine).Kill(playing_);
    playing_ = 0;
}

void GUIAnimation::Play() {
    if (!motion) return;
    auto& tweens = eng::TweenSystem::Of(engine());
    tweens.Kill(playing_);
    eng::tween::TweenOptions o;
    o.realTime = true;
    o.target = this;
    o.alive = gameObject()->Weak();
    o.loops = loops;
    o.yoyo = yoyo;
    playing_ = tweens.Play(motion(*gameObject()), o);
}

void GUIAnimation::ForceEnd() {
    if (playing_) eng::TweenSystem::Of(engine()).Kill(playing_, true);
    playing_ = 0;
}

bool GUIAnimation::IsPlaying() const {
    auto* s = engine().GetSystem<eng::TweenSystem>();
    return s && playing_ && s->manager().IsActive(playing_);
}

void GUIAnimation::OnDestroy() {
    // The tween was started with this component as its target, so it must not outlive it, even
    // when the game object stays.
    if (auto* s = engine().GetSystem<eng::TweenSystem>()) s->manager().Kill(playing_);
}

}  // namespace gb
