/*
 * One swing object serves several weapons: Use remembers the calling weapon, changes the pictures
 * only when it differs from the last, and passes the motion to SwingHammer. The remembered weapon
 * then selects the hit sound and is charged one use for a hit that dealt damage. If that use
 * breaks it, Hit forgets the weapon, ends the swing and hands it to the weapon manager.
 */
#include "player/weapons/PlayerSwingHammer.h"

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "player/WeaponManager.h"
#include "player/weapons/Weapon.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(PlayerSwingHammer);

namespace {
const std::string PLAIN_TRAJECTORY = "Sprites/S5/Hammer/S5_swing_0";
}

std::string PlayerSwingHammer::TrajectoryPath(int optionType2) {
    const std::string path = "Sprites/S5/Hammer/S5_swing_" + std::to_string(optionType2);
    // The empty string tells changePictures to fall back to the plain trail and tint it.
    return eng::Resources::Exists(path) ? path : std::string();
}

eng::Color PlayerSwingHammer::TrajectoryTint(int optionType2) {
    if (optionType2 == 4) return {1, 0.6f, 0, 1};
    // Values other than 3 and 4 share the tint of 3 and are only logged.
    if (optionType2 != 3) eng::LogDebug(optionType2, "の軌跡");
    return {251 / 255.0f, 174 / 255.0f, 1, 1};
}

void PlayerSwingHammer::changePictures(const Weapon& w) {
    if (auto* image = thisImage.Get())
        image->SetSpriteByPath("Sprites/S5/Hammer/S5_hammer_" + std::to_string(w.weapon->WeaponId));
    auto* trail = trajectory.Get();
    if (!trail) return;
    const std::string path = TrajectoryPath(w.weapon->OptionType2);
    trail->SetSpriteByPath(path.empty() ? PLAIN_TRAJECTORY : path);
    // A trail picture of its own is drawn in white, which leaves its colours unchanged.
    trail->color = path.empty() ? TrajectoryTint(w.weapon->OptionType2) : eng::Color{1, 1, 1, 1};
}

void PlayerSwingHammer::Use(Weapon& w, eng::Vec3 weaponRotate, float sweep, float time, float beforeSwingTime,
                            float activeTime) {
    if (weapon != &w) {
        weapon = &w;
        changePictures(w);
    }
    // Half the sweep goes in as the last argument to centre the arc on the aim: 60 for a sweep of
    // 120 degrees.
    use(w.Type(), w.Effect(), weaponRotate, sweep, time, beforeSwingTime, activeTime, sweep * 0.5f);
}

float PlayerSwingHammer::baseDamage() const {
    float damage = SwingHammer::baseDamage();
    IStage* gc = gameController.Get();
    if (gc && gc->Weapons()) damage *= gc->Weapons()->DamageMagnification();
    if (gc && gc->PlayerData)
        if (const PlayerEntity* row = gc->PlayerData->PlayerData();
            row && row->WeaponSkilledMagnification > 0)
            damage *= row->WeaponSkilledMagnification;
    return damage;
}

void PlayerSwingHammer::playHammerSE() {
    using Se = ConstValue::SeIndex;
    Se se = Se::Hammer;
    // Without a weapon the value 0 falls to the default, which logs and keeps the Hammer sound.
    switch (weapon ? weapon->weapon->OptionType : 0) {
        case 1:
            se = Se::Hammer;
            break;
        case 2:
            se = Se::WaveSword;
            break;
        case 3:
            se = Se::Wood;
            break;
        case 4:
            se = Se::HariboteSword;
            break;
        case 5:
            se = Se::ChainSaw;
            break;
        case 6:
            se = Se::Katana;
            break;
        default:
            eng::LogDebug(static_cast<int>(type), "のヒット音");
            break;
    }
    weapon_sound::Stop(se);
    weapon_sound::Play(se);
}

int PlayerSwingHammer::Hit(float enemyHp, int hardness, std::optional<eng::Vec3> dropPos,
                           std::optional<float> hight, eng::Transform* targetParent) {
    const int result = SwingHammer::Hit(enemyHp, hardness, dropPos, hight, targetParent);
    // A contact without damage costs no use; without a weapon the damage still stands but nothing
    // is counted.
    if (result <= 0 || !weapon) return result > 0 ? result : 0;
    AppData* app = AppData::Instance();
    const int brokedAfter =
        app ? app->SaveData().AddUseWeaponCounts(weapon->weapon->WeaponId, weapon->Lv) : -1;
    if (brokedAfter == -1) return result;
    // The member is cleared before Broke runs, so the swing keeps no pointer to a weapon the
    // manager may replace; the local copy carries it there.
    Weapon* broken = weapon;
    weapon = nullptr;
    PointerUp();
    IStage* gc = gameController.Get();
    if (auto* manager = gc ? dynamic_cast<WeaponManager*>(gc->Weapons()) : nullptr)
        manager->Broke(*broken, brokedAfter);
    return 0;
}

bool PlayerSwingHammer::BambooHit() {
    const bool shockWave = type == WeaponType::ShockWave;
    // Hit comes first in the condition, so the contact is processed for other swing types too,
    // though only a shock wave reports true.
    return Hit(100, 0, std::nullopt, std::nullopt, nullptr) > 0 && shockWave;
}
