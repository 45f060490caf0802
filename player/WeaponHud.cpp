/*
 * Connects the weapon buttons, menu and target circle on screen to the stage's WeaponManager, and
 * works out where a shot is aimed. Start attaches the listeners; each handler then looks up the
 * controller and manager afresh and does nothing if they are missing. Presses pass only during
 * play, while releases always pass, so the shared isPointerDown flag is cleared. LateUpdate drives
 * the target circle, the laser and the hammer once the stage's startFlag is set. The menu keeps no
 * state of its own: it is read back from the panel and the scale of its parts.
 */
#include "player/WeaponHud.h"

#include "core/AnimatorUtil.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventTrigger.h"
#include "player/AutoAttackArea.h"
#include "player/PlayerParts.h"
#include "player/WeaponManager.h"
#include "player/weapons/LaserGunBullet.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "screens/ChangeColorGuage.h"
#include "screens/QuarterCircleButton.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(WeaponHud);

namespace {
// Null when there is no controller or when its weapons object is not a WeaponManager, so callers
// must test the result.
WeaponManager* managerOf(IStage* gc) { return gc ? dynamic_cast<WeaponManager*>(gc->Weapons()) : nullptr; }

// Checks for the state first, so an animator that lacks it is left as it is.
void playState(const eng::Handle<eng::Animator>& anime, const std::string& state) {
    if (auto* a = anime.Get(); a && a->HasState(state)) a->Play(state);
}
}  // namespace

// Binds each member and handler to the name by which scene data refers to it; renaming a string
// breaks the link to data that uses the old one.
void WeaponHud::Fields(eng::Schema<WeaponHud>& s) {
    s("SelectWeaponButton", &WeaponHud::SelectWeaponButton);
    s("SpecialWeaponButton", &WeaponHud::SpecialWeaponButton);
    s("SelectWeaponButtonImage", &WeaponHud::SelectWeaponButtonImage);
    s("SelectWeaponGuageCircle", &WeaponHud::SelectWeaponGuageCircle);
    s("SelectStockText", &WeaponHud::SelectStockText);
    s("SelectWeaponAutoImage", &WeaponHud::SelectWeaponAutoImage);
    s("SelectedBrokenImage", &WeaponHud::SelectedBrokenImage);
    s("SpecialWeaponAutoImage", &WeaponHud::SpecialWeaponAutoImage);
    s("SpecialWeaponGuageCircle", &WeaponHud::SpecialWeaponGuageCircle);
    s("ChangeWeaponMenuButton", &WeaponHud::ChangeWeaponMenuButton);
    s("changeWeaponMenuPanel", &WeaponHud::changeWeaponMenuPanel);
    s("ChangeWeaponMenuParent", &WeaponHud::ChangeWeaponMenuParent);
    s("usePortionMenuParent", &WeaponHud::usePortionMenuParent);
    s("changeMenuImageArray", &WeaponHud::changeMenuImageArray);
    s("SelectWeaponButtonArray", &WeaponHud::SelectWeaponButtonArray);
    s("UsePortionButtonArray", &WeaponHud::UsePortionButtonArray);
    s("autoAttackButtonValue", &WeaponHud::autoAttackButtonValue);
    s("AutoAttackAreaRect", &WeaponHud::AutoAttackAreaRect);
    s("AutoAttackAreaTrigger", &WeaponHud::AutoAttackAreaTrigger);
    s("AutoAttackAreaCollider", &WeaponHud::AutoAttackAreaCollider);
    s("EmptyEffect", &WeaponHud::EmptyEffect);
    s("TargetCircleAnime", &WeaponHud::TargetCircleAnime);
    s("ErrorTargetAnime", &WeaponHud::ErrorTargetAnime);
    s("SlingshotBulletTemplate", &WeaponHud::SlingshotBulletTemplate);
    s("MachineGunBulletTemplate", &WeaponHud::MachineGunBulletTemplate);
    s("ArrowBulletTemplate", &WeaponHud::ArrowBulletTemplate);
    s("ShockWaveTemplate", &WeaponHud::ShockWaveTemplate);
    s("ShockWaveParticleTemplate", &WeaponHud::ShockWaveParticleTemplate);
    s("BombTemplate", &WeaponHud::BombTemplate);
    s("MineTemplate", &WeaponHud::MineTemplate);
    s("ExplosionTemplate", &WeaponHud::ExplosionTemplate);
    s("RadioCasseteTemplate", &WeaponHud::RadioCasseteTemplate);
    s("RealLaserGun", &WeaponHud::RealLaserGun);
    s("RealHammer", &WeaponHud::RealHammer);
    s("ShowSlingshotLessInfo", &WeaponHud::ShowSlingshotLessInfo);
    s.Method("OnClick_SelectWeaponButton", &WeaponHud::OnClick_SelectWeaponButton);
    s.Method("OnClick_SpecialWeaponButton", &WeaponHud::OnClick_SpecialWeaponButton);
    s.Method("PointerDown_SelectWeaponButton", &WeaponHud::PointerDown_SelectWeaponButton);
    s.Method("PointerDown_SpecialWeaponButton", &WeaponHud::PointerDown_SpecialWeaponButton);
    s.Method("PointerUp_SelectWeaponButton", &WeaponHud::PointerUp_SelectWeaponButton);
    s.Method("PointerUp_SpecialWeaponButton", &WeaponHud::PointerUp_SpecialWeaponButton);
    s.Method("OnClick_ChangeWeaponMenuButton", &WeaponHud::OnClick_ChangeWeaponMenuButton);
    s.Method("OnValueChange_AutoAttackButton", &WeaponHud::OnValueChange_AutoAttackButton);
}

