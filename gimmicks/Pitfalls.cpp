/*
 * Reveals the pit on the first contact of any collider, then passes the trap time to the player,
 * enemy or follower that touched it, chosen by the collider's layer.
 */
#include "gimmicks/Pitfalls.h"

#include "core/MyLibrary.h"
#include "enemies/AbstractEnemy.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "gimmicks/StandingArea.h"
#include "player/Zadova.h"

ENG_REGISTER_COMPONENT(Pitfalls);

void Pitfalls::OnTriggerEnter2D(eng::Collider2D& other) {
    // Only the reveal happens once; the trap below works on every entry.
    if (!changeImageFlag) {
        changeImageFlag = true;
        if (eng::Image* h = hideImage.Get()) h->color = eng::Color(1, 1, 1, 0);
        if (eng::Image* p = PitfallsImage.Get()) p->color = eng::Color(1, 1, 1, 1);
    }
    const int layer = other.gameObject().layer();
    if (standing_area::IsPlayerLayer(layer)) {
        if (PitfallsAction) PitfallsAction(EffectMilliSeconds);
        return;
    }
    // The collider may sit on a child object, so the enemy or follower component is looked up on
    // its "Script" parent.
    eng::GameObject* script = MyLibrary::SelectParentByTag(&other.gameObject(), "Script");
    if (!script) return;
    if (standing_area::IsEnemyLayer(layer)) {
        if (auto* enemy = script->GetComponent<AbstractEnemy>()) enemy->PitfallsAction(EffectMilliSeconds);
    } else if (standing_area::IsFollowerLayer(layer)) {
        if (auto* follower = script->GetComponent<Zadova>()) follower->PitfallsAction(EffectMilliSeconds);
    }
}
