#pragma once
// The options screen's mappings: the text-speed bar against the stored speed (0 fastest .. 100 slowest,
// the bar reads the other way), how long a sample row stays, and the labels of the always-show switches.
#include <string>

namespace OptionRules {

constexpr float MAX_TEXT_SPEED = 100.0f;

/// The bar position for a stored speed: 1 - speed / 100.
float BarFromTextSpeed(int speed);
/// The stored speed for a bar position: (1 - value) x 100, truncated toward zero.
int TextSpeedFromBar(float value);
/// How long a sample row of that many characters stays, in ms: (speed + 50) per character.
long SampleRowMs(int speed, size_t characters);
/// The tutorial and story switches read "ON" while on.
const char* SwitchLabel(bool isOn);

}  // namespace OptionRules
