#pragma once
// What the play controller, the touch dispatch, the character, the striking objects and the enemy registry
// ask of the weapons of a play. Implemented by the weapon manager (player/WeaponManager.h), which the play
// controller creates at the start of each play; tests may put a smaller one in its place.
#include <optional>

#include "engine/core/Math.h"
#include "stage/WeaponTypes.h"

namespace eng {
class Collider2D;
class Transform;
}  // namespace eng
class Weapon;

class IWeaponManager {
public:
    virtual ~IWeaponManager() = default;

    /// Score multiplier of the current combo (1 without a combo).
    virtual float comboScoreMagnification() const = 0;
    /// Per-frame upkeep of the weapons and their HUD.
    virtual void UpdateValue() = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    /// Stops every weapon's gauge (giving up at zero stamina).
    virtual void StopGuage() = 0;
    /// The stage ends as lost for the weapons.
    virtual void GameOver() = 0;
    /// Set-up of the weapons complete.
    virtual bool CompleteFlag() const = 0;
    /// Adds count to the stock of an equipped, special or potion weapon of that type, else to the saved
    /// possession.
    virtual void ChangeStock(int weaponId, int count) = 0;
    /// Takes a weapon: 3 special kind, 0 already equipped, 2 no free slot, 1 equipped into the first free
    /// slot.
    virtual int GetWeapon(int weaponId, int lv, bool count) = 0;

    // What the character and the touch dispatch ask (least behaviour: no weapon).
    /// The character shows its machine-gun sprite set.
    virtual bool IsMachineGunImage() const { return false; }
    /// At least one weapon slot is filled (taps on enemies then strike).
    virtual bool IsEquipWeapon() const { return false; }
    /// A tap (or a sliding striking finger) on an enemy's touch area.
    virtual void TouchEnemy(eng::Collider2D& hit) { (void)hit; }
    /// A weapon is selected.
    virtual bool HasSelectedWeapon() const { return false; }
    /// The selected weapon's release (its PointerUp).
    virtual void SelectedWeaponPointerUp() {}
    /// The selected weapon is the automatic weapon and an automatic attack runs with it.
    virtual bool IsSelectedAutoAttacking() const { return false; }

    // What the striking objects, the play controller and the enemy registry ask (least behaviour: no combo,
    // no automatic attack, every line blocked).
    /// Combo factor x 1.2 with the battle potion x 1.5 with the elixir: every striking object's damage
    /// factor.
    virtual float DamageMagnification() const { return 1; }
    /// The play controller plays the machine-gun music.
    virtual bool IsMachineGunBgm() const { return false; }
    /// Which weapon attacks automatically: 0 none, 1 the special weapon, 2 the selected weapon.
    virtual int AutoWeaponPattern() const { return 0; }
    /// A kill by the player: the combo counts on.
    virtual void comboUp() {}
    /// The line from the player's body to the enemy at enemyPos is clear for that weapon at lv (rayLengh in
    /// stage units, else the weapon's own range).
    virtual bool fireLineCheck(WeaponType type, int lv, eng::Vec3 enemyPos, const eng::Transform* enemy,
                               std::optional<float> rayLengh = std::nullopt) {
        (void)type, (void)lv, (void)enemyPos, (void)enemy, (void)rayLengh;
        return false;
    }
    /// The weapon of the automatic attack, or nullptr.
    virtual Weapon* AutoWeapon() const { return nullptr; }
    /// An automatic attack runs (aiming, holding or ending).
    virtual bool AutoAttackingFlag() const { return false; }
    /// The automatic attack's range.
    virtual float AutoFireLengh() const { return 0; }
    /// A boss asks the held automatic attack to stop at its next poll.
    virtual bool IsStopAuto() const { return false; }
    virtual void SetIsStopAuto(bool value) { (void)value; }
    /// Ends a running automatic attack.
    virtual void StopAutoAttack() {}
    /// Blindness by a boss switches the automatic attack off (true) and on again (false).
    virtual void BlindnessStopAuto(bool value) { (void)value; }
    /// A random equipped or special weapon whose ammunition is counted and not full.
    virtual std::optional<WeaponType> GetEquipBulletRandom() const { return std::nullopt; }
    /// The stage is cleared (nextBossFlag: the boss part follows).
    virtual void GameClear(bool nextBossFlag) { (void)nextBossFlag; }
    /// The truck is boarded.
    virtual void RaidCar() {}
    /// The slingshot is equipped and has no stones left (a game over then shows the hint naming the first
    /// stage).
    virtual bool SlingshotLess() const { return false; }

    /// A radio cassette plays on the field (enemies dance to it).
    virtual bool IsRadio() const { return false; }

    /// The weapon's m_weapon type is melee (1) or shooting (4).
    static bool IsAttackWeapon(int weaponId);
    /// Closes the weapon menu (the stage has ended).
    virtual void CloseWeaponMenu() {}
};
