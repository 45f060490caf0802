#pragma once
// The game's toggle: like MyButton, a click sound, the input lock and extra tinted graphics. An accepted
// click always sets the lock; the lock-release listener runs on the value change. A click the toolkit
// refuses to change (the last toggle on in its group) releases the lock again at once, so the screen never
// stays locked.
#include <vector>

#include "core/ConstValue.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"  // before Toggle.h: its field list needs the group complete
#include "screens/SubTargetGraphic.h"

class MyToggle : public eng::Toggle {
public:
    bool IsPlaySe = false;
    ConstValue::SeIndex Se = ConstValue::SeIndex::ButtonPress;
    bool IsAddEvent = true;
    std::vector<SubTargetGraphic> SubTargetGraphics;

    bool isAddedEvent() const { return addedEvent; }

    void OnPointerClick(eng::PointerEventData& eventData) override;
    /// The same as a tap, from code.
    void Click();
    /// Set-up conversion: takes over an ordinary toggle's settings; then IsPlaySe on with ButtonPress.
    void Migration(const eng::Toggle& source, bool enabled);

    static void Fields(eng::Schema<MyToggle>& s) {
        eng::Toggle::AddFields(s);
        s("IsPlaySe", &MyToggle::IsPlaySe);
        s("Se", &MyToggle::Se);
        s("IsAddEvent", &MyToggle::IsAddEvent);
        SubTargetGraphic::Field(s, "SubTargetGraphics", &MyToggle::SubTargetGraphics);
    }

protected:
    void Awake() override;
    void DoStateTransition(SelectionState state, bool instant) override;
    void InstantClearState() override;

private:
    bool addedEvent = false;
};
