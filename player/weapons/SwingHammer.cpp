/*
 * Drives a swing with optional clocks that UpdateValue polls every frame: use() shows the picture
 * and starts the active clock, the wind-up hands over to swing(), the sweep turns parentRect and
 * fills the trail, and the fade drains it. Whether the swing is out is not kept in a flag but read
 * from the picture's position, so Init must have recorded hammerDefaultPos before use(). Contacts
 * come in separately through Hit(), which reads the penetration or the per-target clocks.
 */
#include "player/weapons/SwingHammer.h"

#include <algorithm>
#include <cmath>

#include "core/MyMath.h"
#include "engine/scene/GameObject.h"

namespace {
/// Where a hidden picture is parked.
const eng::Vec2 HIDDEN_POS{-100000, -1000000};
}  // namespace

bool SwingHammer::IsHammerDefaultPos() const {
    // Exact float comparison is enough because the position is copied from hammerDefaultPos, not
    // computed.
    const eng::RectTransform* image = imageRect.Get();
    return image && image->anchoredPosition.x == hammerDefaultPos.x &&
           image->anchoredPosition.y == hammerDefaultPos.y;
}

void SwingHammer::SetIsHammerDefaultPos(bool value) {
    eng::RectTransform* image = imageRect.Get();
    if (value) {
        if (image) image->anchoredPosition = hammerDefaultPos;
        return;
    }
    if (auto* trail = trajectory.Get()) trail->fillAmount = 0;
    if (image) image->anchoredPosition = HIDDEN_POS;
}

void SwingHammer::Init(int chara) {
    if (auto* canvasRect = hammerCanvas ? hammerCanvas->gameObject().rectTransform() : nullptr) {
        canvasRect->sizeDelta = {0, 0};
        canvasRect->anchoredPosition = HOLDER_POSITION;
        canvasRect->SetLocalScale(eng::Vec3::one());
    }
    // Must be read before the hide below, which overwrites the position; Init on an already hidden
    // swing would record HIDDEN_POS as the shown place.
    if (auto* image = imageRect.Get()) hammerDefaultPos = image->anchoredPosition;
    SetIsHammerDefaultPos(false);
    setColliderEnabled(false);
    attackChara = chara;
    hitTimerDict.clear();
}

void SwingHammer::setColliderEnabled(bool value) {
    if (auto* box = thisCollider.Get(); box && box->enabled() != value) box->SetEnabled(value);
}

void SwingHammer::turnTo(float angle) {
    if (auto* p = parentRect.Get()) p->SetLocalEulerAngles({0, 0, angle});
}

