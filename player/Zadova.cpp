// Set-up, rescue, disbanding, pause, death and sprites of a follower.
#include "player/Zadova.h"

#include <algorithm>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/ZadovaManager.h"
#include "screens/Guage.h"
#include "stage/IEnemyManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Zadova);

namespace {
using Pattern = ZadovaManager::ImagePattern;

// True for sequence numbers up to 3 while the current area is 6. Without AppData the answer is
// false, so the follower gets ordinary hit points.
bool isAreaSixLeader(int areaSequenceNo) {
    AppData* app = AppData::Instance();
    return app && app->AreaId == 6 && areaSequenceNo <= 3;
}

// The object that stands for the whole bar: the gauge's parent if it has one, else the gauge
// itself. dead() looks this object up in the sort list and deadRoutine() destroys it, so both have
// to resolve it the same way.
eng::Transform* barObject(Guage* bar) {
    if (!bar) return nullptr;
    return bar->transform().parent() ? bar->transform().parent() : &bar->transform();
}
}  // namespace

// Also nullptr when the stage's follower object is of another type, which is why callers test the
// result before each use.
ZadovaManager* Zadova::registry() const {
    IStage* gc = gameController.Get();
    return gc ? dynamic_cast<ZadovaManager*>(gc->Followers()) : nullptr;
}

// ZadovaOption multiplies defaultHp by the same 5, so 5 of 15 becomes 25 of 75 and the ratio stays
// at one third. Change both factors together.
float Zadova::maxHp() const { return isAreaSixLeader(AreaSequenceNo) ? MAX_HP * 5 : MAX_HP; }

// Measures the actual motion, so it is 0 while the player stands still, and also when a link on
// the way to the body is missing. dissolutionValue() uses the player's Speed() instead.
float Zadova::speed() const {
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    PlayerParts* parts = player ? player->Parts() : nullptr;
    eng::Rigidbody2D* body = parts ? parts->PlayerRigidbody.Get() : nullptr;
    return body ? body->velocity().magnitude() : 0.0f;
}

float Zadova::errorTolerance() const {
    IStage* gc = gameController.Get();
    const eng::RectTransform* canvas = gc ? gc->CanvasRect.Get() : nullptr;
    return errorToleranceLocal * (canvas ? canvas->localScale().x : 1.0f);
}

void Zadova::ZadovaOption(IStage& gc, int enemyKey, std::optional<SerifEntity> serif, int zadovaKey,
                          int areaSequenceNo, int floorId, bool touchFlag) {
    // Tests the parameter because the member AreaSequenceNo is only assigned on the next line. The
    // multiplication is done in place, so a second call would turn 25 into 125.
    if (isAreaSixLeader(areaSequenceNo)) defaultHp *= 5;
    AreaSequenceNo = areaSequenceNo;
    init(gc, zadovaKey, gc.StageScale.x, static_cast<float>(defaultHp), floorId);
    popEnemyKey = enemyKey;
    serifData = std::move(serif);

    AppData* app = AppData::Instance();
    const ZadovaEntity* row = app ? app->GetZadova(AreaSequenceNo) : nullptr;
    // Must be set before setSprites(), which picks every layer by imageId. Without a row the id is
    // 0 and the layers keep the tints they already have.
    imageId = row ? row->ImageId : 0;
    setSprites(2);
    if (row) {
        if (auto* hair = hairImage.Get()) hair->color = row->HairColor();
        if (auto* clothes = clothesImage.Get()) clothes->color = row->ClothesColor();
    }
    hitWeaponList.clear();
    if (touchFlag) {
        if (auto* area = touchArea.Get()) area->SetEnabled(true);
    } else {
        destroyTouchArea();
    }
    if (const eng::RectTransform* body = bodyAreaRect()) {
        const eng::Rect r = body->rect();
        const eng::Transform* p = parent();
        // Half the longer side of the body area, scaled by the parent, plus ten percent. A 100 by
        // 60 area at scale 1 gives 55; errorTolerance() later multiplies that by the canvas scale.
        errorToleranceLocal = std::max(r.width, r.height) * (p ? p->localScale().x : 1.0f) * 0.5f * 1.1f;
    }
    // Floor changes matter only on stages with at least two floors. The player may not exist yet
    // at this point, in which case a coroutine subscribes later.
    if (gc.UseFloor() >= 2) {
        if (gc.PlayerData)
            subscribeFloor();
        else
            StartCoroutine(subscribeWhenPlayerExists());
    }
}

