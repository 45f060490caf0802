#pragma once
// Finds the graphics under a screen point, frontmost first. One walk down each canvas carries
// the transforms and rectangles from parent to child, so a graphic costs a few operations; the
// few whose rectangle holds the point are then asked properly (Graphic::IsPointInside, which
// honours masks) and checked by the ICanvasRaycastFilters on them and above them. Graphics of one
// canvas (and of nested canvases drawn with it) are in hierarchy order; across canvases drawn
// separately, the drawing module's order decides.
#include <vector>

#include "engine/ui/PointerEventData.h"

namespace eng {

class GraphicRaycaster {
public:
    /// Hits at the point, frontmost first; firstOnly: stop after the frontmost.
    static void Raycast(Vec2 screenPoint, std::vector<RaycastResult>& out, bool firstOnly);
};

}  // namespace eng
