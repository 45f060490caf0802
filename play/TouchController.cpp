/*
 * Turns the engine's touch list into steering, weapon strikes and gimmick switches. playingAther
 * walks the touches: a new one goes through beganTouch, which tries the keyboard finger, the UI,
 * the world and empty ground in that order, and later phases act on the role stored in
 * touchActionList. Steering passes through beganMove, which sets ControllerCenterPos, to move,
 * which reads it. Init must come first, as it picks the stick mode and builds the arrow manager;
 * playingAther and StoppedTouches repeat it to catch a changed setting.
 */
#include "play/TouchController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "play/GameController.h"
#include "player/Player.h"
#include "stage/IGimmick.h"
#include "stage/IWeaponManager.h"

ENG_REGISTER_COMPONENT(TouchController);

namespace {
using Layer = ConstValue::GameLayer;

constexpr auto bit = ConstValue::LayerBit;

/// The IGimmick of the nearest ancestor tagged "Script" (the collider's own object included).
IGimmick* gimmickOf(eng::Collider2D& hit) {
    eng::GameObject* script = MyLibrary::SelectParentByTag(&hit.gameObject(), "Script");
    return script ? script->GetComponent<IGimmick>() : nullptr;
}
}  // namespace

TouchController* TouchController::Of(const GameController& gc) {
    if (auto* t = gc.gameObject().GetComponent<TouchController>()) return t;
    return eng::GameObject::FindObjectOfType<TouchController>();
}

eng::Vec3 TouchController::CenterOf(const GameController& gc) {
    const TouchController* t = Of(gc);
    return t ? t->ControllerCenterPos : eng::Vec3::zero();
}

GameController* TouchController::controller() const { return gameController.Get(); }

void TouchController::Start() {
    if (auto* gc = gameObject().GetComponent<GameController>())
        gameController.Reset(gc);
    else
        gameController.Reset(eng::GameObject::FindObjectOfType<GameController>());
    Init();
}

bool TouchController::readFloatingMode() const {
    AppData* app = AppData::Instance();
    // Without app data the stick counts as fixed.
    return app && app->SaveData().IsPuniCon();
}

void TouchController::Init() {
    const bool floating = readFloatingMode();
    if (initialised && floating == floatingStick) return;
    const bool first = !initialised;
    initialised = true;
    floatingStick = floating;
    // The arrow manager is built for one mode, so a mode change replaces it. Before the first Init
    // the optional is empty, hence the checks elsewhere.
    crossCursolMgr.emplace(crossCursolImageList, floatingStick);
    AppData* app = AppData::Instance();
    eng::RectTransform* stick = ControllerRect.Get();
    // The mirrored layout puts the fixed stick on the other side (once: the scene's place is the base).
    if (first && stick && !floatingStick && app && app->SaveData().ControllerPosition() == 1)
        stick->anchoredPosition.x = -stick->anchoredPosition.x;
    if (auto* c = controllerCollider.Get()) c->SetEnabled(!floatingStick);
    if (!floatingStick && stick) controllerBasePos = stick->position();
    // Taken once, after any mirroring and before a floating drag can move the stick, so it keeps
    // the laid-out place.
    if (first && stick) keyStickBase = stick->position();
    restController();
    crossCursolMgr->ControllerImageInitColor();
}

int TouchController::inputUiLayerMask() { return bit(Layer::UI); }

// Floor 1 selects the first hard-gimmick layer, any other value the second. Enemy touch areas
// count only with a weapon equipped; otherwise a touch there can fall through to steering.
int TouchController::inputObjLayerMask(int playerFloor) const {
    int mask =
        bit(Layer::SoftGimmick) | (playerFloor == 1 ? bit(Layer::HardGimmick1F) : bit(Layer::HardGimmick2F));
    const GameController* gc = controller();
    if (gc && gc->WeaponMgr && gc->WeaponMgr->IsEquipWeapon()) mask |= bit(Layer::TouchArea);
    return mask;
}

// An empty result means no record at all, unlike a recorded none. It compares unequal to every
// role, so callers can test it directly.
std::optional<TouchController::touchAction> TouchController::RecordOf(int fingerId) const {
    auto it = touchActionList.find(fingerId);
    if (it == touchActionList.end()) return std::nullopt;
    return it->second;
}

bool TouchController::AnyRecord(touchAction action) const {
    return std::any_of(touchActionList.begin(), touchActionList.end(),
                       [&](const auto& r) { return r.second == action; });
}

