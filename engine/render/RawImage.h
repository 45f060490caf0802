#pragma once
// A UI picture straight from a texture (a loaded screenshot, a capture), showing uvRect of it.
#include <memory>

#include "engine/render/Graphic.h"

namespace eng {

class Texture;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    /// Part of the texture shown, 0..1 from its bottom-left corner.
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    void Paint(PaintContext& ctx, const Matrix2D& world) override;

    template <class S>
    static void Fields(S& s) {
        GraphicFields(s);
        s("uvRect", &RawImage::uvRect);
    }
};

}  // namespace eng
