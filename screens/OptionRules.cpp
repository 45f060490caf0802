/*
 * Converts between stored option values and what the screen displays.
 */
#include "screens/OptionRules.h"

namespace OptionRules {

float BarFromTextSpeed(int speed) { return 1.0f - static_cast<float>(speed) / MAX_TEXT_SPEED; }

int TextSpeedFromBar(float value) { return static_cast<int>((1.0f - value) * MAX_TEXT_SPEED); }

// Speed 30 with 10 characters gives 80 x 10 = 800 ms.
long SampleRowMs(int speed, size_t characters) {
    return static_cast<long>(speed + 50) * static_cast<long>(characters);
}

const char* SwitchLabel(bool isOn) { return isOn ? "ON" : "OFF"; }

}  // namespace OptionRules
