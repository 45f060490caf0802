#pragma once
// Row records of the characters: m_player, m_lv, m_enemy and m_zadova.
#include <optional>
#include <string>
#include <vector>

#include "core/WeaponRows.h"
#include "engine/core/Math.h"

class DbData;

/// m_player, cached as DbData::PlayerList by player_id.
struct PlayerEntity {
    int PlayerId = 0;
    std::optional<std::string>
        ImagePathProfile;                      ///< background name under "Sprites/Common/Player_BackGround/"
    std::optional<std::string> ImagePathPlay;  ///< folder under "Sprites/S5/Players/"
    bool DefaultFlag = false;                  ///< owned from the start
    float HpMagnification = 0;
    float SpeedMagnification = 0;
    float WeaponSkilledMagnification = 0;

    /// floor(HpMagnification x levelHp), the product taken in single precision (1.15 x 100 is 115).
    int MaxHpAt(int levelHp) const;
};

/// m_lv: one player level.
class LvEntity {
public:
    int Lv = 0;
    int LvUpExp = 0;  ///< experience from this level to the next; 0 marks the last level
    int Hp = 0;
    int Speed = 0;  ///< column spped
    int Stamina = 0;
    int comboTime = 0;  ///< ms
    int AutoTargetTime = 0;
    float LoginBonusMagnification = 0;

    /// The item a rewarded video gives at this level (the first m_ad_get_item row with user_lv >= Lv),
    /// asked once and kept; an absent answer is asked again next time.
    const std::optional<AdGetItemEntity>& AdGetItem(DbData& db);

private:
    std::optional<AdGetItemEntity> adGetItem;
};

/// m_enemy: one enemy kind, read per call by DbData::GetEnemyByKey.
struct EnemyEntity {
    int EnemyId = 0;
    int TemplateIndex = 0;  ///< prefub_index: resource path of type Enemy
    float Hp = 0;           ///< from an integer column
    float SearchRange = 0;
    int AttackInterval = 0;  ///< ms
    float AttackRange = 0;
    float Speed = 0;
    int Hardness = 0;
    int ImpactDamage = 0;
    float SlipDps = 0;
    int SlipDamagePattern = 0;
    int SlipDamageTimeCount = 0;
    int StartAnimationIndex = 0;
    bool EnemySearchFlag = false;
    int ScorePoint = 0;
    int DropItem = 0;  ///< ConstValue::PopItem, negative for none
    int DropProbability = 0;
    int MovePattern = 0;
    int HitStopMaxTime = 0;  ///< ms
    bool EnterSwampFlag = false;
    bool ExitSearchFlag = false;
    int BeforeAwakePattern = 0;
    int AwakingPattern = 0;
};

/// m_zadova, cached as DbData::ZadovaDict by area_id, then sequence_no: a rescuable follower.
struct ZadovaEntity {
    int AreaId = 0;
    int SequenceNo = 0;
    int ImageId = 0;
    int HairColorR = 0;
    int HairColorG = 0;
    int HairColorB = 0;
    int ClothesColorR = 0;
    int ClothesColorG = 0;
    int ClothesColorB = 0;
    std::optional<std::string> HintText;
    std::vector<int> OpenRecipe;  ///< recipe ids that rescuing this follower opens

    eng::Color HairColor() const;
    eng::Color ClothesColor() const;
};
