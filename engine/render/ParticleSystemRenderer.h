#pragma once
// Draws the particles of the ParticleSystem on the same object, each a picture of its size and
// colour (a soft round dot without a sprite), on its sorting layer and order.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class Texture;

class ParticleSystemRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    bool additive = false;

    void Paint(PaintContext& ctx) override;
    /// The dot drawn without a sprite.
    static const std::shared_ptr<Texture>& DefaultTexture();

    template <class S>
    static void Fields(S& s) {
        RendererFields(s);
        s("sprite", &ParticleSystemRenderer::sprite);
        s("additive", &ParticleSystemRenderer::additive);
    }
};

}  // namespace eng
