// The automatic attack: the choice of the automatic weapon, the trigger area, the aim, the firing per kind,
// the hold of automatic fire weapons and the switches that stop it; the fire-line test, which also serves
// the touch attack and the enemy registry's target choice.
#include <algorithm>
#include <map>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/WeaponManager.h"
#include "player/weapons/IAimTarget.h"
#include "player/weapons/LaserGunBullet.h"
#include "stage/IStage.h"

namespace {
using Layer = ConstValue::GameLayer;
constexpr auto bit = ConstValue::LayerBit;

// Gives null without app data or without a row for the type; GetFireLineLengh then answers 0 and
// fireLineCheck false.
const WeaponEntity* rowOf(WeaponType type) {
    AppData* app = AppData::Instance();
    return app ? app->Db().WeaponList().Find(static_cast<int>(type)) : nullptr;
}

bool isShooting(const WeaponEntity& row) { return row.Type == WeaponEntity::TypePattern::ShootingWeapon; }

float canvasScaleX(const IStage& gc) {
    const auto* canvas = gc.CanvasRect.Get();
    return canvas ? canvas->localScale().x : 1.0f;
}

// A stage scale of 0 counts as 1, because callers divide by the result.
float stageScaleX(const IStage& gc) { return gc.StageScale.x != 0 ? gc.StageScale.x : 1.0f; }

/// The width of the box collider on a bullet template's root (read once per template).
float templateBoxWidth(const std::string& path) {
    // The cache lives as long as the program, so a template is instantiated for measuring once per
    // path, not at each fire-line test.
    static std::map<std::string, float> widths;
    if (auto it = widths.find(path); it != widths.end()) return it->second;
    float width = 1;
    // A template that does not load, or has no box, keeps the width 1. That value is cached too,
    // so the path is not tried again.
    if (auto tmpl = eng::Resources::Load<eng::Template>(path)) {
        eng::GameObject* probe = tmpl->Instantiate();
        // The probe is made inactive before it is measured, so the search below has to include
        // inactive objects (the true argument).
        probe->SetActive(false);
        if (auto* box = probe->GetComponentInChildren<eng::BoxCollider2D>(true)) width = box->size().x;
        eng::GameObject::Destroy(probe);
    }
    widths[path] = width;
    return width;
}

// Does nothing when the animator is gone or has no "Default" state, so callers need no check of
// their own.
void playDefault(const eng::Handle<eng::Animator>& anime) {
    if (auto* a = anime.Get(); a && a->HasState("Default")) a->Play("Default");
}

// A floor other than 1 counts as the second floor, as in the mask of fireLineCheck.
int enemyLayerOf(int floor) {
    return floor == 1 ? static_cast<int>(Layer::Enemy1F) : static_cast<int>(Layer::Enemy2F);
}
}  // namespace

bool WeaponManager::toggleOn() const {
    const eng::Toggle* toggle = gameController->AutoAttackButton.Get();
    return toggle && toggle->isOn();
}

eng::Vec3 WeaponManager::areaScale() const { return areaScale_; }

// areaScale_ doubles as the state of the trigger area: one() is open, autoIntervalScale is closed
// during an attack or a miss pause, noAutoScale is switched off. It is kept here so that the state
// holds without a HUD; the rect only mirrors it.
void WeaponManager::setAreaScale(eng::Vec3 scale) {
    areaScale_ = scale;
    if (WeaponHud* h = hud())
        if (auto* area = h->AutoAttackAreaRect.Get()) area->SetLocalScale(scale);
}

// One timer stands for each phase: AutoAttackTimer for the aim, autoMachinGunTimer for held fire,
// autoAttackEndTimer for the wait before the area reopens.
bool WeaponManager::autoInProgress() const {
    return AutoAttackTimer || autoMachinGunTimer || autoAttackEndTimer;
}

// The pause after a miss does not count as attacking, so touch attacks stay possible during it and
// StopAutoAttack leaves it alone.
bool WeaponManager::AutoAttackingFlag() const { return autoInProgress() && !missAutoAttackTimer; }

// ---- choice of the automatic weapon ----

