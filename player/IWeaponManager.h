#pragma once
// What the play controller asks of the weapons of a play. The weapon manager of the player subsystem
// implements it; until then the play controller uses a stand-in without weapons (play/PlaySeams.h).
namespace eng {
class Collider2D;
}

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
};
