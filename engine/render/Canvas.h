#pragma once
// A canvas: the root of a tree of Graphics drawn together.
//   ScreenSpaceOverlay: drawn over every camera's picture; its rectangle covers the screen, so the
//     world positions of the objects under it are screen positions (canvas units, y up).
//   ScreenSpaceCamera: placed planeDistance in front of worldCamera, covering its view, and drawn
//     through it among the camera's renderers by sorting layer and order (without a camera it
//     behaves as an overlay).
//   WorldSpace: an object of the world like any other, drawn through worldCamera (or the main camera).
// The drawing module places root screen-space canvases every frame (their RectTransform is driven:
// size = screen / scale factor, scale = scale factor, see CanvasScaler). A nested canvas draws in
// its parent's order unless overrideSorting gives it a sorting layer and order of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class Camera;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    /// A nested canvas with its own sorting layer and order.
    bool overrideSorting = false;
    Handle<Camera> worldCamera;
    /// Distance in front of the camera of a ScreenSpaceCamera canvas (world units).
    float planeDistance = 100;

    /// The topmost canvas at or above this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const;
    /// The canvas whose sorting layer and order this one draws with: itself when it is a root or
    /// overrides sorting, else its parent canvas's.
    const Canvas* sortingCanvas() const;
    /// Canvas units to screen units (the CanvasScaler's factor; 1 without a scaler).
    float scaleFactor() const;
    /// The camera this canvas is drawn through; nullptr when it is drawn straight onto the screen.
    Camera* viewCamera() const;

    /// Total order of drawing: canvases with a smaller key are drawn first. Overlays come after
    /// every camera; within a camera (or the overlay) the sorting layer decides, then the order.
    /// Equal keys draw in hierarchy order.
    int64_t sortKey() const;
    /// Every active and enabled canvas, back to front in the order they are drawn this frame.
    /// (Graphic::drawOrder is the finer order across all of them.)
    static std::vector<Canvas*> SortedCanvases();

    /// A screen point in this canvas's local rectangle space.
    Vec2 ScreenToCanvasLocal(Vec2 screenPoint) const;
    /// Screen point (canvas units, y up) of a world point as this canvas shows it.
    Vec2 WorldToScreen(Vec3 world) const;
    /// World point under a screen point, on this canvas's plane.
    Vec3 ScreenToWorld(Vec2 screenPoint) const;

    /// Drives the RectTransform of a root screen-space canvas; the drawing module calls it every
    /// frame (before input and before drawing); call it to see a change of mode or camera at once.
    void UpdatePlacement();

    /// The nearest active and enabled canvas at or above obj; nullptr when none.
    static Canvas* NearestCanvas(const GameObject& obj);
    /// Render mode of the root canvas above obj (obj itself included); nullopt when no canvas is above it.
    static std::optional<RenderMode> RootRenderModeOf(const GameObject& obj);
    /// Whether obj lies under a canvas drawn straight onto the screen (an overlay, or a
    /// ScreenSpaceCamera canvas without camera): its world positions are then screen positions.
    static bool IsUnderScreenSpaceOverlay(const GameObject& obj);
    /// Every canvas that exists (engine use).
    static const std::vector<Canvas*>& All();

    void Awake() override { UpdatePlacement(); }
    void OnEnable() override { UpdatePlacement(); }

    template <class S>
    static void Fields(S& s) {
        s("renderMode", &Canvas::renderMode);
        s("sortingLayerName", &Canvas::sortingLayerName);
        s("sortingOrder", &Canvas::sortingOrder);
        s("overrideSorting", &Canvas::overrideSorting);
        s("worldCamera", &Canvas::worldCamera);
        s("planeDistance", &Canvas::planeDistance);
    }

private:
    Canvas* parentCanvas() const;
    bool warnedNoRect_ = false;
};

}  // namespace eng
