/*
 * Runs the last boss through two forms, with summoning, volleys and its own death scene. Each hit
 * goes through hpCheck, which may block or shorten it and marks the hit-point thresholds that were
 * passed; a mark raises waitSummonFlag, and the update list then starts the summoning as a
 * priority action. Volleys are started the same way from a cool-down timer. summonFlag ties the
 * parts together: it holds the barrier up, drives the statues and tells checkSecondForm how many
 * summons are still to come. An empty moveAction stands for the first form until the growth has
 * finished.
 */
#include "enemies/Boss7.h"

#include <algorithm>
#include <cmath>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/MyMath.h"
#include "core/SoundManager.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss7);

// ---- the rules ----

Boss7::HitCut Boss7::CutHit(float hp, float maxHp, float damage, float last, bool shielded) {
    // With no maximum there is no percentage to compare, so the damage passes unchanged.
    if (maxHp <= 0) return {false, damage};
    const auto percent = [maxHp](float h) { return h / maxHp * 100; };
    // At or below the last threshold a shielded boss takes nothing. A hit that would cross it is
    // cut to end exactly on it: with 1000 maximum, last = 20, hp = 250 and damage = 100, only 50
    // is taken and hp stops at 200. The next hit meets the barrier.
    if (shielded && percent(hp) <= last) return {true, 0};
    if (shielded && percent(hp - damage) <= last) return {false, std::max(0.0f, hp - maxHp * last / 100)};
    return {false, damage};
}

// conditions must run from high to low, because the loop stops at the first one below percent.
// With 80, 50, 20 and percent = 45, one heavy hit marks both 80 and 50. Entries already marked or
// summoned are left alone, and the result is true only for a new mark.
bool Boss7::MarkThresholds(const std::vector<float>& conditions, std::vector<summonStatus>& flags,
                           float percent) {
    bool marked = false;
    for (size_t i = 0; i < conditions.size() && i < flags.size() && conditions[i] >= percent; ++i)
        if (flags[i] == summonStatus::still) {
            flags[i] = summonStatus::summon;
            marked = true;
        }
    return marked;
}

// Spreads count angles evenly around aim. Three give aim minus one step, aim, and aim plus one
// step; two give aim minus and plus half a step, leaving the middle open. A count of zero gives an
// empty list.
std::vector<float> Boss7::FanAngles(float aim, int count) {
    std::vector<float> angles;
    for (int i = 0; i < count; ++i) angles.push_back(aim - FAN_STEP / 2 * (count - 1) + FAN_STEP * i);
    return angles;
}

// ---- set-up ----

eng::Vec3 Boss7::startScale() const {
    IStage* gc = gameController.Get();
    const eng::Vec3 s = gc ? gc->StageScale : eng::Vec3{1, 1, 1};
    return {s.x * popData.Scale * 0.5f, s.y * popData.Scale * 0.5f, 1};
}

void Boss7::beforeAwakeInit() {
    changeParentScale(startScale());
    Boss::beforeAwakeInit();
    // One flag per threshold, at the same index; the statue ids count from 1 instead.
    summonFlag.assign(conditionsSummon.size(), summonStatus::still);
    IStage* gc = gameController.Get();
    if (gc && gc->StatueDict.empty() && !conditionsSummon.empty())
        eng::LogError("Boss7: the stage has no statues; the last boss fights without its summons");
}

void Boss7::initHpGuage() { bossInitHpGuage(); }

// Clearing moveAction also marks the first form for checkSecondForm and attackValue. The first
// volley waits one full cool-down.
void Boss7::initStartTimer() {
    Boss::initStartTimer();
    // The first form stands where it is: no movement until it grows.
    moveAction.reset();
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(true);
    shotFrameCoolTimeTimer.emplace(shotFrameCoolTime);
}

eng::Routine Boss7::playStartAnime() {
    co_await holdEntrance();
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::LastBoss);
    co_await showName();
    // The stage is fetched only after the waits, since it may have gone meanwhile; without it the
    // entrance ends here and completeAwake is not called.
    IStage* gc = gameController.Get();
    if (!gc) co_return;
    addBossAnimeAction();
    gc->BossAnimeEnd();
    completeAwake();
}

