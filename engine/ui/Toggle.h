#pragma once
// A switch: a tap flips isOn and runs onValueChanged with the new value; its check-mark graphic
// fades in and out. In a ToggleGroup at most one toggle is on, and unless the group allows it,
// the one that is on cannot be switched off by a tap.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };
    using ToggleEvent = UiEvent<bool>;

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    /// The check mark: fully opaque while on, transparent while off.
    Handle<Graphic> graphic;
    ToggleEvent onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the value and runs onValueChanged when it changed.
    void SetIsOn(bool value) { set(value, true); }
    void SetIsOnWithoutNotify(bool value) { set(value, false); }
    ToggleGroup* group() const { return group_.Get(); }
    /// Moves it to another group (nullptr: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    template <class T>
    static void AddFields(Schema<T>& s) {
        Selectable::AddFields(s);
        s("toggleTransition", &Toggle::toggleTransition);
        s("graphic", &Toggle::graphic);
        s("isOn", &Toggle::isOn_);
        s("group", &Toggle::group_);
        UiEventField(s, "onValueChanged", &Toggle::onValueChanged);
    }
    static void Fields(Schema<Toggle>& s) { AddFields(s); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void set(bool value, bool sendCallback);
    void playEffect(bool instant);
    void setToggleGroup(ToggleGroup* group, bool setMember);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace eng
#include "engine/ui/ToggleGroup.h"
