// PNG round trips, damaged PNGs refused before any pixel memory, sprite files and sidecars, and
// screen captures into the data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "tests/engine/RenderTestUtil.h"

using namespace eng;
using namespace rendertest;

namespace {
// Colours differ by column and row, so a shifted, flipped or swapped picture is noticed. Alpha
// runs 0, 1/3, 2/3, 1 with the column, so the round trip also has to keep the colour of fully
// transparent pixels, such as those of column 4.
std::shared_ptr<Texture> pattern(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, {x / float(w), y / float(h), (x + y) % 2 ? 1.0f : 0.0f, (x % 4) / 3.0f});
    return t;
}

// Reads a big-endian number, as PNG stores them. The bytes go through uint8_t because a plain char
// of 0x80 or more may be negative and would spread its sign over the higher bits.
uint32_t be32(const std::string& s, size_t at) {
    auto* p = reinterpret_cast<const uint8_t*>(s.data()) + at;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
// Overwrites four bytes in place, highest first: 16 becomes 00 00 00 10 in hex. The string must
// already reach at + 4, since nothing is appended.
void putBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
// Computes, bit by bit, the CRC-32 that PNG stores after a chunk. The range must cover the chunk's
// type and data but not its length field.
uint32_t crc(const std::string& s, size_t from, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= static_cast<uint8_t>(s[from + i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}
// The header claims another size, with a valid checksum.
std::string withSize(std::string png, uint32_t w, uint32_t h) {
    // The 8-byte signature, a 4-byte length and the type IHDR put the width at 16 and the height
    // at 20. The checksum at 29 covers the type and 13 bytes of data, 17 bytes from 12, so it is
    // computed after both sizes are written.
    putBe32(png, 16, w);
    putBe32(png, 20, h);
    putBe32(png, 29, crc(png, 12, 17));
    return png;
}
}  // namespace

TEST(RenderPng, RoundTripKeepsEveryPixel) {
    auto t = pattern(37, 21);
    std::string error;
    std::string bytes = Png::Encode(*t, true, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    // Byte 25 is the colour type: 16 bytes up to the width, 8 for the two sizes and 1 for the bit
    // depth come before it.
    EXPECT_EQ(static_cast<uint8_t>(bytes[25]), 6);  // RGBA
    auto back = Png::Decode(bytes, "pattern", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width(), 37);
    ASSERT_EQ(back->height(), 21);
    EXPECT_EQ(std::memcmp(back->pixels(), t->pixels(), 37 * 21 * 4), 0);

    std::string rgb = Png::Encode(*t, false, &error);
    EXPECT_EQ(static_cast<uint8_t>(rgb[25]), 2);  // RGB, 24 bits a pixel
    auto opaque = Png::Decode(rgb, "rgb", &error);
    ASSERT_TRUE(opaque) << error;
    // Near ignores alpha, so alpha has its own check: the pattern has about 1/3 at column 5, and a
    // file without alpha must decode as 1. The tolerance of 0.003 is below one 8-bit step, 1/255
    // or about 0.0039.
    Color a = t->GetPixel(5, 7), b = opaque->GetPixel(5, 7);
    EXPECT_TRUE(Near(a, b, 0.003f));
    EXPECT_FLOAT_EQ(b.a, 1);
}

TEST(RenderPng, DamagedFilesAreRefusedWithTheirFault) {
    std::string good = Png::Encode(*pattern(16, 16), true);
    ASSERT_GT(good.size(), 60u);
    // The type name follows a 4-byte length, so stepping back 4 gives the start of the chunk.
    size_t idat = good.find("IDAT") - 4;
    // The text in says ties a case to the check that must refuse it. For example, 4000 x 4000 is
    // within the size limits but would unpack to about 64 million bytes, far more than the
    // compressed data of a 16 x 16 picture can expand to.
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a PNG"},
        {"a text file", "hello, this is no picture at all", "not a PNG"},
        {"cut inside the header", good.substr(0, 20), "ends inside its header"},
        {"cut in half", good.substr(0, good.size() / 2), "damaged PNG"},
        {"no IEND", good.substr(0, good.size() - 12), "IEND"},
        {"header checksum",
         [&] {
             auto s = good;
             // Byte 17 belongs to the width, which becomes 65552. The stored checksum is now
             // stale, and that has to be reported before the size is judged.
             s[17] ^= 1;
             return s;
         }(),
         "header checksum"},
        {"a bit flipped in the pixels",
         [&] {
             auto s = good;
             s[idat + 10] ^= 0x20;
             return s;
         }(),
         "checksum of chunk IDAT"},
        {"zero width", withSize(good, 0, 16), "0 x 16"},
        {"a side too long", withSize(good, 100000, 2), "larger than allowed"},
        {"too many pixels", withSize(good, 8000, 8000), "larger than allowed"},
        {"more pixels than its data can hold", withSize(good, 4000, 4000), "cannot hold"},
        {"chunk longer than the file",
         [&] {
             auto s = good;
             // Still a legal PNG length, being under 2^31, so the comparison with the file's real
             // size has to catch it.
             putBe32(s, idat, 0x7FFFFFF0u);
             return s;
         }(),
         "runs past the end"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(Png::Decode(c.bytes, "pic.png", &error), nullptr) << c.name;
        EXPECT_NE(error.find("pic.png"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(be32(good, 16), 16u);
}

TEST(RenderPng, SpriteFilesSidecarsAndDamage) {
    auto root = TempFile("assets");
    std::filesystem::create_directories(root / "resources" / "Sprites");
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // harness loads it.
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(root / "resources" / "Sprites" / name, std::ios::binary) << bytes;
    };
    std::string png = Png::Encode(*pattern(20, 10), true);
    put("Plain.png", png);
    put("Pivoted.png", png);
    put("Pivoted.json",
        R"({ "pivot": [0, 1], "border": [2, 3, 4, 5], "pixelsPerUnit": 4, "rect": [0, 0, 8, 8] })");
    put("BadSide.png", png);
    put("BadSide.json", R"({ "pivot": [0, 1], "rect": [0, 0, 40, 8] })");
    put("Broken.png", png.substr(0, 20));
    // The header takes the first 33 bytes and stays whole. Seven bytes of the next chunk survive,
    // then come 30 zeros, so the fault lies past what loading checks.
    put("Later.png", withSize(png, 20, 10).substr(0, 40) + std::string(30, '\0'));
    {
        // The block ends the harness before the folder it reads from is removed.
        HeadlessHarness h(root);
        auto plain = Resources::Load<Sprite>("Sprites/Plain");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->name, "Plain");
        EXPECT_EQ(plain->rect(), (Rect{0, 0, 20, 10}));
        EXPECT_EQ(plain->pivot(), (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(plain->texture()->GetPixel(3, 2), pattern(20, 10)->GetPixel(3, 2));

        auto piv = Resources::Load<Sprite>("Sprites/Pivoted");
        ASSERT_TRUE(piv);
        EXPECT_EQ(piv->pivot(), (Vec2{0, 1}));
        EXPECT_EQ(piv->border().top, 5);
        // The 8 x 8 rect at 4 pixels per unit measures 2 x 2 units; the whole 20 x 10 picture
        // would give 5 x 2.5.
        EXPECT_EQ(piv->boundsSize(), (Vec2{2, 2}));

        EXPECT_EQ(Resources::Load<Sprite>("Sprites/Missing"), nullptr);
        auto refused = [](const char* path, const char* says) {
            try {
                Resources::Load<Sprite>(path);
                ADD_FAILURE() << path << " was accepted";
            } catch (const DataError& e) {
                EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
            }
        };
        refused("Sprites/BadSide", "outside the 20 x 10 picture");
        refused("Sprites/Broken", "ends inside its header");

        // A template field naming a damaged or missing sprite is left empty with a warning.
        int warnings = Log::WarningCount();
        FieldContext ctx{"T.json", "Root/Image", "Image.sprite"};
        EXPECT_EQ(FieldCodec<std::shared_ptr<Sprite>>::Parse("Sprites/Broken", ctx), nullptr);
        EXPECT_EQ(FieldCodec<std::shared_ptr<Sprite>>::Parse("Sprites/Nowhere", ctx), nullptr);
        EXPECT_EQ(FieldCodec<std::shared_ptr<Sprite>>::Parse(nullptr, ctx), nullptr);
        // Broken and Nowhere warn once each, while the null value gives an empty field without a
        // warning.
        EXPECT_EQ(Log::WarningCount(), warnings + 2);

        // The header is fine, the rest is not: found out when first drawn, then drawn as nothing.
        auto later = Resources::Load<Sprite>("Sprites/Later");
        ASSERT_TRUE(later);
        int errors = Log::ErrorCount();
        // Asking for the pixels triggers the decoding, so the error count is taken before this and
        // failed() is asked after it.
        EXPECT_EQ(later->texture()->pixels(), nullptr);
        EXPECT_TRUE(later->texture()->failed());
        EXPECT_EQ(Log::ErrorCount(), errors + 1);
    }
    std::filesystem::remove_all(root);
}

TEST(RenderCapture, RectangleToTextureAndToTheDataFolder) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);  // no --screenshot: captures draw afresh
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->transform(), {60, 45}, {60, 30}, {1, 0, 0, 1});  // covers (30..90, 30..60)
    h.Frames(1);

    // Width and height each drop their fraction: 100.9 gives 100, not the 101 that rounding would
    // give.
    auto part = ScreenCapture::CaptureFrame(Rect{10.7f, 20, 100.9f, 50.2f});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width(), 100);
    EXPECT_EQ(part->height(), 50);
    EXPECT_TRUE(Near(part->GetPixel(50, 25), {1, 0, 0}));  // screen (60, 45)
    EXPECT_TRUE(Near(part->GetPixel(1, 1), {0, 0, 0}));    // screen (11, 21): left of the image

    std::string error;
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot("Dead.png", Rect{10, 20, 100, 50}, &error)) << error;
    auto file = Png::ReadFile(h.dataDir() / "Dead.png", &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->width(), 100);
    EXPECT_EQ(file->height(), 50);
    EXPECT_TRUE(Near(file->GetPixel(50, 25), {1, 0, 0}));
    // The same name again replaces the file.
    MakeImage(canvas->transform(), {60, 45}, {60, 30}, {0, 0, 1, 1});
    // No frame runs after the blue image is added, so the capture itself must draw the scene as it
    // stands, with the newer sibling over the red one.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot("Dead.png", Rect{10, 20, 100, 50}, &error)) << error;
    EXPECT_TRUE(Near(Png::ReadFile(h.dataDir() / "Dead.png", &error)->GetPixel(50, 25), {0, 0, 1}));

    // Whole frame, and names that would leave the data folder.
    auto whole = ScreenCapture::CaptureFrame();
    EXPECT_EQ(whole->width(), 750);
    EXPECT_EQ(whole->height(), 1334);
    for (const char* bad : {"../escape.png", "/tmp/abs.png", ""}) {
        // The picture is already drawn, so the name alone decides the refusal.
        EXPECT_FALSE(ScreenCapture::SaveToDataFolder(*whole, bad, &error)) << bad;
        EXPECT_NE(error.find("refused"), std::string::npos) << bad;
    }
}

TEST(RenderCapture, CameraViewLeavesOverlaysOut) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform().SetPosition({375, 667, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 1, 1};
    Canvas* hud = MakeCanvas("Hud");
    MakeImage(hud->transform(), {375, 667}, {100, 100}, {1, 0, 0, 1});
    auto frame = ScreenCapture::CaptureFrame();
    auto view = ScreenCapture::CaptureCamera(*cam);
    // Both captures look at the screen's centre, half of 750 x 1334, where the red overlay image
    // covers the camera's blue background.
    EXPECT_TRUE(Near(frame->GetPixel(375, 667), {1, 0, 0}));
    EXPECT_TRUE(Near(view->GetPixel(375, 667), {0, 0, 1}));
}
