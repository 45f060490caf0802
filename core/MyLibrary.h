#pragma once
// Small shared tools: ten-key mirroring, index wrapping and the runner of ordered decision lists.
// (The hierarchy searches, rectangle sizes and button listeners live with the scene-object layer.)
// Errors are std::runtime_error carrying the game's message.
#include <memory>
#include <string>
#include <vector>

#include "core/VariableElseIf.h"

namespace eng {
class RectTransform;
class Sprite;
class SpriteRenderer;
}  // namespace eng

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

    /// Sets the renderer's picture (its current one when none is given) and scales rect (the renderer's own
    /// when none is given) so the picture fills it on the canvas: x = 1000 / (canvas scale x x canvas height)
    /// x rect width / texture width, y likewise with the heights, each negated where rect's scale was
    /// negative, z = 1. Nothing without a picture. (core/MyLibrarySetSprite.cpp)
    static void SetSprite(eng::SpriteRenderer& renderer, eng::RectTransform& canvasRect,
                          std::shared_ptr<eng::Sprite> sprite = nullptr, eng::RectTransform* rect = nullptr);
};

namespace eng {
class Transform;
}

/// The hierarchy searches by tag the stage objects use (core/MyLibraryTags.cpp).
namespace my_library {
/// The nearest object tagged tag from t upward (t itself included), or nullptr.
eng::Transform* SelectParentByTag(eng::Transform* t, const std::string& tag);
/// The first object tagged tag in depth-first order from t (t itself included), or nullptr.
eng::Transform* SelectChildByTag(eng::Transform* t, const std::string& tag);
}  // namespace my_library
