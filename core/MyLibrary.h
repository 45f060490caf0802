#pragma once
// Small shared tools: ten-key mirroring, index wrapping and the runner of ordered decision lists.
// (The hierarchy searches, rectangle sizes and button listeners live with the scene-object layer.)
// Errors are std::runtime_error carrying the game's message.
#include <string>
#include <vector>

#include "core/VariableElseIf.h"

class MyLibrary {
public:
    MyLibrary() = delete;

    /// 1<->3, 4<->6, 7<->9; 2 and 8 unchanged. Throws for 5 and values outside 1..9.
    static int FlipHorizontalTenKey(int tenKey);
    /// 1<->7, 2<->8, 3<->9; 4 and 6 unchanged. Throws for 5 and values outside 1..9.
    static int FlipVerticalTenKey(int tenKey);
    /// The opposite direction (1<->9, 2<->8, 3<->7, 4<->6). Throws for 5 and values outside 1..9.
    static int FripTenKey(int tenKey);
    /// index brought into 0..count-1 by adding or subtracting count; throws for a count of 0 or less.
    static int CorrectionIndex(int count, int index);
    /// Does nothing.
    static void ThrowException(const std::string& message);

    /// Runs the action of the first entry whose condition holds; later entries are not evaluated. An entry
    /// without condition or action is logged and skipped; an empty list is logged. Returns the index of
    /// the entry that ran, or -1.
    static int VariableElseIf(const std::vector<::VariableElseIf>& list);
};
