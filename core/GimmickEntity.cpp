#include "core/GimmickEntity.h"

#include <map>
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
        default:
            return eng::Color{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    }
}

const std::vector<ConstValue::GimmickTarget>& GimmickEntity::RequiredTargets(int gimmickId) {
    using T = ConstValue::GimmickTarget;
    static const std::map<int, std::vector<T>> required = {
        {7, {T::ExecuteTimeCount, T::Direction}},             // FallTree
        {9, {T::SequanceNo}},                                 // PikiminTree
        {12, {T::ImageId}},                                   // Locker: the closed and the open picture
        {13, {T::ImageId, T::Direction, T::Speed}},           // SlideDoor
        {14, {T::DarkMask, T::Flag}},                         // DarkMask
        {21, {T::Speed}},                                     // Escalator
        {23, {T::ImageId, T::CheckPattern}},                  // DamageCar
        {25, {T::ImageId}},                                   // DontCloseLocker
        {29, {T::Direction}},                                 // ChangeScale
        {32, {T::Direction}},                                 // StopTimeLine
        {38, {T::Serif}},                                     // Signboard
        {39, {T::Count, T::CreateEnemy}},                     // CreateMachineGunEnemy
        {40, {T::ImageId}},                                   // NormalCar
        {41, {T::Flag, T::ImageId}},                          // SwitchDarkMask
        {44, {T::ImageId}},                                   // DummyOtariidae
        {45, {T::Count, T::Serif}},                           // KeyLine
        {46, {T::Direction, T::Speed, T::ExecuteTimeCount}},  // KnockBackLine
        {48, {T::SequanceNo}},                                // Statue
        {49, {T::SequanceNo}},                                // ControllTeslaCoil
        {51, {T::Serif, T::ImageId}},                         // StartSerif
    };
    static const std::vector<T> none;
    auto it = required.find(gimmickId);
    return it == required.end() ? none : it->second;
}

std::optional<ConstValue::GimmickTarget> GimmickEntity::MissingTarget() const {
    if (!TargetPatternAndIdList) return std::nullopt;
    for (ConstValue::GimmickTarget t : RequiredTargets(GimmickId)) {
        const std::vector<float>* values = TargetPatternAndIdList->Find(static_cast<int>(t));
        if (!values || values->empty()) return t;
    }
    return std::nullopt;
}
