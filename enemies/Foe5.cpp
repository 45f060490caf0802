/*
 * Runs the death of this enemy as one timed sequence in dead(): stop and score it, turn the body
 * into a wall, shed the drops one after another, fade out, then destroy. The drops go through
 * drop(), and the fade is a tween on the game object that calls deadAnime. The pause overrides
 * hold and resume that tween along with the base enemy.
 */
#include "enemies/Foe5.h"

#include "core/AppData.h"
#include "core/MyMath.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Foe5);

namespace {
float shedPause() { return eng::Random::Range(0.1f, 0.25f); }
}  // namespace

void Foe5::drop(int item, bool displayText) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    // Each drop gets its own random offset around the body, so the items do not pile up on one
    // point.
    eng::Vec2 offset = MyMath::InsideCirclePos(300);
    gc->DropAction(false, item, LocalPos() + eng::Vec3{offset.x, offset.y, 0}, displayText, 500, nowFloor, 0);
}

eng::Routine Foe5::dead(int killedChara) {
    deadValue_Stop();
    deadValue_Must();
    deadValue_Se();
    deadValue_Action(killedChara);
    // The fallen body stays as a wall of its floor.
    if (auto* i = ThisImage.Get()) i->SetEnabled(true);
    if (auto* i = ThisImageBase.Get()) i->SetEnabled(true);
    // The collider is enabled again and moved to the wall layer of the enemy's floor.
    if (auto* body = bodyCollider.Get()) {
        body->SetEnabled(true);
        body->gameObject().SetLayer(
            ConstValue::GetFloorLayer(static_cast<int>(ConstValue::GameLayer::Wall1F), nowFloor));
    }
    co_await eng::Wait::Seconds(1);

    // Each draw is independent, so a fruit may repeat; an empty array sheds none.
    for (int i = 0; i < deadCreateCount && !deadDropFruitArray.empty(); ++i) {
        drop(deadDropFruitArray[static_cast<size_t>(
                 eng::Random::Range(0, static_cast<int>(deadDropFruitArray.size())))],
             false);
        co_await eng::Wait::Seconds(shedPause());
    }

    if (AppData* app = AppData::Instance()) {
        SaveData& save = app->SaveData();
        // From rank 3 on the item is certain until the save has it. Otherwise the roll below
        // decides in percent: 25 means about one chance in four.
        bool rare = save.CirclingRank() >= 3 && !save.IsGetRareItem(app->AreaId, app->StageId);
        if (!rare)
            rare = eng::Random::Range(0.0f, 100.0f) < save.GetBonusProbability(app->AreaId, app->StageId);
        if (rare) {
            save.ChangeRareItem(app->AreaId, app->StageId);
            drop(static_cast<int>(ConstValue::PopItem::BalloonSword), true);
            co_await eng::Wait::Seconds(shedPause());
        }
    }

    co_await eng::Wait::Seconds(0.5f);
    // The tween's callback may outlive the enemy, so it holds a handle.
    eng::Handle<Foe5> self(this);
    eng::Tween::ValueTo(
        &gameObject(),
        {.from = 1, .to = 0, .time = 1, .easetype = eng::EaseType::Linear, .onUpdateAction = [self](float v) {
             if (Foe5* f = self.Get()) f->deadAnime(v);
         }});
    while (eng::Tween::Count(&gameObject()) > 0) co_await eng::Wait::NextFrame();
    deadValue_DelayAction1();
    deadValue_Destroy();
}

void Foe5::deadAnime(float value) {
    for (auto* image : {ThisImage.Get(), ThisImageBase.Get()})
        if (image) image->color.a = value;
}

void Foe5::pauseValue() {
    Enemy::pauseValue();
    eng::Tween::Pause(&gameObject());
}

void Foe5::pauseRestart() {
    Enemy::pauseRestart();
    eng::Tween::Resume(&gameObject());
}
