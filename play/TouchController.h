#pragma once
// The touch input of a play: every frame of play it gives each touch one role (steer the player with the
// stick, strike an enemy with the selected weapon, operate a gimmick, or nothing) and keeps that role for
// the touch's life. The stick is fixed at its place on the screen, or floating: put down where a finger
// lands on empty ground (SaveData.IsPuniCon). Four arrows around the stick light toward the steering.
//
// A scene component beside the play controller (on its object), which calls changeContriollerPostion and
// playingAther on each playing frame and StoppedTouches on each stopped frame.
//
// The keyboard (engine input's keyboard finger) steers as a finger put down on the stick.
//
// Roles are kept per finger id, for the whole life of the finger, so a finger lifting never hands its role
// to another one; a finger held while the player cannot be controlled (knocked back, falling) keeps its role
// and acts again once control returns.
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "play/CrossCursolManager.h"

class GameController;

class TouchController : public eng::Component {
public:
    enum class touchAction { none = 0, move = 1, useWeapon = 2, gimmick = 3 };

    /// At most this many touches are looked at each frame.
    static constexpr int MAX_TOUCH_COUNT = 10;

    // ---- scene references ----
    /// The stick (on the UI canvas, whose positions are screen positions).
    eng::Handle<eng::RectTransform> ControllerRect;
    /// The fixed stick's hit area: a screen-space collider on layer UI, tagged "Controller".
    eng::Handle<eng::Collider2D> controllerCollider;
    /// The arrows: up, left, right, down.
    std::vector<eng::Handle<eng::Image>> crossCursolImageList;

    // ---- state ----
    /// The role of each current touch, by finger id.
    std::map<int, touchAction> touchActionList;
    /// A weapon button is held: new touches do not test the world meanwhile (the weapon HUD sets it).
    bool isPointerDown = false;
    /// The fixed stick's world position at start.
    eng::Vec3 controllerBasePos{};
    /// The stick's place in the scene (screen position), where the keys put the floating stick down.
    eng::Vec3 keyStickBase{};
    /// The stick's centre for the current drag (screen position).
    eng::Vec3 ControllerCenterPos{};
    std::optional<CrossCursolManager> crossCursolMgr;

    /// The touch controller of a play (on the controller's object, else the scene's one), or nullptr.
    static TouchController* Of(const GameController& gameController);
    /// The stick's centre of a play; the origin without a touch controller.
    static eng::Vec3 CenterOf(const GameController& gameController);

    /// Lays the stick out for the saved side and mode; again whenever the mode has changed since.
    void Init();
    /// The touch dispatch, once per playing frame.
    void playingAther();
    /// The fixed stick's dodge, once per playing frame before the dispatch.
    void changeContriollerPostion();
    /// Stopped frames: touches are tracked but do nothing; a touch that began stays inert afterwards.
    void StoppedTouches();
    /// No touch: clears every record, resets the stick and releases the selected weapon.
    void notTouch();
    /// Floating: the stick hides; fixed: it shows and its hit area is enabled.
    void restController();

    bool IsFloating() const { return floatingStick; }
    /// The object layers new touches test in the world for the player on that floor.
    int inputObjLayerMask(int playerFloor) const;
    static int inputUiLayerMask();
    /// The role recorded for a finger, if any.
    std::optional<touchAction> RecordOf(int fingerId) const;
    bool AnyRecord(touchAction action) const;

    static void Fields(eng::Schema<TouchController>& s) {
        s("ControllerRect", &TouchController::ControllerRect);
        s("controllerCollider", &TouchController::controllerCollider);
        s("crossCursolImageList", &TouchController::crossCursolImageList);
    }

    void Start() override;

private:
    GameController* controller() const;
    /// Fingers followed without acting: a lifted one loses its role, a new one is inert for its life.
    void trackTouches(const std::vector<eng::Touch>& touches);
    void beganTouch(const eng::Touch& touch, bool& release);
    void beganMove(int fingerId, eng::Vec3 touch);
    void placeKeyStick();
    void move(eng::Vec3 inputPos);
    void beganTouchArea(int fingerId, eng::Collider2D& hit);
    bool touchGimmck(int fingerId, eng::Vec3 touch, eng::Collider2D& hit);
    void movedUseWeapon(int fingerId, eng::Vec3 touch);
    void releaseSelectedWeapon();
    eng::Vec3 screenToWorld(eng::Vec3 screen) const;
    float canvasScaleX() const;
    bool readFloatingMode() const;

    eng::Handle<GameController> gameController;
    bool initialised = false;
    bool floatingStick = false;
};
