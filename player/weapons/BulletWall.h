#pragma once
// A barrier worn down by weapon contacts: every physics step in which a collider of the Weapon layer
// touches it (entering or staying) costs 1 hardness; with isWallHit a wall (layers 16 / 18) breaks it at
// once. At hardness 0 the parent object is removed.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class BulletWall : public eng::Component {
public:
    int hardness = 1;
    /// The object removed when the barrier breaks (its own object when unset).
    eng::Handle<eng::GameObject> parent;
    bool isWallHit = false;

    static void Fields(eng::Schema<BulletWall>& s) {
        s("hardness", &BulletWall::hardness);
        s("parent", &BulletWall::parent);
        s("isWallHit", &BulletWall::isWallHit);
    }

    void OnTriggerEnter2D(eng::Collider2D& other) override { contact(other); }
    void OnTriggerStay2D(eng::Collider2D& other) override { contact(other); }

private:
    void contact(eng::Collider2D& other);
};
