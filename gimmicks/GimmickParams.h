/*
 * Makes a row without a parameter list read like one whose key is absent.
 */
#pragma once
// Reading a gimmick row's parameter map: whole numbers by truncation, the first value, presence.
#include <optional>
#include <vector>

#include "core/ConstValue.h"
#include "core/GimmickEntity.h"

namespace gimmick_params {
using Target = ConstValue::GimmickTarget;

// The test guards the conversion, which needs a list.
inline std::optional<std::vector<int>> Ids(const GimmickEntity& row, Target t) {
    return row.TargetPatternAndIdList ? row.ConvertTargetIdList(t) : std::nullopt;
}
inline std::optional<int> FirstId(const GimmickEntity& row, Target t) {
    auto ids = Ids(row, t);
    if (!ids || ids->empty()) return std::nullopt;
    return ids->front();
}
// Points into the row, so it is valid only while the row and its list live unchanged.
inline const std::vector<float>* Values(const GimmickEntity& row, Target t) {
    return row.TargetPatternAndIdList ? row.TargetPatternAndIdList->Find(static_cast<int>(t)) : nullptr;
}
inline std::optional<float> First(const GimmickEntity& row, Target t) {
    const std::vector<float>* v = Values(row, t);
    if (!v || v->empty()) return std::nullopt;
    return v->front();
}
// True for a key with an empty list too, where First and FirstId give none.
inline bool Has(const GimmickEntity& row, Target t) { return Values(row, t) != nullptr; }
inline std::vector<int> IdsOrEmpty(const GimmickEntity& row, Target t) {
    return Ids(row, t).value_or(std::vector<int>{});
}
}  // namespace gimmick_params
