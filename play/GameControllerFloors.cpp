// What stage objects ask of the player and the floors: the player's body area, the truck, whether two
// objects stand on one floor, and the target circle (on the weapon HUD) the enemy registry moves when it
// retargets.
#include "core/AnimatorUtil.h"
#include "core/MyLibrary.h"
#include "play/GameController.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"

eng::Transform* GameController::PlayerBodyAreaRect() const {
    PlayerParts* parts = PlayerRect ? PlayerRect->GetComponent<PlayerParts>() : nullptr;
    return parts ? parts->PlayerBodyAreaRect.Get() : nullptr;
}

bool GameController::IsCarObjActive() const {
    PlayerParts* parts = PlayerRect ? PlayerRect->GetComponent<PlayerParts>() : nullptr;
    return parts && parts->CarObj && parts->CarObj->gameObject().activeInHierarchy();
}

bool GameController::CheckEqualFloor(const eng::Transform* a, const eng::Transform* b) const {
    if (UseFloor() <= 1) return true;
    if (!a || !b) return false;
    eng::GameObject* fa = MyLibrary::SelectParentByTag(a->gameObject(), "Floor");
    eng::GameObject* fb = MyLibrary::SelectParentByTag(b->gameObject(), "Floor");
    return fa && fa == fb;
}

void GameController::RestartTargetCircle(eng::Vec3 pos) {
    WeaponHud* hud = WeaponHud::Of(*this);
    if (!hud) return;
    hud->targetTimer.reset();
    hud->targetRotateTimer.reset();
    if (eng::Animator* circle = hud->TargetCircleAnime.Get()) {
        AnimatorUtil::Restart(*circle, "TargetCircle");
        if (eng::Transform* holder = circle->transform().parent()) holder->SetPosition(pos);
    }
}

void GameController::ResetTargetCircle() {
    WeaponHud* hud = WeaponHud::Of(*this);
    if (!hud) return;
    if (eng::Animator* circle = hud->TargetCircleAnime.Get()) AnimatorUtil::Play(*circle, "Default");
    if (eng::Animator* error = hud->ErrorTargetAnime.Get()) AnimatorUtil::Play(*error, "Default");
}
