/*
 * Owns the audio backend and drives the enabled sources against it. Sources and listeners enter
 * and leave the lists through their own enable and disable calls, finding the service through the
 * global pointer behind Current. In AfterRoutines each source gets one common time and its
 * roll-off factor, and the backend updates once they have all been ticked. The lists hold raw
 * pointers and own nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {
AudioSystem* g_current = nullptr;
const bool registered =
    EngineSystems::Register("audio", 70, [](Engine& e) { return std::make_unique<AudioSystem>(e); });

// A windowed run whose mixer fails to open falls back to silence, so the game still starts.
std::unique_ptr<AudioBackend> openBackend() {
    if (!Application::isHeadless()) {
        try {
            return std::make_unique<MixerAudio>();
        } catch (const std::exception& e) {
            LogWarning("no sound (", e.what(), "): the game plays silently");
        }
    }
    return std::make_unique<SilentAudio>();
}
}  // namespace

AudioSystem::AudioSystem(Engine&) : AudioSystem(openBackend()) {}

// The master volume outlives the service as a global, so it is reset for each new one.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    g_current = this;
    AudioListener::SetVolume(1);
}

AudioSystem::~AudioSystem() {
    // Clears the stored indexes so that surviving sources count as unregistered and can be added
    // to a later service.
    for (AudioSource* s : sources_) s->serviceIndex_ = static_cast<size_t>(-1);
    if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::add(AudioSource* s) {
    if (s->serviceIndex_ != static_cast<size_t>(-1)) return;
    s->serviceIndex_ = sources_.size();
    sources_.push_back(s);
}

// Removes in constant time by moving the last source into the gap: taking A from [A, B, C] leaves
// [C, B]. The index of s is cleared last because s may itself be the last entry, whose index was
// just rewritten.
void AudioSystem::remove(AudioSource* s) {
    size_t i = s->serviceIndex_;
    if (i >= sources_.size() || sources_[i] != s) return;
    sources_[i] = sources_.back();
    sources_[i]->serviceIndex_ = i;
    sources_.pop_back();
    s->serviceIndex_ = static_cast<size_t>(-1);
}

void AudioSystem::addListener(AudioListener* l) {
    // The order of enabling matters, since the front entry is the one that hears.
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
    if (listeners_.size() == 2) LogWarning("more than one audio listener is enabled: the first one hears");
}

void AudioSystem::removeListener(AudioListener* l) { std::erase(listeners_, l); }

float AudioSystem::Attenuation(const AudioSource& s) const {
    AudioListener* l = listener();
    if (!l || s.spatialBlend <= 0) return 1;
    Vec2 a = s.transform().position(), b = l->transform().position();
    float d = Vec2::Distance(a, b);
    float rolloff;
    // Testing the near limit first makes maxDistance <= minDistance a hard cut at minDistance, and
    // the division below never sees a zero range.
    if (d <= s.minDistance)
        rolloff = 1;
    else if (d >= s.maxDistance || s.maxDistance <= s.minDistance)
        rolloff = 0;
    else
        rolloff = (s.maxDistance - d) / (s.maxDistance - s.minDistance);
    float blend = std::min(1.0f, s.spatialBlend);
    // With limits 1 and 11, a distance of 6 gives a roll-off of 0.5; a blend of 0.5 then yields 1
    // - 0.5 * 0.5 = 0.75.
    return 1 - blend * (1 - rolloff);
}

void AudioSystem::AfterRoutines() {
    double now = Time::unscaledTime();
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        s->Tick(*backend_, now, Attenuation(*s));
    }
    backend_->Update();
}

// Silences the voices while the backend still exists; the destructor only detaches the sources.
void AudioSystem::Shutdown() {
    for (AudioSource* s : sources_) s->stopVoices();
}

}  // namespace eng
