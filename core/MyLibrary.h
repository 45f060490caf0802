#pragma once
// Small shared tools: searches in the object hierarchy by tag, local positions and real rectangle sizes,
// click listeners with captured arguments, ten-key mirroring, index wrapping and the runner of ordered
// decision lists. Errors are std::runtime_error carrying the game's message.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/VariableElseIf.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace eng {
class GameObject;
class RectTransform;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class MyLibrary {
public:
    MyLibrary() = delete;

    // ---- hierarchy searches (core/MyLibraryHierarchy.cpp); tags compare exactly ----

    /// The object itself or its nearest ancestor with the tag (any tag of the list); nullptr for a missing
    /// object, an empty list or no match up to the root.
    static eng::GameObject* SelectParentByTag(eng::GameObject* obj, const std::string& tag);
    static eng::GameObject* SelectParentByTag(eng::GameObject* obj, const std::vector<std::string>& tags);
    /// Whether both upward searches give the same object (also when both give none).
    static bool IsEqualParent(eng::GameObject* a, eng::GameObject* b, const std::string& tag);
    static bool IsEqualParent(eng::GameObject* a, eng::GameObject* b, const std::vector<std::string>& tags);
    /// The first match of a depth-first search in pre-order (the object itself, then each child in order
    /// with its descendants, inactive ones included); nullptr when there is none.
    static eng::GameObject* SelectChildByTag(eng::GameObject* obj, const std::string& tag);
    static eng::GameObject* SelectChildByTag(eng::GameObject* obj, const std::vector<std::string>& tags);
    /// Every match in the same order, each object once; empty for a missing object or an empty list.
    static std::vector<eng::GameObject*> SelectChildByTagAll(eng::GameObject* obj, const std::string& tag);
    static std::vector<eng::GameObject*> SelectChildByTagAll(eng::GameObject* obj,
                                                             const std::vector<std::string>& tags);
    /// The same searches from an object held by reference.
    static eng::GameObject* SelectParentByTag(eng::GameObject& obj, const std::string& tag) {
        return SelectParentByTag(&obj, tag);
    }
    static eng::GameObject* SelectChildByTag(eng::GameObject& obj, const std::string& tag) {
        return SelectChildByTag(&obj, tag);
    }

    // ---- geometry ----

    /// (value's world position - parent's world position) divided componentwise by the parent's world scale.
    static eng::Vec3 GetLocalPos(const eng::GameObject& value, const eng::GameObject& parent);
    /// The rectangle's real width and height: its size delta on an axis with equal anchors, the stretched
    /// size on the others.
    static eng::Vec2 GetSizeDelta(const eng::RectTransform& rect);

    // ---- buttons ----

    /// Adds a click listener that runs the action with the arguments captured now.
    static void AddListener(eng::Button& button, std::function<void()> action) {
        button.onClick.AddListener(std::move(action));
    }
    template <class T>
    static void AddListener(eng::Button& button, std::function<void(T)> action, T argument) {
        button.onClick.AddListener([action = std::move(action), argument] { action(argument); });
    }
    template <class T1, class T2>
    static void AddListener(eng::Button& button, std::function<void(T1, T2)> action, T1 argument1,
                            T2 argument2) {
        button.onClick.AddListener(
            [action = std::move(action), argument1, argument2] { action(argument1, argument2); });
    }
    /// Removes every click listener added at run time (the calls bound in the scene stay).
    static void RemoveListenerAll(eng::Button& button) { button.onClick.RemoveAllListeners(); }

    // ---- ten-key directions and indexes ----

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
