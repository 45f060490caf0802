#pragma once
// Base of what a camera draws among the world's objects (sprites, lines, particles): each is drawn
// by every camera whose culling mask has its object's layer, ordered with the camera's canvases by
// sorting layer, then sorting order, then distance (farther first).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

struct PaintContext;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::shared_ptr<Material> material;

    /// Draws through ctx (world space to pixels) (engine use).
    virtual void Paint(PaintContext& ctx) = 0;
    /// Every renderer that exists (engine use).
    static const std::vector<Renderer*>& All();

    template <class S>
    static void RendererFields(S& s) {
        s("sortingLayerName", &Renderer::sortingLayerName);
        s("sortingOrder", &Renderer::sortingOrder);
        s("material", &Renderer::material);
    }
};

}  // namespace eng
