#pragma once
// The dog: charges the nearest enemy within reach of the player and strikes it with one full turn of its
// hammer; with nobody near it follows the player.
#include "engine/render/Canvas.h"
#include "player/Servant.h"

class HammerServant : public Servant {
public:
    static constexpr float CHARGE_TIME = 750;

    eng::Handle<ServantSwingHammer> swingHammer;
    eng::Handle<eng::Canvas> canvas;
    std::optional<eng::Vec3> holdDirection;
    std::optional<Timer> holdDirectionTimer;

    HammerServant();
    /// SceneSizeY x 0.45 x the canvas's x scale: enemies farther from the dog are left alone.
    float returnDistance() const;
    void init(IStage& gameController, int sequanceNo, float scale, float hp, int floorId) override;

    static void Fields(eng::Schema<HammerServant>& s) {
        AddServantFields(s);
        s("swingHammer", &HammerServant::swingHammer);
        s("canvas", &HammerServant::canvas);
    }

protected:
    void moveAndUseWeaponProcess() override;
    void updateValue() override;
};
