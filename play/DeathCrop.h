#pragma once
// The square of the screen that the death picture keeps: around the fallen character, at least as large
// as its figure, and inside the screen.
#include "engine/core/Math.h"

namespace DeathCrop {

/// The figure is 120 x 300 canvas units at the character's scale, centred horizontally on its screen
/// position and rising from it, converted to pixels by screen width / 750. The square's side is
/// min(500, screen width, screen height), or the figure's larger size when the figure is larger; it is
/// centred on the figure and moved inside the screen (never larger than the screen's shorter side).
/// Screen pixels, origin at the lower left.
eng::Rect Square(eng::Vec2 screenSize, eng::Vec2 characterOnScreen, float characterScale);

}  // namespace DeathCrop
