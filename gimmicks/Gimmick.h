#pragma once
// Base of the tappable stage objects that do not freeze with the game: a tap is accepted within OpneLength
// of the player on the gimmick's floor, and then runs SwitchValue.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "stage/IGimmick.h"

class Gimmick : public eng::Component, public IGimmick {
public:
    float OpneLength = 300;
    int floorId = 1;

    bool SwitchCheck(eng::Vec2 touch, eng::Vec2 player, int playerFloor) override;
    void SwitchValue() override {}

    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("OpneLength", &Gimmick::OpneLength);
        s("floorId", &Gimmick::floorId);
    }
};
