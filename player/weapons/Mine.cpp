/*
 * Lays a mine at the player's position and later turns its blast into an explosion. useValue
 * places the object under the container of the player's floor and gives its CreatedMine a callback
 * that leads to createExplosionAction. The callback reaches the weapon only through a weak pointer
 * to self, because a mine can outlive the weapon that laid it.
 */
#include "player/weapons/Mine.h"

#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/weapons/CreatedMine.h"
#include "player/weapons/Explosion.h"
#include "stage/IStage.h"

// A callback that has already locked self then finds null; once the shared pointer itself is gone,
// lock() fails instead.
Mine::~Mine() { *self = nullptr; }

void Mine::createExplosionAction(eng::Vec2 createPos, int floorId) {
    // Counted up before use, so the first explosion gets number 1.
    ++mineCount;
    Explosion::Create(gameController, WeaponType::Mine, Lv, floorId, mineCount, createPos);
}

void Mine::useValue(UseWeaponPattern pattern) {
    Weapon::useValue(pattern);
    auto tpl = WeaponHud::LoadTemplate(gameController, &WeaponHud::MineTemplate,
                                       WeaponHud::DefaultMineTemplate, "Mine");
    const int floor =
        gameController && gameController->PlayerView() ? gameController->PlayerView()->nowFloor() : 1;
    eng::Transform* container = nullptr;
    // Floors count from 1 and the list from 0: floor 2 takes entry 1. A floor outside the list
    // leaves the container null.
    if (gameController && floor >= 1 && floor <= static_cast<int>(gameController->BgItemContainerList.size()))
        container = gameController->BgItemContainerList[static_cast<size_t>(floor - 1)].Get();
    if (eng::GameObject* obj = tpl ? tpl->Instantiate(container) : nullptr) {
        if (gameController && gameController->PlayerRect)
            obj->transform().SetPosition(gameController->PlayerRect->position());
        obj->transform().SetEulerAngles({0, 0, 0});
        obj->transform().SetLocalScale(gameController ? gameController->StageScale : eng::Vec3::one());
        eng::Transform* script = my_library::SelectChildByTag(&obj->transform(), "Script");
        CreatedMine* mine = script ? script->gameObject().GetComponent<CreatedMine>() : nullptr;
        if (mine)
            mine->Init(
                floor,
                [weak = std::weak_ptr<Mine*>(self)](eng::Vec2 pos, int f) {
                    if (auto owner = weak.lock(); owner && *owner) (*owner)->createExplosionAction(pos, f);
                },
                gameController);
        else
            eng::LogWarning(tpl->file(), ": no CreatedMine on an object tagged \"Script\"");
    }
    if (IsEmpty()) emptyDisplay();
}
