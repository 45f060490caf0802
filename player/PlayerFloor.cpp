// Floors, the position limits, the fall from the upper floor and the truck ride.
#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "screens/Guage.h"
#include "stage/IEnemyManager.h"
#include "stage/IStage.h"

namespace {
constexpr float kBossTopShare = 0.95f;
constexpr float kCarShake = 15;
constexpr float kBreakCarSpeed = 5;

void setFloorLayer(eng::GameObject& obj, int floor) {
    obj.SetLayer(ConstValue::GetFloorLayer(obj.layer(), floor));
}
}  // namespace

void Player::SetNowFloor(int value) {
    if (value == floorNow) return;
    if (value == 2)
        if (auto* wall = Boss2Wall.Get()) wall->SetEnabled(true);
    PlayerParts* p = parts.Get();
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    if (p)
        if (auto* c = p->PlayerBodyCollider.Get()) setFloorLayer(c->gameObject(), value);
    if (rect) setFloorLayer(rect->gameObject(), value);
    // The hammer's and laser's canvases follow the floor once the weapons carry them.
    // The drawing-order entry was registered on the first floor by the start; it moves only between floors.
    if (gameController && rect && floorNow > 0) gameController->MoveFloorCanvasList(floorNow, value, rect);
    floorNow = value;
    // On two-floor stages the view of the floors follows the player's.
    if (gameController && gameController->UseFloor() > 1) gameController->moveFloorAction(value);
    MoveFloorAction.Invoke(value);
}

void Player::clampPlayerPos() {
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    if (!rect) return;
    PlayerParts* p = parts.Get();
    eng::Vec2 half{0, 0};
    if (p)
        if (auto* area = p->PlayerBodyAreaRect.Get())
            half = area->rect().size() * rect->localScale().x * 0.5f;
    eng::Vec3 pos = rect->localPosition();
    bool limited = false;
    const float width = gameController->CanvasWidth();
    if (pos.x < half.x) {
        pos.x = half.x;
        limited = true;
    } else if (pos.x > width - half.x) {
        pos.x = width - half.x;
        limited = true;
    }
    const float bottom = ConstValue::BOTTOM_SPACE_SIZE;
    const float top = gameController->SceneSizeY() * kBossTopShare - half.y + bottom;
    if (pos.y < bottom) {
        pos.y = bottom;
        limited = true;
    } else if (gameController->IsBossStage() && pos.y > top) {
        pos.y = top;
        limited = true;
    }
    if (limited) rect->SetLocalPosition({pos.x, pos.y, 1});
}

void Player::fallCheck() {
    if (!fallFlag && !danjoFlag && extrudingFlag && floorNow == 2) fallFlag = true;
}

void Player::SetExtrudingFlag(bool value) {
    if (value == extrudingFlag) return;
    extrudingFlag = value;
    if (auto* wall = Boss2Wall.Get()) wall->SetEnabled(!value);
    fallCheck();
}

void Player::SetDanjoFlag(bool value) {
    if (value == danjoFlag) return;
    danjoFlag = value;
    fallCheck();
}

void Player::fallStep() {
    SetNowFloor(1);
    PlayerParts* p = parts.Get();
    auto* body = p ? p->PlayerRigidbody.Get() : nullptr;
    if (!fallTimer) {
        if (body) body->SetVelocity(eng::Vec2::zero());
        if (!extrudingFlag) {
            fallTimer.emplace(FALL_TICK);
            if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::Fall);
        }
        return;
    }
    const int64_t done = fallTimer->Count();
    int64_t n = fallTimer->ResetCount();
    if (n <= 0) return;
    n = std::min<int64_t>(n, FALL_TICKS - done);  // the last frame stops at the full drop
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    const float stage = gameController ? gameController->StageScale.x : 1.0f;
    const float dansita = gameController ? gameController->DansitaScale : 0.75f;
    const int64_t total = std::min<int64_t>(done + n, FALL_TICKS);
    if (rect) {
        eng::Vec3 pos = rect->localPosition();
        pos.y -= 2.0f * stage * static_cast<float>(n);
        rect->SetLocalPosition(pos);
        const float s = stage * (1.0f - (1.0f - dansita) * static_cast<float>(total) / FALL_TICKS);
        rect->SetLocalScale({s, s, 1});
    }
    if (total >= FALL_TICKS) {
        fallTimer.reset();
        fallFlag = false;
    }
}