// The caller passes a pointer to the path member it wants, so one function serves every template.
// The fallback path counts only when no HUD is found; a HUD's own path is used as it is. A failed
// load is logged under the caller's name and returns null.
std::shared_ptr<const eng::Template> WeaponHud::LoadTemplate(const IStage* gc, std::string WeaponHud::*field,
                                                             const std::string& fallback, const char* who) {
    const WeaponHud* hud = gc ? Of(*gc) : nullptr;
    const std::string& path = hud ? hud->*field : fallback;
    auto tpl = eng::Resources::Load<eng::Template>(path);
    if (!tpl) eng::LogWarning(who, ": no template ", path);
    return tpl;
}

// The stage's own object comes first; the search through the scene is for a HUD placed elsewhere.
WeaponHud* WeaponHud::Of(const IStage& gc) {
    if (auto* h = gc.StageObject().GetComponent<WeaponHud>()) return h;
    return eng::GameObject::FindObjectOfType<WeaponHud>();
}

// Looks the stage up on first use and keeps a handle. While the handle is empty each call tries
// again, so calling this before the stage exists does no lasting harm. The cast is needed because
// const methods fill the cache.
IStage* WeaponHud::controller() const {
    if (!gameController) {
        auto* self = const_cast<WeaponHud*>(this);
        self->gameController = gameObject().GetComponent<IStage>();
        if (!self->gameController) self->gameController = eng::GameObject::FindObjectOfType<IStage>();
    }
    return gameController.Get();
}

bool WeaponHud::isPlaying() const {
    IStage* gc = controller();
    return gc && gc->NowGameStatus() == ConstValue::GameStatus::Playing;
}

void WeaponHud::Start() {
    (void)controller();
    addPointerHandlers();
}

