/*
 * Stores a route point's position as it stands at the call; later moves of its node are not
 * followed.
 */
#include "enemies/MachineGunEnemyTargetPoint.h"

#include "core/MyLibrary.h"
#include "engine/scene/GameObject.h"

void MachineGunEnemyTargetPoint::SetTargetLocalPos(const eng::Transform& parent) {
    if (eng::Transform* point = TargetPoint.Get())
        TargetLocalPos = MyLibrary::GetLocalPos(point->gameObject(), parent.gameObject());
}
