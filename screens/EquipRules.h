#pragma once
// The equipment screen's decisions that do not depend on the scene: the weapon list stored when the player
// leaves (the main slot is never left empty while another weapon slot is filled) and the automatic-attack
// preference (0 none, 1 the special weapon, 2 the main weapon).
#include <functional>
#include <vector>

#include "core/SaveCodec.h"

namespace EquipRules {

using IntPair = save_codec::IntPair;
using Slot = save_codec::Slot;

struct WeaponList {
    std::vector<Slot> list;  ///< what to store; an empty slot is an absent entry
    bool changed = false;    ///< differs from the stored list
    bool breakable = false;  ///< one of the stored weapons can break
};

/// The list to store from the weapon slots (pairs, {0, 0} empty). When slot 0 is empty the first filled slot
/// among 1..4 moves into it (the slots are updated too). isBroken: whether a weapon id can break.
WeaponList BuildWeaponList(std::vector<IntPair>& slots, const std::vector<Slot>& stored,
                           const std::function<bool(int)>& isBroken);

/// Whether two stored lists differ: present pairs by id and level, an absent entry against a present one.
bool CheckUpdate(const std::vector<Slot>& a, const std::vector<Slot>& b);

struct AutoPreference {
    int preference = 0;
    bool interactable = false;
};
/// The preference from what slot 0 and the special slot hold (attacking or not), the stored value and
/// whether the player asked to switch.
AutoPreference ChooseAutoPreference(bool mainAttacks, bool specialAttacks, int stored, bool changeFlag);

/// The stock line's label: "残り" for potions, consumables and the bomb, else "残弾数".
const char* StockLabel(int weaponType, int weaponId);

}  // namespace EquipRules