void Player::RaidCar() {
    RaidCarAction.Invoke(true);
    PlayerParts* p = parts.Get();
    if (p && p->CarObj) p->CarObj->gameObject().SetActive(true);
    if (p && p->PlayerBodyAreaRect) p->PlayerBodyAreaRect->gameObject().SetActive(false);
    StarItemFlag = true;
    carEndurance = CAR_ENDURANCE;
}

void Player::DamageForCar(int damagePattern) {
    if (invincibleTimer) return;
    const float divisor = damagePattern == 2 ? 7.0f : damagePattern == 3 ? 5.0f : 10.0f;
    Guage* bossGauge = gameController ? gameController->BossHpGuage.Get() : nullptr;
    const float max = bossGauge ? bossGauge->GuageMaxValue : static_cast<float>(CAR_ENDURANCE);
    const float damage = max / divisor * eng::Random::Range(0.85f, 1.1f);
    TotalDamage -= damage;
    carEndurance -= damage;
    if (bossGauge) bossGauge->AddValue(-damage);
    invincibleTimer.emplace(INVINCIBLE_TIME);
    PlayerParts* p = parts.Get();
    if (p && p->PlayerImage) p->PlayerImage->color = eng::Color(1, 1, 1, DAMAGED_ALPHA);
    eng::RectTransform* car = p ? p->CarObj.Get() : nullptr;
    if (car && eng::Tween::Count(&car->gameObject(), eng::TweenType::Shake) > 0) {
        eng::Tween::Stop(&car->gameObject(), eng::TweenType::Shake);
        if (carDefaultPos) car->anchoredPosition = *carDefaultPos;
    }
    if (carEndurance <= 0) {
        BreakCar();
        if (gameController && gameController->Enemies()) gameController->Enemies()->ZeroStaminaPenaltyEnemy();
        return;
    }
    if (!car) return;
    if (!carDefaultPos) carDefaultPos = car->anchoredPosition;
    eng::Handle<eng::RectTransform> carHandle(car);
    const eng::Vec2 rest = *carDefaultPos;
    eng::Tween::ShakePosition(
        &car->gameObject(),
        {.x = kCarShake, .y = kCarShake, .time = 1, .islocal = true, .onCompleteAction = [carHandle, rest] {
             if (auto* c = carHandle.Get()) c->anchoredPosition = rest;
         }});
}

void Player::BreakCar() {
    RaidCarAction.Invoke(false);
    StarItemFlag = false;
    breakCarTimer.emplace(BREAK_CAR_TIME);
    PlayerParts* p = parts.Get();
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    if (p && p->CarObj && gameController && !gameController->BgPartsContainerList.empty())
        if (auto* holder = gameController->BgPartsContainerList.front().Get())
            p->CarObj->SetParent(holder, true);
    const bool leftHalf =
        !rect || !gameController || rect->localPosition().x <= gameController->CanvasWidth() / 2;
    if (p)
        if (auto* body = p->PlayerRigidbody.Get())
            body->SetVelocity(eng::Vec2(leftHalf ? 1.0f : -1.0f, 0) * kBreakCarSpeed);
    ChangeImage(leftHalf ? 270.0f : 90.0f);
    breakCarFlag = true;
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::RaidCar)));
    if (rect) eng::Tween::Stop(&rect->gameObject());
}

void Player::breakCarStep() {
    if (!breakCarTimer || !breakCarTimer->CheckElapd()) return;
    PlayerParts* p = parts.Get();
    if (p && p->PlayerBodyAreaRect) p->PlayerBodyAreaRect->gameObject().SetActive(true);
    StopBody();
    // The truck's explosion (a Bomb explosion at the truck) comes with the explosives; until then the
    // truck just goes.
    if (p && p->CarObj) p->CarObj->gameObject().SetActive(false);
    breakCarTimer.reset();
}
