#pragma once
// The backend of headless runs and of machines without a sound device: it sounds nothing and
// only keeps count of its voices.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SilentAudio : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void Prepare(AudioClip&, const std::filesystem::path&) override {}
    int Start(const AudioClip& clip, double offset, bool loop, float volume, float pitch) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    int activeVoices() const override { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        bool paused = false;
        float volume = 1;
    };
    std::unordered_map<int, Voice> voices_;
    int next_ = 0;
};

}  // namespace eng
