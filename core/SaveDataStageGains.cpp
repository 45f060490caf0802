// SaveData: equipment, possessions, bullets, weapon wear and rare items; committing or dropping what a stage
// held in memory.
#include <algorithm>
#include <climits>

#include "core/DbData.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

namespace {
// Manages owned weapons, bullets, wear and equipment as cached tables that stay consistent with
// each other. A change is made in the cache first; while AutoSaveFlag is off, its key is only
// noted in held_, until Commit writes the noted keys or RollBack drops the caches. Weapons and
// bullets call into each other: a new weapon can bring its unlimited bullets, and stock for an
// expendable item brings its possession entry. Wear can replace a weapon, which touches the use
// counts, the slots, the special weapon and the possessions in a fixed order.
int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

// Returns a sorted copy. Weapons without a master row get INT_MAX and go last, and the stable sort
// keeps equal orders in the sequence of the source.
std::vector<std::pair<int, std::map<int, int>>> SaveData::SortPossessionWeapons() {
    std::vector<std::pair<int, std::map<int, int>>> out(PossessionWeapons().begin(),
                                                        PossessionWeapons().end());
    auto order = [this](int id) {
        const WeaponEntity* w = db_.WeaponList().Find(id);
        return w ? w->DisplayOrder : INT_MAX;
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const auto& a, const auto& b) { return order(a.first) < order(b.first); });
    return out;
}

int SaveData::GetPossessionBullet(int bulletId) {
    const auto& bullets = PossessionBullets();
    auto it = bullets.find(bulletId);
    return it == bullets.end() ? 0 : it->second;
}

// Walks the slots from slot 0 upward: a matching slot is emptied (the walk goes on only past slot 0); the
// first other filled slot met while slot 0 is empty moves into slot 0, which ends the walk once the spent
// item is out (when slot 0 was empty from the start, the walk goes on to find it).
void SaveData::unequip(std::vector<Slot>& slots, int weaponId, std::optional<int> lv) {
    bool removed = false;
    // Spending A from [A, B, C] empties slot 0, then B moves up, leaving [B, empty, C]. From
    // [empty, B, A], B moves up first and the walk goes on to clear A.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        // Weapons match by id and level; expendable items pass no level and match on the id alone.
        bool match = (*slots[i])[0] == weaponId && (!lv || (*slots[i])[1] == *lv);
        if (match) {
            slots[i].reset();
            removed = true;
            if (i != 0) return;
        } else if (!slots[0]) {
            slots[0] = slots[i];
            slots[i].reset();
            if (removed) return;
        }
    }
}

// value is a change, not a new count, and the result is held between 0 and the weapon's MaxCount:
// 8 owned of at most 10, plus 5, gives 10.
void SaveData::ChangePossessionWeapon(int weaponId, int lv, int value) {
    const WeaponEntity* weapon = db_.WeaponList().Find(weaponId);
    if (!weapon) {
        eng::LogWarning("save data: no m_weapon row for weapon ", weaponId, "; possession unchanged");
        return;
    }
    // Called for its effect: the getter fills the cache that the next line dereferences.
    PossessionWeapons();
    LevelCounts& owned = *possessionWeapons;
    int* entry = nullptr;
    if (auto w = owned.find(weaponId); w != owned.end())
        if (auto l = w->second.find(lv); l != w->second.end()) entry = &l->second;

    int64_t target = static_cast<int64_t>(entry ? *entry : 0) + value;
    if (target > weapon->MaxCount)
        target = weapon->MaxCount;
    else if (target < 0)
        target = 0;

    // The last one is gone. An ordinary weapon loses its level entry, and its id too once no level
    // is left, since other code takes the presence of an id as ownership. An expendable item keeps
    // its entry and only leaves its slot.
    if (entry && target == 0) {
        if (!weapon->IsExpendables()) {
            owned[weaponId].erase(lv);
            if (owned[weaponId].empty()) owned.erase(weaponId);
        }
        if (weapon->IsExpendables()) {
            EquipPortion();
            unequip(*equipPortion, weaponId, std::nullopt);
            writeEquipPortion();
        } else {
            EquipWeapon();
            unequip(*equipWeapon, weaponId, lv);
            writeEquipWeapon();
        }
        // The special weapon must not point at something just used up; {0, 0} clears it.
        if (SpecialWeapon() == IntPair{weaponId, lv}) SetSpecialWeapon({0, 0});
        writePossessionWeapons();
        return;
    }
    if (target > 0) {
        std::map<int, int>& levels = owned[weaponId];
        if (auto l = levels.find(lv); l != levels.end()) {
            l->second = static_cast<int>(target);
        } else {
            levels[lv] = static_cast<int>(target);
            // A level owned for the first time gets the unlimited mark -1 when its bullet has no
            // maximum. The possession entry is already in the map here, so SetPossessionBullet
            // finds it and does not call back into this method.
            const BulletEntity* bullet = db_.BulletList().Find(weaponId);
            if (bullet && bullet->MaxCount == -1 && GetPossessionBullet(weaponId) == 0)
                SetPossessionBullet(weaponId, -1);
        }
    }
    writePossessionWeapons();
}

