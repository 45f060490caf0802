#pragma once
// Base of the tappable stage objects that freeze with the game (a GamePause): a tap is accepted within
// OpneLength of the player on the gimmick's floor, and then runs SwitchValue.
#include "stage/GamePause.h"
#include "stage/IGimmick.h"

class PauseGimmick : public GamePause, public IGimmick {
public:
    float OpneLength = 300;
    int floorId = 1;

    bool SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) override;
    void SwitchValue() override {}

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("OpneLength", &PauseGimmick::OpneLength);
        s("floorId", &PauseGimmick::floorId);
    }

protected:
    /// On pause, the kind's registered timers stop until the resume.
    void OnGamePause(bool pause) override;
    /// Frozen by a pause until the play controller's resume runs (a kind's own motion checks it).
    bool IsFrozen() const { return frozen; }
    /// Freezes the kind's motion and hands the controller the step that thaws it.
    void freezeUntilResume();

private:
    bool frozen = false;
};
