/*
 * Funnels a tap and a hammer's touch into one virtual shake, which derived trees can extend. Both
 * ask IsShaking first, so the running tween on the first target serves as the lock, with no flag
 * to reset. Init only deals with the shadow, hiding it or moving it to its floor's container.
 */
#include "gimmicks/Tree.h"

#include "core/MyLibrary.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "engine/tween/Tween.h"
#include "player/weapons/IWeaponHit.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Tree);

void Tree::Init(IStage& controller, int floor) {
    gameController.Reset(&controller);
    floorId = floor;
    eng::GameObject* shadow = MyLibrary::SelectChildByTag(&gameObject(), "Shadow");
    if (!shadow) return;
    const bool on = controller.ShadowFlag();
    if (auto* image = shadow->GetComponent<eng::Image>()) image->SetEnabled(on);
    // Floors count from 1, so floor 1 uses entry 0; a floor outside the list leaves the shadow
    // where it is.
    if (on && floor >= 1 && floor <= static_cast<int>(controller.ShadowContainerList.size()))
        if (eng::Transform* holder = controller.ShadowContainerList[static_cast<size_t>(floor - 1)].Get())
            shadow->transform().SetParent(holder, true);
}

bool Tree::IsShaking() const {
    // With no first target this is false, so no shake is ever refused.
    eng::Transform* first = ShakeTargetList.empty() ? nullptr : ShakeTargetList.front().Get();
    return first && eng::Tween::IsRunning(&first->gameObject());
}

void Tree::SwitchValue() {
    if (!IsShaking()) shake();
}

void Tree::OnTriggerStay2D(eng::Collider2D& other) {
    eng::GameObject* script = MyLibrary::SelectParentByTag(&other.gameObject(), "Script");
    IWeaponHit* weapon = script ? script->GetComponent<IWeaponHit>() : nullptr;
    if (!weapon || weapon->HitType() != HitWeaponType::Hammer || IsShaking()) return;
    // Starting the tween makes IsShaking true, so the following overlap steps return early and the
    // hammer gets one Hit per shake.
    shake();
    weapon->Hit(100, 0, std::nullopt, std::nullopt, nullptr);
}

void Tree::shake() {
    ++shakeCount;
    // Drawn once before the loop, so all targets swing together: 12 with sign -1 turns each by
    // -12.
    const float sign = eng::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    const float angle = eng::Random::Range(minShake, MAX_SHAKE) * sign;
    for (auto& target : ShakeTargetList) {
        eng::Transform* t = target.Get();
        if (!t) continue;
        eng::TweenArgs punch;
        punch.amount = eng::Vec3{0, 0, angle};
        punch.time = SHAKE_TIME;
        eng::Tween::PunchRotation(&t->gameObject(), punch);
    }
}