float SwingHammer::NowRotation() const {
    const eng::Transform* t = parentRect.Get();
    if (!t) return 0;
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    const float z = std::fmod(t->localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

float SwingHammer::progress(const Timer& timer) {
    // A period of 0 or less counts as 1 ms, which avoids a division by zero. With 150 ms gone of
    // 600 the result is 0.25.
    const float period = timer.ElapMilliseconds > 0 ? timer.ElapMilliseconds : 1.0f;
    return std::clamp(static_cast<float>(timer.ElapsedMs()) / period, 0.0f, 1.0f);
}

void SwingHammer::use(WeaponType swingType, float damage, eng::Vec3 weaponRotate, float sweep, float time,
                      float beforeSwingTime, float activeTime, float back) {
    // The sweep starts back degrees before the aim: an aim of 90 with back 45 and sweep 90 runs
    // from 45 to 135.
    const float a = MyMath::GetRotateZByDirection(weaponRotate) - back;
    type = swingType;
    storedBaseDamage = damage;
    rotate = sweep;
    swingTime = time;
    startRotate = a;
    penetration = MAX_PENETRATION;
    ++useCount;
    turnTo(a);
    if (auto* trail = trajectory.Get()) {
        trail->transform().SetLocalEulerAngles({0, 0, rotate * 0.5f});
        trail->fillAmount = 0;
    }
    SetIsHammerDefaultPos(true);
    sweepTimer.reset();
    fadeTimer.reset();
    // The saw gets no active clock, so UpdateValue never puts it away, and no sweep clock, so
    // IsSweeping stays false while it strikes.
    if (type == WeaponType::Chainsaw) {
        activeTimer.reset();
        beforeSwingTimer.reset();
        setColliderEnabled(true);
        return;
    }
    // Counts from the call, wind-up included: 500 ms with a wind-up of 100 leaves 400 for sweep
    // and fade.
    activeTimer.emplace(activeTime);
    beforeSwingTimer.reset();
    if (beforeSwingTime > 0)
        beforeSwingTimer.emplace(beforeSwingTime);
    else
        swing();
}

void SwingHammer::swing() {
    setColliderEnabled(true);
    if (auto* trail = trajectory.Get()) {
        // A negative sweep is mirrored by the scale, so the fill flag comes out false for 90 and
        // -90 alike; only a sweep of 0 sets it.
        const float sx = rotate < 0 ? -1.0f : 1.0f;
        trail->transform().SetLocalScale({sx, 1, 1});
        trail->fillClockwise = (sx > 0 && rotate <= 0) || (sx <= 0 && rotate > 0);
    }
    // swingTime is in seconds: 0.3 gives a 300 ms sweep and, later, a 150 ms fade.
    sweepTimer.emplace(swingTime * 1000.0f);
}

void SwingHammer::updateTrajectory(float fraction) {
    if (auto* trail = trajectory.Get()) trail->fillAmount = fraction;
}

void SwingHammer::UpdateValue(int baseSortingOrder) {
    if (!IsHammerDefaultPos()) return;
    const float r = NowRotation();
    if (auto* canvas = hammerCanvas.Get())
        canvas->sortingOrder = (r < 90 || r > 270) ? baseSortingOrder - 1 : baseSortingOrder;
    // Checked before the sweep, so a swing that starts now also takes its first step in this
    // frame.
    if (beforeSwingTimer && beforeSwingTimer->CheckElapd()) {
        beforeSwingTimer.reset();
        swing();
    }
    if (sweepTimer) {
        const float f = progress(*sweepTimer);
        // Computed from the start angle, not added up per frame, so the end angle does not depend
        // on the frame rate.
        turnTo(startRotate + rotate * f);
        updateTrajectory(f);
        if (f >= 1) {
            sweepTimer.reset();
            setColliderEnabled(false);
            if (auto* trail = trajectory.Get()) trail->fillClockwise = rotate > 0;
            fadeTimer.emplace(swingTime * 500.0f);
        }
    } else if (fadeTimer) {
        const float f = progress(*fadeTimer);
        updateTrajectory(1 - f);
        if (f >= 1) fadeTimer.reset();
    }
    // Comes last and overrides the rest: a sweep still running is cut off when the active time
    // ends.
    if (activeTimer && activeTimer->CheckElapd()) {
        activeTimer.reset();
        sweepTimer.reset();
        fadeTimer.reset();
        setColliderEnabled(false);
        SetIsHammerDefaultPos(false);
    }
}

SwingHammer::SwingHammer() {
    pausableTimers.Add(beforeSwingTimer, activeTimer, sweepTimer, fadeTimer);
    pausableTimers.AddEach(hitTimerDict);
}

void SwingHammer::Pause() { pausableTimers.Pause(); }

void SwingHammer::Restrart() { pausableTimers.Resume(); }

void SwingHammer::PointerUp() {
    setColliderEnabled(false);
    sweepTimer.reset();
    fadeTimer.reset();
    beforeSwingTimer.reset();
    activeTimer.reset();
    SetIsHammerDefaultPos(false);
}

void SwingHammer::ChangeRotate(float rotation) {
    if (type == WeaponType::Chainsaw) turnTo(rotation);
}

int SwingHammer::Hit(float, int hardness, std::optional<eng::Vec3>, std::optional<float>,
                     eng::Transform* targetParent) {
    if (penetration <= 0) return 0;
    // A saw hit without a target parent has no key for a clock, so it spends penetration like a
    // hammer.
    if (type != WeaponType::Chainsaw || !targetParent) {
        playHammerSE();
        // Uses the penetration left before this target's hardness is taken off: with damage 100
        // and hardness 2, successive targets take 100, 60 and 20, then 0.
        const int result =
            static_cast<int>(std::floor(baseDamage() * static_cast<float>(penetration) / MAX_PENETRATION));
        penetration -= hardness;
        return result;
    }
    auto it = hitTimerDict.find(targetParent);
    // A new target's clock is backdated by one full interval, so the first contact strikes at once
    // instead of after 300 ms.
    if (it == hitTimerDict.end())
        it = hitTimerDict
                 .emplace(targetParent,
                          Timer(Timer::Now() - static_cast<Timer::TimePoint>(CHAINSAW_HIT_INTERVAL),
                                CHAINSAW_HIT_INTERVAL))
                 .first;
    if (!it->second.CheckElapd()) return 0;
    playHammerSE();
    return static_cast<int>(std::floor(baseDamage()));
}
