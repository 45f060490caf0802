#pragma once
// A player of sounds on an object. It keeps its own state (what plays, where, looping, how loud),
// which the audio service turns into backend voices once per frame, so a headless run answers
// every query as a windowed one does. Time runs in real seconds (the game's time scale does not
// slow sounds down). Deactivating the object stops the source; with playOnAwake it plays again
// each time it is enabled.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioBackend;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    /// 0..1.
    float volume = 1;
    /// Playing speed and height: 0.5 is an octave lower and half as fast.
    float pitch = 1;
    bool mute = false;
    /// Play the clip whenever the source is enabled.
    bool playOnAwake = true;
    /// 0: heard alike everywhere; 1: fades with the distance to the listener (in between: a mix).
    float spatialBlend = 0;
    /// Full volume up to minDistance, falling linearly to silence at maxDistance (world units).
    float minDistance = 1, maxDistance = 500;

    /// Plays the clip: a paused source goes on where it was paused, a playing one starts again
    /// from the beginning, a stopped one starts at time() (0 unless SetTime moved it).
    void Play();
    /// Play after a wait of seconds (real time); the source counts as playing while it waits.
    void PlayDelayed(float seconds);
    /// Plays a clip once over whatever the source plays (effects overlapping themselves).
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    /// Stops the clip and the one-shots; time goes back to 0.
    void Stop();

    /// Playing or waiting for a delayed start (not while paused).
    bool isPlaying() const { return state_ == PlayState::Playing || state_ == PlayState::Scheduled; }
    bool isPaused() const { return state_ == PlayState::Paused; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    /// One-shots still sounding.
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    /// What the listener hears: volume × roll-off × listener volume, 0 when muted.
    float effectiveVolume() const;
    /// The roll-off factor of the last frame (1 for a source heard everywhere).
    float attenuation() const { return attenuation_; }

    static void Fields(Schema<AudioSource>& s) {
        s("clip", &AudioSource::clip);
        s("loop", &AudioSource::loop);
        s("volume", &AudioSource::volume);
        s("pitch", &AudioSource::pitch);
        s("mute", &AudioSource::mute);
        s("playOnAwake", &AudioSource::playOnAwake);
        s("spatialBlend", &AudioSource::spatialBlend);
        s("minDistance", &AudioSource::minDistance);
        s("maxDistance", &AudioSource::maxDistance);
        s.Method("Play", &AudioSource::Play);
        s.Method("Stop", &AudioSource::Stop);
        s.Method("Pause", &AudioSource::Pause);
        s.Method("UnPause", &AudioSource::UnPause);
    }

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The audio service, once per frame: advances the time by the real seconds since the last
    /// call and brings the backend's voices in line with the source's state.
    void Tick(AudioBackend& backend, double now, float attenuation);

private:
    friend class AudioSystem;
    enum class PlayState { Stopped, Scheduled, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double left = 0;
        int voice = -1;
        bool paused = false, voicePaused = false;
        float sentVolume = -1;
    };
    bool canPlay(const char* what) const;
    void stopVoices();
    void syncVoice(AudioBackend& backend);

    PlayState state_ = PlayState::Stopped;
    /// The state Pause came from (a paused delayed start goes back to waiting).
    bool pausedWhileScheduled_ = false;
    double time_ = 0, delayLeft_ = 0, lastTick_ = 0;
    /// The clip Play started; another clip set while playing stops the source.
    const AudioClip* playing_ = nullptr;
    bool restart_ = false;
    float attenuation_ = 1;

    int voice_ = -1;
    bool voicePaused_ = false, voiceLoop_ = false;
    float voicePitch_ = 1, voiceVolume_ = -1;
    std::vector<OneShot> oneShots_;
    size_t serviceIndex_ = static_cast<size_t>(-1);
};

}  // namespace eng
