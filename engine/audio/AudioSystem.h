#pragma once
// The audio service: picks the backend (SDL2_mixer in a window, silent headless or when no sound
// device opens) and, once per frame after the tweens, advances every enabled AudioSource and
// applies the distance roll-off of the listener.
#include <memory>
#include <vector>

#include "engine/app/EngineSystem.h"
#include "engine/audio/AudioBackend.h"

namespace eng {

class AudioListener;
class AudioSource;
class Engine;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    /// A service over a given backend (tests, tools).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    /// The service of the running engine, or nullptr.
    static AudioSystem* Current();

    AudioBackend& backend() { return *backend_; }
    /// The first enabled listener, or nullptr.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    const std::vector<AudioSource*>& sources() const { return sources_; }

    /// Roll-off factor of a source heard by the listener now (1 without a listener).
    float Attenuation(const AudioSource& source) const;

    void AfterRoutines() override;
    void Shutdown() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void add(AudioSource* s);
    void remove(AudioSource* s);
    void addListener(AudioListener* l);
    void removeListener(AudioListener* l);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace eng
