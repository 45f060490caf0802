#pragma once
// The floating peach of the dumpling event: a big peach that floats along its path; touched or tapped by
// the player it is picked up (the item MomotaroPeach). It is there only when the peach timer has filled
// (at least 0.9) and the player holds a key item.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "gimmicks/Gimmick.h"
#include "stage/GamePause.h"

class MomoTaroStart : public GamePause {
public:
    static constexpr float MIN_MAGNIFICATION = 0.9f;

    std::vector<eng::Vec2> pointArray;
    eng::Handle<eng::RectTransform> peach;
    bool isPause = false;
    int index = 0;
    float force = 4;

    void Init(IStage& controller);
    /// The peach is taken (a touch or a tap).
    void TriggerAction();
    void Update() override;

    static void Fields(eng::Schema<MomoTaroStart>& s) {
        s("pointArray", &MomoTaroStart::pointArray);
        s("peach", &MomoTaroStart::peach);
        s("force", &MomoTaroStart::force);
    }

protected:
    void OnGamePause(bool pause) override;
};

/// The peach itself: a tap (from floor 1) or the player's touch takes it.
class MomoTaroPeach : public Gimmick {
public:
    eng::Handle<MomoTaroStart> parentScript;

    void SwitchValue() override;
    void OnTriggerStay2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<MomoTaroPeach>& s) {
        AddFields(s);
        s("parentScript", &MomoTaroPeach::parentScript);
    }
};
