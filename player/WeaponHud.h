#pragma once
// The play controller's side of weapon use (a scene component beside the stage, on its object): the
// two weapon buttons (the selected weapon and the special weapon), the change-weapon menu with its weapon
// and potion lists, the automatic-attack switch and its trigger area, the target circle drawn on the enemy
// being aimed at, the empty-stock mark, the bullet templates and the player's laser beam, and the aim
// weapons ask for when they fire. The weapons, their stock and the automatic weapon's choice belong to the
// weapon manager (player/WeaponManager.h), which drives the buttons' pictures, gauges and texts through
// the fields below. Every reference may be missing; what would use it is skipped then.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"  // before Toggle.h: it needs the group complete
#include "player/Player.h"

class IStage;
class Guage;
class ChangeColorGuage;
class QuarterCircleButton;
class AutoAttackArea;
class LaserGunBullet;
class PlayerSwingHammer;
namespace eng {
class Template;
}

class WeaponHud : public eng::Component {
public:
    using UseWeaponPattern = Player::UseWeaponPattern;

    // ---- the two weapon buttons (their parts are set by the weapon manager) ----
    eng::Handle<QuarterCircleButton> SelectWeaponButton;
    eng::Handle<eng::RectTransform> SpecialWeaponButton;
    eng::Handle<eng::Image> SelectWeaponButtonImage;
    eng::Handle<ChangeColorGuage> SelectWeaponGuageCircle;
    eng::Handle<eng::Text> SelectStockText;
    eng::Handle<eng::GameObject> SelectWeaponAutoImage;
    eng::Handle<eng::GameObject> SelectedBrokenImage;
    eng::Handle<eng::GameObject> SpecialWeaponAutoImage;
    eng::Handle<Guage> SpecialWeaponGuageCircle;

    // ---- the change-weapon menu ----
    eng::Handle<QuarterCircleButton> ChangeWeaponMenuButton;
    eng::Handle<eng::Image> changeWeaponMenuPanel;
    eng::Handle<eng::Transform> ChangeWeaponMenuParent;
    eng::Handle<eng::Transform> usePortionMenuParent;
    /// The menu button's picture for the states 0 (closed), 1 (weapons), 2 (potions).
    std::vector<std::string> changeMenuImageArray;
    /// The list entries; each entry's child 1 holds its button.
    std::vector<eng::Handle<eng::RectTransform>> SelectWeaponButtonArray;
    std::vector<eng::Handle<eng::RectTransform>> UsePortionButtonArray;

    // ---- the automatic attack ----
    /// The switch's knob (the switch itself is the controller's AutoAttackButton).
    eng::Handle<eng::RectTransform> autoAttackButtonValue;
    eng::Handle<eng::Transform> AutoAttackAreaRect;
    eng::Handle<AutoAttackArea> AutoAttackAreaTrigger;
    eng::Handle<eng::CircleCollider2D> AutoAttackAreaCollider;
    eng::Handle<eng::GameObject> EmptyEffect;
    /// The game-over hint for a slingshot without stones; its own text is the format, {0} the name of the
    /// first stage.
    eng::Handle<eng::Text> ShowSlingshotLessInfo;

    // ---- the target circle ----
    eng::Handle<eng::Animator> TargetCircleAnime;
    eng::Handle<eng::Animator> ErrorTargetAnime;
    /// The circle's lifetime (1500 ms) and its turn (1000 ms); empty when no circle is timed.
    std::optional<Timer> targetTimer;
    std::optional<Timer> targetRotateTimer;
    /// A weapon button is held.
    bool isPointerDown = false;

