#pragma once
// The monkey: in bursts of useWeaponOneWayCount sweeps it fans its machine gun over firingAngle degrees
// around straight up (right to left, then back), one degree per tick of the sweep clock, firing along the
// aim each frame the clock ticked; between bursts it rests weaponIntervalTime ms beside the player.
#include "player/Servant.h"

class MachineGunServant : public Servant {
public:
    inline static const std::string ShootingPathFormat = "Sprites/S5/Servants/Monkey/MachineGun/{0}";

    float firingAngle = 120;
    float useWeaponOneWayTime = 1000;
    std::optional<Timer> useWeaponOneWayTimer;
    float weaponIntervalTime = 5000;
    std::optional<Timer> weaponIntervalTimer;
    int useWeaponOneWayCount = 5;
    int weaponOneWayCountState = 0;
    std::optional<float> shotAngle;
    std::map<int, std::shared_ptr<eng::Sprite>> shootingSpriteDict;

    MachineGunServant();
    void init(IStage& gameController, int sequanceNo, float scale, float hp, int floorId) override;
    /// Aims fired in this play (one per frame in which the sweep clock ticked).
    int AimCount() const { return aimCount; }
    /// The rest between bursts runs.
    bool IsResting() const { return weaponIntervalTimer.has_value(); }

    static void Fields(eng::Schema<MachineGunServant>& s) {
        AddServantFields(s);
        s("firingAngle", &MachineGunServant::firingAngle);
        s("useWeaponOneWayTime", &MachineGunServant::useWeaponOneWayTime);
        s("weaponIntervalTime", &MachineGunServant::weaponIntervalTime);
        s("useWeaponOneWayCount", &MachineGunServant::useWeaponOneWayCount);
    }

protected:
    void moveAndUseWeaponProcess() override;
    void changeSpriteValue() override;
    void changeImage() override;

private:
    void sweepStep();
    int64_t sweepTicks = 0;
    int aimCount = 0;
};
