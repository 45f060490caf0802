/*
 * Plays a clip and any number of overlapping one-shots by keeping a logical state and matching
 * backend voices to it. Play, Pause, SetTime and the like mostly change state_, time_ and
 * restart_; Tick then advances the clock, decides whether the clip has ended and lets syncVoice
 * start, pause or replace the voice. Stop and stopVoices are the exception and silence the backend
 * at once. Ticks come from the AudioSystem, with which the source is registered only while
 * enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioSource);

// Covers a source destroyed without being disabled first; after OnDisable both steps find nothing
// left to do.
AudioSource::~AudioSource() {
    stopVoices();
    if (AudioSystem* a = AudioSystem::Current()) a->remove(this);
}

void AudioSource::OnEnable() {
    if (AudioSystem* a = AudioSystem::Current()) a->add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* a = AudioSystem::Current()) a->remove(this);
}

// A disabled source is reported with the calling method's name, while a missing clip is refused
// without a message.
bool AudioSource::canPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        LogWarning(what, ": the audio source of ", gameObject().GetPath(), " is disabled or inactive");
        return false;
    }
    return clip != nullptr;
}

void AudioSource::Play() {
    if (!canPlay("Play")) return;
    double now = Time::unscaledTime();
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
    } else {
        // A stopped source keeps time_, so a position chosen with SetTime is where it starts. A
        // playing or waiting source goes back to 0.
        if (state_ != PlayState::Stopped) time_ = 0;
        state_ = PlayState::Playing;
        restart_ = true;
    }
    delayLeft_ = 0;
    // Kept only for comparison in Tick, which stops the source once clip points to something else.
    playing_ = clip.get();
    lastTick_ = now;
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0) {
        Play();
        return;
    }
    if (!canPlay("PlayDelayed")) return;
    // A paused source keeps its position and its paused voice, so after the wait it continues from
    // there instead of starting again.
    if (state_ != PlayState::Paused) {
        if (state_ != PlayState::Stopped) time_ = 0;
        restart_ = true;
    }
    state_ = PlayState::Scheduled;
    delayLeft_ = seconds;
    playing_ = clip.get();
    lastTick_ = Time::unscaledTime();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // The time the one-shot takes at the current pitch: a 2 second clip at pitch 0.5 lasts 4
    // seconds. The floor of 0.01 avoids dividing by zero.
    double length = oneShot->length() / std::max(0.01f, std::fabs(pitch));
    oneShots_.push_back({std::move(oneShot), volumeScale, length, -1, false, false, -1});
    if (state_ == PlayState::Stopped) lastTick_ = Time::unscaledTime();
}

void AudioSource::Pause() {
    if (state_ != PlayState::Playing && state_ != PlayState::Scheduled) return;
    pausedWhileScheduled_ = state_ == PlayState::Scheduled;
    state_ = PlayState::Paused;
    for (auto& o : oneShots_) o.paused = true;
}

void AudioSource::UnPause() {
    if (state_ != PlayState::Paused) return;
    // A delay that was interrupted goes on with the seconds it had left.
    state_ = pausedWhileScheduled_ && delayLeft_ > 0 ? PlayState::Scheduled : PlayState::Playing;
    for (auto& o : oneShots_) o.paused = false;
    lastTick_ = Time::unscaledTime();
}

void AudioSource::Stop() {
    state_ = PlayState::Stopped;
    time_ = 0;
    delayLeft_ = 0;
    restart_ = false;
    playing_ = nullptr;
    stopVoices();
}

void AudioSource::SetTime(float seconds) {
    double length = clip ? clip->length() : 0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
    // The backend takes an offset only when a voice starts, so a jump while playing needs a new
    // voice.
    if (state_ == PlayState::Playing) restart_ = true;
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * attenuation_ * AudioListener::volume();
}

// Also drops the one-shots. Without a current AudioSystem there is no backend to call, and only
// the source's own records are cleared.
void AudioSource::stopVoices() {
    AudioSystem* a = AudioSystem::Current();
    AudioBackend* b = a ? &a->backend() : nullptr;
    if (b && voice_ >= 0) b->Stop(voice_);
    voice_ = -1;
    for (auto& o : oneShots_)
        if (b && o.voice >= 0) b->Stop(o.voice);
    oneShots_.clear();
}

void AudioSource::Tick(AudioBackend& backend, double now, float attenuation) {
    attenuation_ = attenuation;
    // Never negative, so the position cannot run backwards if lastTick_ is later than now.
    double dt = std::max(0.0, now - lastTick_);
    lastTick_ = now;
    if (state_ != PlayState::Stopped && clip.get() != playing_) Stop();

    if (state_ == PlayState::Scheduled) {
        delayLeft_ -= dt;
        if (delayLeft_ > 1e-9) {
            dt = 0;
        } else {
            // The part of the frame after the delay ran out already belongs to the clip: with
            // 0.010 s left and a frame of 0.016 s, the clip begins 0.006 s in.
            dt = -delayLeft_;
            delayLeft_ = 0;
            state_ = PlayState::Playing;
        }
    }
    if (state_ == PlayState::Playing) {
        double length = clip ? clip->length() : 0;
        // The position moves at the playing speed; a negative pitch holds it still.
        time_ += dt * std::max(0.0f, pitch);
        if (length <= 0) {
            Stop();
        } else if (time_ >= length) {
            if (loop) {
                // Keeps the overshoot so that loops do not drift: 2.3 s into a 2 s clip becomes
                // 0.3 s.
                time_ = std::fmod(time_, length);
            } else {
                // A one-shot clip ends by itself; the one-shots it carried go on.
                state_ = PlayState::Stopped;
                time_ = 0;
                playing_ = nullptr;
                if (voice_ >= 0) backend.Stop(voice_);
                voice_ = -1;
            }
        }
    }
    // Runs after the state has settled, so a clip that ended in this frame is not started again.
    syncVoice(backend);

    float vol = effectiveVolume();
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (it->paused) {
            if (it->voice >= 0 && !it->voicePaused) backend.Pause(it->voice);
            it->voicePaused = true;
            ++it;
            continue;
        }
        if (it->voice < 0) {
            it->sentVolume = vol * it->volumeScale;
            it->voice = backend.Start(*it->clip, 0, false, it->sentVolume, pitch);
            // A one-shot that gets no voice is dropped in this same pass rather than tried again
            // later.
            if (it->voice < 0) it->left = 0;
        } else {
            if (it->voicePaused) backend.Resume(it->voice);
            it->voicePaused = false;
            float v = vol * it->volumeScale;
            // Differences too small to hear are not sent, which spares the backend a call per
            // voice in each frame.
            if (std::fabs(v - it->sentVolume) > 1e-4f) backend.SetVolume(it->voice, it->sentVolume = v);
            it->left -= dt;
        }
        if (it->left <= 0) {
            if (it->voice >= 0) backend.Stop(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

// Makes the clip's voice match state_, and changes no playing position itself. Calling it again
// with nothing changed does no backend work.
void AudioSource::syncVoice(AudioBackend& backend) {
    switch (state_) {
        case PlayState::Stopped:
            if (voice_ >= 0) backend.Stop(voice_);
            voice_ = -1;
            return;
        case PlayState::Paused:
            if (voice_ >= 0 && !voicePaused_) backend.Pause(voice_);
            voicePaused_ = true;
            return;
        case PlayState::Scheduled:
            // Waiting to start again from the beginning: the old sound ends now.
            if (voice_ >= 0 && restart_) {
                backend.Stop(voice_);
                voice_ = -1;
            }
            return;
        case PlayState::Playing:
            break;
    }
    float vol = effectiveVolume();
    // Offset, loop and pitch are fixed when a voice starts, so a change in one replaces the voice
    // at the current time_. A failed start leaves voice_ negative and is therefore tried again on
    // the next tick.
    bool changed = voice_ < 0 || restart_ || voiceLoop_ != loop || std::fabs(voicePitch_ - pitch) > 1e-4f;
    if (changed) {
        if (voice_ >= 0) backend.Stop(voice_);
        // The clip cannot be null here: Tick stops a playing source whose clip is missing or has
        // no length.
        voice_ = backend.Start(*clip, time_, loop, vol, pitch);
        voiceLoop_ = loop;
        voicePitch_ = pitch;
        voiceVolume_ = vol;
        voicePaused_ = false;
        restart_ = false;
        return;
    }
    if (voicePaused_) {
        backend.Resume(voice_);
        voicePaused_ = false;
    }
    if (std::fabs(vol - voiceVolume_) > 1e-4f) {
        backend.SetVolume(voice_, vol);
        voiceVolume_ = vol;
    }
}

}  // namespace eng