// Adds listeners without removing earlier ones, so it must run once per HUD; Start does that. The
// lambdas hold a handle instead of this, so an event that arrives after the HUD is gone is
// ignored.
void WeaponHud::addPointerHandlers() {
    eng::Handle<WeaponHud> self(this);
    auto add = [self](eng::GameObject* button, void (WeaponHud::*down)(), void (WeaponHud::*up)()) {
        if (!button) return;
        auto* trigger = button->GetComponent<eng::EventTrigger>();
        // A button without an EventTrigger gets one, so the scene need not supply it.
        if (!trigger) trigger = button->AddComponent<eng::EventTrigger>();
        trigger->AddListener(eng::EventTriggerType::PointerDown, [self, down](eng::PointerEventData&) {
            if (WeaponHud* h = self.Get()) (h->*down)();
        });
        trigger->AddListener(eng::EventTriggerType::PointerUp, [self, up](eng::PointerEventData&) {
            if (WeaponHud* h = self.Get()) (h->*up)();
        });
    };
    auto click = [self](void (WeaponHud::*fn)()) {
        return [self, fn] {
            if (WeaponHud* h = self.Get()) (h->*fn)();
        };
    };
    if (auto* b = SelectWeaponButton.Get())
        b->onClick.AddListener(click(&WeaponHud::OnClick_SelectWeaponButton));
    if (auto* b = ChangeWeaponMenuButton.Get())
        b->onClick.AddListener(click(&WeaponHud::OnClick_ChangeWeaponMenuButton));
    // The toggle is connected only if the controller is found at this moment. The bool is ignored
    // because the handler reads isOn itself.
    if (IStage* gc = controller(); gc && gc->AutoAttackButton) {
        gc->AutoAttackButton->onValueChanged.AddListener([self](bool) {
            if (WeaponHud* h = self.Get()) h->OnValueChange_AutoAttackButton();
        });
    }
    add(SelectWeaponButton ? &SelectWeaponButton->gameObject() : nullptr,
        &WeaponHud::PointerDown_SelectWeaponButton, &WeaponHud::PointerUp_SelectWeaponButton);
    // The special button is a container: presses and clicks belong to its descendant tagged
    // "Button", and without that one it stays unconnected.
    eng::Transform* special =
        SpecialWeaponButton ? my_library::SelectChildByTag(SpecialWeaponButton.Get(), "Button") : nullptr;
    add(special ? &special->gameObject() : nullptr, &WeaponHud::PointerDown_SpecialWeaponButton,
        &WeaponHud::PointerUp_SpecialWeaponButton);
    if (auto* b = special ? special->gameObject().GetComponent<QuarterCircleButton>() : nullptr)
        b->onClick.AddListener(click(&WeaponHud::OnClick_SpecialWeaponButton));
}

// ---- aim ----

eng::RectTransform* WeaponHud::PlayerBodyAreaRect() const {
    // Goes through the PlayerParts on the player's root at each call, so a player bound later is
    // picked up.
    IStage* gc = controller();
    auto* rect = gc ? gc->PlayerRect.Get() : nullptr;
    auto* parts = rect ? rect->gameObject().GetComponent<PlayerParts>() : nullptr;
    return parts ? parts->PlayerBodyAreaRect.Get() : nullptr;
}

// Falls back to the player's root, then to the origin, so aiming has a starting point even without
// a player.
eng::Vec3 WeaponHud::PlayerBodyAreaPos() const {
    if (eng::RectTransform* body = PlayerBodyAreaRect()) return body->position();
    IStage* gc = controller();
    auto* rect = gc ? gc->PlayerRect.Get() : nullptr;
    return rect ? rect->position() : eng::Vec3{};
}

