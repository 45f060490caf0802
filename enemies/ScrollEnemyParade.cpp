/*
 * Passes the ending's calls on to the ScrollEnemyController of the same object, looked up anew for
 * each call. Where there is none, Init completes at once and IsInit reports true, so the ending is
 * not held up.
 */
#include "enemies/ScrollEnemyParade.h"

#include "enemies/ScrollEnemyController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

ENG_REGISTER_COMPONENT(ScrollEnemyParade);

ScrollEnemyController* ScrollEnemyParade::parade() const {
    auto* controller = gameObject().GetComponent<ScrollEnemyController>();
    if (!controller) eng::LogError("ending: ", gameObject().name, " has no ScrollEnemyController");
    return controller;
}

void ScrollEnemyParade::Init(std::function<void()> completeInit) {
    if (ScrollEnemyController* p = parade())
        p->Init(std::move(completeInit));
    else if (completeInit)
        completeInit();  // no parade: the ending goes on without it
}

void ScrollEnemyParade::StartEndRoll(std::function<void()> completeEndRollAnime) {
    // Without a controller the callback is dropped uncalled.
    if (ScrollEnemyController* p = parade()) p->StartEndRoll(std::move(completeEndRollAnime));
}

void ScrollEnemyParade::CompleteAtherAnime() {
    if (ScrollEnemyController* p = parade()) p->CompleteAtherAnime();
}

bool ScrollEnemyParade::IsInit() const {
    ScrollEnemyController* p = parade();
    // A missing controller counts as ready, or a wait on this would never end.
    return !p || p->IsInit;
}
