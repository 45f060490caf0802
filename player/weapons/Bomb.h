#pragma once
// The bomb weapon: a tap throws a bomb along the aim, further the faster the player runs; after the throw
// the weapon cools down for Interval(lv) shortened by the character's weapon skill. BombProcess is the
// launcher shared with the bird companion; it numbers the bomb explosions of a play.
#include <functional>

#include "engine/core/Math.h"
#include "player/weapons/CoolDownWeapon.h"

class CreatedBomb;

namespace BombProcess {
/// Serial of the bomb explosions of the play (shared with the truck's explosion).
inline int BombCount = 0;
/// Makes a bomb from the play's bomb template in the overlay object container at localPos and throws it.
CreatedBomb* UseValue(IStage* gameController, int floorId, int attackChara, int lv, eng::Vec3 localPos,
                      eng::Vec2 direction, float speed, float maxForce, float destroyTimeMs, bool isAnimation,
                      std::function<void()> explosionAction);
inline void Dispose() { BombCount = 0; }
}  // namespace BombProcess

class Bomb : public CoolDownWeapon {
public:
    static constexpr float FUSE_MS = 1500;

    using CoolDownWeapon::CoolDownWeapon;
    void Dispose() override;

protected:
    void useValue(UseWeaponPattern pattern) override;
};