// Sets the stock within the bullet's limits and returns the change that really took place, not the
// one asked for. With 90 in stock and a maximum of 99, asking for 120 stores 99 and returns 9. A
// maximum of -1 stores -1 whatever the value.
int SaveData::SetPossessionBullet(int bulletId, int value) {
    const BulletEntity* bullet = db_.BulletList().Find(bulletId);
    if (!bullet) {
        eng::LogWarning("save data: no m_bullet row for id ", bulletId, "; stock unchanged");
        return 0;
    }
    const int max = bullet->MaxCount;
    int next = value;
    if (max == -1)
        next = -1;
    else if (value > max)
        next = max;
    if (next < 0 && max != -1) next = 0;  // only "unlimited" is negative

    PossessionBullets();
    // A bullet not yet in the map is created with 0, so the returned change counts from 0.
    int& count = (*possessionBullets)[bulletId];
    const int old = count;
    count = next;

    // An expendable item also needs a possession entry, so the first stock set for it adds one at
    // level 1.
    const WeaponEntity* weapon = db_.WeaponList().Find(bulletId);
    if (weapon && weapon->IsExpendables() && !PossessionWeapons().count(bulletId))
        ChangePossessionWeapon(bulletId, 1, 1);
    writePossessionBullets();
    return clampToInt(static_cast<int64_t>(next) - old);
}

// Summed in 64 bits so that a large gain cannot overflow. For an unlimited bullet, -1 + 5 gives 4,
// which SetPossessionBullet turns back into -1, a change of 0.
int SaveData::AddPossessionBullet(int bulletId, int value) {
    return SetPossessionBullet(bulletId,
                               clampToInt(static_cast<int64_t>(GetPossessionBullet(bulletId)) + value));
}

// Adds one use and returns the id of the weapon it broke into, or -1 if it held or has no break
// rows.
int SaveData::AddUseWeaponCounts(int weaponId, int lv) {
    const auto* rows = db_.WeaponBrokeProbabilityList().Find(weaponId);
    if (!rows || rows->empty()) return -1;
    UseWeaponCounts();
    int& uses = (*useWeaponCounts)[weaponId][lv];
    if (uses < INT_MAX) ++uses;
    // Only the first row with a UseCount above the current uses is rolled. With rows at 10 and 20,
    // use 15 rolls the second row's chance, and use 20 finds no row left.
    for (const auto& [useCount, row] : *rows) {
        if (row.UseCount <= uses) continue;
        if (eng::Random::Range(0, 100) < row.BrokeProbability) {
            breakWeapon(weaponId, lv, row.BrokedAfterWeaponId);
            return row.BrokedAfterWeaponId;
        }
        writeUseWeaponCounts();
        return -1;
    }
    // Past the last row the weapon breaks without a roll, into that row's replacement.
    int last = 0;
    for (const auto& [useCount, row] : *rows) last = row.BrokedAfterWeaponId;
    breakWeapon(weaponId, lv, last);
    return last;
}

