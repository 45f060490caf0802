#pragma once
// The mine weapon: a tap lays a mine at the player's feet (the aim plays no part); no cool-down, one stock
// a mine. Its mines blow up into Explosions of kind Mine numbered by this weapon.
#include <memory>

#include "engine/core/Math.h"
#include "player/weapons/Weapon.h"

class CreatedMine;

class Mine : public Weapon {
public:
    /// Serial of this weapon's explosions.
    int mineCount = 0;

    using Weapon::Weapon;
    ~Mine() override;
    /// The explosion maker handed to each mine.
    void createExplosionAction(eng::Vec2 createPos, int floorId);

protected:
    void initGuage() override { initHideGuage(); }
    void useValue(UseWeaponPattern pattern) override;

private:
    /// What the laid mines call back through; emptied when the weapon goes, so a mine left on the field
    /// after the play's weapons are gone blows up no more.
    std::shared_ptr<Mine*> self = std::make_shared<Mine*>(this);
};
