#pragma once
// One attack area of an enemy: a human of the enemy's floor in it, with no wall between, starts the kind's
// attack; through a wall the area misses for 0.5 s.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class AbstractEnemy;

class EnemyAttackArea : public eng::Component {
public:
    static constexpr float MISS_TIME = 0.5f;

    /// Whether a wall between the area and the human is tested (a template may clear it).
    bool isRayCheck = true;

    static void Fields(eng::Schema<EnemyAttackArea>& s) { s("isRayCheck", &EnemyAttackArea::isRayCheck); }

    void Awake() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override { touch(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { touch(other); }

private:
    void touch(eng::Collider2D& c);
    eng::Routine restartRoutine();

    eng::Handle<AbstractEnemy> parentScript;
};
