#pragma once
// The player's one swing (the play's RealHammer): swung by the hammer-family weapons and held out by the
// saw. It shows the picture of the swinging weapon and the trail of its row, multiplies the damage by the
// weapons' damage magnification and the character's weapon skill, plays the hit sound of the row, and
// counts every damaging contact as one use of the weapon toward breaking: the hit that breaks the weapon
// hides the swing, hands the weapon to the weapon manager's Broke and deals nothing.
#include <string>

#include "engine/scene/Handle.h"
#include "player/weapons/SwingHammer.h"

class IStage;
class Weapon;

class PlayerSwingHammer : public SwingHammer {
public:
    static constexpr float HAMMER_LENGTH = 180;

    /// The weapon that swung last (owned by the weapon manager; cleared when it is replaced).
    Weapon* weapon = nullptr;
    eng::Handle<IStage> gameController;
    eng::Handle<eng::Image> thisImage;

    /// A swing of weapon along the aim: `rotate` degrees centred on it; times as in SwingHammer::use.
    void Use(Weapon& weapon, eng::Vec3 weaponRotate, float rotate, float swingTime, float beforeSwingTime,
             float activeTime);
    int Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos, std::optional<float> hight,
            eng::Transform* targetParent) override;
    /// A stage object that only the shock-wave sword cuts: the touch counts as a hit and deals damage.
    bool BambooHit();

    /// The trail picture of a row's second option value, or empty when the plain trail with a tint is used.
    static std::string TrajectoryPath(int optionType2);
    static eng::Color TrajectoryTint(int optionType2);

    static void Fields(eng::Schema<PlayerSwingHammer>& s) {
        AddSwingFields(s);
        s("thisImage", &PlayerSwingHammer::thisImage);
    }

protected:
    float baseDamage() const override;
    void playHammerSE() override;

private:
    void changePictures(const Weapon& weapon);
};
