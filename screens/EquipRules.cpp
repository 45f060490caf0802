/*
 * Decides questions of equipment from plain values, without touching the scene. BuildWeaponList
 * turns the slots into a list where an empty slot is nullopt, and uses CheckUpdate to tell whether
 * it differs from the stored one; it may also change the slots passed in.
 */
#include "screens/EquipRules.h"

namespace EquipRules {

WeaponList BuildWeaponList(std::vector<IntPair>& slots, const std::vector<Slot>& stored,
                           const std::function<bool(int)>& isBroken) {
    WeaponList out;
    for (size_t i = 0; i < slots.size(); ++i) {
        IntPair& slot = slots[i];
        if (slot[0] != 0) {
            out.list.push_back(slot);
            out.breakable = out.breakable || isBroken(slot[0]);
            continue;
        }
        if (i > 0) {
            out.list.push_back(std::nullopt);
            continue;
        }
        // An empty main slot takes over the first filled slot after it: ids 0, 0, 7, 3 become 7,
        // 0, 0, 3.
        size_t j = 1;
        while (j < slots.size() && slots[j][0] == 0) ++j;
        if (j == slots.size()) {
            out.list.push_back(std::nullopt);
            continue;
        }
        slot = slots[j];
        out.list.push_back(slot);
        // Cleared before the loop gets there, so the moved weapon is not listed twice.
        slots[j][0] = 0;
        out.breakable = out.breakable || isBroken(slot[0]);
    }
    out.changed = CheckUpdate(out.list, stored);
    return out;
}

bool CheckUpdate(const std::vector<Slot>& a, const std::vector<Slot>& b) {
    if (a.size() != b.size()) return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value()) return true;
        if (a[i] && *a[i] != *b[i]) return true;
    }
    return false;
}

AutoPreference ChooseAutoPreference(bool mainAttacks, bool specialAttacks, int stored, bool changeFlag) {
    AutoPreference out;
    if (mainAttacks && specialAttacks) {
        // A change switches between the two: stored 0 or 1 becomes 2, and 2 becomes 1.
        out.preference = changeFlag ? (stored < 2 ? 2 : 1) : stored;
        out.interactable = true;
    } else if (mainAttacks) {
        out.preference = 2;
    } else {
        out.preference = specialAttacks ? 1 : 0;
    }
    return out;
}

const char* StockLabel(int weaponType, int weaponId) {
    const bool counted =
        weaponType == 2 || weaponType == 5 || weaponType == 6 || weaponType == 7 || weaponId == 27;
    return counted ? "残り" : "残弾数";
}

}  // namespace EquipRules