    // ---- what the weapons strike with ----
    inline static const std::string DefaultSlingshotBulletTemplate = "Templates/Game/Weapons/SlingshotBullet";
    inline static const std::string DefaultMachineGunBulletTemplate =
        "Templates/Game/Weapons/MachineGunBullet";
    inline static const std::string DefaultArrowBulletTemplate = "Templates/Game/Weapons/ArrowBullet";
    std::string SlingshotBulletTemplate = DefaultSlingshotBulletTemplate;
    std::string MachineGunBulletTemplate = DefaultMachineGunBulletTemplate;
    std::string ArrowBulletTemplate = DefaultArrowBulletTemplate;
    inline static const std::string DefaultShockWaveTemplate = "Templates/Game/Weapons/ShockWave";
    inline static const std::string DefaultShockWaveParticleTemplate =
        "Templates/Game/Weapons/ShockWaveParticle";
    inline static const std::string DefaultBombTemplate = "Templates/Game/Weapons/Bomb";
    inline static const std::string DefaultMineTemplate = "Templates/Game/Weapons/Mine";
    inline static const std::string DefaultExplosionTemplate = "Templates/Game/Weapons/Explosion";
    inline static const std::string DefaultRadioCasseteTemplate = "Templates/Game/Weapons/RadioCassette";
    std::string ShockWaveTemplate = DefaultShockWaveTemplate;
    std::string ShockWaveParticleTemplate = DefaultShockWaveParticleTemplate;
    std::string BombTemplate = DefaultBombTemplate;
    std::string MineTemplate = DefaultMineTemplate;
    std::string ExplosionTemplate = DefaultExplosionTemplate;
    std::string RadioCasseteTemplate = DefaultRadioCasseteTemplate;
    /// The player's one laser beam.
    eng::Handle<LaserGunBullet> RealLaserGun;
    /// The player's one swing (the hammer-family weapons and the saw).
    eng::Handle<PlayerSwingHammer> RealHammer;

    static constexpr float TARGET_TIME = 1500;
    static constexpr float TARGET_ROTATE_TIME = 1000;

    /// The HUD of a play (on the controller's object, else the scene's one), or nullptr.
    static WeaponHud* Of(const IStage& gameController);
    /// The template a play's HUD names in `field` (`fallback` without a HUD); a missing one is logged with
    /// `who` and gives nullptr.
    static std::shared_ptr<const eng::Template> LoadTemplate(const IStage* gameController,
                                                             std::string WeaponHud::*field,
                                                             const std::string& fallback, const char* who);

    /// The aim as a unit vector from the player's body.
    eng::Vec3 GetWeaponRotate(UseWeaponPattern pattern) const;
    /// The same aim as an angle (degrees, 0 up, counter-clockwise).
    float GetWeaponDirection(UseWeaponPattern pattern) const;
    /// World position of the player's body area (the origin of every aim); the player's rectangle without
    /// one.
    eng::Vec3 PlayerBodyAreaPos() const;
    eng::RectTransform* PlayerBodyAreaRect() const;

    void OnClick_SelectWeaponButton();
    void OnClick_SpecialWeaponButton();
    void PointerDown_SelectWeaponButton();
    void PointerDown_SpecialWeaponButton();
    void PointerUp_SelectWeaponButton();
    void PointerUp_SpecialWeaponButton();
    void OnClick_ChangeWeaponMenuButton();
    /// The menu's state: 0 closed, 1 weapons, 2 potions; without a pattern the next one of the cycle.
    void SwitchChangeWeaponPanel(std::optional<int> pattern = std::nullopt);
    /// The menu's state now (0, 1 or 2).
    int ChangeWeaponPanelState() const;
    /// The handler of weapon-list entry i.
    void ChangeWeapon(int i);
    void OnValueChange_AutoAttackButton();
    /// The target circle, once per frame of play.
    void targetCircleUpdate();

    static void Fields(eng::Schema<WeaponHud>& s);

    void Start() override;
    void LateUpdate() override;

private:
    IStage* controller() const;
    eng::Routine waitChangeWeapon(int i);
    bool isPlaying() const;
    bool anyStrikingTouch() const;
    /// The press and release handlers of the two buttons (added at start).
    void addPointerHandlers();

    eng::Handle<IStage> gameController;
};
