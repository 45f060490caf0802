/*
 * Turns contact with a trigger into one push of the player, scaled to the player's size.
 * OnTriggerStay2D filters the contact, works out the vector, disarms the line and starts
 * waitAction, which arms it again once the player's NoOperationFlag clears. executeFlag, the
 * trigger's enabled state and the sprite change together, so a new exit path has to restore all
 * three.
 */
#include "gimmicks/KnockBackLine.h"

#include "core/ConstValue.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(KnockBackLine);

void KnockBackLine::Init(IStage& stage, int floor, int directionValue, float forceValue, float timeValue,
                         bool impulse) {
    gameController = &stage;
    floorId = floor;
    direction = directionValue;
    force = forceValue;
    time = timeValue;
    isImpulse = impulse;
}

// An index beyond the list leaves the image as it is, so a line set up with one sprite keeps
// showing it.
void KnockBackLine::showSprite(size_t index) {
    if (eng::Image* i = image.Get(); i && index < sprites.size()) i->SetSprite(sprites[index]);
}

void KnockBackLine::OnTriggerStay2D(eng::Collider2D&) {
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!player || gc->NowGameStatus() != ConstValue::GameStatus::Playing || executeFlag ||
        player->NowFloor() != floorId)
        return;
    // The force is multiplied by the player's world scale on the push axis: force 10 to the right
    // at scale 0.5 gives {5, 0}. Without a PlayerRect the scale counts as 1.
    eng::Vec3 scale = gc->PlayerRect ? gc->PlayerRect->lossyScale() : eng::Vec3{1, 1, 1};
    eng::Vec2 push;
    switch (direction) {
        case 1:
            push = {0, force * scale.y};
            break;
        case 2:
            push = {0, -force * scale.y};
            break;
        case 3:
            push = {force * scale.x, 0};
            break;
        case 4:
            push = {-force * scale.x, 0};
            break;
        // This return comes before anything is disarmed, so there is nothing for waitAction to
        // undo.
        default:
            return;
    }
    executeFlag = true;
    if (eng::BoxCollider2D* c = thisCollider.Get()) c->SetEnabled(false);
    showSprite(1);
    if (IsPlayerColliderOff)
        if (PlayerParts* parts = player->Parts())
            if (eng::Collider2D* body = parts->PlayerBodyCollider.Get())
                body->gameObject().SetLayer(static_cast<int>(ConstValue::GameLayer::HitToBulletOnly));
    if (isImpulse)
        player->KnockBack(push, time);
    else
        player->ForcedMove(push, time);
    if (!serif.empty()) gc->DisplayTextWindow(std::vector<std::string>{serif}, nullptr, false);
    StartCoroutine(waitAction());
}

eng::Routine KnockBackLine::waitAction() {
    co_await eng::Wait::NextFrame();
    if (IsPlayerColliderOff) {
        co_await eng::Wait::Seconds(0.5f);
        IStage* gc = gameController.Get();
        if (Player* player = gc ? gc->PlayerData : nullptr)
            if (PlayerParts* parts = player->Parts())
                if (eng::Collider2D* body = parts->PlayerBodyCollider.Get()) body->SetEnabled(true);
    }
    // Polled once a frame; if the stage or the player has gone, the loop ends and the line is
    // armed anyway.
    for (;;) {
        IStage* gc = gameController.Get();
        if (!gc || !gc->PlayerData || !gc->PlayerData->NoOperationFlag()) break;
        co_await eng::Wait::NextFrame();
    }
    if (eng::BoxCollider2D* c = thisCollider.Get()) c->SetEnabled(true);
    executeFlag = false;
    showSprite(0);
}
