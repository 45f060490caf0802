#pragma once
// What the play controller hands a pick-up item it places: the trigger to call when a character picks it
// up, and the end of a drop. The pick-up item of the gimmicks subsystem implements it; an item template
// without such a component is placed as it is.
#include <functional>

#include "core/ConstValue.h"

class IStage;
namespace eng {
class Transform;
}

class IPopItem {
public:
    using TriggerAction = std::function<void(bool, ConstValue::PopItem, eng::Transform*)>;
    virtual ~IPopItem() = default;

    virtual void Init(TriggerAction triggerAction, bool displayTextFlag, int popItemId, bool effectFlag,
                      IStage& gameController, bool rareFlag, bool dropFlag) = 0;
    /// The end of a drop of frameCount frames from hight.
    virtual void DropComplete(bool isCreateSwamp, bool isCheckParent, eng::Transform* parent, float hight,
                              int frameCount) = 0;
};
