// What stage objects ask of the player and the floors: the player's body area, the truck, whether two
// objects stand on one floor, the target circle (on the weapon HUD) the enemy registry moves when it
// retargets, the darkness, the stick's centre, a section's parts and the heal text over the player.
#include "core/AnimatorUtil.h"
#include "core/MyLibrary.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/PartsManager.h"
#include "play/GameController.h"
#include "play/GetItemEffects.h"
#include "play/TouchController.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"

// Looks the component up on each call and gives null when the player, its parts or the area is
// absent, so callers have to test the result.
eng::Transform* GameController::PlayerBodyAreaRect() const {
    PlayerParts* parts = PlayerRect ? PlayerRect->GetComponent<PlayerParts>() : nullptr;
    return parts ? parts->PlayerBodyAreaRect.Get() : nullptr;
}

bool GameController::IsCarObjActive() const {
    PlayerParts* parts = PlayerRect ? PlayerRect->GetComponent<PlayerParts>() : nullptr;
    // activeInHierarchy is also false when a parent of the truck is switched off, not only the
    // truck itself.
    return parts && parts->CarObj && parts->CarObj->gameObject().activeInHierarchy();
}

bool GameController::CheckEqualFloor(const eng::Transform* a, const eng::Transform* b) const {
    // With a single floor the answer is true even for null arguments. With more, both objects need
    // the same parent tagged "Floor"; two objects that both lack one do not count as equal.
    if (UseFloor() <= 1) return true;
    if (!a || !b) return false;
    eng::GameObject* fa = MyLibrary::SelectParentByTag(a->gameObject(), "Floor");
    eng::GameObject* fb = MyLibrary::SelectParentByTag(b->gameObject(), "Floor");
    return fa && fa == fb;
}

void GameController::RestartTargetCircle(eng::Vec3 pos) {
    WeaponHud* hud = WeaponHud::Of(*this);
    if (!hud) return;
    // Both timers are dropped first, so neither goes on from the previous target. The holder is
    // then moved rather than the animated circle itself.
    hud->targetTimer.reset();
    hud->targetRotateTimer.reset();
    if (eng::Animator* circle = hud->TargetCircleAnime.Get()) {
        AnimatorUtil::Restart(*circle, "TargetCircle");
        if (eng::Transform* holder = circle->transform().parent()) holder->SetPosition(pos);
    }
}

// Returns both animations to "Default" but leaves the HUD timers and the circle's position as they
// are.
void GameController::ResetTargetCircle() {
    WeaponHud* hud = WeaponHud::Of(*this);
    if (!hud) return;
    if (eng::Animator* circle = hud->TargetCircleAnime.Get()) AnimatorUtil::Play(*circle, "Default");
    if (eng::Animator* error = hud->ErrorTargetAnime.Get()) AnimatorUtil::Play(*error, "Default");
}

bool GameController::IsInDark() const { return DarkMaskMgr && DarkMaskMgr->IsInDark(); }

eng::Vec3 GameController::StickCenter() const { return TouchController::CenterOf(*this); }

std::optional<int> GameController::StrikingFinger() const {
    if (const TouchController* touch = TouchController::Of(*this))
        for (const auto& [finger, action] : touch->touchActionList)
            if (action == TouchController::touchAction::useWeapon) return finger;
    return std::nullopt;
}

void GameController::SetWeaponButtonHeld(bool held) {
    if (TouchController* touch = TouchController::Of(*this)) touch->isPointerDown = held;
}

// The pointer leads into the manager's own dictionary, so the caller does not own it and must not
// keep it beyond the entry's life. Null stands for no manager as well as for an unknown section.
const std::vector<PartsEntity>* GameController::SectionParts(int sceneId) const {
    if (!PartsMgr) return nullptr;
    auto it = PartsMgr->PartsDict.find(sceneId);
    return it == PartsMgr->PartsDict.end() ? nullptr : &it->second;
}

void GameController::ShowHealText(const std::string& text) {
    if (GetItemEffects* display = GetItemEffects::Of(*this)) display->CreateGetHealAnime(text);
}
