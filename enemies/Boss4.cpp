/*
 * Plays a long entrance as a coroutine, then fires pairs of homing shots on a timer and grows once
 * the half-hit-point state begins. The entrance and the riding figure meet in startAnimeState: the
 * figure's callback sets it through completeAnime, and the coroutine waits for it before the flash
 * and the reveal. The start size comes from one function, used both when the boss awakes and as
 * the first size of the growth.
 */
#include "enemies/Boss4.h"

#include <cmath>

#include "core/AnimatorUtil.h"
#include "enemies/Boss4Animation.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss4);

// With a stage scale of 1.2 and a pop scale of 1.5 this gives 1.2 x 1.5 / 3 = 0.6; without a stage
// the stage scale counts as 1.
eng::Vec3 Boss4::startScale() const {
    IStage* gc = gameController.Get();
    const eng::Vec3 s = gc ? gc->StageScale : eng::Vec3{1, 1, 1};
    return {s.x * popData.Scale / 3, s.y * popData.Scale / 3, 1};
}

void Boss4::beforeAwakeInit() {
    if (IsSummonArea()) {
        // Set first, so that the flag already stands while the base awakes.
        hpHerfFlag = true;
        Boss::beforeAwakeInit();
        changeHerfImage();
        return;
    }
    // It comes out at the size its growth at half hit points starts from (a third of its full size), so the
    // growth never jumps, whatever the pop row's scale.
    changeParentScale(startScale());
    Boss::beforeAwakeInit();
}

void Boss4::setUpdateFlagAndActionList() {
    Boss::setUpdateFlagAndActionList();
    updateFlagAndActionList.emplace_back([this] { return shotTimer && shotTimer->CheckElapd(); },
                                         [this] {
                                             // The wait restarts from now, so a long frame gives
                                             // one pair and not several to catch up.
                                             shotTimer->Reset(Timer::Now());
                                             shotValue(60);
                                             shotValue(-60);
                                         });
}

void Boss4::initStartTimer() { shotTimer.emplace(shotInterval); }

EnemyThrowItem* Boss4::shotValue(float direction) {
    IStage* gc = gameController.Get();
    if (!gc) return nullptr;
    EnemyThrowItem* item = createShot(shotTemplate);
    if (!item) return nullptr;
    const float canvasScale = gc->CanvasRect ? gc->CanvasRect->localScale().x : 1;
    const float r = direction * eng::kPi / 180.0f;
    // At 60 degrees this is (-0.87, 0.5), up and to the left; at -60 it is the mirror image to the
    // right. The canvas scale fits the speed to the world position the shot starts from.
    const eng::Vec2 first = eng::Vec2{-std::sin(r), std::cos(r)} * shotSpeed * canvasScale;
    const eng::Vec3 from = shotPos ? shotPos->position() : (parent() ? parent()->position() : eng::Vec3{});
    item->HomingInit(*gc, shotDamage(SHOT_DAMAGE), 0, gc->OverLayObjContainer.Get(), {}, {1, 1, 1}, from,
                     gc->PlayerBodyAreaRect(), shotSpeed * canvasScale, false,
                     EnemyThrowItem::TriggerActionStatus::Destroy, first, SHOT_HOLD_TIME);
    return item;
}

void Boss4::action_995_StartHpHerf() {
    Boss::action_995_StartHpHerf();
    startGrowthStand();
}

void Boss4::action_Priority_ChangeImageMotion() {
    const float full = fullScale();
    const float start = startScale().x;
    // The size is worked out from the elapsed time, not added up: from 1 to 3 it is 2 at 500 ms,
    // and stays 3 from 1000 ms on.
    growthStandStep([start, full](float c) { return GrowthScale(start, full, c); });
}

void Boss4::bossAnimeAction() {
    Boss::bossAnimeAction();
    if (IStage* gc = gameController.Get()) gc->Boss4Start();
}

void Boss4::completeAnime() {
    // The bob has no end of its own, so it is stopped here together with the finished ride.
    if (startAnimation1) eng::Tween::Stop(&startAnimation1->gameObject());
    startAnimeState = 1;
}

eng::Routine Boss4::playStartAnime() {
    // Stage and boss are held by handles because either may go during a wait; they are tested
    // again after the waits before they are used.
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    eng::Handle<Boss4> self(this);
    if (startAnime3) startAnime3->gameObject().SetActive(true);
    if (auto* i = ThisImage.Get()) i->SetEnabled(false);
    addBossAnimeAction();
    gc->BossAnimeStart();
    if (eng::RectTransform* rider = startAnimation1.Get()) {
        // The offset is divided by the root's scale: at 0.5 the figure starts at 750 instead of
        // 375. A zero scale counts as 1.
        const float sx = parent() && parent()->localScale().x != 0 ? parent()->localScale().x : 1;
        rider->anchoredPosition = {375 / sx, 0};
        rider->gameObject().SetActive(true);
        if (auto* anime = rider->GetComponent<Boss4Animation>())
            anime->AnimationStart(*this);
        else
            completeAnime();
    } else {
        // Without a figure nobody else would set the state, and the loop below would wait for
        // ever.
        completeAnime();
    }
    co_await eng::Wait::Seconds(1.0f);
    if (!gc || !self) co_return;
    zoomOnBoss(1, START_ANIME_TIME);
    while (self && self->startAnimeState == 0) co_await eng::Wait::NextFrame();
    co_await eng::Wait::Seconds(0.5f);
    if (!gc || !self) co_return;
    if (startAnimation2 && startAnimation1) {
        startAnimation2->transform().SetParent(startAnimation1->transform().parent(), true);
        startAnimation2->SetActive(true);
    }
    co_await eng::Wait::Seconds(1.5f);
    if (!gc || !self) co_return;
    if (startAnimation2) startAnimation2->SetActive(false);
    if (eng::RectTransform* rider = startAnimation1.Get()) {
        if (!gc->BgPartsContainerList.empty() && gc->BgPartsContainerList[0])
            rider->SetParent(gc->BgPartsContainerList[0].Get(), true);
        if (auto* anime = rider->GetComponent<Boss4Animation>()) anime->Reverce();
    }
    eng::Handle<eng::Animator> reveal(startAnime3.Get());
    if (reveal && reveal->HasState("Boss4")) reveal->Play("Boss4");
    // Two frames pass before the end is tested, so that the test meets the state just started and
    // not the one before it.
    co_await eng::Wait::NextFrame();
    co_await eng::Wait::NextFrame();
    while (reveal && !AnimatorUtil::IsEnd(*reveal)) co_await eng::Wait::NextFrame();
    if (!gc || !self) co_return;
    if (reveal) eng::GameObject::Destroy(&reveal->gameObject());
    if (auto* i = ThisImage.Get()) i->SetEnabled(true);
    co_await showName();
    if (!gc) co_return;
    gc->BossAnimeEnd();
    co_await eng::Wait::Seconds(1.5f);
    if (!gc) co_return;
    co_await gc->WaitBossZoomOut();
    if (!self) co_return;
    enemyData.StartAnimationIndex = -1;
    completeAwake();
}
