// MyLibrary::SetSprite: a sprite renderer's picture fitted to a canvas rectangle.
#include "core/MyLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"

void MyLibrary::SetSprite(eng::SpriteRenderer& renderer, eng::RectTransform& canvasRect,
                          std::shared_ptr<eng::Sprite> sprite, eng::RectTransform* rect) {
    // The new picture must be set before GetSprite, so that the scale below is computed from its
    // texture size.
    if (sprite) renderer.SetSprite(sprite);
    eng::Sprite* picture = renderer.GetSprite();
    eng::RectTransform* target = rect ? rect : renderer.gameObject().rectTransform();
    if (!picture || !picture->texture() || !target) return;
    const float texW = static_cast<float>(picture->texture()->width());
    const float texH = static_cast<float>(picture->texture()->height());
    const eng::Vec3 canvasScale = canvasRect.localScale();
    const float canvasHeight = canvasRect.rect().height;
    // These values are divisors below. Leaving here keeps the old scale, though a given sprite has
    // already been set.
    if (texW <= 0 || texH <= 0 || canvasScale.x == 0 || canvasScale.y == 0 || canvasHeight <= 0) return;
    const eng::Vec3 old = target->localScale();
    // With canvas scale 0.5 and height 1000 the factor is 2, so a rect 100 wide and a texture 200
    // wide give x = 1.
    float x = 1000.0f / (canvasScale.x * canvasHeight) * target->rect().width / texW;
    float y = 1000.0f / (canvasScale.y * canvasHeight) * target->rect().height / texH;
    if (old.x < 0) x = -x;
    if (old.y < 0) y = -y;
    target->SetLocalScale({x, y, 1.0f});
}