void Boss7::setUpdateFlagAndActionList() {
    Boss::setUpdateFlagAndActionList();
    updateFlagAndActionList.emplace_back([this] { return waitSummonFlag; },
                                         [this] { action_8_CheckSummon(); });
    updateFlagAndActionList.emplace_back(
        [this] { return shotFrameCoolTimeTimer && shotFrameCoolTimeTimer->CheckElapd(); },
        [this] { action_9_CheckFrame(); });
}

// The last boss changes form by its own rule (checkSecondForm), not at half of its hit points.
void Boss7::setUpdateFlagAndActionListLast() { HitAndAwayEnemy::setUpdateFlagAndActionListLast(); }

// ---- hits, thresholds, barrier ----

bool Boss7::othersPresent() const {
    // The count includes the last boss itself, so more than one means that a summon is alive.
    // Without a registry there are no others.
    const EnemyManager* registry = EnemyManager::Of(gameController.Get());
    return registry && registry->ServiveSummonBossCount() > 1;
}

// An empty list counts as all summoned, so a boss without thresholds is shielded only while others
// are present.
bool Boss7::allSummoned() const {
    return std::all_of(summonFlag.begin(), summonFlag.end(),
                       [](summonStatus s) { return s == summonStatus::summoned; });
}

void Boss7::hpCheck(float damage, int attackChara) {
    const float maxHp = static_cast<float>(enemyData.Hp);
    const float last = conditionsSummon.empty() ? 0 : conditionsSummon.back();
    // The shield holds while a threshold is still to be summoned or a summoned boss is alive. It
    // has an effect only at the last threshold; above it hits count in full.
    const HitCut cut = CutHit(hp, maxHp, damage, last, !allSummoned() || othersPresent());
    if (cut.barrier) {
        if (eng::Animator* barrier = Barrier.Get()) {
            barrier->gameObject().SetActive(true);
            barrier->Play("BarrierBoss7");
        }
        IStage* gc = gameController.Get();
        // A blocked hit also stops the player's automatic attack, and the return keeps it from
        // reaching the base class.
        if (gc && gc->Weapons()) gc->Weapons()->SetIsStopAuto(true);
        return;
    }
    Boss::hpCheck(cut.damage, attackChara);
    // The thresholds are compared with the hit points left after the base class has taken the
    // damage.
    if (maxHp > 0 && MarkThresholds(conditionsSummon, summonFlag, hp / maxHp * 100)) waitSummonFlag = true;
}

// ---- summoning ----

void Boss7::action_8_CheckSummon() {
    // waitSummonFlag stays set here; action_Priority_Summoning clears it when it ends.
    summoningTimer.emplace(SUMMONING_TICK);
    addPriorityAction([this] { action_Priority_Summoning(); });
}

void Boss7::action_Priority_Summoning() {
    enemyStop();
    ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Wait);
    if (!summoningTimer || summoningTimer->ResetCount() <= 0) return;
    const int64_t steps = summoningTimer->Count();
    // The end is tested before the statues are touched. Closing starts the light-down with a tick
    // of 1 ms and gives control back to the normal actions.
    if (steps >= SUMMONING_END_STEPS) {
        isSerif = false;
        summoningTimer.reset();
        lightDownTimer.emplace(1.0f);
        waitSummonFlag = false;
        removePriorityAction();
        return;
    }
    IStage* gc = gameController.Get();
    // The flags are read anew on each step, so a threshold marked while the summoning runs joins
    // in at the current step, and several statues can light up together.
    for (size_t i = 0; i < summonFlag.size(); ++i) {
        if (summonFlag[i] != summonStatus::summon) continue;
        IStatue* statue = nullptr;
        if (gc) {
            // Index 0 belongs to statue 1, index 1 to statue 2.
            auto it = gc->StatueDict.find(static_cast<int>(i) + 1);
            if (it != gc->StatueDict.end()) statue = it->second.Get();
        }
        if (!statue && !missingStatueLogged) {
            missingStatueLogged = true;
            eng::LogError("Boss7: no statue ", i + 1, " on the stage; its threshold summons nothing");
        }
        if (statue) statue->LightUp(static_cast<float>(steps) / SUMMON_STEPS);
        if (steps >= SUMMON_STEPS) {
            if (statue) statue->Create();
            // The flag is set even without a statue. Otherwise allSummoned would stay false and
            // the barrier could never fall. It also keeps Create from being called twice.
            summonFlag[i] = summonStatus::summoned;
        }
    }
    // isSerif lets the balloon play once per summoning, and only from its resting state.
    if (steps >= SERIF_STEPS && !isSerif)
        if (eng::Animator* balloon = serifAnime.Get(); balloon && AnimatorUtil::IsPlay(*balloon, "Default")) {
            isSerif = true;
            balloon->Play("Effect");
        }
}

