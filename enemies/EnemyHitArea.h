#pragma once
// One hit area of an enemy: weapon strikes and human contact of the enemy's floor (and explosions of its
// floor seen from the other) are handed to the enemy.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class AbstractEnemy;

class EnemyHitArea : public eng::Component {
public:
    static void Fields(eng::Schema<EnemyHitArea>&) {}

    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { touch(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { touch(other); }
    void OnTriggerExit2D(eng::Collider2D& other) override;

private:
    void touch(eng::Collider2D& c);

    eng::Handle<AbstractEnemy> parentScript;
};
