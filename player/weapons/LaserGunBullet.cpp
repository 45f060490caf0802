/*
 * Draws the beam as the stretch between two vertical anchors of effectRect, each a share of
 * parentRect's height, and fits the hit box to it. Use starts the timer that moves the upper
 * anchor from 0 to 1; PointerUp starts the one that moves the lower anchor up behind it.
 * UpdateValue advances both, clips the upper end at walls and refits the box. Hit limits the
 * damage per target with a timer for each. Both anchors at zero mean that there is no beam.
 */
#include "player/weapons/LaserGunBullet.h"

#include <cmath>

#include "core/ConstValue.h"
#include "core/MyMath.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(LaserGunBullet);

namespace {
using Layer = ConstValue::GameLayer;
constexpr auto bit = ConstValue::LayerBit;

// Any floor other than 2 gets the first floor's layers; HitToBulletOnly stops the beam on both.
int wallMask(int floor) {
    return floor == 2 ? bit(Layer::SideWall2F) | bit(Layer::Wall2F) | bit(Layer::HitToBulletOnly) |
                            bit(Layer::HardGimmick2F)
                      : bit(Layer::SideWall1F) | bit(Layer::Wall1F) | bit(Layer::HitToBulletOnly) |
                            bit(Layer::HardGimmick1F);
}
}  // namespace

float LaserGunBullet::LowerAnchor() const { return effectRect ? effectRect->anchorMin.y : 0.0f; }
float LaserGunBullet::UpperAnchor() const { return effectRect ? effectRect->anchorMax.y : 0.0f; }

void LaserGunBullet::setAnchors(float lower, float upper) {
    if (auto* e = effectRect.Get()) {
        e->anchorMin.y = lower;
        e->anchorMax.y = upper;
        // With size and offset at zero the rectangle covers exactly the stretch between the
        // anchors.
        e->sizeDelta.y = 0;
        e->anchoredPosition.y = 0;
    }
}

float LaserGunBullet::effectSizeY() const {
    const float h = parentRect ? parentRect->sizeDelta.y : 0.0f;
    return h * (UpperAnchor() - LowerAnchor());
}

bool LaserGunBullet::IsActive() const {
    return std::abs(LowerAnchor()) > 1e-6f || std::abs(UpperAnchor()) > 1e-6f;
}

void LaserGunBullet::SetIsActive(bool value) {
    // Only switching off does anything here. The beam becomes active when UpdateValue moves the
    // upper anchor off zero.
    if (value) return;
    setAnchors(0, 0);
    hitTimerDict.clear();
    shotStartingTiemr.reset();
    shotEndingTimer.reset();
}

eng::Vec2 LaserGunBullet::ColliderSize() const { return {thisCollider ? thisCollider->size().x : 0.0f, 1}; }

float LaserGunBullet::rotation() const {
    const eng::Transform* t = rotateTarget ? rotateTarget.Get() : &transform();
    float z = std::fmod(t->localEulerAngles().z, 360.0f);
    // fmod keeps the sign, so -30 becomes 330; UpdateValue's comparison with 90 and 270 needs this
    // range.
    return z < 0 ? z + 360.0f : z;
}

void LaserGunBullet::Init(int chara, float stageScale) {
    if (auto* canvasRect = LaserCanvas ? LaserCanvas->gameObject().rectTransform() : nullptr) {
        canvasRect->sizeDelta = {0, 0};
        canvasRect->anchoredPosition = HOLDER_POSITION;
        canvasRect->SetLocalScale(eng::Vec3::one());
    }
    attackChara = chara;
    hitTimerDict.clear();
    // A height of 900 at a scale of 1.5 becomes 600. The division works on the current value, so a
    // second Init would shrink it again.
    if (auto* p = parentRect.Get(); p && stageScale != 0) p->sizeDelta.y /= stageScale;
    SetIsActive(false);
}

void LaserGunBullet::ChangeRotate(float value) {
    eng::Transform* t = rotateTarget ? rotateTarget.Get() : &transform();
    t->SetLocalEulerAngles({0, 0, value});
}

void LaserGunBullet::Use(float damage, float weaponRotate, float hitInterval) {
    interval = hitInterval;
    baseDamage = damage;
    penetration = MAX_PENETRATION;
    ChangeRotate(weaponRotate);
    // Must come before the start timer is set, since it clears both timers along with the anchors
    // and the per-target timers.
    SetIsActive(false);
    fitHitBox();
    shotStartingTiemr.emplace(TICK);
}

void LaserGunBullet::PointerUp() {
    // A second release while the beam is ending leaves the timer alone, so the shrinking does not
    // start over.
    if (IsActive() && !shotEndingTimer) shotEndingTimer.emplace(TICK);
}

