/*
 * Looks up keys in the parameter map that ReadGimmick fills. Find returning null means the key is
 * absent; ConvertTargetIdList keeps that apart from an empty list, while GetColor and
 * MissingTarget treat both alike. Without a map only ConvertTargetIdList throws.
 */
#include "core/GimmickEntity.h"

#include <stdexcept>

std::optional<std::vector<int>> GimmickEntity::ConvertTargetIdList(
    ConstValue::GimmickTarget targetPattern) const {
    return ConvertTargetIdList(static_cast<int>(targetPattern));
}

std::optional<std::vector<int>> GimmickEntity::ConvertTargetIdList(int targetKey) const {
    if (!TargetPatternAndIdList)
        throw std::logic_error("gimmick row " + std::to_string(SequenceNo) + " has no parameter list");
    const std::vector<float>* values = TargetPatternAndIdList->Find(targetKey);
    if (!values) return std::nullopt;
    std::vector<int> out;
    out.reserve(values->size());
    // 3.9 gives 3 and -3.9 gives -3. The lower bound is the next float below -2147483648, so that
    // value still passes; NaN fails both comparisons and is refused.
    for (float v : *values) {
        // Truncation toward zero; a value no int holds (a row built in code) is refused, not cast.
        if (!(v > -2147483904.0f && v < 2147483648.0f))
            throw std::out_of_range("gimmick row " + std::to_string(SequenceNo) + ": the value " +
                                    std::to_string(v) + " of key " + std::to_string(targetKey) +
                                    " is out of range");
        out.push_back(static_cast<int>(v));
    }
    return out;
}

std::optional<eng::Color> GimmickEntity::GetColor() const {
    if (!TargetPatternAndIdList) return std::nullopt;
    const std::vector<float>* v =
        TargetPatternAndIdList->Find(static_cast<int>(ConstValue::GimmickTarget::Color));
    if (!v || v->empty()) return std::nullopt;
    const auto& c = *v;
    switch (c.size()) {
        case 1:
            return eng::Color{c[0] / 255.0f, 0.0f, 0.0f, 1.0f};
        case 2:
            return eng::Color{c[0] / 255.0f, c[1] / 255.0f, 0.0f, 1.0f};
        case 3:
            return eng::Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
        // The fourth value replaces the fixed alpha of 1, so 128 gives about 0.5; later values are
        // ignored.
        default:
            return eng::Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    }
}

std::optional<ConstValue::GimmickTarget> GimmickEntity::MissingTarget(
    const std::vector<ConstValue::GimmickTarget>& required) const {
    if (!TargetPatternAndIdList) return std::nullopt;
    for (ConstValue::GimmickTarget t : required) {
        const std::vector<float>* values = TargetPatternAndIdList->Find(static_cast<int>(t));
        // The order of required decides which key is reported when several are missing.
        if (!values || values->empty()) return t;
    }
    return std::nullopt;
}
