/*
 * Init fits the first child to the gimmick and hides the gauge; the first SwitchValue then starts
 * a coroutine that creates the enemy, shows the gauge and cleans up. The whole sequence takes 4.5
 * seconds of waits, during which the gimmick's object must stay alive.
 */
#include "gimmicks/Boss4BeforeGimmick2.h"

#include "engine/physics/Collider2D.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "screens/Guage.h"
#include "stage/IEnemyManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss4BeforeGimmick2);

void Boss4BeforeGimmick2::Init(IStage& controller, int floor) {
    gameController = &controller;
    floorId = floor;
    eng::RectTransform* own = gameObject().rectTransform();
    if (transform().childCount() > 0 && own)
        if (auto* child = transform().GetChild(0)->gameObject().rectTransform()) {
            // The position comes last, once the anchors and pivot that govern the child's
            // placement are set.
            child->sizeDelta = own->rect().size();
            child->anchorMin = child->anchorMax = {0.5f, 0.5f};
            child->pivot = {own->pivot.x, 0};
            child->SetLocalPosition({});
        }
    if (Guage* g = hpGuage.Get()) {
        g->Init(0.5f, 1.0f);
        // Zero scale keeps the gauge invisible until delayCreateBoss4 sets it back to 1.
        g->transform().SetLocalScale({0, 0, 1});
        if (eng::Transform* parent = controller.HpGuageContainer.Get())
            g->transform().SetParent(parent, true);
    }
}

void Boss4BeforeGimmick2::SwitchValue() {
    if (called) return;
    called = true;
    StartCoroutine(delayCreateBoss4());
}

eng::Routine Boss4BeforeGimmick2::delayCreateBoss4() {
    if (eng::Image* image = ThisImage.Get())
        if (auto* collider = image->gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    if (auto* collider = gameObject().GetComponent<eng::Collider2D>()) collider->SetEnabled(false);
    if (IStage* gc = gameController.Get(); gc && gc->Enemies())
        gc->Enemies()->CreateEnemyByKeyAndPos(0, transform().localPosition());
    // Only the picture is switched off here; the object is still needed to run the rest of the
    // coroutine.
    if (eng::Image* image = ThisImage.Get()) image->SetEnabled(false);
    co_await eng::Wait::Seconds(3.0f);
    // Handles are read again after each wait, since their objects may have been destroyed
    // meanwhile.
    if (Guage* g = hpGuage.Get()) {
        g->transform().SetLocalScale({1, 1, 1});
        g->SetValue(0);
    }
    co_await eng::Wait::Seconds(1.0f);
    co_await eng::Wait::Seconds(0.5f);
    if (IStage* gc = gameController.Get()) gc->RemoveCanvasList(floorId, &transform());
    // Init may have moved the gauge under the stage's container, so destroying the gimmick alone
    // would not remove it.
    if (Guage* g = hpGuage.Get()) eng::GameObject::Destroy(&g->gameObject());
    eng::GameObject::Destroy(&gameObject());
}
