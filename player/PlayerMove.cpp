// Speed, movement by the stick, stamina, the aim hold and the goal walk.
#include <cmath>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Text.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "screens/Guage.h"
#include "stage/IStage.h"
#include "stage/IZadovaManager.h"

namespace {
constexpr float kStarSpeed = 1.2f;
constexpr float kCarVertical = 0.25f;
constexpr float kCarVerticalLimit = 0.75f;
constexpr float kGoalReach = 20.0f;
constexpr int kGoalLastSection = 11;

eng::Vec2 flat(eng::Vec3 v) { return {v.x, v.y}; }
}  // namespace

float Player::Speed() const {
    AppData* app = AppData::Instance();
    const PlayerEntity* row = PlayerData();
    if (!app || !row) return 0;
    // A running pitfall holds the character where it stands.
    if (pitfallsTimer) return 0;
    float canvasScale = 1;
    if (gameController)
        if (auto* canvas = gameController->CanvasRect.Get()) canvasScale = canvas->localScale().x;
    return static_cast<float>(app->LvData().Speed) * row->SpeedMagnification *
           (StarItemFlag ? kStarSpeed : 1.0f) * canvasScale;
}

float Player::RealSpeed() const {
    AppData* app = AppData::Instance();
    const float swamp = app ? app->SpeedInSwamp(SwampPattern) : 1.0f;
    // The food-carrying event slows the carrier; it comes with the stage gimmicks (factor 1 until then).
    return Speed() * swamp;
}

bool Player::IsPlayerSpeedState() const {
    PlayerParts* p = parts.Get();
    auto* body = p ? p->PlayerRigidbody.Get() : nullptr;
    if (!body) return false;
    return body->velocity().magnitude() >= 0.5f * RealSpeed();
}

bool Player::IsPlayerMoveTime() {
    if (!switchSpeedTimer) return false;
    if (IsPlayerSpeedState()) {
        switchSpeedTimer->ResetCount();
        return switchSpeedTimer->Count() >= 1;
    }
    switchSpeedTimer.reset();
    return false;
}

float Player::PlayerRotate() const {
    const eng::Vec3 direction = PlayerHoldDirection.value_or(DirectionVector3);
    PlayerParts* p = parts.Get();
    auto* body = p ? p->PlayerBodyAreaRect.Get() : nullptr;
    return body ? MyMath::GetRotateZByDirection(body->position(), direction)
                : MyMath::GetRotateZByDirection(direction);
}

bool Player::Move(eng::Vec3 inputPos, float consumptionStamina) {
    AppData* app = AppData::Instance();
    if (!pitfallsTimer && !switchSpeedTimer) switchSpeedTimer.emplace(SWITCH_SPEED_TIME);
    const eng::Vec3 center = gameController ? gameController->StickCenter() : eng::Vec3::zero();
    const bool exhausted = !app || eng::mathf::Approximately(app->Stamina, 0.0f);
    if (!exhausted && !breakCarFlag) {
        eng::Vec3 direction = (inputPos - center).normalized();
        DirectionVector3 = direction;
        PlayerParts* p = parts.Get();
        auto* body = p ? p->PlayerRigidbody.Get() : nullptr;
        const float speed = RealSpeed();
        if (p && p->CarObj && p->CarObj->gameObject().activeSelf()) {
            float y = direction.y;
            y = (y >= kCarVerticalLimit)    ? kCarVertical
                : (y <= -kCarVerticalLimit) ? -kCarVertical
                                            : y * kCarVertical;
            if (body) body->SetVelocity({speed * direction.x, speed * y});
        } else {
            if (body) body->SetVelocity(flat(direction) * speed);
            if (gameController && gameController->Followers())
                gameController->Followers()->SetMoveTargetPos();
        }
    }
    if (!PlayerHoldDirection) ChangeImage(MyMath::GetRotateZ(center, inputPos));
    if (!gameController || !gameController->StopStaminaFlag) {
        ChangeStamina(consumptionStamina);
    }
    return !app || eng::mathf::Approximately(app->Stamina, 0.0f);
}

void Player::ChangeStamina(float addValue) {
    AppData* app = AppData::Instance();
    if (!app) return;
    const staminaState before = nowStaminaState();
    app->ChangeStamina(addValue);
    if (gameController) {
        if (auto* t = gameController->StaminaText.Get())
            t->text = std::to_string(static_cast<int>(std::ceil(app->Stamina)));
        if (auto* g = gameController->StaminaGuage.Get()) g->SetValue(app->Stamina);
    }
    if (nowStaminaState() != before) ChangeDisplayStaminaSerif();
}

void Player::SetPlayerHoldDirection(UseWeaponPattern pattern) {
    // The Button use aims along the facing; the touch and automatic aims of the weapon HUD come with the
    // weapons, and until then aim the same way.
    (void)pattern;
    PlayerHoldDirection = DirectionVector3;
    playerDirectionHoldTimer.emplace(HOLD_TIME);
}

void Player::GoalMove() {
    if (!gameController || !gameController->GoalMovePoint || gameController->GoalMovePoint->empty()) return;
    PlayerParts* p = parts.Get();
    auto* body = p ? p->PlayerRigidbody.Get() : nullptr;
    auto* rect = gameController->PlayerRect.Get();
    if (!body || !rect) return;
    body->SetDrag(0);
    const eng::Vec2 to = flat(gameController->GoalMovePoint->front()) - flat(rect->localPosition());
    body->SetVelocity(to.normalized() * RealSpeed());
}

void Player::goalWalkStep() {
    if (!gameController || !gameController->GoalMovePoint) return;
    auto& points = *gameController->GoalMovePoint;
    PlayerParts* p = parts.Get();
    auto* body = p ? p->PlayerRigidbody.Get() : nullptr;
    auto* rect = gameController->PlayerRect.Get();
    if (!rect) return;
    if (!points.empty()) {
        if (eng::Vec2::Distance(flat(points.front()), flat(rect->localPosition())) <= kGoalReach) {
            points.erase(points.begin());
            if (points.empty()) {
                if (body) body->SetVelocity({0, RealSpeed()});
            } else {
                GoalMove();
            }
        }
        return;
    }
    if (gameController->GetNowPosSceneId(rect->localPosition()) >= kGoalLastSection) {
        if (body) body->SetVelocity(eng::Vec2::zero());
        gameController->GoalMovePoint.reset();
    }
}
