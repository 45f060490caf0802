/*
 * Holds the master volume and keeps the current AudioSystem's listener list up to date. The volume
 * is one value shared by all listeners, clamped to 0..1, which sources multiply into their
 * effective volume. Disabling and destruction both deregister, so the system's raw pointer does
 * not outlive the listener.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace eng {

ENG_REGISTER_COMPONENT(AudioListener);

namespace {
float g_volume = 1;
}

float AudioListener::volume() { return g_volume; }
void AudioListener::SetVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }

AudioListener::~AudioListener() {
    if (AudioSystem* a = AudioSystem::Current()) a->removeListener(this);
}

void AudioListener::OnEnable() {
    if (AudioSystem* a = AudioSystem::Current()) a->addListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* a = AudioSystem::Current()) a->removeListener(this);
}

}  // namespace eng
