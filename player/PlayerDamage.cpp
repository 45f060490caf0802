// Hit points in play and outside it, damage with its direction factor and the invulnerability after a hit,
// damage over time, passive healing, the low-stamina balloons, knock-back, forced moves and pitfalls.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/ConstValue.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

namespace {
constexpr float kBalloonDistance = 100;

struct BalloonLook {
    const char* sprite;
    float interval;
    float secondDelay;  ///< ms after balloon 1 that balloon 2 first shows
};
}  // namespace

void Player::setHpTexts() {
    PlayerParts* p = parts.Get();
    if (!p) return;
    if (auto* full = p->PlayerHpFullText.Get()) full->SetActive(IsMaxHp());
    if (auto* t = p->HpText.Get()) t->text = std::to_string(static_cast<int>(std::ceil(NowHp)));
}

void Player::playPoisonEffect(const char* state) {
    PlayerParts* p = parts.Get();
    if (auto* a = p ? p->PoisonEffect.Get() : nullptr)
        if (a->HasState(state)) AnimatorUtil::Play(*a, state);
}

float Player::ChangeHp(float addValue) {
    if (eng::mathf::Approximately(addValue, 0)) return 0;
    if (addValue > 0 && IsMaxHp()) return 0;
    if (addValue < 0 && eng::mathf::Approximately(NowHp, 0)) return 0;
    const float before = NowHp;
    const imageHp lookBefore = nowImageHp();
    const float max = static_cast<float>(MaxHp());
    Guage* gauge = gameController ? gameController->PlayerHpGuage.Get() : nullptr;
    const float sum = NowHp + addValue;
    if (sum >= max) {
        NowHp = max;
        if (gauge) gauge->SetValue(max);
    } else if (sum <= 0) {
        NowHp = 0;
        if (gauge) gauge->SetValue(0);
    } else {
        NowHp = sum;
        if (gauge) gauge->AddValue(addValue);
    }
    setHpTexts();
    if (nowImageHp() != lookBefore) ChangeImage();
    if (addValue < 0) TotalDamage += addValue;
    return NowHp - before;
}

void Player::NoGameChangeHp(std::optional<float> addHp) {
    const float max = static_cast<float>(MaxHp());
    if (addHp)
        NowHp = std::min(NowHp + *addHp, max);
    else
        NowHp = max;
}

float Player::DamageFactor(float rotate) const {
    // Measured against the direction the character really faces: a right-facing character stores its
    // left-hand twin (drawn mirrored), whose angle would turn a blow from the front into one from behind.
    const float facing = MyMath::TenkeyToAngle(FacingTenKey());
    return 2.0f - MyMath::TwoAngleToInterval(facing, rotate) / 180.0f;
}

void Player::Damage(float impactDamage, float slipDps, int strength, int time, float rotate) {
    if (StarItemFlag || invincibleTimer || NowHp <= 0) return;
    ChangeHp(-DamageFactor(rotate) * impactDamage);

    if (gameController)
        if (Guage* gauge = gameController->PlayerHpGuage.Get()) {
            eng::Handle<IStage> controller(gameController);
            const float amplitude = ConstValue::SHAKE_SIZE_MAGNIFICATION * impactDamage;
            eng::Tween::ShakePosition(&gauge->gameObject(), {.x = amplitude,
                                                             .y = amplitude,
                                                             .time = ConstValue::SHAKE_TIME,
                                                             .onCompleteAction = [controller] {
                                                                 if (auto* c = controller.Get())
                                                                     c->hpGuageOnCompleteAction();
                                                             }});
        }

    if (NowHp <= 0) {
        playPoisonEffect("Default");
        return;
    }
    invincibleTimer.emplace(INVINCIBLE_TIME);
    if (PlayerParts* p = parts.Get())
        if (auto* image = p->PlayerImage.Get()) image->color = eng::Color(1, 1, 1, DAMAGED_ALPHA);
    if (slipDps > 0 && !VaccineFlag) {
        if (!SlipDamageMgr) SlipDamageMgr.emplace();
        SlipDamageMgr->AddSlipDamage(slipDps, strength, time);
        playPoisonEffect("PoisonEffect");
    }
}

void Player::ClearSlipDamage(int strength) {
    if (!SlipDamageMgr) return;
    if (SlipDamageMgr->ClearSlipDamage(strength)) playPoisonEffect("Default");
}

