#pragma once
// The potions and remedies: the heal potions (a share of the hit points, or all of them), and the timed
// ones that lift the attack (battle potion x 1.2, elixir x 1.5 with a full heal) or keep off poison (the
// vaccine, and the syrup that also cures it). A timed effect lasts Effect(lv) ms of play; its flag lives on
// the player, where the weapon manager's damage magnification and the damage over time read it.
#include <optional>
#include <string>

#include "core/Timer.h"
#include "player/weapons/Weapon.h"

namespace eng {
class Animator;
}

/// Heals Effect(lv) hit points, shows "+n"; not usable at full hit points.
class Portion : public Weapon {
public:
    using Weapon::Weapon;
    bool Interactable() const override;

protected:
    void initGuage() override { initHideGuage(); }
    void useValue(UseWeaponPattern pattern) override;
    /// The heal of one use (the hit points asked for).
    virtual float healValue() const { return Effect(); }
    virtual bool showsHealText() const { return true; }
};

/// Fills the hit points.
class FullPortion : public Portion {
public:
    using Portion::Portion;

protected:
    float healValue() const override;
    bool showsHealText() const override { return false; }
};

/// A potion whose effect runs Effect(lv) ms: the effect display while it runs, then usable again.
class TimedPortion : public Weapon {
public:
    std::optional<Timer> effectTimer;

    TimedPortion(int weaponId, int lv, IStage* gameController);
    bool Interactable() const override { return Weapon::Interactable() && !effectTimer; }
    void UpdateValue() override;

protected:
    /// Starts (or starts again) the effect of Effect(lv) ms with its display and the animation's state.
    void startEffect(const std::string& animationState);
    /// The flag this potion sets on the player.
    virtual bool& flag(Player& player) const = 0;
    /// The animation on the player that shows the effect.
    virtual eng::Animator* animation() const;
    /// The effect ran out: flag cleared, the animation back to "Default", usable again or stopped.
    void endEffect();
};

/// Attack x 1.2 for a while, and 30 hit points.
class BattlePortion : public TimedPortion {
public:
    using TimedPortion::TimedPortion;

protected:
    void useValue(UseWeaponPattern pattern) override;
    bool& flag(Player& player) const override { return player.BattlePortionFlag; }
};

/// Full heal, cure, attack x 1.5 for a while; usable again while it runs when the hit points are not full.
class Eixir : public TimedPortion {
public:
    using TimedPortion::TimedPortion;
    bool Interactable() const override;

protected:
    void useValue(UseWeaponPattern pattern) override;
    bool& flag(Player& player) const override { return player.EixirFlag; }
};

/// No new damage over time for a while.
class Vaccine : public TimedPortion {
public:
    using TimedPortion::TimedPortion;

protected:
    void useValue(UseWeaponPattern pattern) override;
    bool& flag(Player& player) const override { return player.VaccineFlag; }
    eng::Animator* animation() const override;
};

/// The vaccine that also cures the poison now.
class CurePoison : public Vaccine {
public:
    using Vaccine::Vaccine;

protected:
    void useValue(UseWeaponPattern pattern) override;
};