void WeaponManager::setAutoWeapon() {
    AppData* app = AppData::Instance();
    // A pattern left in AppData is taken over once and cleared, so later calls do not force it
    // again.
    if (app && app->AutoWeaponPattern > 0) {
        autoWeaponPattern = app->AutoWeaponPattern;
        app->AutoWeaponPattern = 0;
    }
    // The current choice outranks the saved priority. If pattern 1 falls back to 2 because the
    // special weapon cannot be used, 2 is the priority of the next call and stays while the
    // selected weapon qualifies. The saved setting counts again only once the pattern is 0.
    const int priority =
        autoWeaponPattern > 0 ? autoWeaponPattern : (app ? app->SaveData().AutoPriorityWeapon() : 2);
    auto qualifies = [](const Weapon* w) { return w && w->IsAttack() && w->Interactable(); };
    Weapon* selected = SelectedWeapon();
    Weapon* special = SpecialWeapon.get();
    std::vector<::VariableElseIf> list;
    if (priority == 1) {
        list.emplace_back([&] { return qualifies(special); }, [this] { autoWeaponPattern = 1; });
        list.emplace_back([&] { return qualifies(selected); }, [this] { autoWeaponPattern = 2; });
    } else if (priority == 0 || priority == 2) {
        list.emplace_back([&] { return qualifies(selected); }, [this] { autoWeaponPattern = 2; });
        list.emplace_back([&] { return qualifies(special); }, [this] { autoWeaponPattern = 1; });
    }
    // Catches the case that neither weapon qualifies, and a priority outside 0 to 2, for which no
    // other entry was added.
    list.emplace_back([] { return true; }, [this] { autoWeaponPattern = 0; });
    MyLibrary::VariableElseIf(list);
}

