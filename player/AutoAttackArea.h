#pragma once
// The trigger area around the player that notices enemies for the automatic attack: it tells its action
// the object of every collider that enters or stays in it. The weapon manager sets the action at the
// start of a play and clears it when the play ends.
#include <functional>

#include "engine/physics/Collider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class AutoAttackArea : public eng::Component {
public:
    std::function<void(eng::GameObject&)> TriggerAction;

    static void Fields(eng::Schema<AutoAttackArea>&) {}

    void OnTriggerEnter2D(eng::Collider2D& other) override { tell(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { tell(other); }

private:
    void tell(eng::Collider2D& other) {
        if (TriggerAction) TriggerAction(other.gameObject());
    }
};