// Returns the direction of a shot for the way it was triggered. When no target can be used, it
// takes the held direction, else the facing, else straight up.
eng::Vec3 WeaponHud::GetWeaponRotate(UseWeaponPattern pattern) const {
    IStage* gc = controller();
    Player* player = gc ? gc->PlayerData : nullptr;
    const eng::Vec3 facing = player ? player->DirectionVector3 : eng::Vec3{0, 1, 0};
    const eng::Vec3 fallback = player && player->PlayerHoldDirection ? *player->PlayerHoldDirection : facing;
    const eng::Vec3 body = PlayerBodyAreaPos();
    // Flattens to the plane before normalizing, so depth does not shorten the aim. From a body at
    // (1, 1) to a target at (4, 5) the difference is (3, 4) and the result (0.6, 0.8).
    auto toward = [&](eng::Vec3 target) {
        eng::Vec3 d = target - body;
        d.z = 0;
        // A target exactly on the body has no direction and would leave nothing to normalize, so
        // the fallback is used.
        return d.magnitude() > 0 ? d.normalized() : fallback;
    };
    IEnemyManager* enemies = gc ? gc->Enemies() : nullptr;
    switch (pattern) {
        case UseWeaponPattern::Button:
            // A button shot ignores both enemies and the held direction.
            return facing;
        case UseWeaponPattern::Auto:
            // A live target wins; after it is gone, the remembered position keeps automatic fire
            // pointing the same way.
            if (enemies && enemies->IsTargetEnemy()) return toward(enemies->TargetEnemyPos());
            if (gc && gc->AutoLastTargetPos) return toward(*gc->AutoLastTargetPos);
            return fallback;
        case UseWeaponPattern::Touch: {
            const std::optional<int> finger = gc ? gc->StrikingFinger() : std::nullopt;
            if (!finger) return fallback;
            // With a target chosen, the finger only triggers the shot; its position matters only
            // without one.
            if (enemies && enemies->IsTargetEnemy()) return toward(enemies->TargetEnemyPos());
            for (const eng::Touch& t : eng::Input::touches()) {
                // Other fingers may be on the screen, for example one that steers, so only the
                // striking one is used. If it is no longer in the list, the loop ends and the
                // fallback applies.
                if (t.fingerId != *finger) continue;
                eng::Vec3 world(t.position);
                // Touches are in screen coordinates but the body position is in world coordinates,
                // so the point must be converted before the two are subtracted.
                if (eng::Camera* cam = eng::Camera::main()) world = cam->ScreenToWorldPoint(world);
                world.z = 0;
                return toward(world);
            }
            return fallback;
        }
        case UseWeaponPattern::FacingDirection:
            break;
    }
    return fallback;
}

// Expresses the aim of GetWeaponRotate as a Z rotation, so both agree for the same pattern.
float WeaponHud::GetWeaponDirection(UseWeaponPattern pattern) const {
    return MyMath::GetRotateZByDirection(PlayerBodyAreaPos(), GetWeaponRotate(pattern));
}

// ---- buttons ----

bool WeaponHud::anyStrikingTouch() const {
    IStage* gc = controller();
    return gc && gc->StrikingFinger().has_value();
}

void WeaponHud::OnClick_SelectWeaponButton() {
    if (!isPlaying()) return;
    if (WeaponManager* m = managerOf(controller())) m->OnClick_SelectWeaponButton();
}

void WeaponHud::OnClick_SpecialWeaponButton() {
    if (!isPlaying()) return;
    if (WeaponManager* m = managerOf(controller())) m->OnClick_SpecialWeaponButton();
}

void WeaponHud::PointerDown_SelectWeaponButton() {
    // isPointerDown is shared by both buttons, so while one is held a press on the other is
    // refused. A finger already striking on the field blocks both as well.
    if (!isPlaying() || anyStrikingTouch() || isPointerDown) return;
    isPointerDown = true;
    // The stage learns that a button is held before the weapon reacts to the press.
    if (IStage* gc = controller()) gc->SetWeaponButtonHeld(true);
    if (WeaponManager* m = managerOf(controller())) m->PointerDown_SelectWeapon();
}

void WeaponHud::PointerDown_SpecialWeaponButton() {
    if (!isPlaying() || anyStrikingTouch() || isPointerDown) return;
    isPointerDown = true;
    if (IStage* gc = controller()) gc->SetWeaponButtonHeld(true);
    if (WeaponManager* m = managerOf(controller())) m->PointerDown_SpecialWeapon();
}

// Deliberately has no play check: if play stops while the button is held, the release must still
// clear the flag, or each later press would be refused.
void WeaponHud::PointerUp_SelectWeaponButton() {
    isPointerDown = false;
    if (IStage* gc = controller()) gc->SetWeaponButtonHeld(false);
    if (WeaponManager* m = managerOf(controller()))
        if (Weapon* w = m->SelectedWeapon()) w->PointerUp();
}

