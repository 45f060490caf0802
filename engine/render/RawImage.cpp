/*
 * Shows part of a texture as a UI picture and can take its size from that part.
 */
#include "engine/render/RawImage.h"

#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace eng {

ENG_REGISTER_COMPONENT(RawImage);

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !texture) return;
    rt->anchorMax = rt->anchorMin;
    // A 200 x 100 texture with a uvRect 0.5 wide and 1 high gives 100 x 100.
    rt->sizeDelta = {texture->width() * uvRect.width, texture->height() * uvRect.height};
}

void RawImage::Paint(PaintContext& ctx, const Matrix2D& world) {
    RectTransform* rt = rectTransform();
    if (!rt || (hideBackFace && backFacing())) return;
    // A material's _MainTex wins over texture; when neither is set, Picture is still called, with
    // nullptr.
    std::shared_ptr<Texture> mainTex = material ? material->GetTexture("_MainTex") : nullptr;
    const Texture* tex = mainTex ? mainTex.get() : texture.get();
    if (tex && tex->failed()) return;
    paint::Picture(ctx, tex, uvRect, rt->rect(), world, drawColor(), material.get());
}

}  // namespace eng