void Player::slipDamageStep() {
    if (StarItemFlag) {
        playPoisonEffect("Default");
        return;
    }
    if (!SlipDamageMgr) return;
    const float amount = SlipDamageMgr->CheckSlipDamage();
    playPoisonEffect(SlipDamageMgr->IsSlipDamage() ? "PoisonEffect" : "Default");
    if (amount < 0) ChangeHp(amount);
}

void Player::healStep() {
    if (!healTimer) return;
    const int64_t n = healTimer->ResetCount();
    if (n <= 0) return;
    ChangeHp(static_cast<float>(MaxHp()) * REGENERATE_MAGNIFICATION * static_cast<float>(n) *
             (StarItemFlag ? 2.0f : 1.0f));
}

void Player::ChangeDisplayStaminaSerif() {
    try {
        PlayerParts* p = parts.Get();
        for (int i = 0; i < 2; ++i) {
            if (!staminaSerifTimer[i]) continue;
            staminaSerifTimer[i].reset();
            if (p && i < static_cast<int>(p->StaminaSerifAnimator.size()))
                if (auto* a = p->StaminaSerifAnimator[i].Get())
                    if (a->HasState("Default")) a->Play("Default");
        }
        BalloonLook look{};
        switch (nowStaminaState()) {
            case staminaState::pinch:
                look = {"Sprites/S5/S5_stamina_1", 3500, 750};
                break;
            case staminaState::few:
                look = {"Sprites/S5/S5_stamina_2", 7000, 1250};
                break;
            case staminaState::normal:
                return;
        }
        if (p) {
            auto sprite = eng::Resources::Load<eng::Sprite>(look.sprite);
            for (auto& image : p->StaminaSerifImage)
                if (auto* img = image.Get()) img->SetSprite(sprite);
        }
        const Timer::TimePoint now = Timer::Now();
        staminaSerifTimer[0].emplace(now, look.interval);
        staminaSerifTimer[1].emplace(now - static_cast<Timer::TimePoint>(look.interval - look.secondDelay),
                                     look.interval);
        showStaminaSerif(0);
    } catch (const std::exception& e) {
        eng::LogError("ChangeDisplayStaminaSerif: ", e.what());
    }
}

void Player::showStaminaSerif(int index) {
    PlayerParts* p = parts.Get();
    if (!p) return;
    if (index < static_cast<int>(p->StaminaSerifRect.size()))
        if (auto* rect = p->StaminaSerifRect[index].Get())
            rect->anchoredPosition = MyMath::AngleAndDistanceToPos(
                eng::Vec2::zero(), eng::Random::Range(0.0f, 360.0f), kBalloonDistance);
    if (index < static_cast<int>(p->StaminaSerifAnimator.size()))
        if (auto* a = p->StaminaSerifAnimator[index].Get())
            if (a->HasState("StaminaSerif")) a->Play("StaminaSerif");
}

void Player::staminaSerifStep() {
    for (int i = 0; i < 2; ++i)
        if (staminaSerifTimer[i] && staminaSerifTimer[i]->CheckElapd()) showStaminaSerif(i);
}

// While thrown, the body moves farther in a step than its own depth: it sweeps (continuous collision)
// so that no thin wall is jumped; at its own walking pace it need not.
void Player::KnockBack(eng::Vec2 force, float time) {
    if (PlayerParts* p = parts.Get())
        if (auto* body = p->PlayerRigidbody.Get()) {
            body->SetContinuous(true);
            body->AddForce(force, eng::ForceMode2D::Impulse);
        }
    knockBackTimer.emplace(time);
}

void Player::ForcedMove(eng::Vec2 force, float time) {
    if (PlayerParts* p = parts.Get())
        if (auto* body = p->PlayerRigidbody.Get()) {
            body->SetContinuous(true);
            body->SetVelocity(force);
        }
    ChangeImage(MyMath::GetRotateZByDirection(eng::Vec3(force)));
    knockBackTimer.emplace(time);
}

void Player::knockBackStep() {
    // The knock-back timer runs on during a pause.
    if (!knockBackTimer || !knockBackTimer->CheckElapd()) return;
    knockBackTimer.reset();
    if (PlayerParts* p = parts.Get()) {
        if (auto* body = p->PlayerRigidbody.Get()) body->SetContinuous(false);
        if (auto* c = p->PlayerBodyCollider.Get())
            c->gameObject().SetLayer(
                ConstValue::GetFloorLayer(static_cast<int>(ConstValue::GameLayer::Player1F), floorNow));
    }
}

void Player::PitfallsAction(int effectMilliseconds) {
    if (pitfallsTimer) return;
    pitfallsTimer.emplace(static_cast<float>(effectMilliseconds));
}
