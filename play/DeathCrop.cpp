/*
 * Computes a square crop around a standing figure and keeps it within the screen.
 */
#include "play/DeathCrop.h"

#include <algorithm>

namespace DeathCrop {

eng::Rect Square(eng::Vec2 screenSize, eng::Vec2 characterOnScreen, float characterScale) {
    const float toPixels = screenSize.x / 750.0f;
    const float figureW = 120.0f * characterScale * toPixels;
    const float figureH = 300.0f * characterScale * toPixels;
    const float shorter = std::min(screenSize.x, screenSize.y);
    float side = std::min(500.0f, shorter);
    if (figureW > side || figureH > side) side = std::max(figureW, figureH);
    // Without this cap the upper bounds below could turn negative, which std::clamp does not
    // allow. On 1080 x 1920 at scale 2 the figure is 864 high, so the side is 864.
    side = std::min(side, shorter);
    const float centreX = characterOnScreen.x;
    const float centreY = characterOnScreen.y + figureH / 2.0f;
    const float x = std::clamp(centreX - side / 2.0f, 0.0f, screenSize.x - side);
    const float y = std::clamp(centreY - side / 2.0f, 0.0f, screenSize.y - side);
    return eng::Rect{x, y, side, side};
}

}  // namespace DeathCrop