// A missing canvas or a zero scale gives 1, because touchGimmck divides by the result.
float TouchController::canvasScaleX() const {
    const GameController* gc = controller();
    auto* canvas = gc ? gc->CanvasRect.Get() : nullptr;
    const float s = canvas ? canvas->localScale().x : 1.0f;
    return s != 0 ? s : 1.0f;
}

eng::Vec3 TouchController::screenToWorld(eng::Vec3 screen) const {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return screen;
    eng::Vec3 world = cam->ScreenToWorldPoint(screen);
    world.z = 0;
    return world;
}

// For the fixed stick this also undoes beganMove, which disables the hit area during a drag.
void TouchController::restController() {
    eng::RectTransform* stick = ControllerRect.Get();
    if (floatingStick) {
        if (stick) stick->SetLocalScale(eng::Vec3::zero());
        return;
    }
    if (stick) stick->SetLocalScale(eng::Vec3::one());
    if (auto* c = controllerCollider.Get()) c->SetEnabled(true);
}

void TouchController::releaseSelectedWeapon() {
    GameController* gc = controller();
    IWeaponManager* weapons = gc ? gc->WeaponMgr.get() : nullptr;
    if (!weapons || AnyRecord(touchAction::useWeapon) || isPointerDown || !weapons->HasSelectedWeapon())
        return;
    // An automatic attack is left running; playingAther ends with this method and would otherwise
    // cut the attack short.
    if (weapons->IsSelectedAutoAttacking()) return;
    weapons->SelectedWeaponPointerUp();
}

void TouchController::notTouch() {
    // The records go first: a leftover useWeapon entry would make releaseSelectedWeapon return
    // early.
    touchActionList.clear();
    restController();
    releaseSelectedWeapon();
}

void TouchController::placeKeyStick() {
    eng::RectTransform* stick = ControllerRect.Get();
    if (!stick) return;
    // The keys' finger goes down on the fixed stick where it stands now, or where the scene puts the
    // stick when it floats (so it shows there as under a finger).
    const eng::Vec3 c = floatingStick ? keyStickBase : stick->position();
    // The radius is half the stick's width times the canvas scale: a width of 200 at scale 1.5
    // gives 150.
    eng::Input::SetKeyStick({c.x, c.y}, stick->rect().width * 0.5f * canvasScaleX());
}

void TouchController::playingAther() {
    Init();
    placeKeyStick();
    GameController* gc = controller();
    Player* player = gc ? gc->PlayerData : nullptr;
    const auto& touches = eng::Input::touches();
    if (touches.empty() || !player) {
        notTouch();
    } else if (player->NoOperationFlag()) {
        // Knocked back, falling, or held by a gimmick: the fingers keep their roles (a steering finger
        // held through it steers again when control returns) but do nothing meanwhile; a striking one lets
        // go of the weapon until it moves again.
        trackTouches(touches);
        if (AnyRecord(touchAction::useWeapon) && gc->WeaponMgr && gc->WeaponMgr->HasSelectedWeapon())
            gc->WeaponMgr->SelectedWeaponPointerUp();
    } else {
        // Cleared when a finger steers, tries to steer or lifts from steering. Resetting the stick
        // regardless would hide a floating one, or re-enable the fixed one's hit area, in
        // mid-drag.
        bool release = true;
        const int count = std::min(static_cast<int>(touches.size()), MAX_TOUCH_COUNT);
        for (int i = 0; i < count; ++i) {
            const eng::Touch& touch = touches[static_cast<size_t>(i)];
            const eng::Vec3 pos(touch.position);
            const auto record = RecordOf(touch.fingerId);
            switch (touch.phase) {
                case eng::TouchPhase::Moved:
                case eng::TouchPhase::Stationary:
                    // A finger with no record, or with none or gimmick, matches neither branch, so
                    // sliding cannot give it a new role.
                    if (record == touchAction::move) {
                        move(pos);
                        release = false;
                    } else if (record == touchAction::useWeapon) {
                        movedUseWeapon(touch.fingerId, pos);
                    }
                    break;
                case eng::TouchPhase::Ended:
                case eng::TouchPhase::Canceled:
                    if (record == touchAction::useWeapon) {
                        if (gc->WeaponMgr) gc->WeaponMgr->SelectedWeaponPointerUp();
                    } else if (record == touchAction::move) {
                        restController();
                        release = false;
                    }
                    // Erased whatever the role was, or a finger that reuses the id could inherit
                    // it.
                    touchActionList.erase(touch.fingerId);
                    break;
                case eng::TouchPhase::Began:
                    beganTouch(touch, release);
                    break;
            }
        }
        if (release) restController();
    }
    if (!AnyRecord(touchAction::move) && crossCursolMgr) crossCursolMgr->ControllerImageInitColor();
    // Comes last, when fingers lifted in this frame have already lost their records.
    releaseSelectedWeapon();
}

