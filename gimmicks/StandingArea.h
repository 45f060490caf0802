#pragma once
// Whether an object stands wholly on an area (a moving floor, an escalator, a swamp's zone): both measured
// with their pivot at the middle of their bottom edge, in world positions, their sizes in canvas units,
// scaled by the canvas's local scale and, for the object, by its own local x scale (which multiplies its
// height too). The object's feet may be up to 10 canvas units below the area's bottom.
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

class IStage;

namespace standing_area {

inline bool WhollyOn(eng::Vec3 area, eng::Vec2 areaSize, eng::Vec3 obj, eng::Vec2 objSize,
                     eng::Vec2 canvasScale, float objScaleX) {
    const float cx = canvasScale.x, cy = canvasScale.y, t = objScaleX;
    return area.x - areaSize.x / 2 * cx <= obj.x - objSize.x / 2 * cx * t &&
           obj.x + objSize.x / 2 * cx * t <= area.x + areaSize.x / 2 * cx && area.y <= obj.y + 10 * cy &&
           obj.y + objSize.y * cy * t <= area.y + areaSize.y * cy;
}

/// The nearest object at or above t tagged "Parent" (the player's root is tagged "Player" and counts).
eng::GameObject* ParentOf(eng::GameObject& obj);

/// The canvas's local scale (1, 1 without a canvas).
eng::Vec2 CanvasScale(const eng::Transform* canvas);

/// Whether the layer is the player's (8 or 11), an enemy's (9 or 12) or a follower's / companion's (20 or
/// 13).
inline bool IsPlayerLayer(int l) { return l == 8 || l == 11; }
inline bool IsEnemyLayer(int l) { return l == 9 || l == 12; }
inline bool IsFollowerLayer(int l) { return l == 13 || l == 20; }

/// Moves a character to a floor by its layer: the player, an enemy or a follower / companion (their
/// component on the object's "Script" descendant); other objects are left alone.
void SetFloorByLayer(eng::GameObject& obj, int floor, IStage* stage);

}  // namespace standing_area
