/*
 * Keeps lists of entries by strength and sums them on a shared tick. Adding starts the tick timer,
 * and each path that empties the dictionary resets it, which is what IsSlipDamage relies on.
 */
#include "player/SlipDamageManager.h"

#include <iterator>

void SlipDamageManager::AddSlipDamage(float dps, int strength, int time) {
    if (!slipDamageDict.contains(strength)) {
        // Tested before the new key is inserted; afterwards the dictionary would never be empty
        // and the tick would not start.
        if (slipDamageDict.empty()) slipDamageTimer.emplace(SLIP_DAMAGE_INTERVAL);
        slipDamageDict[strength];
    }
    slipDamageDict[strength].emplace_back(dps, time);
}

float SlipDamageManager::CheckSlipDamage(Timer::OptionalTime now) {
    if (!slipDamageTimer || !slipDamageTimer->CheckElapd(now)) return 0;
    float total = 0;
    for (auto it = slipDamageDict.begin(); it != slipDamageDict.end();) {
        auto& list = it->second;
        // Walks backwards so that an erase does not shift entries still to be visited. Entries of
        // 30 and 15 give -45.
        for (size_t i = list.size(); i-- > 0;) {
            total -= list[i].Dps;
            if (list[i].CheckElapd(now)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        it = list.empty() ? slipDamageDict.erase(it) : std::next(it);
    }
    if (slipDamageDict.empty()) slipDamageTimer.reset();
    return total;
}

bool SlipDamageManager::ClearSlipDamage(int strength) {
    for (auto it = slipDamageDict.begin(); it != slipDamageDict.end();)
        it = (it->first <= strength) ? slipDamageDict.erase(it) : std::next(it);
    if (!slipDamageDict.empty()) return false;
    slipDamageTimer.reset();
    return true;
}

// Erasing first keeps a single swamp entry. If it was the only entry, adding the new one starts a
// fresh one-second tick; with other entries present, the running tick goes on.
void SlipDamageManager::PoinsonSwamp(ConstValue::SwampPattern swampPattern) {
    slipDamageDict.erase(POISON_SWAMP_STRENGTH);
    switch (swampPattern) {
        case ConstValue::SwampPattern::Deep:
            AddSlipDamage(DEEP_SWAMP_DPS, POISON_SWAMP_STRENGTH, POISON_SWAMP_TIME);
            break;
        case ConstValue::SwampPattern::Shallow:
            AddSlipDamage(SHALLOW_SWAMP_DPS, POISON_SWAMP_STRENGTH, POISON_SWAMP_TIME);
            break;
        case ConstValue::SwampPattern::None:
            if (slipDamageDict.empty()) slipDamageTimer.reset();
            break;
    }
}

void SlipDamageManager::Pause(Timer::OptionalTime now) {
    if (!slipDamageTimer) return;
    slipDamageTimer->Pause(now);
    for (auto& [strength, list] : slipDamageDict)
        for (auto& entry : list) entry.Pause(now);
}

void SlipDamageManager::Restert(Timer::OptionalTime now) {
    // Without a tick timer there are no entries either, so nothing is left to resume.
    if (!slipDamageTimer) return;
    slipDamageTimer->Restart(now);
    for (auto& [strength, list] : slipDamageDict)
        for (auto& entry : list) entry.Restart(now);
}

int SlipDamageManager::CountOf(int strength) const {
    auto it = slipDamageDict.find(strength);
    return it == slipDamageDict.end() ? 0 : static_cast<int>(it->second.size());
}
