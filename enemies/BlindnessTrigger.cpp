/*
 * Runs one ring at a time as a value tween on its own object. The running tween is itself the busy
 * state: each step scales and fades the picture, and completion hides the object again. Contacts
 * on the way go to touched, whose flag Shot clears for the next ring.
 */
#include "enemies/BlindnessTrigger.h"

#include "core/ConstValue.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(BlindnessTrigger);

bool BlindnessTrigger::IsShooting() const { return eng::Tween::IsRunning(&gameObject()); }

void BlindnessTrigger::Shot() {
    if (IsShooting()) return;
    executeFlag = false;
    gameObject().SetActive(true);
    eng::TweenArgs args;
    args.from = 0;
    args.to = 1;
    args.time = SHOT_TIME;
    args.easetype = eng::EaseType::EaseOutCubic;
    eng::Handle<BlindnessTrigger> self(this);
    args.onUpdateAction = [self](float v) {
        if (BlindnessTrigger* t = self.Get()) t->blindnessAnime(v);
    };
    args.onCompleteAction = [self] {
        if (BlindnessTrigger* t = self.Get()) t->completeBlindnessAnime();
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void BlindnessTrigger::blindnessAnime(float value) {
    transform().SetLocalScale({value, value, 1});
    // At value 0.25 the ring has a quarter of its size and 75 % opacity.
    if (eng::Image* ring = BlindnessEffect.Get()) ring->color = {1, 1, 1, 1 - value};
}

void BlindnessTrigger::completeBlindnessAnime() {
    transform().SetLocalScale({0, 0, 1});
    if (eng::Image* ring = BlindnessEffect.Get()) ring->color = {1, 1, 1, 1};
    gameObject().SetActive(false);
}

void BlindnessTrigger::touched(eng::Collider2D& other) {
    // Enter and stay contacts both arrive here, so the flag is what limits one ring to one call.
    if (executeFlag || !ConstValue::IsHumanLayer(other.gameObject().layer())) return;
    executeFlag = true;
    if (displayBlindnessAction) displayBlindnessAction();
}

void BlindnessTrigger::Pause() { eng::Tween::Pause(&gameObject()); }
void BlindnessTrigger::Restart() { eng::Tween::Resume(&gameObject()); }
