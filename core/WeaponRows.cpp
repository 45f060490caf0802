/*
 * Computes level-dependent weapon values from table rows and decides how many units a rewarded
 * video gives. Effect, interval and range depend on lv - 1, so level 1 adds no level change. A
 * bullet row looks up its weapon's type to choose between its own AdCount and a database answer,
 * which it remembers for one player level.
 */
#include "core/WeaponRows.h"

#include <algorithm>

#include "core/ConstValue.h"
#include "core/DbData.h"

float WeaponEntity::GetEffectValue(int lv) const {
    float k = LvUpEffectCoefficient * static_cast<float>(lv - 1);
    return (k + 1.0f) * static_cast<float>(BaseEffectValue);
}

float WeaponEntity::GetInterval(int lv) const {
    float v = static_cast<float>(BaseInterval) - LvUpIntervalCoefficient * static_cast<float>(lv - 1);
    return std::max(v, static_cast<float>(MinInterval));
}

float WeaponEntity::GetRange(int lv) const {
    float k = RangeCoefficient * static_cast<float>(lv - 1);
    return (k + 1.0f) * static_cast<float>(BaseRange);
}

int WeaponEntity::GetLv(int exp) const {
    if (Exp == 0) return 1;
    // Integer division: with Exp 100, 250 experience gives level 2, while 99 gives 0 and is raised
    // to 1.
    return std::clamp(exp / Exp, 1, ConstValue::MAX_WEAPON_LV);
}

bool WeaponEntity::IsExpendables() const {
    return Type == TypePattern::HealPortion || Type == TypePattern::ExpendablesWeapon ||
           Type == TypePattern::AtherExpendables || Type == TypePattern::AtherPortion || WeaponId == 27;
}

bool WeaponEntity::IsPortion() const {
    return Type == TypePattern::HealPortion || Type == TypePattern::AtherPortion;
}

bool WeaponEntity::IsBroken() const { return ScriptType == 8; }

int BulletEntity::GetAdCount(DbData& db, int playerLv) {
    const WeaponEntity& weapon = db.WeaponList().At(WeaponId);
    using T = WeaponEntity::TypePattern;
    // AtherPortion asks the database only when its AdCount is not positive; HealPortion asks
    // whatever its AdCount is.
    if (weapon.Type == T::AtherPortion && AdCount > 0) return AdCount;
    if (weapon.Type != T::HealPortion && weapon.Type != T::AtherPortion) return AdCount;
    if (getAdCount && getAdCountLv == playerLv) return *getAdCount;
    getAdCountLv = playerLv;
    getAdCount = db.GetAdGetItemByKeyOrMoreAndWeaponId(WeaponId, playerLv);
    return *getAdCount;
}
