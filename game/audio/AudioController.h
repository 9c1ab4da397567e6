// Stand-in for the audio service of the game: remembers what the match asked to hear
// and feel, so a headless match can be checked. Replaced by the audio feature (music,
// effects and vibration for real); keep the operation names when it lands.
#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace gb {

class AudioController : public SingletonMonoDontDestroy<AudioController> {
public:
    struct Sfx {
        std::string name;
        float volume = 1;
    };

    /// Starts background music `name` (same name while playing: nothing).
    void PlayBgMusic(const std::string& name) {
        if (bgMusic == name) return;
        bgMusic = name;
        musicStarted.push_back(name);
    }
    void StopBgMusic() { bgMusic.clear(); }
    /// One-shot effect at `volume` (0..1).
    void PlaySFX(const std::string& name, float volume = 1, bool isLoop = false) {
        (void)isLoop;
        sfx.push_back({name, volume});
    }
    /// Stops the looping effect source.
    void StopSFX() { ++stopSfxCount; }
    void HapticHit() { haptics.push_back("hit"); }
    void HapticKill() { haptics.push_back("kill"); }
    void HapticDead() { haptics.push_back("dead"); }

    /// Number of one-shots named `name` played so far.
    int CountSfx(const std::string& name) const {
        int n = 0;
        for (const auto& s : sfx) n += s.name == name;
        return n;
    }

    std::string bgMusic;                    // playing now; empty when stopped
    std::vector<std::string> musicStarted;  // every clip started, in order
    std::vector<Sfx> sfx;
    std::vector<std::string> haptics;
    int stopSfxCount = 0;
};

}  // namespace gb