// Needs the use counts already loaded, as AddUseWeaponCounts does. The old entry is erased, so
// another copy of the same weapon and level starts with no wear.
void SaveData::breakWeapon(int weaponId, int lv, int newId) {
    LevelCounts& uses = *useWeaponCounts;
    if (auto w = uses.find(weaponId); w != uses.end()) {
        w->second.erase(lv);
        if (w->second.empty()) uses.erase(w);
    }
    writeUseWeaponCounts();

    // The slot and the special weapon change over before the old weapon is taken away. The other
    // way round, ChangePossessionWeapon could empty the slot and clear the special weapon, leaving
    // nothing to replace.
    EquipWeapon();
    for (Slot& slot : *equipWeapon) {
        if (slot && *slot == IntPair{weaponId, lv}) {
            slot = IntPair{newId, lv};
            break;
        }
    }
    writeEquipWeapon();
    if (SpecialWeapon() == IntPair{weaponId, lv}) SetSpecialWeapon({newId, lv});

    ChangePossessionWeapon(weaponId, lv, -1);
    ChangePossessionWeapon(newId, lv, 1);
}

void SaveData::ChangeRareItem(int areaId, int stageId) {
    AreaStageTable<bool> table = GetRareItem();
    std::optional<std::pair<int, int>> cell = TableShape().Cell(areaId, stageId);
    if (!cell || cell->first >= static_cast<int>(table.size()) ||
        cell->second >= static_cast<int>(table[cell->first].size())) {
        eng::LogWarning("save data: \"", KEY_GET_RARE_ITEM, "\" has no cell for area ", areaId, " stage ",
                        stageId);
        return;
    }
    table[cell->first][cell->second] = true;
    SetGetRareItem(std::move(table));
    eng::Prefs::Instance().Save();
}

// A stage without a cell counts as not collected, with no warning, unlike in ChangeRareItem.
bool SaveData::IsGetRareItem(int areaId, int stageId) {
    const AreaStageTable<bool>& table = GetRareItem();
    std::optional<std::pair<int, int>> cell = TableShape().Cell(areaId, stageId);
    return cell && cell->first < static_cast<int>(table.size()) &&
           cell->second < static_cast<int>(table[cell->first].size()) && table[cell->first][cell->second];
}

void SaveData::Commit() {
    const bool saved = AutoSaveFlag;
    // With the flag on, the calls below go to the store instead of being held again; the previous
    // setting returns at the end.
    AutoSaveFlag = true;
    const std::set<std::string> held = std::move(held_);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    held_.clear();
    // A key whose stored value the store could not read stays as it was: writing it now would put the
    // default plus this stage's gains over the player's list.
    auto changed = [&](const std::string& key) {
        if (!held.count(key)) return false;
        if (!eng::Prefs::Instance().IsDamaged(key)) return true;
        eng::LogWarning(
            "save data: the stored \"", key,
            "\" could not be read and is kept as it is; this stage's changes to it are not saved");
        return false;
    };
    if (changed(KEY_EQUIP_WEAPON)) writeEquipWeapon();
    if (changed(KEY_EQUIP_PORTION)) writeEquipPortion();
    if (changed(KEY_SPECIAL_WEAPON)) writeSpecialWeapon();
    if (changed(KEY_POSSESSION_WEAPONS)) writePossessionWeapons();
    if (changed(KEY_USE_WEAPON_COUNTS)) writeUseWeaponCounts();
    if (changed(KEY_POSSESSION_BULLETS)) writePossessionBullets();
    if (changed(KEY_GET_RARE_ITEM) && getRareItem) writeRareItems(*getRareItem);
    if (changed(KEY_IS_BROKEN_ALERT)) writeIsBrokenAlert();
    if (changed(KEY_ENERGY_DRINK) && energyDrink) SetEnergyDrink(*energyDrink);
    AutoSaveFlag = saved;
}

// The next read of each value loads the stored state again. Clearing held_ keeps a later Commit
// from writing values that were dropped.
void SaveData::RollBack() {
    held_.clear();
    equipWeapon.reset();
    equipPortion.reset();
    possessionWeapons.reset();
    useWeaponCounts.reset();
    possessionBullets.reset();
    specialWeapon.reset();
    getRareItem.reset();
    isBrokenAlert.reset();
    energyDrink.reset();
}
