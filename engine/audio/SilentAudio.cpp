/*
 * Tracks voices as entries in a map: a voice exists from Start until Stop, and a call with an
 * unknown id changes nothing.
 */
#include "engine/audio/SilentAudio.h"

namespace eng {

int SilentAudio::Start(const AudioClip&, double, bool, float volume, float) {
    // Ids count up from 1, so a stopped voice's id is not handed out again.
    int id = ++next_;
    voices_[id] = {false, volume};
    return id;
}

void SilentAudio::Pause(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = true;
}

void SilentAudio::Resume(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = false;
}

void SilentAudio::Stop(int voice) { voices_.erase(voice); }

void SilentAudio::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

}  // namespace eng
