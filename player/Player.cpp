/*
 * Carries one character through a play: binding to the scene, the frame step, pausing and the two
 * endings. InitPlay must come first, because it sets the controller and the parts that the other
 * steps reach through; StartTimer then sets the repeating clocks that UpdateValue and the image
 * code rely on. GameClear and GameOver both go through gameEnd, which clears the play's state, and
 * differ in what happens to the hit points: a clear may save them, a loss takes the saved ones
 * back. After a death GameOverAnime continues from the facing GameOver left behind.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/PlayerParts.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

Player::Player(int playerId, float nowHp) : PlayerId(playerId), NowHp(nowHp) {
    // The knock-back timer runs on through a pause.
    pausableTimers.Add(playerDirectionHoldTimer, healTimer, charaImageTimerSlowry, charaImageTimerHaste,
                       pitfallsTimer, invincibleTimer, switchSpeedTimer, fallTimer, staminaSerifTimer,
                       breakCarTimer);
}

Player::~Player() = default;

const PlayerEntity* Player::PlayerData() const {
    AppData* app = AppData::Instance();
    return app ? app->Db().PlayerList().Find(PlayerId) : nullptr;
}

int Player::MaxHp() const {
    AppData* app = AppData::Instance();
    return app ? app->GetMaxHp(PlayerId) : 0;
}

// NowHp is a float that takes fractional changes, so it is compared approximately and not for
// equality.
bool Player::IsMaxHp() const { return eng::mathf::Approximately(NowHp, static_cast<float>(MaxHp())); }

PlayerParts* Player::Parts() const { return parts.Get(); }

bool Player::NoOperationFlag() const {
    return fallFlag || breakCarFlag || knockBackTimer.has_value() || IsNoOperation;
}

void Player::InitPlay(IStage& controller) {
    gameController = &controller;
    parts.Reset(nullptr);
    if (auto* rect = controller.PlayerRect.Get()) {
        PlayerParts* found = rect->gameObject().GetComponent<PlayerParts>();
        if (!found) found = rect->gameObject().GetComponentInChildren<PlayerParts>();
        parts.Reset(found);
    }
    if (!parts)
        eng::LogWarning("Player: the player's rectangle carries no PlayerParts; the body is not driven");
    // The clearing has to precede the set-up below: it zeroes the direction and drops the
    // damage-over-time manager, which are both filled again afterwards. Facing up gives the first
    // aim a direction before the stick has moved.
    clearVariable();
    DirectionVector3 = eng::Vec3(0, 1, 0);

    const float maxHp = static_cast<float>(MaxHp());
    if (auto* g = controller.PlayerHpGuage.Get()) g->Init(NowHp, maxHp);
    setHpTexts();

    AppData* app = AppData::Instance();
    if (app) {
        const float stamina = app->Stamina;
        if (auto* g = controller.StaminaGuage.Get())
            g->Init(stamina, static_cast<float>(app->LvData().Stamina));
        // Rounded up, so 0.2 stamina still reads 1 and the label shows 0 only when nothing is
        // left.
        if (auto* t = controller.StaminaText.Get())
            t->text = std::to_string(static_cast<int>(std::ceil(stamina)));
    }

    setPlayerImage();
    SlipDamageMgr.emplace();
    staminaSerifTimer = {};
    // The running total survives only when StageId is 0; any other stage starts counting from
    // zero.
    if (!app || app->StageId != 0) TotalDamage = 0;
    if (PlayerId >= 2) {
        if (auto* shadow = controller.playerShadowImage.Get())
            if (auto* rt = shadow->gameObject().rectTransform()) rt->pivot = eng::Vec2(0.5f, 0);
    }
}

// Runs both when a play starts and when it ends. Listeners are dropped before floorNow is set
// directly, so nobody is told of the change to floor 0. directionTenKey is left alone because
// GameOver still chooses the death sprite by it.
void Player::clearVariable() {
    StarItemFlag = BattlePortionFlag = VaccineFlag = EixirFlag = IsNoOperation = breakCarFlag = false;
    DirectionVector3 = eng::Vec3::zero();
    SwampPattern = ConstValue::SwampPattern::None;
    healTimer.reset();
    pitfallsTimer.reset();
    invincibleTimer.reset();
    switchSpeedTimer.reset();
    charaImageTimerSlowry.reset();
    charaImageTimerHaste.reset();
    playerDirectionHoldTimer.reset();
    fallTimer.reset();
    knockBackTimer.reset();
    breakCarTimer.reset();
    SlipDamageMgr.reset();
    staminaSerifTimer = {};
    PlayerHoldDirection.reset();
    RaidCarAction.Clear();
    MoveFloorAction.Clear();
    FootChangeAction.Clear();
    floorNow = 0;
    SetExtrudingFlag(false);
    if (danjoFlag) {
        // Lowered before fallCheck runs, so that the check already sees the flag as off.
        danjoFlag = false;
        fallCheck();
    }
}

void Player::StartTimer() {
    const Timer::TimePoint now = Timer::Now();
    healTimer.emplace(now, HEAL_INTERVAL);
    charaImageTimerSlowry.emplace(now, IMAGE_TIME_SLOW);
    charaImageTimerHaste.emplace(now, IMAGE_TIME_HASTE);
    ChangeDisplayStaminaSerif();
}

// Position limits, shadow and goal walk run in every game status; timers, damage, healing and
// knock-back advance only while Playing, so they stand still once the play has been decided.
void Player::UpdateValue() {
    if (!gameController) return;
    clampPlayerPos();
    PlayerParts* p = parts.Get();
    eng::RectTransform* rect = gameController->PlayerRect.Get();
    if (gameController->NowGameStatus() == ConstValue::GameStatus::Playing) {
        if (rect) rect->SetLocalEulerAngles(eng::Vec3::zero());
        if (rect)
            if (auto* fx = gameController->PlayerEffectContainer.Get()) fx->SetPosition(rect->position());
        if (playerDirectionHoldTimer && playerDirectionHoldTimer->CheckElapd()) {
            // Timer and held direction go together; a direction left behind would keep overriding
            // the stick's aim.
            playerDirectionHoldTimer.reset();
            PlayerHoldDirection.reset();
        }
        if (invincibleTimer && invincibleTimer->CheckElapd()) {
            invincibleTimer.reset();
            if (p && p->PlayerImage) p->PlayerImage->color = eng::Color::white();
        }
        if (pitfallsTimer && pitfallsTimer->CheckElapd()) pitfallsTimer.reset();
        if (fallFlag) fallStep();
        staminaSerifStep();
        slipDamageStep();
        healStep();
        breakCarStep();
        knockBackStep();
    }
    if (gameController->ShadowFlag() && rect) {
        if (auto* shadow = gameController->playerShadowImage.Get()) {
            eng::Transform& st = shadow->gameObject().transform();
            if (st.position() != rect->position()) st.SetPosition(rect->position());
            if (st.localScale() != rect->localScale()) st.SetLocalScale(rect->localScale());
        }
    }
    goalWalkStep();
}

void Player::Pause() {
    // One time stamp serves all timers, so they keep their distance from one another across the
    // pause.
    const Timer::TimePoint now = Timer::Now();
    pausableTimers.Pause(now);
    if (SlipDamageMgr) SlipDamageMgr->Pause(now);
    PlayerParts* p = parts.Get();
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    // The truck's sound and the tween on the player's rectangle are paused only while the truck is
    // shown and a tween is really running. Restert tests the same condition to undo it.
    if (p && p->CarObj && p->CarObj->gameObject().activeSelf() && rect &&
        eng::Tween::Count(&rect->gameObject()) > 0) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PauseSE(std::string(ConstValue::Name(ConstValue::SeIndex::RaidCar)));
        eng::Tween::Pause(&rect->gameObject());
    }
}

void Player::Restert() {
    const Timer::TimePoint now = Timer::Now();
    pausableTimers.Resume(now);
    if (SlipDamageMgr) SlipDamageMgr->Restert(now);
    PlayerParts* p = parts.Get();
    eng::RectTransform* rect = gameController ? gameController->PlayerRect.Get() : nullptr;
    if (p && p->CarObj && p->CarObj->gameObject().activeSelf() && rect &&
        eng::Tween::Count(&rect->gameObject()) > 0) {
        if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::RaidCar, true);
        eng::Tween::Resume(&rect->gameObject());
    }
}

void Player::StopBody() {
    if (PlayerParts* p = parts.Get())
        if (auto* body = p->PlayerRigidbody.Get()) body->SetVelocity(eng::Vec2::zero());
}

void Player::gameEnd() {
    if (PlayerParts* p = parts.Get()) {
        // The state is looked up first because an effect's animator may lack Default.
        for (auto* a : {p->PoisonEffect.Get(), p->StarItemEffect.Get(), p->LaserGunEffect.Get(),
                        p->AttackUpEffect.Get(), p->FabizonEffect.Get()})
            if (a && a->HasState("Default")) a->Play("Default");
        if (auto* c = p->PlayerBodyCollider.Get()) c->SetEnabled(false);
    }
    clearVariable();
    PlayerParts* p = parts.Get();
    if (p && p->CarObj && p->CarObj->gameObject().activeSelf()) {
        if (SoundManager* sound = SoundManager::Instance())
            sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::RaidCar)));
        if (gameController)
            if (auto* rect = gameController->PlayerRect.Get()) eng::Tween::Stop(&rect->gameObject());
    }
}

void Player::GameClear(bool isNextBossFlag) {
    gameEnd();
    if (PlayerParts* p = parts.Get())
        if (p->CarObj) p->CarObj->gameObject().SetActive(false);
    // Hit points are saved only when no boss part follows and the character is alive. The whole
    // table is copied, changed and handed back, so the other characters' entries stay as they
    // were.
    if (!isNextBossFlag && NowHp > 0) {
        if (AppData* app = AppData::Instance()) {
            auto hp = app->SaveData().PlayerHp();
            hp[PlayerId] = NowHp;
            app->SaveData().SetPlayerHp(std::move(hp));
        }
    }
    playerImageDict.reset();
}

void Player::GameOver() {
    const bool died = gameController && gameController->NowGameStatus() == ConstValue::GameStatus::Hp0;
    gameEnd();
    if (AppData* app = AppData::Instance()) {
        // Hit points lost in the failed play are given back from the save; without a saved entry
        // NowHp stays as it is.
        const auto& hp = app->SaveData().PlayerHp();
        auto it = hp.find(PlayerId);
        if (it != hp.end()) NowHp = it->second;
    }
    PlayerParts* p = parts.Get();
    if (p && p->PlayerImage) p->PlayerImage->color = eng::Color::white();
    if (!died) return;
    // Death sprites by the stored facing.
    switch (directionTenKey) {
        case 4:
        case 7:
            directionTenKey = 4;
            setDeadSprite("2");
            break;
        // Facing right uses the left-hand sprites mirrored, so from here on both sides share key
        // 4.
        case 6:
        case 9:
            directionTenKey = 4;
            setDeadSprite("2");
            setImageScaleX(true);
            break;
        case 8:
            setDeadSprite("1");
            break;
        default:
            directionTenKey = 2;
            setDeadSprite("3");
            break;
    }
    if (SwampPattern != ConstValue::SwampPattern::None && p) {
        if (p->PlayerWaterImage) p->PlayerWaterImage->gameObject().SetActive(false);
        if (gameController)
            if (auto* shadow = gameController->playerShadowImage.Get())
                shadow->gameObject().SetActive(gameController->ShadowFlag());
    }
}

// directionTenKey doubles as the animation's state, each call showing one sprite and choosing the
// next key. A death facing up starts on sprite 1 and needs three calls: 8 shows 2, 4 shows 3, 2
// shows 4 and returns true. A sideways death starts on 2 and needs two calls, a downward one
// starts on 3 and needs one.
bool Player::GameOverAnime() {
    switch (directionTenKey) {
        case 2:
            setDeadSprite("4");
            return true;
        case 4:
        case 6:
            setDeadSprite("3");
            directionTenKey = 2;
            return false;
        case 8:
            setDeadSprite("2");
            directionTenKey = 4;
            return false;
        default:
            return false;
    }
}