eng::Routine Zadova::subscribeWhenPlayerExists() {
    // A vanished controller also ends the wait, so the coroutine cannot hang on a stage that is
    // gone. subscribeFloor() then repeats the checks and returns without subscribing.
    co_await eng::Wait::Until([this] {
        IStage* gc = gameController.Get();
        return !gc || gc->PlayerData;
    });
    subscribeFloor();
}

void Zadova::subscribeFloor() {
    IStage* gc = gameController.Get();
    // A nonzero floorSubscription means the callback is already registered, so repeated calls do
    // not add a second one.
    if (!gc || !gc->PlayerData || floorSubscription) return;
    floorSubscription =
        gc->PlayerData->MoveFloorAction.Add([this](int floor) { complianceAction(floor); }, this);
}

// A follower still waiting for rescue, or one already disbanding, keeps the floor it is on.
void Zadova::complianceAction(int floor) {
    if (nowState == GimmickCharaState::AfterSwitch) SetNowFloor(floor);
}

void Zadova::OnStart() {
    GamePause::OnStart();
    if (serifData)
        if (auto* text = helpText.Get()) text->fontSize = serifData->FontSize;
    // Rescue() sets the flag, so a follower joined by a gimmick before its start does not have its
    // speech checked again here.
    if (!noDisplayTextFlag) checkDisplayText();
}

// Covers removal by any route. deadRoutine() also unsubscribes and zeroes the id, so whichever
// runs second finds nothing to remove.
void Zadova::OnRemoved() {
    GamePause::OnRemoved();
    IStage* gc = gameController.Get();
    if (gc && gc->PlayerData && floorSubscription) gc->PlayerData->MoveFloorAction.Remove(floorSubscription);
    floorSubscription = 0;
}

void Zadova::SwitchValue() {
    // Makes the rescue happen once: a second tap or a gimmick call after a tap would otherwise
    // join the caravan again and advance the speech group past 1.
    if (nowState != GimmickCharaState::BeforeSwitch) return;
    nowState = GimmickCharaState::AfterSwitch;
    if (ZadovaManager* reg = registry()) reg->AddCaravan(*this);
    // Moves from group 0 to group 1 and back to its first text. Both have to be done before
    // checkDisplayText(), so that the check works on the new group.
    textDisplayTimingPattern += 1;
    nowHelpTextIndex = 0;
    checkDisplayText();
    // Creates an empty trail; before this point the optional holds no value at all.
    MoveTargetPosList.emplace();
    destroyTouchArea();
    if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::GetItem);
}

void Zadova::Rescue() {
    SwitchValue();
    // Set after SwitchValue(), so the speech check inside the rescue still runs first and the flag
    // affects what comes later, such as OnStart().
    noDisplayTextFlag = true;
}

void Zadova::PitfallsAction(int effectMilliseconds) {
    // A running hold is neither extended nor replaced: with 3000 ms set, a further call with 5000
    // leaves the 3000 in place.
    if (!pitfallsTimer) pitfallsTimer.emplace(static_cast<float>(effectMilliseconds));
}

// Only switches the state, the collider and the walking direction. The registry is not touched
// here; the returned sequence number identifies the follower to the caller.
int Zadova::Dissolution(bool direction) {
    nowState = GimmickCharaState::Dissolution;
    if (auto* c = bodyCollider.Get()) c->SetEnabled(false);
    dissolutionDirection = direction ? 1.0f : -1.0f;
    return sequanceNo();
}

void Zadova::dissolutionValue() {
    if (nowHp > 0) displayTextValue();
    IStage* gc = gameController.Get();
    // The player's Speed() is used rather than its current motion, so the follower walks off even
    // when the player stands still. With a speed of 3 and direction -1 the velocity is (-3, 0).
    const float nominal = gc && gc->PlayerData ? gc->PlayerData->Speed() : 0.0f;
    setVelocity(eng::Vec2(dissolutionDirection, 0) * nominal);
    changeImage();
}

