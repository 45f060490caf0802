#pragma once
// Row records of everything the player can hold: m_weapon (keyed by weapon_id, the values of
// Weapon.WeaponType), m_bullet (counted stocks under the same weapon_id), m_weapon_broke_probability,
// m_synthesis, m_ad_get_item and m_login_bonus.
#include <optional>
#include <string>

class DbData;

/// m_weapon, cached as DbData::WeaponList (iterated in display_order, then weapon_id).
struct WeaponEntity {
    enum class TypePattern {
        ProximityWeapon = 1,
        HealPortion = 2,
        Broken = 3,
        ShootingWeapon = 4,
        ExpendablesWeapon = 5,
        AtherExpendables = 6,
        AtherPortion = 7,
    };

    int WeaponId = 0;
    std::optional<std::string> Name;
    int DisplayOrder = 0;
    int BaseEffectValue = 0;
    float LvUpEffectCoefficient = 0;
    int BaseInterval = 0;  ///< ms
    float LvUpIntervalCoefficient = 0;
    int MinInterval = 0;  ///< ms
    int MaxCount = 0;
    int Exp = 0;
    bool WeaponHasLvFlag = false;
    TypePattern Type = TypePattern::ProximityWeapon;
    int BaseRange = 0;
    float RangeCoefficient = 0;
    int ScriptType = 0;
    int OptionType = 0;
    int OptionType2 = 0;
    std::optional<std::string> Description;

    /// (LvUpEffectCoefficient x (lv - 1) + 1) x BaseEffectValue, in single precision.
    float GetEffectValue(int lv) const;
    /// The larger of BaseInterval - LvUpIntervalCoefficient x (lv - 1) and MinInterval, in ms.
    float GetInterval(int lv) const;
    /// (RangeCoefficient x (lv - 1) + 1) x BaseRange.
    float GetRange(int lv) const;
    /// exp / Exp limited to 1..99; 1 when Exp is 0.
    int GetLv(int exp) const;
    /// A potion or consumable, or the bomb (27).
    bool IsExpendables() const;
    bool IsPortion() const;
    /// Script type 8: a broken weapon.
    bool IsBroken() const;
};

/// m_ad_get_item: the item a rewarded video gives from a player level.
struct AdGetItemEntity {
    int UserLv = 0;
    int WeaponId = 0;  ///< a Weapon.WeaponType value
    int Count = 0;
};

/// m_bullet, cached as DbData::BulletList by weapon_id.
class BulletEntity {
public:
    int WeaponId = 0;
    std::optional<std::string> Name;
    int MaxCount = 0;  ///< -1 = unlimited
    int Exp = 0;
    std::optional<std::string> Unit;  ///< counting word shown after a number
    int AdCount = 0;

    /// Units one rewarded video gives for this stock at the player's current level. Potions without an own
    /// count ask m_ad_get_item and keep the answer until the level changes. Throws std::out_of_range when
    /// WeaponList has no row for WeaponId.
    int GetAdCount(DbData& db, int playerLv);

private:
    int getAdCountLv = 0;
    std::optional<int> getAdCount;
};

/// m_weapon_broke_probability, cached by weapon_id, then use_count.
struct WeaponBrokeProbabilityEntity {
    int WeaponId = 0;
    int UseCount = 0;
    int BrokeProbability = 0;  ///< percent
    int BrokedAfterWeaponId = 0;
};

/// m_synthesis, cached as DbData::SynthesisList by recipe_id. The ingredients are held in canonical order:
/// the smaller kind first, within a kind the smaller weapon_id.
struct SynthesisEntity {
    int RecipeId = 0;
    int DisplayOrder = 0;
    int Type1 = 0;
    int Id1 = 0;
    int Type2 = 0;
    int Id2 = 0;
    int Count1 = 0;
    int Count2 = 0;
    int TrueCreateType = 0;
    int TrueCreateId = 0;
    int FalseCreateType = 0;
    int FalseCreateId = 0;
    int RecipeBonusType = 0;
    int RecipeBonusId = 0;
    int RecipeBonusCount = 0;
    std::optional<std::string> Info;
};

/// m_login_bonus: a candidate of the daily login bonus.
struct LoginBonusEntity {
    int WeaponId = 0;
    int LoginAfterDay = 0;
    int LoginBonusProbability = 0;
    int LoginBonusCount = 0;  ///< login_bonus_base_count
};
