/*
 * Holds sound as plain bookkeeping that moves on only when Advance is called, so the caller
 * decides when a clip ends. A source id is an index into one vector; calls look it up through
 * Find, and an unknown id is ignored or reads as silent. Requests are logged before they change
 * the source, so an event shows the volume the request met. One-shots sit in a separate list tied
 * to their source by id.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioSourceId HeadlessAudioBackend::CreateSource() {
    sources_.emplace_back();
    // Nothing erases a source, so an id stays valid; a pointer from Find may not outlive the next
    // CreateSource, which can move the vector.
    return static_cast<AudioSourceId>(sources_.size() - 1);
}

HeadlessAudioBackend::Source* HeadlessAudioBackend::Find(AudioSourceId id) {
    return id >= 0 && static_cast<size_t>(id) < sources_.size() ? &sources_[static_cast<size_t>(id)] : nullptr;
}
const HeadlessAudioBackend::Source* HeadlessAudioBackend::Find(AudioSourceId id) const {
    return id >= 0 && static_cast<size_t>(id) < sources_.size() ? &sources_[static_cast<size_t>(id)] : nullptr;
}

void HeadlessAudioBackend::Record(Op op, AudioSourceId source, const AudioClipPtr& clip, bool loop) {
    const Source* s = Find(source);
    events_.push_back({op, source, clip ? clip->name : std::string(), s ? s->volume : 0.0f, loop, now_});
}

void HeadlessAudioBackend::Play(AudioSourceId source, const AudioClipPtr& clip, bool loop) {
    Source* s = Find(source);
    if (!s) return;
    Record(Op::Play, source, clip, loop);
    s->clip = clip;
    s->loop = loop;
    // This is how a null clip only stops: the request is logged with an empty name and nothing
    // plays. One-shots are left alone here, unlike in Stop.
    s->playing = clip != nullptr;
    s->paused = false;
    s->position = 0;
}

void HeadlessAudioBackend::PlayOneShot(AudioSourceId source, const AudioClipPtr& clip) {
    Source* s = Find(source);
    if (!s || !clip) return;
    Record(Op::PlayOneShot, source, clip);
    oneShots_.push_back({source, clip, 0});
}

void HeadlessAudioBackend::Stop(AudioSourceId source) {
    Source* s = Find(source);
    if (!s) return;
    Record(Op::Stop, source, s->clip);
    s->playing = false;
    s->paused = false;
    s->position = 0;
    std::erase_if(oneShots_, [&](const Voice& v) { return v.source == source; });
}

void HeadlessAudioBackend::Pause(AudioSourceId source) {
    Source* s = Find(source);
    if (!s) return;
    Record(Op::Pause, source, s->clip);
    if (s->playing) s->paused = true;
}

void HeadlessAudioBackend::Resume(AudioSourceId source) {
    Source* s = Find(source);
    if (!s) return;
    Record(Op::Resume, source, s->clip);
    s->paused = false;
}

void HeadlessAudioBackend::SetVolume(AudioSourceId source, float volume) {
    if (Source* s = Find(source)) s->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool HeadlessAudioBackend::IsPlaying(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->playing && !s->paused;
}

bool HeadlessAudioBackend::IsPaused(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->playing && s->paused;
}

void HeadlessAudioBackend::Advance(double seconds) {
    if (seconds <= 0) return;
    now_ += seconds;
    for (Source& s : sources_) {
        if (!s.playing || s.paused || !s.clip) continue;
        s.position += seconds;
        const double length = s.clip->Length();
        if (s.position < length) continue;
        // A looping 1 s clip at 0.9 advanced by 0.25 reaches 1.15 and wraps to 0.15. An empty clip
        // must end even when looping, as fmod by 0 gives NaN.
        if (s.loop && length > 0) {
            s.position = std::fmod(s.position, length);
        } else {
            s.playing = false;
            s.position = 0;
        }
    }
    for (Voice& v : oneShots_)
        if (!IsPaused(v.source)) v.position += seconds;
    // The clip is never null here because PlayOneShot turns null clips away.
    std::erase_if(oneShots_, [](const Voice& v) { return v.position >= v.clip->Length(); });
}

bool HeadlessAudioBackend::Rumble(float lowFrequency, float highFrequency, double seconds) {
    // Logged even with no pad, with source -1 and the strength as given; rumbles_ gets clamped
    // strengths, and only when a pad is connected.
    events_.push_back({Op::Rumble, -1, {}, lowFrequency, false, now_});
    if (!gamepad_) return false;
    rumbles_.push_back({std::clamp(lowFrequency, 0.0f, 1.0f), std::clamp(highFrequency, 0.0f, 1.0f), seconds});
    return true;
}

float HeadlessAudioBackend::Volume(AudioSourceId source) const {
    const Source* s = Find(source);
    return s ? s->volume : 0.0f;
}

double HeadlessAudioBackend::Position(AudioSourceId source) const {
    const Source* s = Find(source);
    return s && s->playing ? s->position : 0.0;
}

int HeadlessAudioBackend::ActiveOneShots(AudioSourceId source) const {
    return static_cast<int>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return v.source == source; }));
}

}  // namespace eng
