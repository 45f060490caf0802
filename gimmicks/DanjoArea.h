#pragma once
// A step of the upper floor: while the player is in it, the player may stand at the floor's edge without
// falling (the player's own rule decides the fall).
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "stage/IStage.h"

class DanjoArea : public eng::Component {
public:
    eng::Handle<IStage> gameController;

    void Init(IStage& stage) { gameController = &stage; }
    /// The player (layers 8 or 11) entered (true) or left (false) the step; only while playing.
    void trriger(eng::Collider2D& other, bool danjoFlag);

    void OnTriggerEnter2D(eng::Collider2D& other) override { trriger(other, true); }
    void OnTriggerExit2D(eng::Collider2D& other) override { trriger(other, false); }
    static void Fields(eng::Schema<DanjoArea>&) {}
};
