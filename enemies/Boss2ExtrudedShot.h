#pragma once
// The trigger of the area-2 boss's push shot: while it touches the player, the player's wall of that boss is
// off (the player can be pushed through it); other layers are ignored.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class Boss2ExtrudedShot : public eng::Component {
public:
    eng::Handle<IStage> gameController;

    static void Fields(eng::Schema<Boss2ExtrudedShot>&) {}
    void Init(IStage& gc);

    void OnTriggerEnter2D(eng::Collider2D& other) override { touch(other, true); }
    void OnTriggerStay2D(eng::Collider2D& other) override { touch(other, true); }
    void OnTriggerExit2D(eng::Collider2D& other) override { touch(other, false); }
    /// A shot removed while it touches the player lets the player's wall back.
    void OnDestroy() override;

private:
    void touch(eng::Collider2D& other, bool on);
    bool touching = false;
};
