#pragma once
// An orthographic camera. It looks along z at its transform's x and y; the screen (750 x 1334
// canvas units) shows 2 * orthographicSize / zoom world units from bottom to top. With the default
// size of 667 and zoom 1 one world unit is one canvas unit, so a camera at (375, 667) shows world
// (0..750, 0..1334). Cameras draw in order of depth; later ones over earlier ones.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 667;
    /// Magnification: 2 shows half as much of the world, twice as large.
    float zoom = 1;
    float depth = 0;
    Color backgroundColor{0, 0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Layers (bit n = object layer n) whose renderers and world canvases this camera draws.
    int cullingMask = -1;

    /// The camera tagged "MainCamera" that is enabled and active, else the first such camera; nullptr when
    /// none.
    static Camera* main();
    /// Every active, enabled camera, in drawing order (by depth).
    static std::vector<Camera*> allCameras();

    /// World units per canvas unit of the screen.
    float worldPerScreenUnit() const;
    /// Screen point (canvas units, y up; z = distance in front of the camera) of a world point.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// World point under a screen point; z of the result = camera z + screen.z.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    /// Viewport point (0..1 across the screen) of a world point, and back.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    /// The world rectangle the camera shows.
    Rect worldView() const;
    /// World to screen as a matrix (engine use).
    Matrix2D worldToScreenMatrix() const;

    /// The view used when no camera exists: (375, 667), size 667.
    static Matrix2D DefaultWorldToScreen();

    template <class S>
    static void Fields(S& s) {
        s("orthographicSize", &Camera::orthographicSize);
        s("zoom", &Camera::zoom);
        s("depth", &Camera::depth);
        s("backgroundColor", &Camera::backgroundColor);
        s("clearFlags", &Camera::clearFlags);
        s("cullingMask", &Camera::cullingMask);
    }
};

}  // namespace eng
