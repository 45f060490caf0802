#pragma once
// A sliding door: each tap slides it open or back the other way (a tap during a slide is ignored). The
// panel slides inside its window when masked, else the whole door moves. Its direction arrow, shown
// once until the first slide, is a handle of its own that forwards taps to the door.
#include <vector>

#include "core/GimmickEntity.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "gimmicks/Gimmick.h"
#include "gimmicks/LengthSound.h"
#include "gimmicks/PauseGimmick.h"

class SlideDoor : public PauseGimmick {
public:
    eng::Handle<eng::RectTransform> ImageRect;
    int direction = 1;
    float speed = 1;
    bool maskFlag = false;
    std::vector<eng::Handle<eng::Image>> arrowArray;
    LengthSound sound;

    void Init(const GimmickEntity& row, int floor, IStage& controller);
    void SwitchValue() override;
    void Update() override;
    bool IsSliding() const { return sliding; }
    static void Fields(eng::Schema<SlideDoor>& s) {
        AddFields(s);
        s("ImageRect", &SlideDoor::ImageRect);
        s("arrowArray", &SlideDoor::arrowArray);
    }

protected:
    void OnGamePause(bool pause) override;

private:
    void set(float value);
    bool sliding = false;
    float from = 0, to = 0, elapsed = 0;
};

/// A separately placed handle of a gimmick: a tap on it runs its parent's action.
class AtherParentGimmick : public Gimmick {
public:
    eng::Handle<SlideDoor> parentScript;
    void Init(int floor) { floorId = floor; }
    void SwitchValue() override {
        if (SlideDoor* door = parentScript.Get()) door->SwitchValue();
    }
    static void Fields(eng::Schema<AtherParentGimmick>& s) {
        AddFields(s);
        s("parentScript", &AtherParentGimmick::parentScript);
    }
};
