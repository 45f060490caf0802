#pragma once
// The whiteout boss's ring of light: shot out, it grows from nothing to its full size in 0.7 s while it
// fades, and the first human it touches sets off one flash of white on the screen.
#include <functional>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BlindnessTrigger : public eng::Component {
public:
    static constexpr float SHOT_TIME = 0.7f;

    /// The ring's picture (scaled and faded while it grows).
    eng::Handle<eng::Image> BlindnessEffect;
    /// The current ring has already flashed the screen.
    bool executeFlag = false;
    std::function<void()> displayBlindnessAction;

    static void Fields(eng::Schema<BlindnessTrigger>& s) {
        s("BlindnessEffect", &BlindnessTrigger::BlindnessEffect);
    }

    void Init(std::function<void()> action) { displayBlindnessAction = std::move(action); }
    /// Sends out a ring unless one still grows.
    void Shot();
    bool IsShooting() const;
    void Pause();
    void Restart();

    void OnTriggerEnter2D(eng::Collider2D& other) override { touched(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { touched(other); }

private:
    void touched(eng::Collider2D& other);
    void blindnessAnime(float value);
    void completeBlindnessAnime();
};
