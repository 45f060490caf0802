#pragma once
// The summoning gimmick of area 4's boss stage: while it stands the boss music plays slowed down; a tap near
// the player creates the boss (pop key 0 of section 0) at its place, shows and drains its own small gauge
// and removes itself. A second tap does nothing: its tap collider is off from the first.
#include "engine/render/Image.h"
#include "engine/scene/Handle.h"
#include "gimmicks/Gimmick.h"
#include "screens/Guage.h"

class IStage;

class Boss4BeforeGimmick2 : public Gimmick {
public:
    eng::Handle<Guage> hpGuage;
    eng::Handle<eng::Image> ThisImage;

    static void Fields(eng::Schema<Boss4BeforeGimmick2>& s) {
        AddFields(s);
        s("hpGuage", &Boss4BeforeGimmick2::hpGuage);
        s("ThisImage", &Boss4BeforeGimmick2::ThisImage);
    }

    /// Set up by the play controller when it creates the gimmick (which also slows the music): its gauge
    /// goes under the controller's gauges.
    void Init(IStage& controller, int floorId);
    void SwitchValue() override;

private:
    eng::Routine delayCreateBoss4();

    eng::Handle<IStage> gameController;
    bool called = false;
};
