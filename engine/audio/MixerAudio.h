#pragma once
// The backend of a windowed run: SDL2_mixer on the default sound device. Clips are decoded into
// the device's format once, when they load; each playing source or one-shot gets a mixer channel.
// Pitch is played from a resampled copy of the clip (kept per pitch).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

class MixerAudio : public AudioBackend {
public:
    /// Opens the sound device; throws std::runtime_error with SDL's message when it cannot.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    const char* name() const override { return "mixer"; }
    void Prepare(AudioClip& clip, const std::filesystem::path& file) override;
    int Start(const AudioClip& clip, double offset, bool loop, float volume, float pitch) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Update() override;
    int activeVoices() const override;

private:
    using Samples = std::shared_ptr<const std::vector<uint8_t>>;
    struct Voice {
        uint32_t generation = 0;
        bool live = false;
        /// The channel plays the tail of a looping clip started mid-way; the whole clip loops after it.
        bool loopAfter = false;
        int volume = 0;
        Mix_Chunk* chunk = nullptr;
        Samples data;
    };
    Voice* find(int voice);
    void release(Voice& v);
    Samples pitched(const AudioClip& clip, float pitch);

    std::vector<Voice> voices_;
    int frequency_ = 44100, channels_ = 2;
    uint16_t format_ = 0;
    size_t frameBytes_ = 4;
    bool warnedPitch_ = false;
};

}  // namespace eng
