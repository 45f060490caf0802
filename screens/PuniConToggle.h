#pragma once
// The stick-mode switch, shared by the one-time stick question and the options screen. The switch on means
// the floating stick (SaveData.IsPuniCon); its label names the fixed stick, so it reads the other way
// round from the other switches: "OFF" while on, "ON" while off.
namespace eng {
class Text;
}

namespace PuniConToggle {

/// The label for the switch's value.
const char* Label(bool isOn);
/// The switch changed: the label (when given) shows the value and SaveData.IsPuniCon stores it, which
/// also records the stick question as answered. Writing the store to disk is the caller's choice.
void Apply(bool isOn, eng::Text* label);

}  // namespace PuniConToggle