void Zadova::beforeSwitchValue() {
    if (nowHp <= 0) return;
    // Zeroed on each call, so a push from another body does not make a waiting follower drift.
    setVelocity({0, 0});
    displayTextValue();
}

void Zadova::afterSwitchValue() {
    if (nowHp <= 0) return;
    displayTextValue();
    move();
}

void Zadova::updateValue() {
    if (avoidTimer && avoidTimer->CheckElapd()) {
        // Clearing the timer lets changeImage() work again; the sprites of the current direction
        // then replace the dodge pose.
        avoidTimer.reset();
        changeSpriteValue();
    }
}

// Returns the requested velocity even when there is no body to apply it to.
eng::Vec2 Zadova::setVelocity(eng::Vec2 v) {
    if (auto* body = parentRigid.Get()) body->SetVelocity(v);
    return v;
}

// ---- pause
// --------------------------------------------------------------------------------------------------

void Zadova::Pause() {
    Character::Pause();
    setVelocity({0, 0});
    if (IStage* gc = gameController.Get()) {
        // The callback can outlive the follower, so it holds a handle instead of a raw pointer and
        // does nothing once the follower is destroyed.
        eng::Handle<Zadova> self(this);
        gc->PauseRestartAction.Add([self] {
            if (Zadova* z = self.Get()) z->Restart();
        });
    }
}

void Zadova::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    IStage* gc = gameController.Get();
    // Registered followers are paused by the registry; a disbanding one is no longer registered.
    if (pause && gc && gc->NowGameStatus() == ConstValue::GameStatus::Playing &&
        nowState == GimmickCharaState::Dissolution)
        Pause();
}

// ---- death
// --------------------------------------------------------------------------------------------------

void Zadova::dead() {
    IStage* gc = gameController.Get();
    eng::Transform* bar = barObject(hpGuage.Get());
    // Takes out this follower's bar and drops handles that have become empty. It has to happen
    // before deadRoutine() destroys the bar.
    if (gc && bar) std::erase_if(gc->HpBarSortList, [bar](const auto& h) { return h.Get() == bar || !h; });
    if (ZadovaManager* reg = registry()) {
        reg->RemoveZadova(sequanceNo());
        reg->AddDeadCount();
        // Reads the state from before death, since only a rescued follower is in the caravan.
        // Assigning Dead above this line would leave the dead follower in it.
        if (nowState == GimmickCharaState::AfterSwitch) reg->RemoveCaravan(*this);
    }
    if (auto* c = bodyCollider.Get()) c->SetEnabled(false);
    showBalloon(false);
    if (gc) gc->RemoveCanvasList(nowFloor, parent());
    // The layers are hidden, not destroyed, because the object must live on to run deadRoutine().
    // The Dead state set below stops changeSpriteValue() from showing hair and clothes again.
    for (auto* image :
         {thisImage.Get(), hairImage.Get(), clothesImage.Get(), shadowImage.Get(), swampImage.Get()})
        if (image) image->SetEnabled(false);
    nowState = GimmickCharaState::Dead;
    setVelocity({0, 0});
    destroyTouchArea();
    StartCoroutine(deadRoutine());
}

eng::Routine Zadova::deadRoutine() {
    co_await eng::Wait::Seconds(DEAD_TO_ENEMY_SECONDS);
    // Controller and parent are fetched after the wait, as either may have gone during that
    // second.
    IStage* gc = gameController.Get();
    eng::Transform* p = parent();
    // The enemy takes over the follower's local position, so it is created while the parent still
    // exists.
    if (!deadDamageForHumanFlag && gc && gc->Enemies() && p)
        gc->Enemies()->CreateEnemyByKeyAndPos(popEnemyKey, p->localPosition());
    // A bar under the parent goes down with it; only a bar placed elsewhere needs its own
    // destruction.
    if (eng::Transform* bar = barObject(hpGuage.Get()); bar && bar != p && !(p && bar->IsChildOf(p)))
        eng::GameObject::Destroy(&bar->gameObject());
    if (gc && gc->PlayerData && floorSubscription) gc->PlayerData->MoveFloorAction.Remove(floorSubscription);
    floorSubscription = 0;
    if (p) eng::GameObject::Destroy(&p->gameObject());
}

