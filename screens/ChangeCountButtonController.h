#pragma once
// A minus / plus counter with hold-to-repeat. A press on a button (PointerDown_ChangeCountButton, state 1
// minus, 2 plus, bound to the buttons' pointer-down events through an EventTrigger) starts a hold; each step
// goes by the first row of LessThenCountList whose LessCount is not below the steps made so far, adds (or
// takes) its AddCount and waits its WaitTime; with no row, nothing changes and the next check is a second
// later. The hold ends at the release of the same button or when a bound makes the button non-interactable.
#include <functional>
#include <optional>
#include <vector>

#include "core/LessThenCount.h"
#include "engine/render/Text.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

namespace eng {
template <>
struct FieldCodec<LessThenCount> {
    /// {"LessCount": 5, "AddCount": 1, "WaitTime": 0.2} or [5, 1, 0.2].
    static LessThenCount Parse(const nlohmann::json& j, const FieldContext& c);
};
}  // namespace eng

namespace Util {

class ChangeCountButtonController : public eng::Component {
public:
    enum class ChangeCountState { None = 0, Derement = 1, Increment = 2 };

    int Count = 0;
    int DefaultCount = 0;
    int DefaultMinCount = 0;
    int DefaultMaxCount = 0;
    int MinCount = 0;
    int MaxCount = 0;
    std::vector<LessThenCount> LessThenCountList;
    eng::Handle<eng::Button> DecrementButton;
    eng::Handle<eng::Button> IncrementButton;
    /// Told the new value after every change and after Init.
    std::function<void(int)> ChangeCountAction;
    /// Told the direction when a hold begins.
    std::function<void(ChangeCountState)> PointerDownAction;
    eng::Handle<eng::Text> countText;
    int ChangeCountCount = 0;
    ChangeCountState ExecuteState = ChangeCountState::None;

    /// A value not given takes its default; the count is not clamped here.
    void Init(std::optional<int> count = std::nullopt, std::optional<int> minCount = std::nullopt,
              std::optional<int> maxCount = std::nullopt);
    void PointerDown_ChangeCountButton(int state);
    void PointerUp_ChangeCountButton(int state);
    /// Minus interactable exactly when MinCount < Count, plus exactly when Count < MaxCount.
    void ResetInteractable();

    static void Fields(eng::Schema<ChangeCountButtonController>& s);

private:
    eng::Routine repeat();
    /// The one repeat of the current hold; a new hold stops the one left from a quick release.
    eng::RoutineHandle repeating;
    /// One step; the seconds to wait before the next.
    float step();
    void changed();
};

}  // namespace Util
