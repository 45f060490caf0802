/*
 * Counts up or down while a button is held. A press records the direction and starts one
 * coroutine, which alternates between a step and the wait that step returns. Each change refreshes
 * the buttons, the text and the listener, and the refreshed button state is in turn what stops the
 * coroutine at a bound.
 */
#include "screens/ChangeCountButtonController.h"

#include <algorithm>

namespace eng {
LessThenCount FieldCodec<LessThenCount>::Parse(const nlohmann::json& j, const FieldContext& c) {
    LessThenCount row;
    // An array of another length falls through to the failure below, since it is not an object
    // either.
    if (j.is_array() && j.size() == 3) {
        row.LessCount = FieldCodec<int>::Parse(j[0], c);
        row.AddCount = FieldCodec<int>::Parse(j[1], c);
        row.WaitTime = FieldCodec<float>::Parse(j[2], c);
        return row;
    }
    if (!j.is_object()) c.Fail("expected {\"LessCount\", \"AddCount\", \"WaitTime\"}, got " + JsonExcerpt(j));
    // Keys may be left out, and the field then keeps its default. The check has to come first
    // because nlohmann's const operator[] requires the key to exist.
    if (j.contains("LessCount")) row.LessCount = FieldCodec<int>::Parse(j["LessCount"], c);
    if (j.contains("AddCount")) row.AddCount = FieldCodec<int>::Parse(j["AddCount"], c);
    if (j.contains("WaitTime")) row.WaitTime = FieldCodec<float>::Parse(j["WaitTime"], c);
    return row;
}
}  // namespace eng

namespace Util {

ENG_REGISTER_COMPONENT(ChangeCountButtonController);

void ChangeCountButtonController::Fields(eng::Schema<ChangeCountButtonController>& s) {
    s("Count", &ChangeCountButtonController::Count);
    s("DefaultCount", &ChangeCountButtonController::DefaultCount);
    s("DefaultMinCount", &ChangeCountButtonController::DefaultMinCount);
    s("DefaultMaxCount", &ChangeCountButtonController::DefaultMaxCount);
    s("MinCount", &ChangeCountButtonController::MinCount);
    s("MaxCount", &ChangeCountButtonController::MaxCount);
    s("LessThenCountList", &ChangeCountButtonController::LessThenCountList);
    s("DecrementButton", &ChangeCountButtonController::DecrementButton);
    s("IncrementButton", &ChangeCountButtonController::IncrementButton);
    s("countText", &ChangeCountButtonController::countText);
    s.Method("PointerDown_ChangeCountButton", &ChangeCountButtonController::PointerDown_ChangeCountButton);
    s.Method("PointerUp_ChangeCountButton", &ChangeCountButtonController::PointerUp_ChangeCountButton);
}

void ChangeCountButtonController::Init(std::optional<int> count, std::optional<int> minCount,
                                       std::optional<int> maxCount) {
    Count = count.value_or(DefaultCount);
    MinCount = minCount.value_or(DefaultMinCount);
    MaxCount = maxCount.value_or(DefaultMaxCount);
    ResetInteractable();
    if (eng::Text* t = countText.Get()) t->text = std::to_string(Count);
    if (ChangeCountAction) ChangeCountAction(Count);
}

void ChangeCountButtonController::ResetInteractable() {
    if (eng::Button* b = DecrementButton.Get()) b->SetInteractable(MinCount < Count);
    if (eng::Button* b = IncrementButton.Get()) b->SetInteractable(Count < MaxCount);
}

void ChangeCountButtonController::PointerDown_ChangeCountButton(int state) {
    // A second press during a hold is ignored, so the first direction stays.
    if (ExecuteState != ChangeCountState::None) return;
    ChangeCountCount = 0;
    // Set before the coroutine starts, because repeat picks its button from it.
    ExecuteState = static_cast<ChangeCountState>(state);
    if (PointerDownAction) PointerDownAction(ExecuteState);
    // After a quick release the old routine may still be in its wait; it would wake to the new
    // state and step alongside the new one.
    StopCoroutine(repeating);
    repeating = StartCoroutine(repeat());
}

void ChangeCountButtonController::PointerUp_ChangeCountButton(int state) {
    // The routine is not stopped here; it sees None when its wait ends.
    if (static_cast<ChangeCountState>(state) == ExecuteState) ExecuteState = ChangeCountState::None;
}

eng::Routine ChangeCountButtonController::repeat() {
    eng::Handle<eng::Button> button;
    if (ExecuteState == ChangeCountState::Derement)
        button = DecrementButton;
    else if (ExecuteState == ChangeCountState::Increment)
        button = IncrementButton;
    else
        co_return;
    for (;;) {
        eng::Button* b = button.Get();
        // Checked before each step, so a button disabled by the previous step ends the hold.
        if (ExecuteState == ChangeCountState::None || !b || !b->interactable()) co_return;
        co_await eng::Wait::Seconds(step());
    }
}

// With rows {5, 1, 0.2} and {20, 5, 0.1}, steps 1 to 5 change the count by 1 and steps 6 to 20 by
// 5; from step 21 no row fits.
float ChangeCountButtonController::step() {
    ++ChangeCountCount;
    for (const auto& row : LessThenCountList) {
        if (row.LessCount < ChangeCountCount) continue;
        if (ExecuteState == ChangeCountState::Derement)
            Count = std::max(MinCount, Count - row.AddCount);
        else
            Count = std::min(MaxCount, Count + row.AddCount);
        changed();
        return row.WaitTime;
    }
    return 1.0f;
}

void ChangeCountButtonController::changed() {
    ResetInteractable();
    if (eng::Text* t = countText.Get()) t->text = std::to_string(Count);
    if (ChangeCountAction) ChangeCountAction(Count);
}

}  // namespace Util
