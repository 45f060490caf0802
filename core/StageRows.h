#pragma once
// Row records of the stage composition tables: m_area, m_stage, m_scene and the placements m_parts,
// m_pop_enemy, m_pop_item, m_detouring_pos. One public property per column; positions are fractions of the
// canvas width (x) and of the section height (y) inside the section named by SceneId.
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ConstValue.h"
#include "engine/core/Math.h"

/// A placement row that names an object template (GimmickEntity, PartsEntity); the template cache loads the
/// template of every row of a list of such rows.
template <class T>
concept ILoadEntity = requires(const T& row) {
    { row.TemplateIndex } -> std::convertible_to<int>;
};

/// m_area, cached as DbData::AreaList by area_id. Area 8 (the bonus area) has no row.
struct AreaEntity {
    int AreaId = 0;
    std::optional<std::string> SpritePath;
    int BgmIndex = 0;
    std::optional<std::string> Name;
    int ZadovaScore = 0;  ///< score per rescued follower at a clear
};

/// m_stage, cached as DbData::StageList by area_id, then stage_id (0 = the area's boss stage).
struct StageEntity {
    int AreaId = 0;
    int StageId = 0;
    std::optional<std::string> StageName;
    std::optional<std::string> ImageName;  ///< background, loaded from "Sprites/S5/BG/" + ImageName
    float StartPostionX = 0;
    float StartPostionY = 0;
    int DarknessPattern = 0;
    float CharaScale = 0;
    ConstValue::ScrollType ScrollType = ConstValue::ScrollType::Scroll;
    int ClearBonusTypeFirst = 0;
    int ClearBonusIdFirst = 0;
    int ClearBonusValueFirst = 0;
    int ClearBonusTypeSecond = 0;
    int ClearBonusIdSecond = 0;
    int ClearBonusValueSecond = 0;
    int ClearBonusTypeThird = 0;
    int ClearBonusIdThird = 0;
    int ClearBonusValueThird = 0;
    int ClearBonusTypeAlways = 0;
    int ClearBonusIdAlways = 0;
    int ClearBonusValueAlways = 0;
    int EvaluationTime = 0;
    int EvaluationKillCount = 0;
    int EvaluationRescueCount = 0;  ///< percent
    float EvaluationDamage = 0;     ///< percent of the maximum hit points
    float ConsumptionStaminaPerMin = 0;
    int PatternCount = 0;
    bool ShadowFlag = false;
    int UseFloor = 0;
    int ScorePerTimeCount = 0;
    std::optional<std::string> StartInfo;
    int DisplayTutroial = 0;  ///< tutorial image index, negative for none
};

/// m_scene: one row per screen section and layout pattern.
struct SceneEntity {
    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int PatternId = 0;
    int BgmIndex = 0;
    int EnemyPopInterval = 0;  ///< ms
    int MaxEnemy = 0;
    int MaxPop = 0;
};

/// m_parts: a decorative part.
struct PartsEntity {
    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int FloorId = 0;
    int PatternId = 0;
    int SequenceNo = 0;
    int TemplateIndex = 0;  ///< prefub_index: resource path of type Parts
    float Rotation = 0;
    float SceneAnchorMinX = 0;
    float SceneAnchorMinY = 0;
    float SceneAnchorMaxX = 0;
    float SceneAnchorMaxY = 0;
    ConstValue::CanvasPattern CanvasPattern = ConstValue::CanvasPattern::BackGround;
    std::optional<std::string> ImagePath;
    bool ShadowFlag = false;
    int CreateStartRank = 0;
    int CreateEndRank = 0;
};

/// m_pop_enemy: an enemy placement (pop_probability 100) or a delayed pop (below 100).
struct PopEnemyEntity {
    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int FloorId = 0;
    int PatternId = 0;
    int SequenceNo = 0;
    int EnemyId = 0;
    float PopPositionX = 0;
    float PopPositionY = 0;
    float Scale = 0;
    int ColorR = 0;
    int ColorG = 0;
    int ColorB = 0;
    /// The enemy's image set names; absent on the empty row.
    std::optional<std::vector<std::string>> ImagePath;
    int Lv = 0;
    float PopProbability = 0;
    bool BossFlag = false;
    bool PenaltyPopFlag = false;

    /// The empty row (all numbers 0, flags off, no image list).
    PopEnemyEntity() = default;
    /// A copy of a template row at another place, with a list of its own.
    PopEnemyEntity(const PopEnemyEntity& templateRow, int sceneId, int sequenceNo, float popPositionX,
                   float popPositionY, float popProbability);
    PopEnemyEntity(const PopEnemyEntity&) = default;
    PopEnemyEntity& operator=(const PopEnemyEntity&) = default;
    PopEnemyEntity(PopEnemyEntity&&) = default;
    PopEnemyEntity& operator=(PopEnemyEntity&&) = default;

    eng::Color GetColor() const;
};

/// m_pop_item: an item placement with its candidates.
struct PopItemEntity {
    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int FloorId = 0;
    int PatternId = 0;
    int SequenceNo = 0;
    std::vector<int> PopItemId;  ///< candidate ConstValue::PopItem ids
    bool MaskFlag = false;
    bool DisplayTextFlag = false;
    float PopPositionX = 0;
    float PopPositionY = 0;
    bool EffectFlag = false;
    std::vector<int> Probability;  ///< percent per candidate

    /// The item to drop, or -1. bonusProbability (the stage's bonus percentage) is asked at every step.
    /// Throws std::out_of_range when a probability has no candidate.
    int GetItemIdAtRandom(const std::function<float()>& bonusProbability) const;
    /// The same choice for a given draw r in 0..99.9.
    int ChooseItemId(float r, const std::function<float()>& bonusProbability) const;
};

/// m_detouring_pos: a waypoint of the follower routing.
struct DetouringPosEntity {
    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int FloorId = 0;
    int PatternId = 0;
    int SequenceNo = 0;
    float PosX = 0;
    float PosY = 0;
    std::vector<int> AdjoinTargetList;  ///< SequenceNo of each waypoint reachable from this one
};
