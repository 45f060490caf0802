/*
 * Updates the label and the saved setting independently, so a missing label does not stop the
 * value being stored.
 */
#include "screens/PuniConToggle.h"

#include "core/AppData.h"
#include "engine/render/Text.h"

namespace PuniConToggle {

const char* Label(bool isOn) { return isOn ? "OFF" : "ON"; }

void Apply(bool isOn, eng::Text* label) {
    if (label) label->text = Label(isOn);
    if (AppData* app = AppData::Instance()) app->SaveData().SetIsPuniCon(isOn);
}

}  // namespace PuniConToggle