void WeaponHud::PointerUp_SpecialWeaponButton() {
    isPointerDown = false;
    if (IStage* gc = controller()) gc->SetWeaponButtonHeld(false);
    // The special weapon may be absent, so it is tested before the release is passed on.
    if (WeaponManager* m = managerOf(controller()))
        if (m->SpecialWeapon) m->SpecialWeapon->PointerUp();
}

// ---- the change-weapon menu ----

int WeaponHud::ChangeWeaponPanelState() const {
    // 0 is closed, 1 shows the weapons and 2 the potions. Comparing the scale with exactly one
    // works because SwitchChangeWeaponPanel sets only one or zero.
    const eng::Image* panel = changeWeaponMenuPanel.Get();
    if (!panel || !panel->enabled()) return 0;
    const eng::Transform* weapons = ChangeWeaponMenuParent.Get();
    return weapons && weapons->localScale() == eng::Vec3::one() ? 1 : 2;
}

void WeaponHud::OnClick_ChangeWeaponMenuButton() {
    if (isPlaying()) SwitchChangeWeaponPanel();
}

// Without a pattern it steps from closed to weapons, to potions and back to closed. A given
// pattern must be 0, 1 or 2, as it also picks the icon from changeMenuImageArray.
void WeaponHud::SwitchChangeWeaponPanel(std::optional<int> pattern) {
    int state = 0;
    if (pattern) {
        state = *pattern;
    } else {
        const eng::Image* panel = changeWeaponMenuPanel.Get();
        const eng::Transform* weapons = ChangeWeaponMenuParent.Get();
        if (!panel || !panel->enabled())
            state = 1;
        else if (weapons && weapons->localScale() == eng::Vec3::one())
            state = 2;
        else
            state = 0;
    }
    if (auto* panel = changeWeaponMenuPanel.Get()) panel->SetEnabled(state != 0);
    // The two parts are hidden by zero scale, not deactivated, and that scale is what the next
    // call reads to find the current page. State 0 hides both.
    if (auto* weapons = ChangeWeaponMenuParent.Get())
        weapons->SetLocalScale(state == 1 ? eng::Vec3::one() : eng::Vec3::zero());
    if (auto* portions = usePortionMenuParent.Get())
        portions->SetLocalScale(state == 2 ? eng::Vec3::one() : eng::Vec3::zero());
    // An icon array shorter than the number of states leaves the old icon in place.
    if (auto* button = ChangeWeaponMenuButton.Get(); button && button->transform().childCount() > 0 &&
                                                     state < static_cast<int>(changeMenuImageArray.size()))
        if (auto* image = button->transform().GetChild(0)->gameObject().GetComponent<eng::Image>())
            image->SetSpriteByPath(changeMenuImageArray[static_cast<size_t>(state)]);
}

// Returns at once; the weapon itself changes two frames later.
void WeaponHud::ChangeWeapon(int i) { StartCoroutine(waitChangeWeapon(i)); }

eng::Routine WeaponHud::waitChangeWeapon(int i) {
    // The listeners go before the wait, so a second tap in those two frames cannot start another
    // change. Entries with fewer than two children are skipped because the button is the second
    // child.
    for (auto& entry : SelectWeaponButtonArray) {
        eng::RectTransform* button = entry.Get();
        if (!button || button->childCount() < 2) continue;
        if (auto* q = button->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>())
            q->RemoveListenerAll();
    }
    co_await eng::Wait::NextFrame();
    co_await eng::Wait::NextFrame();
    // The manager is looked up after the wait, so one that has gone in the meantime is not used.
    if (WeaponManager* m = managerOf(controller())) m->ChangeWeapon(i);
}

// ---- the automatic-attack switch ----

