#pragma once
// What the audio service asks of a sound output. Sources keep their own state (playing, time,
// loop, volume) and only tell the backend what to sound, so the silent backend and the mixer
// answer every query alike.
#include <filesystem>

namespace eng {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// "mixer" or "silent", for logs.
    virtual const char* name() const = 0;
    /// Makes a freshly loaded clip playable (decodes its file); throws DataError when it cannot.
    virtual void Prepare(AudioClip& clip, const std::filesystem::path& file) = 0;
    /// Sounds the clip from offset seconds at volume 0..1 and pitch; a voice id, or -1 when none is free.
    virtual int Start(const AudioClip& clip, double offset, bool loop, float volume, float pitch) = 0;
    /// Holds a voice where it is.
    virtual void Pause(int voice) = 0;
    /// Lets a held voice go on.
    virtual void Resume(int voice) = 0;
    /// Ends a voice; unknown and finished voices are ignored.
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    /// Once per frame, after the sources' commands.
    virtual void Update() {}
    /// Voices started and not yet stopped (paused ones included).
    virtual int activeVoices() const = 0;
};

}  // namespace eng