// Dims the statues after a summoning, from 1 down to 0, then completes them. It is called from
// updateValue rather than as a priority action, so the boss can act again while the light fades.
void Boss7::lightDownStep() {
    IStage* gc = gameController.Get();
    if (!lightDownTimer || !gc || lightDownTimer->ResetCount() <= 0) return;
    const int64_t steps = lightDownTimer->Count();
    // Completing takes a statue out of the list: go over a copy.
    std::vector<IStatue*> summoned;
    for (auto& [id, handle] : gc->StatueDict)
        if (IStatue* s = handle.Get(); s && s->IsSummoned()) summoned.push_back(s);
    if (steps < LIGHT_DOWN_STEPS) {
        for (IStatue* s : summoned) s->LightUp(1 - static_cast<float>(steps) / LIGHT_DOWN_STEPS);
        return;
    }
    // Each statue is completed once, as the timer is cleared right after.
    for (IStatue* s : summoned) s->Complete();
    lightDownTimer.reset();
}

// ---- volleys ----

void Boss7::action_9_CheckFrame() {
    // Clearing the cool-down keeps a second volley from starting during this one. The shot timer
    // starts one interval in the past, so the first shot comes without a wait.
    shotFrameCoolTimeTimer.reset();
    shotFrameTimer.emplace(Timer::Now() - static_cast<int64_t>(shotFrameInterval), shotFrameInterval);
    addPriorityAction([this] { action_Priority_ShotFrame(); });
}

void Boss7::action_Priority_ShotFrame() {
    enemyStop();
    if (!shotFrameTimer || !shotFrameTimer->CheckElapd()) return;
    // The timer's count serves as both the step of the volley and the number of frames in its fan,
    // so step 3 throws three. The cool-down starts again only after the last step, so it measures
    // the pause between volleys.
    const int n = static_cast<int>(shotFrameTimer->Count());
    if (VolleyShoots(n, othersPresent())) shotFrame(n);
    if (n >= VOLLEY_LAST) {
        shotFrameTimer.reset();
        shotFrameCoolTimeTimer.emplace(shotFrameCoolTime);
        removePriorityAction();
    }
}

void Boss7::shotFrame(int count) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    const eng::Vec3 from =
        ShotFramePos ? ShotFramePos->position() : (parent() ? parent()->position() : eng::Vec3{});
    // Odd counts take new aim, even counts reuse the last angle. A fan of two therefore flies to
    // both sides of the line that the single shot took, and a player who steps aside may run into
    // it. Without a player the base is 180, straight down.
    if (count % 2 == 1) {
        const eng::Transform* player = gc->PlayerBodyAreaRect();
        beforeShotFrameAngleBase = player ? MyMath::GetRotateZ(from, player->position()) : 180;
    }
    const float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    for (float a : FanAngles(beforeShotFrameAngleBase, count)) {
        EnemyThrowItem* item = createShot(FrameTemplate);
        // A missing shot ends the whole fan, and framesFired counts only those thrown.
        if (!item) return;
        const float r = a * eng::kPi / 180.0f;
        // The angle runs counter-clockwise from up: 0 gives (0, 1), 90 gives (-1, 0) and 180 gives
        // (0, -1).
        const eng::Vec2 v = eng::Vec2{-std::sin(r), std::cos(r)} * FrameSpeed * canvasScale;
        item->Init(*gc, shotDamage(FRAME_DAMAGE), FRAME_LIFETIME, gc->OverLayObjContainer.Get(), v, {0, 0, 0},
                   {1, 1, 1}, from, false, EnemyThrowItem::TriggerActionStatus::Destroy);
        ++framesFired;
    }
}