void WeaponManager::IsAutoAttackArea() {
    eng::Toggle* toggle = gameController->AutoAttackButton.Get();
    WeaponHud* h = hud();
    // Without an automatic weapon the toggle goes off before toggleOn() is read below, so this
    // same call also hides the markers.
    if (autoWeaponPattern == 0 && toggle && toggle->isOn()) toggle->SetIsOn(false);
    if (toggle) toggle->SetInteractable(!blindnessStopAuto && autoWeaponPattern > 0);
    auto marker = [](const eng::Handle<eng::GameObject>& m, bool shown) {
        if (auto* g = m.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
    };
    if (toggleOn()) {
        Weapon* automatic = AutoWeapon();
        // While the area is closed for an attack or a miss pause, radius and scale stay untouched;
        // otherwise a refresh in mid-attack would reopen it.
        if (areaScale() != autoIntervalScale && autoWeaponPattern > 0 && automatic) {
            float radius = automatic->Range();
            // AutoFireLengh is not divided by the stage scale yet, so it is done here: a range of
            // 300 at a stage scale of 1.5 gives a radius of 200. Weapons that do not shoot use
            // their own Range().
            if (isShooting(*automatic->weapon)) radius = AutoFireLengh() / stageScaleX(*gameController);
            if (h)
                if (auto* circle = h->AutoAttackAreaCollider.Get()) circle->SetRadius(radius);
            setAreaScale(eng::Vec3::one());
            if (h) {
                marker(h->SelectWeaponAutoImage, autoWeaponPattern == 2);
                marker(h->SpecialWeaponAutoImage, autoWeaponPattern == 1);
            }
        } else if (areaScale() == eng::Vec3::one()) {
            // An open area with no weapon to serve it is closed, which also disables the collider
            // below.
            setAreaScale(noAutoScale);
        }
    } else if (h) {
        marker(h->SelectWeaponAutoImage, false);
        marker(h->SpecialWeaponAutoImage, false);
    }
    // The collider follows the area state and not the toggle, so every change of scale has to come
    // before this point.
    if (h)
        if (auto* circle = h->AutoAttackAreaCollider.Get())
            circle->SetEnabled(areaScale() == eng::Vec3::one());
}

void WeaponManager::OnValueChange_AutoAttackButton() {
    // The attack is stopped first, so its weapon is released and its timers are gone before the
    // area and the music are worked out again.
    if (!toggleOn()) StopAutoAttack();
    // Only the switched-off scale is opened here. If a miss pause is running, autoStep reopens the
    // area when the pause ends.
    if (toggleOn() && areaScale() == noAutoScale) setAreaScale(eng::Vec3::one());
    IsAutoAttackArea();
    changeBgm();
}

void WeaponManager::BlindnessStopAuto(bool value) {
    // Repeating the same value must not go on: a second false would open the area in the middle of
    // a running attack.
    if (value == blindnessStopAuto) return;
    blindnessStopAuto = value;
    if (eng::Toggle* toggle = gameController->AutoAttackButton.Get()) toggle->SetInteractable(!value);
    // Blindness locks the toggle but keeps its on or off state, so the automatic attack can resume
    // afterwards. Meanwhile checkAutoAttack refuses to start one.
    if (value)
        StopAutoAttack();
    else
        setAreaScale(toggleOn() ? eng::Vec3::one() : noAutoScale);
    IsAutoAttackArea();
}

// ---- ranges and the fire line ----

float WeaponManager::GetFireLineLengh(WeaponType type, int lv) const {
    const WeaponEntity* row = rowOf(type);
    if (!row) return 0;
    // With a range of 300, a canvas scale of 0.5 and a stage scale of 1.5, the length is 150, and
    // 100 for a shooting weapon.
    float length = row->GetRange(lv) * canvasScaleX(*gameController);
    if (isShooting(*row)) length /= stageScaleX(*gameController);
    return length;
}

// Takes the shorter of the ranges looked up with the weapon's Lv and with LvData().Lv: 400 and 300
// give 300. Without app data both lookups are the same. The result carries no canvas or stage
// scale; callers apply those.
float WeaponManager::AutoFireLengh() const {
    Weapon* automatic = AutoWeapon();
    AppData* app = AppData::Instance();
    if (!automatic) return 0;
    const int userLv = app ? app->LvData().Lv : automatic->Lv;
    return std::min(automatic->weapon->GetRange(automatic->Lv), automatic->weapon->GetRange(userLv));
}

// The first hit that decides ends the walk, so the order matters: another enemy, then the target,
// then a wall is clear; a wall before the target is not.
bool WeaponManager::FireLineClear(const std::vector<eng::RaycastHit2D>& hits, const eng::Transform* enemy) {
    for (const eng::RaycastHit2D& hit : hits) {
        if (!hit.collider) return false;
        const eng::GameObject& obj = hit.collider->gameObject();
        const int layer = obj.layer();
        if (layer == static_cast<int>(Layer::UI)) {
            const bool dark = obj.CompareTag("Dark") || obj.name == "Dark";
            // Darkness blocks only when it has no parent tagged "Floor"; other objects on the UI
            // layer are passed over.
            if (dark && !my_library::SelectParentByTag(&hit.collider->transform(), "Floor")) return false;
            continue;
        }
        if (layer == static_cast<int>(Layer::Enemy1F) || layer == static_cast<int>(Layer::Enemy2F)) {
            // Other enemies do not shield the target. With a null enemy this never matches, so the
            // result is false.
            if (enemy && hit.transform == enemy) return true;
            continue;
        }
        return false;
    }
    // The cast ended without meeting the target, so it is out of reach.
    return false;
}

bool WeaponManager::fireLineCheck(WeaponType type, int lv, eng::Vec3 enemyPos, const eng::Transform* enemy,
                                  std::optional<float> rayLengh) {
    const WeaponEntity* row = rowOf(type);
    if (!row || !IsAttackWeapon(static_cast<int>(type))) {
        eng::LogDebug(static_cast<int>(type), "のFireLineCheck");
        return false;
    }
    IPlayerView* view = gameController->PlayerView();
    const int floor = view ? view->nowFloor() : 1;
    // Only the layers of the player's floor are cast against, so walls and enemies of the other
    // floor neither block nor count.
    int mask =
        floor == 1
            ? bit(Layer::Enemy1F) | bit(Layer::Wall1F) | bit(Layer::SideWall1F) | bit(Layer::HardGimmick1F)
            : bit(Layer::Enemy2F) | bit(Layer::Wall2F) | bit(Layer::SideWall2F) | bit(Layer::HardGimmick2F);
    // In the dark the darkness masks (layer UI) block the line too.
    if (gameController->IsInDark()) mask |= bit(Layer::UI);
    WeaponHud* h = hud();
    const eng::Vec3 origin = h ? h->PlayerBodyAreaPos() : eng::Vec3{};
    const eng::Vec3 to = enemyPos - origin;
    const eng::Vec2 direction = eng::Vec2{to.x, to.y}.normalized();
    float length = 0;
    // The automatic attack passes its own length, scaled here by the player's lossy scale. The
    // touch attack passes none and gets the range from GetFireLineLengh.
    if (rayLengh) {
        const eng::RectTransform* playerRect = gameController->PlayerRect.Get();
        length = *rayLengh * (playerRect ? playerRect->lossyScale().x : 1.0f);
        if (isShooting(*row)) length /= stageScaleX(*gameController);
    } else {
        length = GetFireLineLengh(type, lv);
    }
    std::vector<eng::RaycastHit2D> hits;
    // A shot is tested with a box as wide as its bullet, so a gap that a thin ray would pass can
    // still block it. Other weapons need only the ray.
    if (isShooting(*row)) {
        eng::Vec2 size{1, 1};
        switch (row->OptionType) {
            case 2:
                size = {templateBoxWidth(h ? h->MachineGunBulletTemplate
                                           : WeaponHud::DefaultMachineGunBulletTemplate),
                        1};
                break;
            case 3:
                size = {templateBoxWidth(h ? h->ArrowBulletTemplate : WeaponHud::DefaultArrowBulletTemplate),
                        1};
                break;
            case 4:
                // The laser is measured on the live bullet instead of a template. Without one the
                // size stays 1 by 1, and the height is never below 1.
                if (LaserGunBullet* laser = h ? h->RealLaserGun.Get() : nullptr) {
                    const eng::Vec2 c = laser->thisCollider ? laser->thisCollider->size() : eng::Vec2{1, 1};
                    size = {c.x, std::max(1.0f, c.y)};
                }
                break;
            case 1:
                size = {templateBoxWidth(h ? h->SlingshotBulletTemplate
                                           : WeaponHud::DefaultSlingshotBulletTemplate),
                        1};
                break;
            default:
                eng::LogDebug(static_cast<int>(type), "のFireLineCheck: option_type ", row->OptionType);
                size = {templateBoxWidth(h ? h->SlingshotBulletTemplate
                                           : WeaponHud::DefaultSlingshotBulletTemplate),
                        1};
                break;
        }
        // Template sizes are unscaled: a bullet 20 wide at a canvas scale of 0.5 is cast as 10 by
        // 0.5.
        const float scale = canvasScaleX(*gameController);
        size = {size.x * scale, size.y * scale};
        const float angle = MyMath::GetRotateZByDirection(eng::Vec3{direction.x, direction.y, 0});
        hits = eng::Physics2D::BoxCastAll({origin.x, origin.y}, size, angle, direction, length, mask);
    } else {
        hits = eng::Physics2D::RaycastAll({origin.x, origin.y}, direction, length, mask);
    }
    return FireLineClear(hits, enemy);
}

// ---- noticing, aiming, firing, holding ----

void WeaponManager::checkAutoAttack(eng::GameObject& other) {
    if (gameController->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    IPlayerView* view = gameController->PlayerView();
    const int floor = view ? view->nowFloor() : 1;
    if (other.layer() != enemyLayerOf(floor)) return;
    // Contacts during a running attack are ignored; otherwise each one would restart the aim.
    if (AutoAttackingFlag()) return;
    if (Player* player = gameController->PlayerData; player && player->NoOperationFlag()) return;
    // Tested here as well, because the collider is enabled by the area scale and not by the
    // toggle.
    if (!toggleOn()) return;
    Weapon* automatic = AutoWeapon();
    IEnemyManager* enemies = gameController->Enemies();
    // If any of these conditions fails, the contact leads to the short miss pause instead of an
    // attack.
    if (!blindnessStopAuto && (autoWeaponPattern == 1 || autoWeaponPattern == 2) && automatic &&
        automatic->Interactable() && enemies && enemies->CheckAutoAttackValue(std::nullopt))
        startAutoAttack();
    else
        missAutoAttack();
}

void WeaponManager::missAutoAttack() {
    // A pause already running is not prolonged by further contacts.
    if (missAutoAttackTimer) return;
    // Closes the area for MISS_AUTO_TIME, after which autoStep opens it again. This limits how
    // often a refused contact is examined.
    setAreaScale(autoIntervalScale);
    if (WeaponHud* h = hud())
        if (auto* c = h->AutoAttackAreaCollider.Get()) c->SetEnabled(false);
    missAutoAttackTimer.emplace(MISS_AUTO_TIME);
}

// Begins the aim phase: the area closes so that no further contact is noticed, and the target
// circle is put on the player, from where autoAimStep moves it to the enemy.
void WeaponManager::startAutoAttack() {
    setAreaScale(autoIntervalScale);
    WeaponHud* h = hud();
    if (h) {
        if (auto* c = h->AutoAttackAreaCollider.Get()) c->SetEnabled(false);
        if (auto* circle = h->TargetCircleAnime.Get()) {
            if (eng::Transform* parent = circle->transform().parent())
                parent->SetPosition(h->PlayerBodyAreaPos());
            if (circle->HasState("TargetCircle")) circle->Play("TargetCircle");
        }
    }
    AppData* app = AppData::Instance();
    const int targetTime = app ? app->LvData().AutoTargetTime : 0;
    // The division is between integers: 1000 ms gives 16 ms per tick, so the 60 ticks take 960 ms.
    float period = static_cast<float>(targetTime / AUTO_AIM_TICKS);
    // A level row whose aim time is below 60 ms would make an aim of 0 ms: one frame at least.
    if (period <= 0) period = 1000.0f / static_cast<float>(std::max(1, eng::Application::targetFrameRate()));
    AutoAttackTimer.emplace(period);
}

void WeaponManager::autoAimStep(int64_t) {
    IEnemyManager* enemies = gameController->Enemies();
    WeaponHud* h = hud();
    if (!enemies || !enemies->IsTargetEnemy()) {
        // The attack is not dropped directly. An end timer of 0 keeps AutoAttackingFlag true, so
        // that StopAutoAttack, called from autoStep, does the full clean-up instead of returning
        // early.
        AutoAttackTimer.reset();
        autoAttackEndTimer.emplace(0.0f);
        if (h) playDefault(h->TargetCircleAnime);
        return;
    }
    // The count can pass 60 after a slow frame; the limit keeps the circle from shooting past the
    // target.
    const int64_t ticks = std::min<int64_t>(AutoAttackTimer->Count(), AUTO_AIM_TICKS);
    if (h)
        if (auto* circle = h->TargetCircleAnime.Get())
            if (eng::Transform* parent = circle->transform().parent()) {
                const eng::Vec3 from = h->PlayerBodyAreaPos();
                // The circle lies at ticks / 60 of the way: at tick 15 a quarter, at tick 60 on
                // the enemy. Both ends are read anew each step, so it keeps up with a moving
                // player and enemy.
                parent->SetPosition(from + (enemies->TargetEnemyPos() - from) *
                                               (static_cast<float>(ticks) / AUTO_AIM_TICKS));
            }
    if (ticks < AUTO_AIM_TICKS) return;
    AutoAttackTimer.reset();
    Weapon* automatic = AutoWeapon();
    // Weapon and fire line are tested again, since either may have changed during the aim.
    if (automatic && automatic->Interactable() &&
        fireLineCheck(automatic->Type(), automatic->Lv, enemies->TargetEnemyPos(), enemies->TargetEnemy(),
                      AutoFireLengh())) {
        autoFire();
        return;
    }
    autoAttackEndTimer.emplace(0.0f);
    if (h) playDefault(h->TargetCircleAnime);
    if (automatic && automatic->IsEmpty()) showEmpty();
}

// Fires once the aim is complete and sets the timer of the next phase. Without that timer the
// attack would no longer count as running and StopAutoAttack would skip the clean-up.
void WeaponManager::autoFire() {
    Weapon* automatic = AutoWeapon();
    if (!automatic) return;
    const WeaponType type = automatic->Type();
    if (type == WeaponType::ShockWave) {
        automatic->Use(UseWeaponPattern::Auto);
        autoAttackEndTimer.emplace(1000.0f);
    } else if (isHoldWeapon(type)) {
        // The weapon stays pressed until StopAutoAttack lifts it; autoHoldStep decides at each
        // poll whether the fire goes on.
        automatic->PointerDown(UseWeaponPattern::Auto);
        autoMachinGunTimer.emplace(AUTO_HOLD_POLL);
    } else if (isShooting(*automatic->weapon)) {
        automatic->Use(UseWeaponPattern::Auto);
        // Set before the stock is examined, because StopAutoAttack below acts only while a phase
        // timer is running.
        autoAttackEndTimer.emplace(automatic->Interval());
        if (automatic->IsEmpty()) {
            // The order counts: the emptied weapon is released first, then a new one is chosen,
            // and only then are music and area brought in line with that choice.
            StopAutoAttack();
            setAutoWeapon();
            changeBgm();
            IsAutoAttackArea();
            showEmpty();
        }
    } else {
        automatic->Use(UseWeaponPattern::Auto);
        // Adds 400 ms to the interval, so an interval of 600 reopens the area after 1000 ms.
        autoAttackEndTimer.emplace(automatic->Interval() + 400.0f);
    }
}

// Needs autoMachinGunTimer to be set. The circle follows the target on each call, but whether to
// go on firing is decided only when the poll time has elapsed.
void WeaponManager::autoHoldStep() {
    IEnemyManager* enemies = gameController->Enemies();
    WeaponHud* h = hud();
    const bool hasTarget = enemies && enemies->IsTargetEnemy();
    auto followTarget = [&] {
        if (!hasTarget || !h) return;
        if (auto* circle = h->TargetCircleAnime.Get())
            if (eng::Transform* parent = circle->transform().parent())
                parent->SetPosition(enemies->TargetEnemyPos());
    };
    if (autoMachinGunTimer->CheckElapd()) {
        Weapon* automatic = AutoWeapon();
        // Matters for the laser gun alone, which must still have an active beam; for other types
        // it is true.
        const bool laserOn = !automatic || automatic->Type() != WeaponType::LaserGun ||
                             (h && h->RealLaserGun && h->RealLaserGun->IsActive());
        // hasTarget comes first, so the enemy manager is not used when it is null or has no
        // target.
        const bool goOn = hasTarget && automatic &&
                          fireLineCheck(automatic->Type(), automatic->Lv, enemies->TargetEnemyPos(),
                                        enemies->TargetEnemy(), AutoFireLengh()) &&
                          automatic->Interactable() && automatic->IsPointerDown && !isStopAuto && laserOn;
        if (!goOn) {
            autoMachinGunTimer.reset();
            // The weapon is not lifted here; that happens in StopAutoAttack when the 400 ms are
            // over.
            autoAttackEndTimer.emplace(400.0f);
            if (automatic && automatic->IsEmpty()) showEmpty();
            // The stop request is used up by the hold it ended, so it does not cut short the next
            // one.
            isStopAuto = false;
        }
    }
    followTarget();
}

// Advances one phase per call. A miss pause comes before everything else and holds the other
// timers' steps back until it is over.
void WeaponManager::autoStep() {
    if (missAutoAttackTimer) {
        if (missAutoAttackTimer->CheckElapd()) {
            missAutoAttackTimer.reset();
            // The toggle is read when the pause ends, so a switch made during it decides whether
            // the area opens.
            setAreaScale(toggleOn() ? eng::Vec3::one() : noAutoScale);
            IsAutoAttackArea();
        }
        return;
    }
    if (AutoAttackTimer) {
        if (const int64_t ticks = AutoAttackTimer->ResetCount(); ticks > 0) autoAimStep(ticks);
    } else if (autoMachinGunTimer) {
        autoHoldStep();
    } else if (autoAttackEndTimer && autoAttackEndTimer->CheckElapd()) {
        StopAutoAttack();
    }
}

void WeaponManager::StopAutoAttack() {
    // Without a running attack nothing is touched; a miss pause in particular runs to its end.
    if (!AutoAttackingFlag()) return;
    if (Weapon* automatic = AutoWeapon()) automatic->PointerUp();
    if (WeaponHud* h = hud()) {
        playDefault(h->TargetCircleAnime);
        playDefault(h->ErrorTargetAnime);
    }
    missAutoAttackTimer.reset();
    AutoAttackTimer.reset();
    autoAttackEndTimer.reset();
    autoMachinGunTimer.reset();
    gameController->AutoLastTargetPos.reset();
    // Must come before IsAutoAttackArea, which leaves the interval scale as it is; the area would
    // otherwise stay closed after the attack.
    setAreaScale(toggleOn() ? eng::Vec3::one() : noAutoScale);
    IsAutoAttackArea();
}

// ---- the touch attack ----

void WeaponManager::TouchEnemy(eng::Collider2D& hit) {
    // A running automatic attack takes precedence over touches.
    if (AutoAttackingFlag()) return;
    Weapon* selected = SelectedWeapon();
    if (!selected || !selected->IsAttack()) return;
    if (!selected->Interactable()) {
        if (selected->IsEmpty()) showEmpty();
        return;
    }
    // The object tagged "Script" carries the aim interface, the one tagged "Parent" gives the
    // position for the distance test. Without a "Parent" the script object's position is used.
    eng::Transform* parent = my_library::SelectParentByTag(&hit.transform(), "Parent");
    eng::Transform* script = my_library::SelectParentByTag(&hit.transform(), "Script");
    IAimTarget* enemy = script ? script->gameObject().GetComponent<IAimTarget>() : nullptr;
    if (!enemy) return;
    const eng::Transform* enemyObject = parent ? parent : &script->gameObject().transform();
    IPlayerView* view = gameController->PlayerView();
    const int floor = view ? view->nowFloor() : 1;
    const eng::RectTransform* playerRect = gameController->PlayerRect.Get();
    const eng::Vec3 playerPos = playerRect ? playerRect->position() : eng::Vec3{};
    const eng::Vec3 d = enemyObject->position() - playerPos;
    // A cheap test in x and y before the cast; an enemy out of range or on another floor leaves
    // target and marks unchanged.
    if (eng::Vec2{d.x, d.y}.magnitude() > GetFireLineLengh(selected->Type(), selected->Lv) ||
        enemy->AimFloor() != floor)
        return;
    const bool clear = fireLineCheck(selected->Type(), selected->Lv, enemy->BodyAreaPos(), enemy->AimBody());
    IEnemyManager* enemies = gameController->Enemies();
    WeaponHud* h = hud();
    eng::Animator* circle = h ? h->TargetCircleAnime.Get() : nullptr;
    eng::Animator* error = h ? h->ErrorTargetAnime.Get() : nullptr;
    const bool errorShown = error && AnimatorUtil::IsPlay(*error, "TargetCircle");
    const bool isTarget = enemies && enemies->IsEqualKey(enemy->AimSceneId(), enemy->AimSequenceNo());
    // Aims anew for a different enemy, when no target timer runs, or when the error mark disagrees
    // with the line: shown although clear, or absent although blocked. Otherwise repeated touches
    // would restart the circle animation each time.
    if (!isTarget || !(h && h->targetTimer) || errorShown == clear) {
        if (enemies) enemies->ChangeTargetKey(enemy->AimSceneId(), enemy->AimSequenceNo());
        if (h) {
            h->targetTimer.reset();
            h->targetRotateTimer.reset();
        }
        if (circle) {
            if (circle->HasState("TargetCircle")) AnimatorUtil::Restart(*circle, "TargetCircle");
            if (eng::Transform* p = circle->transform().parent()) p->SetPosition(enemy->BodyAreaPos());
        }
    }
    // The target is asked for after the key change above, so the weapon is used only if the
    // manager now has one.
    if (clear && enemies && enemies->IsTargetEnemy()) {
        if (error && error->HasState("Default")) AnimatorUtil::Restart(*error, "Default");
        if (isHoldWeapon(selected->Type()))
            selected->PointerDown(UseWeaponPattern::Touch);
        else
            selected->Use(UseWeaponPattern::Touch);
    } else {
        if (error && error->HasState("TargetCircle")) AnimatorUtil::Play(*error, "TargetCircle");
        // When the line is blocked, a held weapon is let go so that it does not keep firing at the
        // obstacle.
        if (isHoldWeapon(selected->Type())) PointerUpAllWeapon();
    }
}
