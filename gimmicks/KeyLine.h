#pragma once
// A line the player may cross only holding enough key items (none is spent): short of them the player is
// pushed back and told why, and may try again once the push is over.
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class KeyLine : public eng::Component {
public:
    static constexpr float PUSH_TIME = 1200;

    eng::Handle<eng::BoxCollider2D> thisCollider;
    eng::Handle<IStage> gameController;
    int floorId = 1;
    int requiredCount = 0;
    bool executeFlag = false;
    std::string serif;
    eng::Handle<eng::BoxCollider2D> wallCollider;

    void Init(IStage& controller, int floor, int required, int serifId);
    void OnTriggerStay2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<KeyLine>& s) {
        s("thisCollider", &KeyLine::thisCollider);
        s("wallCollider", &KeyLine::wallCollider);
    }

private:
    eng::Routine waitPush();
};