void LaserGunBullet::fitHitBox() {
    auto* box = thisCollider.Get();
    if (!box) return;
    const float full = parentRect ? parentRect->sizeDelta.y : 0.0f;
    // A parent height of 600 with anchors at 0.25 and 0.75 gives a box 300 high, centred at 600 x
    // 1.0 x 0.5 = 300.
    box->SetSize({box->size().x, effectSizeY()});
    box->SetOffset({0, full * (LowerAnchor() + UpperAnchor()) * 0.5f});
}

void LaserGunBullet::UpdateValue(int baseSortingOrder) {
    // Right after Use the anchors are still zero, so the start timer has to be checked too, or the
    // beam would be dropped before its first growth step.
    if (!IsActive() && !shotStartingTiemr) {
        if (auto* box = thisCollider.Get(); box && box->enabled()) box->SetEnabled(false);
        return;
    }
    const float angle = rotation();
    // Within 90 degrees of zero the beam is drawn one order below the given base, otherwise at the
    // base itself.
    if (auto* canvas = LaserCanvas.Get())
        canvas->sortingOrder = (angle < 90 || angle > 270) ? baseSortingOrder - 1 : baseSortingOrder;
    if (shotStartingTiemr) {
        shotStartingTiemr->ResetCount();
        // A count of 40 puts the upper end at 0.4; from 100 on the beam has its full length and
        // the timer is dropped.
        const int64_t total = shotStartingTiemr->Count();
        if (total >= 100) {
            setAnchors(LowerAnchor(), 1);
            shotStartingTiemr.reset();
        } else {
            setAnchors(LowerAnchor(), static_cast<float>(total) / 100.0f);
        }
    }
    if (shotEndingTimer) {
        shotEndingTimer->ResetCount();
        const int64_t total = shotEndingTimer->Count();
        if (total >= 100) {
            SetIsActive(false);
            fitHitBox();
            return;
        }
        // The lower end follows in the same way, so a count of 40 leaves the stretch from 0.4 up
        // to the upper anchor.
        setAnchors(static_cast<float>(total) / 100.0f, UpperAnchor());
    }
    // Clipping at the walls of the player's floor.
    if (auto* p = parentRect.Get()) {
        const eng::Vec3 origin = p->position();
        const eng::Vec2 direction = MyMath::AngleAndDistanceToPos(angle, 1);
        const eng::Vec3 effectScale = effectRect ? effectRect->lossyScale() : eng::Vec3::one();
        const float width = (thisCollider ? thisCollider->size().x : 1.0f) * effectScale.x;
        const float distance = p->sizeDelta.y * effectScale.y;
        IStage* gc = gameController.Get();
        const int floor = gc && gc->PlayerView() ? gc->PlayerView()->nowFloor() : 1;
        // Casts a box as wide as the beam over its full length, not its present one, so a wall is
        // found before the beam has grown to it.
        const eng::RaycastHit2D hit = eng::Physics2D::BoxCast({origin.x, origin.y}, {width, effectScale.y},
                                                              angle, direction, distance, wallMask(floor));
        if (hit.collider && distance > 0) {
            // Both distances are in world units, so their quotient is an anchor: a wall at 150 of
            // 600 gives 0.25. Growth stops there.
            setAnchors(LowerAnchor(), hit.distance / distance);
            shotStartingTiemr.reset();
            // Once the rising lower end meets the clipped upper end nothing is left to show, so
            // the beam ends before its timer does.
            if (shotEndingTimer && UpperAnchor() <= LowerAnchor()) {
                SetIsActive(false);
                fitHitBox();
                return;
            }
        } else if (!shotStartingTiemr && UpperAnchor() < 1) {
            // With no wall in the way, a shortened beam grows again. The start is back-dated in
            // proportion to the length already reached, so that growth carries on from there
            // rather than from zero.
            const auto past = static_cast<Timer::TimePoint>(UpperAnchor() * shotingSpeed);
            shotStartingTiemr.emplace(Timer::Now() - past, TICK);
        }
    }
    fitHitBox();
    if (auto* box = thisCollider.Get(); box && !box->enabled()) box->SetEnabled(true);
}

int LaserGunBullet::Hit(float, int, std::optional<eng::Vec3>, std::optional<float>,
                        eng::Transform* targetParent) {
    if (!targetParent || targetParent->gameObject().isDestroyRequested() || penetration <= 0) return 0;
    auto it = hitTimerDict.find(targetParent);
    // A target new to this beam gets a timer back-dated by a whole interval, so its first touch
    // need not wait. The entries last until SetIsActive(false) clears them.
    if (it == hitTimerDict.end())
        it = hitTimerDict
                 .emplace(targetParent,
                          Timer(Timer::Now() - static_cast<Timer::TimePoint>(interval), interval))
                 .first;
    // Touches before the target's interval has run out give 0; otherwise a base damage of 12.8
    // counts as 12.
    return it->second.CheckElapd() ? static_cast<int>(std::floor(baseDamage)) : 0;
}