// Runs only once playingAther has found a player, so gc and player are used unchecked. The first
// test that matches settles the touch.
void TouchController::beganTouch(const eng::Touch& touch, bool& release) {
    const int id = touch.fingerId;
    const eng::Vec3 pos(touch.position);
    GameController* gc = controller();
    Player* player = gc->PlayerData;
    if (id == eng::Input::kKeyboardFinger) {  // the keys steer, whatever lies under the stick
        beganMove(id, pos);
        release = false;
        return;
    }
    // The UI is tested in screen space ahead of the world, so a touch on a button does not reach
    // what lies behind it. Unless it lands on the fixed stick, it leaves no record and its later
    // phases do nothing here.
    if (eng::Collider2D* ui =
            eng::Physics2D::OverlapPoint(touch.position, eng::QueryFilter::Screen(inputUiLayerMask()))) {
        if (!floatingStick && ui->gameObject().CompareTag("Controller")) {
            beganMove(id, pos);
            release = false;
        }
        return;
    }
    // While a strike, a gimmick or a weapon button is held, a further finger skips the world test
    // and goes to the fallback below: it may steer a floating stick, but is inert with a fixed
    // one.
    const bool worldFree =
        !AnyRecord(touchAction::useWeapon) && !AnyRecord(touchAction::gimmick) && !isPointerDown;
    if (worldFree) {
        const eng::Vec3 world = screenToWorld(pos);
        if (eng::Collider2D* hit =
                eng::Physics2D::OverlapPoint({world.x, world.y}, inputObjLayerMask(player->nowFloor()))) {
            const int layer = hit->gameObject().layer();
            if (layer == static_cast<int>(Layer::TouchArea)) {
                beganTouchArea(id, *hit);
                return;
            }
            if (!ConstValue::IsGimmickLayer(layer)) {
                if (!floatingStick) touchActionList[id] = touchAction::none;
                return;
            }
            // A refusal falls through, so a floating stick can be put down on top of the gimmick.
            if (touchGimmck(id, pos, *hit)) return;
        }
    }
    // Empty ground, a refused gimmick, or the world not tested.
    if (floatingStick) {
        beganMove(id, pos);
        release = false;
    } else {
        touchActionList[id] = touchAction::none;
    }
}

// ControllerCenterPos must be set before move, which measures the direction from it. A floating
// stick is put under the finger and so starts with no x or y offset; a fixed one stays put, so a
// finger 40 to the right of its centre steers right at once.
void TouchController::beganMove(int fingerId, eng::Vec3 touch) {
    if (AnyRecord(touchAction::move)) return;  // a second steering finger is ignored
    touchActionList[fingerId] = touchAction::move;
    eng::RectTransform* stick = ControllerRect.Get();
    if (floatingStick) {
        if (stick) {
            stick->SetPosition({touch.x, touch.y, stick->position().z});
            stick->SetLocalScale(eng::Vec3::one());
        }
        ControllerCenterPos = stick ? stick->position() : touch;
        move(touch);
    } else {
        ControllerCenterPos = stick ? stick->position() : touch;
        move(touch);
        if (auto* c = controllerCollider.Get()) c->SetEnabled(false);
    }
}

void TouchController::move(eng::Vec3 inputPos) {
    GameController* gc = controller();
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!player) return;
    if (crossCursolMgr) crossCursolMgr->InputChangeColor((inputPos - ControllerCenterPos).normalized());
    const float perMinute = gc->stageData ? gc->stageData->ConsumptionStaminaPerMin : 0.0f;
    // A target rate of zero or less counts as 1, which keeps the division finite and the sign
    // right.
    const float fps = static_cast<float>(std::max(1, eng::Application::targetFrameRate()));
    // The cost per minute becomes a negative change per call, and the one steering finger makes
    // one call a frame: 36 a minute at a target of 60 fps gives -(36 / 60 / 60) = -0.01.
    const float consumption = -(perMinute / fps / 60.0f);
    if (player->Move(inputPos, consumption) && !gc->zeroStaminaFlag) gc->zeroStaminaAction();
}

