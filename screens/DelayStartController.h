#pragma once
// Switches a list of objects on one by one after the screen starts: one frame after start, then in array
// order, with one frame between them when spaceWaitFlag is set.
#include <vector>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class DelayStartController : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> targetArray;
    bool spaceWaitFlag = false;

    static void Fields(eng::Schema<DelayStartController>& s) {
        s("targetArray", &DelayStartController::targetArray);
        s("spaceWaitFlag", &DelayStartController::spaceWaitFlag);
    }
    void Start() override;

private:
    eng::Routine delayStart();
};
