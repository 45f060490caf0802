/*
 * Finds the root object of a character from one of its parts and writes a new floor to wherever
 * that character keeps it. The layer selects the place: the player's floor lives in the stage's
 * PlayerData, the others' on a component of their "Script" descendant.
 */
#include "gimmicks/StandingArea.h"

#include "core/MyLibrary.h"
#include "enemies/AbstractEnemy.h"
#include "engine/scene/GameObject.h"
#include "player/Character.h"
#include "player/Player.h"
#include "stage/IStage.h"

namespace standing_area {

eng::GameObject* ParentOf(eng::GameObject& obj) {
    return MyLibrary::SelectParentByTag(&obj, std::vector<std::string>{"Parent", "Player"});
}

eng::Vec2 CanvasScale(const eng::Transform* canvas) {
    if (!canvas) return {1, 1};
    eng::Vec3 s = canvas->localScale();
    return {s.x, s.y};
}

// Without a stage the range check is skipped: enemies and followers still get the floor, while the
// player's cannot be stored.
void SetFloorByLayer(eng::GameObject& obj, int floor, IStage* stage) {
    // A stage without that floor keeps everyone where they are (an escalator or slope laid on it by mistake).
    if (stage && (floor < 1 || floor > stage->UseFloor())) return;
    const int l = obj.layer();
    if (IsPlayerLayer(l)) {
        if (stage && stage->PlayerData) stage->PlayerData->SetNowFloor(floor);
        return;
    }
    // Rejected before the search for "Script", which other objects need not have.
    if (!IsEnemyLayer(l) && !IsFollowerLayer(l)) return;
    eng::GameObject* script = MyLibrary::SelectChildByTag(&obj, "Script");
    if (!script) return;
    if (IsEnemyLayer(l)) {
        if (auto* e = script->GetComponent<AbstractEnemy>()) e->SetNowFloor(floor);
    } else if (auto* c = script->GetComponent<Character>()) {
        c->SetNowFloor(floor);
    }
}

}  // namespace standing_area
