/*
 * Plays out the punishment for tapping a decoy. SwitchValue blocks the player's input and starts
 * the anger animation, EndAnime deals the damage and the throw-back, and Update watches for the
 * end of both the animation and the throw-back. isExecute covers the whole sequence and is cleared
 * only when the message closes.
 */
#include "gimmicks/DummyOtariidae.h"

#include "core/AnimatorUtil.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(DummyOtariidae);

void DummyOtariidae::Init(IStage& controller, int floor, int imageId) {
    gameController.Reset(&controller);
    floorId = floor;
    if (eng::Image* i = image.Get()) i->SetSpriteByPath(ImagePath + std::to_string(imageId));
}

void DummyOtariidae::setColliders(bool on) {
    for (auto* c : gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(on);
    if (eng::Image* i = image.Get())
        for (auto* c : i->gameObject().GetComponents<eng::Collider2D>()) c->SetEnabled(on);
}

void DummyOtariidae::SwitchValue() {
    IStage* gc = gameController.Get();
    if (isExecute || !gc || !gc->PlayerData) return;
    isExecute = true;
    if (eng::Animator* a = animator.Get(); a && a->HasState("Ikari")) {
        AnimatorUtil::Play(*a, "Ikari");
        waitingAnime = true;
    }
    gc->PlayerData->IsNoOperation = true;
    // The decoy's colliders stay off during the anger, and EndAnime switches them on again if the
    // player survives.
    setColliders(false);
    if (!waitingAnime) EndAnime();  // a template without the animation ends it at once
}

void DummyOtariidae::EndAnime() {
    // Cleared first so that Update does not end the same animation again.
    waitingAnime = false;
    IStage* gc = gameController.Get();
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!player) return;
    player->Damage(DAMAGE, 0, 0, 0, 0);
    player->IsNoOperation = false;
    // A player with no health left gets neither throw-back nor message, and the decoy stays used
    // up.
    if (player->NowHp <= 0) return;
    if (PlayerParts* parts = player->Parts())
        if (eng::Collider2D* body = parts->PlayerBodyCollider.Get()) body->SetEnabled(false);
    const eng::RectTransform* canvas = gc->CanvasRect.Get();
    const float scale = canvas ? canvas->localScale().x : 1.0f;
    // The push goes straight down and scales with the canvas: force 600 at scale 0.5 gives (0,
    // -300).
    player->KnockBack(eng::Vec2{0, -1} * force * scale, time);
    // The timer gets at least 1, even if the template sets time to 0.
    throwBackTimer.emplace(std::max(1.0f, time));
    setColliders(true);
    eng::Handle<DummyOtariidae> self(this);
    gc->DisplayTextWindow(
        {AngryText},
        [self] {
            if (DummyOtariidae* d = self.Get()) d->isExecute = false;
        },
        false);
}

void DummyOtariidae::Update() {
    if (waitingAnime)
        if (eng::Animator* a = animator.Get(); a && AnimatorUtil::IsEnd(*a)) EndAnime();
    if (!throwBackTimer || !throwBackTimer->CheckElapd()) return;
    // Dropping the timer makes the body collider come back once per throw-back and not on every
    // later frame.
    throwBackTimer.reset();
    IStage* gc = gameController.Get();
    if (PlayerParts* parts = gc && gc->PlayerData ? gc->PlayerData->Parts() : nullptr)
        if (eng::Collider2D* body = parts->PlayerBodyCollider.Get()) body->SetEnabled(true);
}