// ---- the second form ----

int Boss7::updateValue() {
    lightDownStep();
    checkSecondForm();
    return Boss::updateValue();
}

void Boss7::checkSecondForm() {
    // Stops a second start: moveAction is set once the boss has grown, and the timer and the flag
    // cover the change while it runs. The change also waits until the boss is in its moving state.
    if (moveAction || changeImageMotionTimer || changeImageFlag || nowState != state::moving) return;
    const EnemyManager* registry = EnemyManager::Of(gameController.Get());
    const int living = registry ? registry->ServiveSummonBossCount() : 1;
    const auto pending = std::count_if(summonFlag.begin(), summonFlag.end(),
                                       [](summonStatus s) { return s != summonStatus::summoned; });
    // The boss itself counts as one, so it changes when at most one summon is alive or still to
    // come. With four thresholds, none used, the sum is 1 + 4 = 5; with all summoned and two of
    // them alive it is 3; when one of those dies it is 2 and the change begins. A boss without
    // thresholds changes at the first chance.
    if (living + pending <= 2) action_995_StartHpHerf();
}

void Boss7::action_995_StartHpHerf() {
    Boss::action_995_StartHpHerf();
    startGrowthStand();
}

void Boss7::changeHerfImage() {
    Boss::changeHerfImage();
    if (IStage* gc = gameController.Get()) {
        gc->IsLastBossChangeImage = true;
        gc->ChangeBgm(false);
    }
}

void Boss7::action_Priority_ChangeImageMotion() {
    enemyStop();
    if (!changeImageMotionTimer || changeImageMotionTimer->ResetCount() <= 0) return;
    // The cap makes the growth end exactly at full scale. Between, it is linear: from 0.5 to 1,
    // half of the time gives 0.75.
    const float c = std::min(static_cast<float>(changeImageMotionTimer->Count()), CHANGE_IMAGE_MOTION_TIME);
    const eng::Vec3 start = startScale();
    const float full = fullScale();
    const float k = c / CHANGE_IMAGE_MOTION_TIME;
    changeParentScale({start.x + (full - start.x) * k, start.y + (full - start.y) * k, 1});
    if (c < CHANGE_IMAGE_MOTION_TIME) return;
    changeImageMotionTimer.reset();
    removePriorityAction();
    // Setting moveAction in the same call that clears the timer leaves no frame in which
    // checkSecondForm could start the change again. The body leaves its kinematic state only now
    // that the boss may move.
    setMoveAction(0);
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(false);
}

// The first form does not leap: it stands still and fills the jump phase with a 500 ms timer. The
// grown form attacks as the base class does.
void Boss7::attackValue() {
    if (moveAction) {
        Boss::attackValue();
        return;
    }
    enemyStop();
    jumpingTimer.emplace(500.0f);
}

// ---- death ----

void Boss7::deadValue_Must() {
    Boss::deadValue_Must();
    // Puts the balloon back to rest in case death comes during a summoning line.
    if (eng::Animator* balloon = serifAnime.Get()) balloon->Play("Default");
}

void Boss7::deadValue_Action(int killedChara) {
    // Unlike its summons the last boss ends its stage, also in area 7.
    if (deadAction)
        deadAction({sceneId, sequenceNo}, killedChara, enemyData.ScorePoint, popData.BossFlag, true);
}

