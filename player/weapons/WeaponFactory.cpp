/*
 * Builds a weapon from its id by way of master data: the m_weapon row gives a script type, and a
 * table maps that type to a maker for one concrete class. HasKind and Create read the same table,
 * so a kind added there is known to both.
 */
#include "player/weapons/WeaponFactory.h"

#include <functional>
#include <map>

#include "core/AppData.h"
#include "player/weapons/Bomb.h"
#include "player/weapons/BrokeWeapon.h"
#include "player/weapons/Chainsow.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/LaserGun.h"
#include "player/weapons/MachineGun.h"
#include "player/weapons/Mine.h"
#include "player/weapons/Portions.h"
#include "player/weapons/RadioCasette.h"
#include "player/weapons/ShockWave.h"
#include "player/weapons/SlingShot.h"
#include "player/weapons/Star.h"

namespace {
using Maker = std::function<std::unique_ptr<Weapon>(int, int, IStage*)>;

// Each Kind needs a constructor taking (int id, int lv, IStage*), or its table line does not
// compile.
template <class Kind>
Maker make() {
    return [](int id, int lv, IStage* gc) { return std::make_unique<Kind>(id, lv, gc); };
}

const std::map<int, Maker>& kinds() {
    // Built once, on the first call, and shared by reference afterwards.
    static const std::map<int, Maker> table = {
        {1, make<SlingShot>()},    {2, make<Hammer>()},         {3, make<MachineGun>()},
        {4, make<RadioCasette>()}, {5, make<Star>()},           {6, make<Portion>()},
        {7, make<ShockWave>()},    {8, make<BrokeWeapon>()},    {9, make<Mine>()},
        {10, make<Bomb>()},        {11, make<BattlePortion>()}, {12, make<Vaccine>()},
        {13, make<CurePoison>()},  {14, make<Eixir>()},         {15, make<FullPortion>()},
        {16, make<LaserGun>()},    {17, make<Chainsow>()},
    };
    return table;
}
}  // namespace

namespace WeaponFactory {

bool HasKind(int scriptType) { return kinds().count(scriptType) != 0; }

std::unique_ptr<Weapon> Create(int weaponId, int lv, IStage* gc) {
    AppData* app = AppData::Instance();
    // Without AppData the row is null as well, so that case throws the same "no such row" error as
    // an unknown id.
    const WeaponEntity* row = app ? app->Db().WeaponList().Find(weaponId) : nullptr;
    if (!row) throw WeaponDataError("m_weapon [weapon_id=" + std::to_string(weaponId) + "]: no such row");
    auto it = kinds().find(row->ScriptType);
    if (it == kinds().end())
        throw WeaponDataError(std::to_string(weaponId) +
                              "のSetWeapon: m_weapon [weapon_id=" + std::to_string(weaponId) +
                              "] script_type " + std::to_string(row->ScriptType) + " has no weapon kind");
    // The maker gets the weapon id, not the script type, so several rows can share one class.
    return it->second(weaponId, lv, gc);
}

}  // namespace WeaponFactory
