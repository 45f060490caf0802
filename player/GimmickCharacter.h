#pragma once
// A character that takes taps like a stage gimmick (followers, companions): the play controller's touch
// dispatch offers a tap through SwitchCheck, and each frame of play a four-state machine runs the step of
// the current state, which the kinds supply. Outside play, or with stamina used up, the character stands
// still and runs no step.
#include "player/Character.h"
#include "stage/IGimmick.h"

class GimmickCharacter : public Character, public IGimmick {
public:
    enum class GimmickCharaState { BeforeSwitch = 0, AfterSwitch = 1, Dissolution = 2, Dead = 3 };

    /// Largest distance (canvas units) between the touch point and the player at which a tap is accepted.
    float executeLength = 300;
    /// The tap area; destroyed when the character no longer takes taps.
    eng::Handle<eng::Collider2D> touchArea;
    GimmickCharaState nowState = GimmickCharaState::BeforeSwitch;

    /// touch and player in canvas units: accepted (and SwitchValue run) within executeLength on the
    /// player's floor.
    bool SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) override;
    /// The kind's reaction to an accepted tap.
    void SwitchValue() override = 0;

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        Character::AddFields(s);
        s("executeLength", &GimmickCharacter::executeLength);
        s("touchArea", &GimmickCharacter::touchArea);
    }

protected:
    /// The steps of the states; empty here (Dead has none).
    virtual void beforeSwitchValue() {}
    virtual void afterSwitchValue() {}
    virtual void dissolutionValue() {}
    /// Facing and mirroring from the parent's velocity (nothing while it stands still).
    virtual void changeImage();
    /// Sets the body image's local scale when it differs; kinds scale their extra layers too.
    virtual void fripImage(eng::Vec3 scale);
    /// Puts the sprites for directionTenKey on the images.
    virtual void changeSpriteValue() = 0;
    /// The tap area goes away for good.
    void destroyTouchArea();

    void OnFrame() override;
};
