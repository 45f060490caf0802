#pragma once
// The weapons of one play: the equipped weapon slots, the special weapon and the equipped potion slots,
// built from the saved equipment when the play controller creates the manager at the start of a stage.
// It makes each Weapon by the script type of its row (player/weapons/WeaponFactory.h), lays it on its
// HUD button, keeps the selection, turns presses, touches on enemies and picked-up weapons into weapon
// uses, counts the kill combo with its score and damage factors, and runs the automatic attack. Owned by
// the play controller (IStage::Weapons) and dropped with the play.
//
// The operations are defined by topic:
//   WeaponManager.cpp         set-up, per frame, selection, button uses, pick-ups, combo, looks, pause, end
//   WeaponManagerAuto.cpp     the automatic attack, the fire-line test and the touch attack
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/PausableTimers.h"
#include "core/Timer.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Handle.h"
#include "player/weapons/Weapon.h"
#include "stage/IWeaponManager.h"

class IStage;
class WeaponHud;

class WeaponManager : public IWeaponManager {
public:
    using UseWeaponPattern = Weapon::UseWeaponPattern;
    /// The empty-stock mark shows this long (ms).
    static constexpr float EMPTY_TIME = 1500;
    static constexpr float MISS_AUTO_TIME = 200;
    static constexpr float AUTO_HOLD_POLL = 200;
    static constexpr int AUTO_AIM_TICKS = 60;

    explicit WeaponManager(IStage& gameController);
    ~WeaponManager() override;

    IStage* gameController = nullptr;
    std::vector<std::unique_ptr<Weapon>> EquipWeapon;
    std::unique_ptr<Weapon> SpecialWeapon;
    std::vector<std::unique_ptr<Weapon>> EquipPortion;
    std::optional<int> selectedWeaponIndex;
    bool isEquipWeapon = false;
    bool IsEquipPortion = false;
    /// Told by a swinging weapon when it swings (type, lock time in s).
    eng::Event<WeaponType, float> AtherWeaponAction;
    std::optional<Timer> emptyTimer;
    eng::Vec3 autoIntervalScale{0, 0, 0};
    eng::Vec3 noAutoScale{0, 0, 1};
    std::optional<Timer> missAutoAttackTimer;
    std::optional<Timer> AutoAttackTimer;
    std::optional<Timer> autoAttackEndTimer;
    std::optional<Timer> autoMachinGunTimer;
    bool isStopAuto = false;
    int autoWeaponPattern = 0;
    bool blindnessStopAuto = false;
    std::optional<Timer> comboTimer;
    int comboCount = 0;

    Weapon* SelectedWeapon() const;
    /// The weapon whose looks and music count: the special weapon while it attacks automatically, else
    /// the selected weapon (none with the switch on and no automatic weapon).
    Weapon* weaponInUse() const;
    bool IsLaserGunEffect() const;
    /// The combo factor of comboCount (1.0 .. 1.5).
    static float ComboFactor(int comboCount);

    // ---- IWeaponManager ----
    float comboScoreMagnification() const override { return ComboFactor(comboCount); }
    float DamageMagnification() const override;
    void UpdateValue() override;
    void Pause() override;
    void Restart() override;
    void StopGuage() override;
    void GameOver() override;
    void GameClear(bool nextBossFlag) override;
    bool CompleteFlag() const override { return completeFlag; }
    void ChangeStock(int weaponId, int count) override;
    int GetWeapon(int weaponId, int lv, bool count) override;
    std::optional<WeaponType> GetEquipBulletRandom() const override;
    bool IsMachineGunImage() const override;
    bool IsMachineGunBgm() const override;
    bool IsEquipWeapon() const override { return isEquipWeapon; }
    void TouchEnemy(eng::Collider2D& hit) override;
    bool HasSelectedWeapon() const override { return SelectedWeapon() != nullptr; }
    void SelectedWeaponPointerUp() override;
    bool IsSelectedAutoAttacking() const override;
    int AutoWeaponPattern() const override { return autoWeaponPattern; }
    void comboUp() override;
    bool fireLineCheck(WeaponType type, int lv, eng::Vec3 enemyPos, const eng::Transform* enemy,
                       std::optional<float> rayLengh = std::nullopt) override;
    Weapon* AutoWeapon() const override;
    bool AutoAttackingFlag() const override;
    float AutoFireLengh() const override;
    bool IsStopAuto() const override { return isStopAuto; }
    void SetIsStopAuto(bool value) override { isStopAuto = value; }
    void StopAutoAttack() override;
    void BlindnessStopAuto(bool value) override;
    void RaidCar() override;
    bool SlingshotLess() const override;
    bool IsRadio() const override;

    // ---- selection and buttons ----
    /// The weapon of slot index becomes the selection; the menu buttons are re-laid.
    void ChangeWeapon(int index);
    void OnClick_SelectWeaponButton();
    void OnClick_SpecialWeaponButton();
    void PointerDown_SelectWeapon();
    void PointerDown_SpecialWeapon();
    void PointerUpAllWeapon();
    void usePortion(int index);
    /// weapon broke into brokedAfterWeaponId: a message, its broken form in every slot that held it.
    void Broke(Weapon& weapon, int brokedAfterWeaponId);
    /// The menu button index each filled slot's weapon moves to when slot index is chosen.
    static std::vector<int> RelayOrder(const std::vector<bool>& filled, int index);

    // ---- the automatic attack (WeaponManagerAuto.cpp) ----
    void OnValueChange_AutoAttackButton();
    void setAutoWeapon();
    void IsAutoAttackArea();
    /// The trigger area touched an object.
    void checkAutoAttack(eng::GameObject& other);
    /// Range in stage units of type at lv.
    float GetFireLineLengh(WeaponType type, int lv) const;
    /// The hits of a fire-line cast (nearest first) decide: the target is reached before any blocker.
    static bool FireLineClear(const std::vector<eng::RaycastHit2D>& hits, const eng::Transform* enemy);

private:
    WeaponHud* hud() const;
    std::unique_ptr<Weapon> setWeapon(const std::optional<std::array<int, 2>>& slot);
    Weapon::ChangeWeaponHandler changeWeaponHandler();
    void changeSelectWeaponActive(eng::Transform* button, bool isActive);
    void changeWeaponButton();
    void useWeapon(Weapon& weapon, UseWeaponPattern pattern);
    void changeAutoWeapon(int pattern);
    void showEmpty();
    void changeBgm();
    void gameEnd();
    /// The game-over hint naming the first stage, where stones lie.
    void showSlingshotLessInfo();
    void forEachWeapon(const std::function<void(Weapon&)>& fn, bool withPortions = false);
    static bool isHoldWeapon(WeaponType type);

    // automatic attack
    bool toggleOn() const;
    void setAreaScale(eng::Vec3 scale);
    eng::Vec3 areaScale() const;
    void startAutoAttack();
    void missAutoAttack();
    void autoAimStep(int64_t ticks);
    void autoFire();
    void autoHoldStep();
    void autoStep();
    bool autoInProgress() const;

    bool completeFlag = false;
    eng::Vec3 areaScale_{1, 1, 1};
    /// The combo, automatic-attack and empty-mark timers, stopped with play.
    PausableTimers pausableTimers;
};