void TouchController::beganTouchArea(int fingerId, eng::Collider2D& hit) {
    // This record stops releaseSelectedWeapon from letting go of the weapon at the end of the same
    // frame.
    touchActionList[fingerId] = touchAction::useWeapon;
    GameController* gc = controller();
    if (gc && gc->WeaponMgr) gc->WeaponMgr->TouchEnemy(hit);
}

// Both points are divided by the canvas scale to get canvas units: world x 3 at scale 0.01 becomes
// 300. Without a player rect the player's point equals the touch point. The role is recorded only
// if SwitchCheck accepts.
bool TouchController::touchGimmck(int fingerId, eng::Vec3 touch, eng::Collider2D& hit) {
    IGimmick* gimmick = gimmickOf(hit);
    GameController* gc = controller();
    if (!gimmick || !gc || !gc->PlayerData) return false;
    const float scale = canvasScaleX();
    const eng::Vec3 world = screenToWorld(touch);
    eng::Vec3 playerPos = world;
    if (auto* rect = gc->PlayerRect.Get()) playerPos = rect->position();
    const eng::Vec2 touchPoint{world.x / scale, world.y / scale};
    const eng::Vec2 playerPoint{playerPos.x / scale, playerPos.y / scale};
    if (!gimmick->SwitchCheck(touchPoint, playerPoint, gc->PlayerData->nowFloor())) return false;
    touchActionList[fingerId] = touchAction::gimmick;
    return true;
}

void TouchController::movedUseWeapon(int fingerId, eng::Vec3 touch) {
    GameController* gc = controller();
    if (!gc || !gc->WeaponMgr || !gc->WeaponMgr->IsEquipWeapon()) return;
    const eng::Vec3 world = screenToWorld(touch);
    // Only enemy touch areas are tested, so a gimmick in front does not block a sliding strike.
    // Off an enemy the finger keeps its role and can strike the next one it reaches.
    eng::Collider2D* hit = eng::Physics2D::OverlapPoint({world.x, world.y}, bit(Layer::TouchArea));
    if (!hit) return;
    if (!AnyRecord(touchAction::useWeapon)) touchActionList[fingerId] = touchAction::useWeapon;
    gc->WeaponMgr->TouchEnemy(*hit);
}

// Tests the circle at the stick's base place, not where it stands now, so moving the stick does
// not alter the answer. If the player covers it, the stick steps up by its own height, once, since
// atBase is then false; it returns when the player has left.
void TouchController::changeContriollerPostion() {
    if (floatingStick) return;
    eng::RectTransform* stick = ControllerRect.Get();
    if (!stick) return;
    const eng::Vec3 p = screenToWorld(controllerBasePos);
    const float r = stick->rect().width * 0.5f * canvasScaleX();
    const int mask = bit(Layer::Player1F) | bit(Layer::Player2F);
    const bool atBase = eng::Vec3::Distance(stick->position(), controllerBasePos) < 0.5f;
    if (eng::Physics2D::OverlapCircle({p.x, p.y}, r, mask)) {
        if (atBase) stick->anchoredPosition.y += stick->rect().height;
    } else if (!atBase) {
        stick->SetPosition(controllerBasePos);
    }
}

void TouchController::StoppedTouches() {
    Init();
    const auto& touches = eng::Input::touches();
    if (touches.empty()) {
        notTouch();
        return;
    }
    trackTouches(touches);
}

void TouchController::trackTouches(const std::vector<eng::Touch>& touches) {
    const int count = std::min(static_cast<int>(touches.size()), MAX_TOUCH_COUNT);
    for (int i = 0; i < count; ++i) {
        const eng::Touch& touch = touches[static_cast<size_t>(i)];
        switch (touch.phase) {
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Canceled:
                // The role is read before the erase discards it; playingAther's own switch does
                // not see this finger lift.
                if (RecordOf(touch.fingerId) == touchAction::move) restController();
                touchActionList.erase(touch.fingerId);
                break;
            case eng::TouchPhase::Began:
                touchActionList[touch.fingerId] = touchAction::none;
                break;
            default:
                break;
        }
    }
}
