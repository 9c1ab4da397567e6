// Sound data and the library that finds it by name.
//
// A clip is mono 32-bit float PCM, samples in [-1, 1], at its own sample rate.
// Clips are immutable once made and shared by pointer: a backend may keep a converted
// copy of one for as long as it holds the pointer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    /// Length in seconds.
    double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Every clip of a game, looked up by name. Several clips may share a name; the first
/// one added wins, as with a hand-made list searched front to back.
class ClipLibrary {
public:
    void Add(AudioClipPtr clip) {
        if (clip) clips_.push_back(std::move(clip));
    }
    /// The first clip called `name`, or nullptr.
    AudioClipPtr Find(const std::string& name) const {
        for (const auto& c : clips_)
            if (c->name == name) return c;
        return nullptr;
    }
    const std::vector<AudioClipPtr>& clips() const { return clips_; }
    size_t size() const { return clips_.size(); }
    bool empty() const { return clips_.empty(); }
    void Clear() { clips_.clear(); }

private:
    std::vector<AudioClipPtr> clips_;
};

}  // namespace eng