void WeaponHud::OnValueChange_AutoAttackButton() {
    IStage* gc = controller();
    const bool on = gc && gc->AutoAttackButton && gc->AutoAttackButton->isOn();
    if (eng::RectTransform* knob = autoAttackButtonValue.Get()) {
        // Stops a slide still under way, so that quick toggling does not leave two tweens pulling
        // the knob to opposite sides.
        eng::Tween::Stop(&knob->gameObject());
        eng::TweenArgs args;
        args.x = on ? 9.0f : -9.0f;
        args.time = 1;
        args.islocal = true;
        eng::Tween::MoveTo(&knob->gameObject(), args);
    }
    // The manager is told even when the knob is missing: the picture is optional, the switch is
    // not.
    if (WeaponManager* m = managerOf(gc)) m->OnValueChange_AutoAttackButton();
}

// ---- the target circle ----

void WeaponHud::targetCircleUpdate() {
    eng::Animator* circle = TargetCircleAnime.Get();
    // The animation state serves as the on switch: unless "TargetCircle" is playing, nothing below
    // runs.
    if (!circle || !AnimatorUtil::IsPlay(*circle, "TargetCircle")) return;
    IStage* gc = controller();
    WeaponManager* m = managerOf(gc);
    IEnemyManager* enemies = gc ? gc->Enemies() : nullptr;
    const bool hasTarget = enemies && enemies->IsTargetEnemy();
    // With neither automatic attack nor a target, the circle and the error mark both go back to
    // rest, and the target key is cleared so that no old choice remains.
    if (!(m && m->AutoAttackingFlag()) && !hasTarget) {
        playState(TargetCircleAnime, "Default");
        playState(ErrorTargetAnime, "Default");
        targetTimer.reset();
        targetRotateTimer.reset();
        if (enemies) enemies->ChangeTargetKey(0, 0);
        return;
    }
    // While the manager's AutoAttackTimer is set, or no target exists, the circle stays where it
    // is. Past this line enemies is not null, because hasTarget requires it.
    if ((m && m->AutoAttackTimer) || !hasTarget) return;
    // The countdown starts when the appearing animation has ended, and only once. Both timers
    // share one start time, so turning and disappearing stay in step.
    if (AnimatorUtil::IsEnd(*circle) && !targetTimer) {
        const Timer::TimePoint now = Timer::Now();
        targetTimer.emplace(now, TARGET_TIME);
        targetRotateTimer.emplace(now, TARGET_ROTATE_TIME);
    }
    // The parent is moved and the circle itself is turned, so position and rotation do not disturb
    // each other.
    if (eng::Transform* parent = circle->transform().parent())
        parent->SetPosition(enemies->TargetCirclePos());
    // Several steps may have passed since the last frame; adding them together keeps the pace even
    // on slow frames. Three steps turn the circle by 135 degrees, eight make a full turn.
    if (targetRotateTimer)
        if (const int64_t ticks = targetRotateTimer->ResetCount(); ticks > 0) {
            eng::Vec3 e = circle->transform().localEulerAngles();
            e.z += static_cast<float>(ticks) * 45.0f;
            circle->transform().SetLocalEulerAngles(e);
        }
    // When the time is up the circle disappears but the target key is kept, unlike above. Leaving
    // the "TargetCircle" state also makes the next call return at once.
    if (targetTimer && targetTimer->CheckElapd()) {
        playState(TargetCircleAnime, "Default");
        playState(ErrorTargetAnime, "Default");
        targetTimer.reset();
        targetRotateTimer.reset();
    }
}

void WeaponHud::LateUpdate() {
    IStage* gc = controller();
    if (!gc || !gc->startFlag) return;
    // The circle moves only during play, but the laser and hammer below are updated in other
    // states too, once the stage has started.
    if (isPlaying()) targetCircleUpdate();
    if (LaserGunBullet* laser = RealLaserGun.Get()) {
        // Passes on the player canvas's current sorting order at each update, so the laser follows
        // a change of the player's layer; without a canvas it is 0.
        const int order = gc->PlayerCanvas ? gc->PlayerCanvas->sortingOrder : 0;
        laser->UpdateValue(order);
    }
    if (PlayerSwingHammer* swing = RealHammer.Get()) {
        const int order = gc->PlayerCanvas ? gc->PlayerCanvas->sortingOrder : 0;
        swing->UpdateValue(order);
    }
}
