#pragma once
// The search circle of an enemy: a human or an enemy entering it (or, with the exit flag, a human leaving it
// upward) is tested; a clear line from the circle to the player on the enemy's floor wakes the enemy.
// A failed test switches the circle off for 0.3 s, so a human still inside is tested again.
#include "engine/physics/CircleCollider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class AbstractEnemy;
class IStage;

class EnemySearchArea : public eng::Component {
public:
    /// Seconds the circle stays off after a failed test.
    static constexpr float RESTART_TIME = 0.3f;

    eng::Handle<eng::CircleCollider2D> ThisCollider;

    /// The area's layer: HitToCharacterOnly (enemies wake it too) or HitToHumanOnly.
    void Init(IStage& gameController, bool exitSearchFlag, bool enemySearchFlag, AbstractEnemy& parentScript);
    /// Whether the collider's human passes the test; a failure starts the re-arming.
    bool Test(eng::Collider2D& c);

    static void Fields(eng::Schema<EnemySearchArea>& s) { s("ThisCollider", &EnemySearchArea::ThisCollider); }

    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;

private:
    eng::Routine restartRoutine();

    eng::Handle<IStage> gameController;
    bool exitSearchFlag = false;
    eng::Handle<AbstractEnemy> parentScript;
    bool restarting = false;
};
