#pragma once
// Draws one frame (engine use): every camera in order of depth with its renderers and canvases
// sorted by sorting layer, order and distance, then the overlay canvases; canvases draw their
// graphics in hierarchy order, clipped by masks. The same walk, without a backend, numbers the
// graphics' drawing order for the UI event system.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Camera;
class Canvas;
class Graphic;
class RenderBackend;

class FrameRenderer {
public:
    struct Options {
        /// Only this camera's view: its renderers and canvases, no overlay canvases.
        const Camera* onlyCamera = nullptr;
        /// Whether the walk becomes this frame's drawing order (false for captures).
        bool recordOrder = true;
    };
    struct Stats {
        int graphics = 0;
        int renderers = 0;
        int drawCalls = 0;
        int culled = 0;
    };

    /// Draws into backend (nullptr: only numbers the drawing order).
    static Stats Render(RenderBackend* backend, const Options& options);
    static Stats Render(RenderBackend* backend) { return Render(backend, Options{}); }
    /// Numbers the drawing order when asked, without drawing: the numbering is kept while the
    /// hierarchy (GameObject::HierarchyVersion) and the canvases drawn as items of their own, in their
    /// order, stay as they were; the canvases are looked at at most once a frame. Numbers afresh after
    /// InvalidateOrder.
    static void EnsureOrder();
    static void InvalidateOrder();
    /// Numbers again for graphics made since the numbering; at most once a frame.
    static void Renumber();
    /// Forgets the numbering (a new engine starts).
    static void Reset();
    /// Stamp of the current numbering (graphics compare theirs with it).
    static uint64_t OrderStamp();
    /// Canvases in the order of the current numbering.
    static const std::vector<Canvas*>& OrderedCanvases();
    /// Places every root screen-space canvas over the screen.
    static void PlaceCanvases();
    /// Gives a graphic its number in the walk (engine use).
    static void Number(Graphic& g, int order, uint64_t stamp);
};

}  // namespace eng
