// MyLibrary::SetSprite: a world sprite scaled to fill a rectangle of the canvas.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "core/MyLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"

namespace {

// Checks the scale MyLibrary::SetSprite gives a rectangle so that a picture fills it. The test
// builds a canvas with a mirrored sprite object, passes a picture, then calls again without one
// for a second rectangle. The second call depends on the first having set the renderer's sprite.
TEST(SpriteFit, ScalesTheRectangleToThePictureKeepingMirroring) {
    GameHarness g(false);
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, true)->rectTransform();
    canvas->sizeDelta = {750, 1334};
    canvas->SetLocalScale({2, 2, 1});
    auto* obj = eng::GameObject::Create("Sprite", &canvas->transform(), true);
    obj->rectTransform()->sizeDelta = {100, 50};
    // The negative x scale stands for mirroring, and its sign has to survive the fit.
    obj->transform().SetLocalScale({-1, 1, 1});
    auto* renderer = obj->AddComponent<eng::SpriteRenderer>();
    auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/Common/Frame");
    ASSERT_TRUE(sprite);
    const float w = static_cast<float>(sprite->texture()->width()),
                h = static_cast<float>(sprite->texture()->height());

    MyLibrary::SetSprite(*renderer, *canvas, sprite);
    EXPECT_EQ(renderer->sprite, sprite);
    eng::Vec3 s = obj->transform().localScale();
    // 1000 / 2668 is about 0.375, so the width of 100 gives about -37.5 / w.
    EXPECT_FLOAT_EQ(s.x, -(1000.0f / (2 * 1334.0f) * 100 / w));  // mirrored stays mirrored
    EXPECT_FLOAT_EQ(s.y, 1000.0f / (2 * 1334.0f) * 50 / h);
    EXPECT_FLOAT_EQ(s.z, 1.0f);

    // Without a picture given, the renderer's own; another rectangle can be the one scaled.
    auto* other = eng::GameObject::Create("Other", &canvas->transform(), true)->rectTransform();
    other->sizeDelta = {200, 200};
    MyLibrary::SetSprite(*renderer, *canvas, nullptr, other);
    // The same picture and factor with a width of 200: about 75 / w, positive as this rectangle is
    // not mirrored.
    EXPECT_FLOAT_EQ(other->localScale().x, 1000.0f / (2 * 1334.0f) * 200 / w);
}

}  // namespace