// ---- sprites
// ------------------------------------------------------------------------------------------------

void Zadova::setSprites(int direction) {
    // Takes the direction as an argument and leaves directionTenKey alone. Hair and clothes
    // without a sprite are disabled, so no blank image is drawn over the body.
    ZadovaManager* reg = registry();
    if (!reg) return;
    if (auto* body = thisImage.Get())
        body->SetSprite(reg->GetDefaultImage(Pattern::Body, imageId, direction));
    if (auto* hair = hairImage.Get()) {
        hair->SetSprite(reg->GetDefaultImage(Pattern::Hair, imageId, direction));
        hair->SetEnabled(hair->GetSprite() != nullptr);
    }
    if (auto* clothes = clothesImage.Get()) {
        clothes->SetSprite(reg->GetDefaultImage(Pattern::Clothes, imageId, direction));
        clothes->SetEnabled(clothes->GetSprite() != nullptr);
    }
}

void Zadova::changeSpriteValue() {
    ZadovaManager* reg = registry();
    if (!reg) return;
    const std::pair<eng::Image*, Pattern> layers[] = {{thisImage.Get(), Pattern::Body},
                                                      {hairImage.Get(), Pattern::Hair},
                                                      {clothesImage.Get(), Pattern::Clothes}};
    for (auto [image, pattern] : layers) {
        if (!image) continue;
        auto sprite = reg->GetDefaultImage(pattern, imageId, directionTenKey);
        // Assigns only on a real change, sparing the image an update when the direction's sprite
        // is already shown.
        if (image->sprite != sprite) image->SetSprite(sprite);
        if (pattern != Pattern::Body && nowState != GimmickCharaState::Dead)
            image->SetEnabled(sprite != nullptr);
    }
}

void Zadova::changeImage() {
    if (avoidTimer) return;  // the dodge pose keeps its facing
    GimmickCharacter::changeImage();
}

void Zadova::fripImage(eng::Vec3 scale) {
    GimmickCharacter::fripImage(scale);
    // Hair and clothes are separate images, so they need the body's mirroring too or they would
    // face the other way.
    for (auto* image : {hairImage.Get(), clothesImage.Get()})
        if (image && image->transform().localScale() != scale) image->transform().SetLocalScale(scale);
}

// Colours come from the live images, white where one is missing. Image ids in the hasFace list use
// face sprites. Others use the down-facing set: it is fetched when the follower faces elsewhere or
// is dodging, otherwise the sprites on screen are taken as they are. Without a registry the
// current sprites are returned whatever the pose.
std::array<SpriteColor, 3> Zadova::SpriteColors() const {
    ZadovaManager* reg = registry();
    eng::Image* hair = hairImage.Get();
    eng::Image* clothes = clothesImage.Get();
    eng::Image* body = thisImage.Get();
    auto tint = [](eng::Image* i) { return i ? i->color : eng::Color::white(); };
    auto current = [&](eng::Image* i) { return i ? SpriteColor(*i) : SpriteColor(); };
    const bool hasFace = imageId == 5 || imageId == 6 || imageId == 9 || imageId == 10 || imageId == 11;
    if (reg && hasFace)
        return {SpriteColor(reg->GetFaceImage(Pattern::Hair, imageId), tint(hair)),
                SpriteColor(reg->GetFaceImage(Pattern::Clothes, imageId), tint(clothes)),
                SpriteColor(reg->GetFaceImage(Pattern::Body, imageId), tint(body))};
    if (reg && (directionTenKey != 2 || avoidTimer))
        return {SpriteColor(reg->GetDefaultImage(Pattern::Hair, imageId, 2), tint(hair)),
                SpriteColor(reg->GetDefaultImage(Pattern::Clothes, imageId, 2), tint(clothes)),
                SpriteColor(reg->GetDefaultImage(Pattern::Body, imageId, 2), tint(body))};
    return {current(hair), current(clothes), current(body)};
}
