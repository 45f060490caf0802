#pragma once
// The follower's hit collider: passes every overlap (on entering and on every step of staying) to the
// follower it belongs to (set on the template).
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "player/Zadova.h"

class ZadovaHitArea : public eng::Component {
public:
    eng::Handle<Zadova> ParentScript;

    void OnTriggerEnter2D(eng::Collider2D& other) override { forward(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { forward(other); }

    static void Fields(eng::Schema<ZadovaHitArea>& s) { s("ParentScript", &ZadovaHitArea::ParentScript); }

private:
    void forward(eng::Collider2D& other) {
        if (Zadova* z = ParentScript.Get()) z->HitTriggerAction(other);
    }
};
