#pragma once
// A sprite in the world: its size is the sprite's pixels / pixelsPerUnit (world units) times the
// transform's scale, placed by the sprite's pivot at the transform's position.
#include <memory>
#include <string>

#include "engine/anim/IColorTarget.h"
#include "engine/anim/ISpriteTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer : public Renderer, public IColorTarget, public ISpriteTarget {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    /// Loads the sprite at a resource path; a missing one leaves it empty (warned).
    void SetSpriteByPath(const std::string& path) override;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    /// The world rectangle it covers (axis-aligned box); empty without a sprite.
    Rect bounds() const;

    void Paint(PaintContext& ctx) override;

    template <class S>
    static void Fields(S& s) {
        RendererFields(s);
        s("sprite", &SpriteRenderer::sprite);
        s("color", &SpriteRenderer::color);
        s("flipX", &SpriteRenderer::flipX);
        s("flipY", &SpriteRenderer::flipY);
    }

private:
    Matrix2D drawMatrix() const;
    Rect localRect() const;
};

}  // namespace eng
