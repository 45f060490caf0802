/*
 * Mirrors keypad directions, wraps indexes and runs ordered decision lists, keeping no state
 * between calls. Bad directions and counts throw, while the decision runner logs a bad entry and
 * moves on.
 */
#include "core/MyLibrary.h"

#include <stdexcept>

#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {
// 5 is the centre of the keypad and has no direction to mirror.
void checkTenKey(int tenKey) {
    if (tenKey < 1 || tenKey > 9 || tenKey == 5)
        throw std::runtime_error(Format("8方向以外の数字が渡されています。 tenKey : {0}", tenKey));
}
}  // namespace

int MyLibrary::FlipHorizontalTenKey(int tenKey) {
    checkTenKey(tenKey);
    switch (tenKey) {
        case 1:
            return 3;
        case 3:
            return 1;
        case 4:
            return 6;
        case 6:
            return 4;
        case 7:
            return 9;
        case 9:
            return 7;
        default:
            return tenKey;
    }
}

int MyLibrary::FlipVerticalTenKey(int tenKey) {
    checkTenKey(tenKey);
    switch (tenKey) {
        case 1:
            return 7;
        case 7:
            return 1;
        case 2:
            return 8;
        case 8:
            return 2;
        case 3:
            return 9;
        case 9:
            return 3;
        default:
            return tenKey;
    }
}

// Two mirrorings make a half turn: 1 becomes 3, then 9.
int MyLibrary::FripTenKey(int tenKey) { return FlipVerticalTenKey(FlipHorizontalTenKey(tenKey)); }

int MyLibrary::CorrectionIndex(int count, int index) {
    if (count <= 0) throw std::runtime_error(Format("カウントが0より小さいです。count : {0}", count));
    // The remainder takes the sign of index, so a negative one needs count added once: with count
    // 5, index -1 gives 4 and index 7 gives 2.
    int r = index % count;
    return r < 0 ? r + count : r;
}

void MyLibrary::ThrowException(const std::string&) {}

int MyLibrary::VariableElseIf(const std::vector<::VariableElseIf>& list) {
    if (list.empty()) {
        eng::LogError("Countが0");
        return -1;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        bool problem = false;
        // Both functions are checked before either is called, because calling an empty
        // std::function throws. An entry lacking only its action therefore never has its condition
        // evaluated.
        if (!entry.CheckFlag) {
            eng::LogError(Format("CheckFlag{0}がnull", i));
            problem = true;
        }
        if (!entry.TrueAction) {
            eng::LogError(Format("TrueAction{0}がnull", i));
            problem = true;
        }
        if (problem) continue;
        if (entry.CheckFlag()) {
            entry.TrueAction();
            return static_cast<int>(i);
        }
    }
    return -1;
}
