#pragma once
// One (condition, action) entry of an ordered decision list; MyLibrary::VariableElseIf runs the first
// entry whose condition holds. An empty function stands for a missing condition or action.
#include <functional>
#include <utility>

struct VariableElseIf {
    std::function<bool()> CheckFlag;
    std::function<void()> TrueAction;

    VariableElseIf() = default;
    VariableElseIf(std::function<bool()> checkFlag, std::function<void()> trueAction)
        : CheckFlag(std::move(checkFlag)), TrueAction(std::move(trueAction)) {}
};