eng::Routine Boss7::deadBossAnime(bool stopBgmFlag) {
    // The routine lives across many frames in which the boss or the stage may be destroyed. Both
    // are held as handles and tested again after the waits before members are used.
    eng::Handle<IStage> gc(gameController.Get());
    eng::Handle<Boss7> self(this);
    co_await deathFlash(stopBgmFlag);
    if (!self || !gc) co_return;

    // The farewell speech: its lines by the circling rank, the boss's face beside them.
    AppData* app = AppData::Instance();
    std::vector<TextRowData> rows;
    if (app) {
        auto face = eng::Resources::Load<eng::Sprite>(IMAGE_PATH + imagePath + "/Face");
        rows = app->Db().GetBoss7SerifByCirclingRank(app->SaveData().CirclingRank(),
                                                     {SpriteColor(face, eng::Color::white())});
    }
    if (rows.empty()) {
        eng::LogError("Boss7: m_boss_7_serif holds no farewell lines; the last boss dies without its speech");
    } else {
        // The flag is shared by the window's callback and this routine, so the callback can still
        // write to it if the routine has ended first.
        auto closed = std::make_shared<bool>(false);
        gc->DisplayTextWindow(TextSentencesData(std::move(rows), [closed] { *closed = true; }), false);
        while (!*closed) co_await eng::Wait::NextFrame();
    }
    co_await eng::Wait::Seconds(0.5f);
    if (!self || !gc) co_return;

    deadBossAnimeValue();
    co_await deathEnd();
}

// Starts three tweens that are timed against each other. The rise runs from 1 s to 3 s, then
// shrinking and swirl begin together. The shrinking is 1 s shorter, which leaves room for the
// final vanishing: with deadAnimeTime = 4 it ends at 6 s, and the vanishing and the swirl both end
// at 7 s.
void Boss7::deadBossAnimeValue() {
    if (eng::Image* image = ThisImage.Get()) {
        std::shared_ptr<eng::Material> shared = eng::Resources::Load<eng::Material>("Materials/BlackHole");
        // The loaded material is copied, because writing _AnimeTime to the shared one would change
        // it for every other user.
        auto material =
            shared ? std::make_shared<eng::Material>(*shared) : std::make_shared<eng::Material>("BlackHole");
        material->renderQueue = 3001;
        material->SetFloat("_AnimeTime", 0);
        image->material = material;
    }
    if (eng::Animator* bg = blackHoleBackGround.Get()) {
        bg->gameObject().SetActive(true);
        if (bg->HasState("Start")) bg->Play("Start");
    }
    // The tween callbacks go through a handle, as the boss may be gone when they fire.
    eng::Handle<Boss7> self(this);
    eng::TweenArgs rise;
    rise.y = 250;
    rise.time = 2;
    rise.delay = 1;
    rise.islocal = true;
    rise.easetype = eng::EaseType::Linear;
    rise.onCompleteAction = [self] {
        if (Boss7* b = self.Get()) b->deadValue_Se();
    };
    eng::Tween::MoveTo(&gameObject(), rise);
    eng::TweenArgs shrink;
    shrink.scale = eng::Vec3{0.3f, 0.3f, 0.3f};
    // The lower limit keeps the time positive when deadAnimeTime is 1 or less.
    shrink.time = std::max(0.1f, deadAnimeTime - 1);
    shrink.delay = 3;
    shrink.easetype = eng::EaseType::Linear;
    shrink.onCompleteAction = [self] {
        if (Boss7* b = self.Get()) b->complateDeadAnime();
    };
    eng::Tween::ScaleTo(&gameObject(), shrink);
    eng::TweenArgs swirl;
    swirl.from = 0;
    swirl.to = BLACK_HOLE_ANIME_END;
    swirl.time = deadAnimeTime;
    swirl.delay = 3;
    swirl.easetype = eng::EaseType::EaseInExpo;
    swirl.onUpdateAction = [self](float v) {
        Boss7* b = self.Get();
        eng::Image* image = b ? b->ThisImage.Get() : nullptr;
        if (image && image->material) image->material->SetFloat("_AnimeTime", v);
    };
    eng::Tween::ValueTo(&gameObject(), swirl);
}

// Called when the shrinking to 0.3 is done; takes the boss from there to nothing in one second
// while the background closes, if its animator has that state.
void Boss7::complateDeadAnime() {
    if (eng::Animator* bg = blackHoleBackGround.Get(); bg && bg->HasState("End")) bg->Play("End");
    eng::TweenArgs vanish;
    vanish.scale = eng::Vec3{0, 0, 0};
    vanish.time = 1;
    vanish.easetype = eng::EaseType::Linear;
    eng::Tween::ScaleTo(&gameObject(), vanish);
}
