// Screenshots through the engine's capture: the rectangle (origin lower left, sizes rounded down) of a
// known pattern drawn by a camera, the default file name, refusals, and a capture that fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "services/LocalDateTime.h"
#include "services/ScreenShotUtil.h"
#include "tests/services/ServicesTestSupport.h"

namespace {
/// The pattern's colour at screen pixel (x, y) from the lower left: blocks of 10 x 10 pixels.
eng::Color patternAt(int x, int y) {
    return eng::Color{(x / 10 % 16) * 16 / 255.0f, (y / 10 % 16) * 16 / 255.0f, 0.6f, 1};
}

/// A camera showing the screen-sized pattern one pixel to one canvas unit.
eng::Camera* drawPattern() {
    const int w = eng::Screen::kWidth, h = eng::Screen::kHeight;
    auto tex = std::make_shared<eng::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) tex->SetPixel(x, y, patternAt(x, y));
    auto* picture = eng::GameObject::Create("Pattern");
    picture->transform().SetPosition({w / 2.0f, h / 2.0f, 0});
    picture->AddComponent<eng::SpriteRenderer>()->SetSprite(eng::Sprite::Create(tex));
    auto* cam = eng::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({w / 2.0f, h / 2.0f, -10});
    return cam->AddComponent<eng::Camera>();
}

void expectColor(eng::Color got, eng::Color want) {
    EXPECT_NEAR(got.r, want.r, 0.01);
    EXPECT_NEAR(got.g, want.g, 0.01);
    EXPECT_NEAR(got.b, want.b, 0.01);
}
}  // namespace

TEST(ScreenShot, RectangleOfAKnownDrawnPattern) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* camera = drawPattern();
    h.Frames(1);
    ASSERT_TRUE(ScreenShotUtil::CaptchaScreen(camera, "Boss_3.png", eng::Rect{10.7f, 20, 100.9f, 50.2f}));
    std::string error;
    auto png = eng::Png::ReadFile(h.dataDir() / "Boss_3.png", &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 100);
    EXPECT_EQ(png->height(), 50);
    // Picture pixel (x, y) from its lower left is screen pixel (10 + x, 20 + y).
    for (auto [x, y] : {std::pair{5, 5}, {5, 44}, {94, 5}, {94, 44}, {47, 25}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        expectColor(png->GetPixel(x, y), patternAt(10 + x, 20 + y));
    }
    auto bytes = eng::Device::ReadFile(h.dataDir() / "Boss_3.png");
    eng::PngInfo info;
    ASSERT_TRUE(eng::Png::Check(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), "shot", info,
                                &error));
    EXPECT_EQ(info.colorType, 2);  // RGB, no alpha
    EXPECT_EQ(info.bitDepth, 8);

    // The whole screen without a rectangle, replacing the file; no temporary file is left.
    ASSERT_TRUE(ScreenShotUtil::CaptchaScreen(nullptr, "Boss_3.png"));
    png = eng::Png::ReadFile(h.dataDir() / "Boss_3.png", &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), eng::Screen::kWidth);
    EXPECT_EQ(png->height(), eng::Screen::kHeight);
    expectColor(png->GetPixel(745, 1330), patternAt(745, 1330));
    for (auto& entry : std::filesystem::directory_iterator(h.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(ScreenShot, DefaultNameAndRefusals) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    drawPattern();
    std::string expected = "cap_" + FormatCompact(LocalNow()) + ".png";
    ASSERT_TRUE(ScreenShotUtil::CaptchaScreen(nullptr, "", eng::Rect{0, 0, 20, 20}));
    ASSERT_TRUE(ScreenShotUtil::CaptchaScreen(nullptr));  // the same second: the same name, replaced
    EXPECT_TRUE(eng::Device::FileExists(h.dataDir() / expected));

    EXPECT_FALSE(ScreenShotUtil::CaptchaScreen(nullptr, "../outside.png"));
    EXPECT_FALSE(ScreenShotUtil::CaptchaScreen(nullptr, "Empty.png", eng::Rect{0, 0, 0.5f, 10}));
    EXPECT_FALSE(eng::Device::FileExists(h.dataDir() / "Empty.png"));
}

// A frame that cannot be drawn (no memory for the drawing surface) is a failure, and no picture is written.
// Run in a child whose address space is nearly used up; sanitizers reserve address space of their own, so
// they cannot run it.
#if !defined(__SANITIZE_ADDRESS__)
TEST(ScreenShot, AFailedCaptureWritesNothing) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    drawPattern();
    const auto file = h.dataDir() / "Failed.png";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Address space now in use, plus 1 MB: too little for a 750 x 1334 surface.
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages;
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (1 << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
        bool ok = ScreenShotUtil::CaptchaScreen(nullptr, "Failed.png");
        _exit(ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the capture reported success";
    EXPECT_FALSE(eng::Device::FileExists(file));
}
#endif
