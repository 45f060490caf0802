// Sprites with a picture at twice the density: the loader pairs "x@2x.png" of exactly twice the size
// with "x.png" (another size is refused with a warning), and drawing takes the 2x picture only where the
// sprite is magnified (stretched, or zoomed by a parent's scale), the 1x one elsewhere.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "tests/engine/RenderTestUtil.h"

using namespace eng;
using namespace rendertest;

namespace {
std::shared_ptr<Texture> filled(int w, int h, Color c) {
    auto t = std::make_shared<Texture>(w, h);
    t->Fill(c);
    return t;
}
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};
}  // namespace

TEST(RenderSharp, TheLoaderPairsATwiceAsLargePicture) {
    auto root = TempFile("assets");
    std::filesystem::create_directories(root / "resources" / "Sprites");
    auto put = [&](const std::string& name, const Texture& t) {
        std::ofstream(root / "resources" / "Sprites" / name, std::ios::binary) << Png::Encode(t, true);
    };
    put("Sharp.png", *filled(20, 10, kRed));
    put("Sharp@2x.png", *filled(40, 20, kGreen));
    put("Odd.png", *filled(20, 10, kRed));
    put("Odd@2x.png", *filled(30, 20, kGreen));
    put("Plain.png", *filled(20, 10, kRed));
    {
        HeadlessHarness h(root);
        auto sharp = Resources::Load<Sprite>("Sprites/Sharp");
        ASSERT_TRUE(sharp && sharp->texture2x());
        EXPECT_EQ(sharp->texture2x()->width(), 40);
        EXPECT_EQ(sharp->rect(), (Rect{0, 0, 20, 10}));  // measured in the 1x picture
        EXPECT_EQ(sharp->TextureAt(1), sharp->texture().get());
        EXPECT_EQ(sharp->TextureAt(1.44f), sharp->texture2x().get());

        const int warnings = Log::WarningCount();
        auto odd = Resources::Load<Sprite>("Sprites/Odd");
        ASSERT_TRUE(odd);
        EXPECT_EQ(odd->texture2x(), nullptr);
        EXPECT_EQ(Log::WarningCount(), warnings + 1);  // "30 x 20 is not twice 20 x 10"
        EXPECT_EQ(odd->TextureAt(2), odd->texture().get());

        auto plain = Resources::Load<Sprite>("Sprites/Plain");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->texture2x(), nullptr);
        EXPECT_EQ(plain->TextureAt(3), plain->texture().get());
    }
    std::filesystem::remove_all(root);
}

TEST(RenderSharp, TheTwiceDensePictureIsDrawnWhereTheSpriteIsMagnified) {
    DrawingHarness d;
    auto sprite = Sprite::Create(filled(20, 10, kRed));
    sprite->SetTexture2x(filled(40, 20, kGreen));
    Canvas* canvas = MakeCanvas();
    // The same picture at its own size, stretched to twice it, and at its size inside a zoom of 1.5.
    MakeImage(canvas->transform(), {100, 100}, {20, 10})->sprite = sprite;
    MakeImage(canvas->transform(), {300, 100}, {40, 20})->sprite = sprite;
    auto* zoom = GameObject::Create("Zoom", &canvas->transform(), true);
    zoom->rectTransform()->anchorMin = zoom->rectTransform()->anchorMax = {0, 0};
    zoom->rectTransform()->sizeDelta = {0, 0};
    zoom->transform().SetLocalScale({1.5f, 1.5f, 1});
    MakeImage(zoom->transform(), {400, 200}, {20, 10})->sprite = sprite;
    auto frame = d.Frame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(Near(At(*frame, 100, 100), kRed));
    EXPECT_TRUE(Near(At(*frame, 300, 100), kGreen));
    EXPECT_TRUE(Near(At(*frame, 600, 300), kGreen));
}
