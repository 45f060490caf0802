/*
 * Turns trigger contacts into the player's extruding flag, once Init has supplied the stage, and
 * remembers the latest contact in touching.
 */
#include "enemies/Boss2ExtrudedShot.h"

#include "engine/physics/Collider2D.h"
#include "player/Player.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss2ExtrudedShot);

void Boss2ExtrudedShot::Init(IStage& gc) { gameController = eng::Handle<IStage>(&gc); }

void Boss2ExtrudedShot::touch(eng::Collider2D& other, bool on) {
    const int layer = other.gameObject().layer();
    if (layer != 8 && layer != 11) return;
    IStage* gc = gameController.Get();
    if (Player* player = gc ? gc->PlayerData : nullptr) player->SetExtrudingFlag(on);
    touching = on;
}

void Boss2ExtrudedShot::OnDestroy() {
    IStage* gc = gameController.Get();
    // Removal need not bring an exit event first; a shot without an open contact leaves the flag
    // alone.
    if (Player* player = gc && touching ? gc->PlayerData : nullptr) player->SetExtrudingFlag(false);
    touching = false;
}
