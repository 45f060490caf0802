#pragma once
// The game's button: a click sound, the input lock (SelectableController::IsPress) and extra graphics tinted
// with its state. While the lock is set a tap does nothing (no sound, no handlers). An accepted click sets
// the lock (IsPressSet), plays the effect (IsPlaySe), and runs the click event: the calls bound in the
// scene, then the lock-release listener added at creation (IsAddEvent), then listeners added later.
#include <vector>

#include "core/ConstValue.h"
#include "engine/ui/Button.h"
#include "screens/SubTargetGraphic.h"

class MyButton : public eng::Button {
public:
    bool IsPlaySe = false;
    ConstValue::SeIndex Se = ConstValue::SeIndex::ButtonPress;
    /// At creation, add the lock-release listener to the click event.
    bool IsAddEvent = true;
    /// An accepted click sets the input lock.
    bool IsPressSet = true;
    std::vector<SubTargetGraphic> SubTargetGraphics;

    /// The lock-release listener has been added.
    bool isAddedEvent() const { return addedEvent; }

    /// A tap: refused while the lock is set or the button cannot be used.
    void OnPointerClick(eng::PointerEventData& eventData) override;
    /// The same as a tap, from code.
    void Click();
    /// Removes every listener added at run time, keeping the lock release of IsAddEvent.
    void RemoveListenerAll();
    /// Set-up conversion: takes over an ordinary button's settings; then IsPlaySe on with ButtonPress.
    void Migration(const eng::Button& source, bool enabled);

    template <class T>
    static void AddMyButtonFields(eng::Schema<T>& s) {
        eng::Button::AddFields(s);
        s("IsPlaySe", &MyButton::IsPlaySe);
        s("Se", &MyButton::Se);
        s("IsAddEvent", &MyButton::IsAddEvent);
        s("IsPressSet", &MyButton::IsPressSet);
        SubTargetGraphic::Field<T>(
            s, "SubTargetGraphics",
            static_cast<std::vector<SubTargetGraphic> T::*>(&MyButton::SubTargetGraphics));
    }
    static void Fields(eng::Schema<MyButton>& s) { AddMyButtonFields(s); }

protected:
    void Awake() override;
    void DoStateTransition(SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    bool addedEvent = false;
};
