// AppData: the two texts that describe a weapon at a level (attack or effect, and interval).
#include <cstdio>
#include <iterator>
#include <string>

#include "core/AppData.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"

namespace {
// Weapon.WeaponType ids with texts of their own.
constexpr int kRadioCassette = 30, kStarItem = 31, kMasterPortion = 36, kBattlePortion = 37, kFabizombil = 38,
              kElixir = 39, kSyrup = 40;

/// A number in the general decimal form ("115", "1.5").
std::string general(float v) {
    // The longest result, such as -1.234567e-38, is 13 characters, so 32 bytes hold it with its
    // terminator.
    char buf[32];
    // Seven significant digits hide the noise of single precision: 0.1f prints as 0.1, not
    // 0.1000000015. Trailing zeros go too, so 500.0 prints as 500. From ten million up the form
    // changes to an exponent, as in 1e+07.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Puts value in place of the first {0} only; a format without that mark comes back unchanged.
std::string fill(const std::string& format, const std::string& value) {
    std::string out = format;
    size_t at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, value);
    return out;
}

/// A weapon id by its Weapon.WeaponType name; an id outside the list as its number.
std::string weaponTypeName(int id) {
    // The order is the id order and has to agree with the k constants above, which count from 1.
    static const char* const kNames[] = {"Slingshot",
                                         "Wood",
                                         "BrokeWood",
                                         "IronPipe",
                                         "BrokeIronPipe",
                                         "Bat",
                                         "BrokeBat",
                                         "MetalBat",
                                         "BrokeMetalBat",
                                         "SilverBat",
                                         "GoldBat",
                                         "Arrow",
                                         "Crossbow",
                                         "Pistol",
                                         "None",
                                         "MachineGun",
                                         "BalloonSword",
                                         "BrokeBalloonSword",
                                         "ShockWave",
                                         "BrokeShockWave",
                                         "Sword",
                                         "BrokeSword",
                                         "Shovel",
                                         "BrokeShovel",
                                         "Chainsaw",
                                         "BrokeChainsaw",
                                         "Bomb",
                                         "Mine",
                                         "LaserGun",
                                         "RadioCassette",
                                         "StarItem",
                                         "Portion",
                                         "BeautifulPortion1",
                                         "BeautifulPortion2",
                                         "ElitePortion",
                                         "MasterPortion",
                                         "BattlePortion",
                                         "Fabizombil",
                                         "Elixir",
                                         "Syrup"};
    // Id 30 reads index 29, RadioCassette, in step with kRadioCassette. A name inserted in the
    // middle would shift every later id. Ids 0 and 41 lie outside the list and give "0" and "41".
    return id >= 1 && id <= static_cast<int>(std::size(kNames)) ? kNames[id - 1] : std::to_string(id);
}

/// A row type by its WeaponEntity.TypePattern name; a value outside the list as its number.
std::string typePatternName(WeaponEntity::TypePattern type) {
    static const char* const kNames[] = {"ProximityWeapon", "HealPortion",       "Broken",
                                         "ShootingWeapon",  "ExpendablesWeapon", "AtherExpendables",
                                         "AtherPortion"};
    const int v = static_cast<int>(type);
    // Same rule as weaponTypeName: 1 gives ProximityWeapon, 7 gives AtherPortion and 8 gives the
    // text "8".
    return v >= 1 && v <= static_cast<int>(std::size(kNames)) ? kNames[v - 1] : std::to_string(v);
}

// Hides the object around the text, so whatever else sits under that parent disappears with it. A
// null text, or one without a parent, is passed over.
void hideParent(eng::Text* t) {
    if (t)
        if (eng::GameObject* p = t->gameObject().parent()) p->SetActive(false);
}
void setText(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

// Looks the weapon up, then lets its Type choose the wording and, for consumables, the weapon id
// as well. Either text may be null, which leaves out that half. Nothing here turns a hidden parent
// on again, so a caller that reuses the two texts for another weapon has to activate the parents
// itself.
void AppData::SetWeaponSpec(int weaponId, int lv, eng::Text* attackPoint, eng::Text* attackInterval) {
    const WeaponEntity* weapon = Db().WeaponList().Find(weaponId);
    if (!weapon) {
        eng::LogError(weaponTypeName(weaponId), ":?の武器のデータ未設定");
        hideParent(attackPoint);
        hideParent(attackInterval);
        return;
    }
    // The meaning depends on the branch below: attack power, recovered HP or a duration in ms.
    const float effect = weapon->GetEffectValue(lv);
    const float interval = weapon->GetInterval(lv);
    // A missing description is treated like an empty one.
    const std::string description = weapon->Description.value_or("");
    using Type = WeaponEntity::TypePattern;
    switch (weapon->Type) {
        case Type::ProximityWeapon:
        case Type::ShootingWeapon:
        case Type::ExpendablesWeapon:
            setText(attackPoint, fill("攻撃力：{0}", general(effect)));
            // A description takes the place of the interval. Without one, an interval of 0 or less
            // reads as continuous use, and so does ScriptType 3 or 16 whatever its interval;
            // otherwise 500 reads as 攻撃間隔：500ms.
            if (!description.empty())
                setText(attackInterval, description);
            else if (interval <= 0 || weapon->ScriptType == 3 || weapon->ScriptType == 16)
                setText(attackInterval, "連続使用可");
            else
                setText(attackInterval, fill("攻撃間隔：{0}ms", general(interval)));
            return;
        case Type::HealPortion:
        case Type::AtherExpendables:
        case Type::AtherPortion:
            // The three types share this branch, so only the id tells full healing, a timed effect
            // and plain healing apart.
            switch (weaponId) {
                case kMasterPortion:
                    setText(attackPoint, "HP全回復");
                    setText(attackInterval, "連続使用可");
                    return;
                case kRadioCassette:
                case kStarItem:
                case kBattlePortion:
                case kFabizombil:
                case kElixir:
                case kSyrup:
                    // The effect value is a duration here, so it moves to the second text and the
                    // description fills the first. The interval is not shown.
                    setText(attackPoint, description);
                    setText(attackInterval, fill("効果時間：{0}ms", general(effect)));
                    return;
                default:
                    setText(attackPoint, fill("HP回復量：{0}", general(effect)));
                    setText(attackInterval,
                            interval > 0 ? fill("使用間隔：{0}ms", general(interval)) : "連続使用可");
                    return;
            }
        // A broken weapon is a valid row with nothing to show, so both parts are hidden without an
        // error in the log.
        case Type::Broken:
            hideParent(attackPoint);
            hideParent(attackInterval);
            return;
        default:
            eng::LogError(weaponTypeName(weaponId), ":", typePatternName(weapon->Type),
                          "の武器のデータ未設定");
            hideParent(attackPoint);
            hideParent(attackInterval);
            return;
    }
}
