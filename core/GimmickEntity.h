#pragma once
// m_gimmick: one stage gimmick placement with its free-form parameter list (target_pattern_and_id_list),
// a map from ConstValue::GimmickTarget keys (any integer is kept as a key) to the key's values in order.
#include <optional>
#include <string>
#include <vector>

#include "core/ConstValue.h"
#include "core/OrderedMap.h"
#include "engine/core/Math.h"

struct GimmickEntity {
    using TargetList = OrderedMap<int, std::vector<float>>;

    int AreaId = 0;
    int StageId = 0;
    int SceneId = 0;
    int FloorId = 0;
    int PatternId = 0;
    int SequenceNo = 0;
    int GimmickId = 0;      ///< ConstValue::GimmickId
    int TemplateIndex = 0;  ///< prefub_index: resource path of type Gimmcik
    float SceneAnchorMinX = 0;
    float SceneAnchorMinY = 0;
    float SceneAnchorMaxX = 0;
    float SceneAnchorMaxY = 0;
    /// Never absent on a row read from the file; absent on a row built in code until set.
    std::optional<TargetList> TargetPatternAndIdList;
    ConstValue::CanvasPattern CanvasPattern = ConstValue::CanvasPattern::BackGround;
    bool ShadowFlag = false;

    /// Every value of the key truncated toward zero, in order; absent when the key is not in the map.
    /// Throws std::logic_error on a row built in code without a map.
    std::optional<std::vector<int>> ConvertTargetIdList(ConstValue::GimmickTarget targetPattern) const;
    std::optional<std::vector<int>> ConvertTargetIdList(int targetKey) const;
    /// The Color key's values / 255: 1 value (r, 0, 0, 1), 2 (r, g, 0, 1), 3 (r, g, b, 1), 4 or more
    /// (r, g, b, a); absent when the key is absent or empty.
    std::optional<eng::Color> GetColor() const;

    /// The first of the required keys that the row lacks or holds empty (with a row built in code without a
    /// map, none). What a kind requires is the gimmick table's (gimmicks/GimmickFactory.h).
    std::optional<ConstValue::GimmickTarget> MissingTarget(
        const std::vector<ConstValue::GimmickTarget>& required) const;
};
