// Pixel probes on headless frames: placement, colour and alpha, fills, masks, drawing order,
// world sprites through the camera, and Japanese text.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Mask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "tests/engine/RenderTestUtil.h"

using namespace eng;
using namespace rendertest;

TEST(RenderDraw, SpriteAtItsPlaceWithColourAndAlpha) {
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    // Red at alpha 0.5 over the black background gives 0.5 red, the value the probes expect.
    Image* img = MakeImage(canvas->transform(), {200, 300}, {100, 60}, {1, 1, 1, 0.5f});
    img->sprite = Resources::Load<Sprite>("Sprites/Test/Red64");
    ASSERT_TRUE(img->sprite);
    Image* tinted =
        MakeImage(canvas->transform(), {500, 300}, {40, 40}, {0, 1, 0, 1});  // no sprite: a rectangle

    auto f = d.Frame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width(), 750);
    EXPECT_EQ(f->height(), 1334);
    // The image spans 150 to 250 across and 270 to 330 up, so the probes sit 2 pixels inside its
    // corner and 4 outside its edges. The green one ends at 520, which leaves 525 black.
    struct Probe {
        Vec2 at;
        Color want;
    } probes[] = {
        {{200, 300}, {0.5f, 0, 0}},                           // half-transparent red over black
        {{152, 272}, {0.5f, 0, 0}},                           // just inside the corners
        {{248, 328}, {0.5f, 0, 0}}, {{146, 300}, {0, 0, 0}},  // just outside
        {{200, 334}, {0, 0, 0}},    {{500, 300}, {0, 1, 0}}, {{525, 300}, {0, 0, 0}},
    };
    for (auto& p : probes)
        EXPECT_TRUE(Near(At(*f, p.at.x, p.at.y), p.want)) << "at " << p.at.x << ", " << p.at.y;

    // Moving, recolouring and hiding show in the next frame.
    img->rectTransform()->anchoredPosition = {200, 600};
    // With full alpha the probe at the new place must read 1 instead of 0.5, so the move and the
    // new colour are checked together.
    img->color = {1, 1, 1, 1};
    tinted->gameObject().SetActive(false);
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 200, 600), {1, 0, 0}));
    // The old place is black again, so a frame starts empty and does not build on the one before.
    EXPECT_TRUE(Near(At(*f, 200, 300), {0, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 500, 300), {0, 0, 0}));
}

TEST(RenderDraw, RectanglesMeetingAtAFractionalEdgeLeaveNoGap) {
    // As the pieces of a nine-sliced image meet: 100.6..201.2 and 201.2..301.8, across and up.
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    // Centre 150.9 less half of 100.6 is 100.6, and plus half is 201.2, exactly where the next
    // rectangle begins. Pixel 201 is shared by both and is the one at risk of staying dark.
    MakeImage(canvas->transform(), {150.9f, 300}, {100.6f, 60}, {0, 1, 0, 1});
    MakeImage(canvas->transform(), {251.5f, 300}, {100.6f, 60}, {0, 1, 0, 1});
    MakeImage(canvas->transform(), {500, 650.9f}, {60, 100.6f}, {0, 1, 0, 1});
    MakeImage(canvas->transform(), {500, 751.5f}, {60, 100.6f}, {0, 1, 0, 1});
    auto f = d.Frame();
    ASSERT_TRUE(f);
    // The range keeps clear of the outer edges at 100.6 and 301.8, where a partly covered pixel
    // would be no gap. The assertion stops at the first bad pixel instead of reporting hundreds.
    for (int x = 102; x <= 300; ++x) ASSERT_TRUE(Near(At(*f, x, 300), {0, 1, 0})) << "a gap at x " << x;
    for (int y = 602; y <= 800; ++y) ASSERT_TRUE(Near(At(*f, 500, y), {0, 1, 0})) << "a gap at y " << y;
}

TEST(RenderDraw, FilledImagesShowTheirShare) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // Positive y is up. A quarter turn clockwise from the bottom therefore fills the lower
        // left, and (-80, -5) lies just before its end. For the radial 90 case the sweep turns
        // about the lower left corner, and half of it ends on the diagonal: (-80, 60) is above
        // that line and (60, -80) below.
        std::vector<Vec2> filled, empty;  // offsets from the centre of a 200 x 200 image
    } cases[] = {
        {"radial 360 from the bottom, clockwise, 25 %",
         Image::FillMethod::Radial360,
         Image::Origin360Bottom,
         true,
         0.25f,
         {{-50, -50}, {-80, -5}},
         {{50, -50}, {50, 50}, {-50, 50}}},
        {"radial 360 from the bottom, counter-clockwise, 25 %",
         Image::FillMethod::Radial360,
         Image::Origin360Bottom,
         false,
         0.25f,
         {{50, -50}},
         {{-50, -50}, {50, 50}, {-50, 50}}},
        {"radial 360 from the top, clockwise, 50 %",
         Image::FillMethod::Radial360,
         Image::Origin360Top,
         true,
         0.5f,
         {{50, 50}, {50, -50}},
         {{-50, 50}, {-50, -50}}},
        {"radial 90 from the bottom left, clockwise, 50 %",
         Image::FillMethod::Radial90,
         Image::Origin90BottomLeft,
         true,
         0.5f,
         {{-80, 60}},
         {{60, -80}}},
        {"radial 180 from the bottom, clockwise, 50 %",
         Image::FillMethod::Radial180,
         Image::Origin180Bottom,
         true,
         0.5f,
         {{-50, 20}},
         {{50, 20}}},
        {"horizontal from the right, 30 %",
         Image::FillMethod::Horizontal,
         Image::OriginRight,
         true,
         0.3f,
         {{80, 0}},
         {{0, 0}, {-80, 0}}},
        {"vertical from the bottom, 50 %",
         Image::FillMethod::Vertical,
         Image::OriginBottom,
         true,
         0.5f,
         {{0, -50}},
         {{0, 50}}},
        {"nothing at 0 %",
         Image::FillMethod::Radial360,
         Image::Origin360Bottom,
         true,
         0,
         {},
         {{0, -50}, {0, 50}}},
    };
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), {375, 667}, {200, 200}, Color::white());
    img->sprite = Resources::Load<Sprite>("Sprites/Test/Green64");
    img->type = Image::Type::Filled;
    // The same image is drawn for every row, so the four fill settings are all written again; the
    // frame must follow them without a new object.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->fillAmount = c.amount;
        auto f = d.Frame();
        // At 30 % from the right the filled strip is 60 pixels wide, offsets 40 to 100, so 80 is
        // green while the centre is black.
        for (Vec2 p : c.filled)
            EXPECT_TRUE(Near(At(*f, 375 + p.x, 667 + p.y), {0, 1, 0})) << p.x << ", " << p.y;
        for (Vec2 p : c.empty)
            EXPECT_TRUE(Near(At(*f, 375 + p.x, 667 + p.y), {0, 0, 0})) << p.x << ", " << p.y;
    }
}

TEST(RenderDraw, MaskClipsDrawingAndPointers) {
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    Image* frame = MakeImage(canvas->transform(), {375, 667}, {100, 100}, {0, 0, 1, 1}, "Frame");
    Mask* mask = frame->gameObject().AddComponent<Mask>();
    Image* inner = MakeImage(frame->transform(), {0, 0}, {300, 300}, {1, 0, 0, 1}, "Inner");
    // Anchored to the middle of its parent, the child's offset of (0, 0) centres it on the mask.
    // It then reaches 150 pixels each way and the mask only 50.
    inner->rectTransform()->anchorMin = inner->rectTransform()->anchorMax = {0.5f, 0.5f};

    auto f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 375, 667), {1, 0, 0}));  // the child over the mask's own picture
    // Close to the mask's corner at (425, 717), so the clip must not cut into the mask's own area.
    EXPECT_TRUE(Near(At(*f, 420, 710), {1, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 480, 667), {0, 0, 0}));  // inside the child, outside the mask
    EXPECT_TRUE(Near(At(*f, 375, 560), {0, 0, 0}));
    EXPECT_TRUE(inner->IsPointInside({400, 690}));
    // The child's rectangle reaches x 525, but the mask ends at 425: what cannot be seen cannot be
    // hit either.
    EXPECT_FALSE(inner->IsPointInside({480, 667}));
    // The mask's lower edge is at 667 - 50 = 617, between the two heights asked for.
    EXPECT_TRUE(mask->Contains({330, 630}));
    EXPECT_FALSE(mask->Contains({330, 610}));

    mask->showMaskGraphic = false;
    // The child shrinks to 350 to 400 across, leaving a strip within the mask where the mask's
    // blue would show if it were still drawn.
    inner->rectTransform()->sizeDelta = {50, 50};
    f = d.Frame();
    // Hiding the mask's picture must not stop it from letting its children through.
    EXPECT_TRUE(Near(At(*f, 375, 667), {1, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 415, 667), {0, 0, 0}));  // the mask's own picture is hidden
}

TEST(RenderDraw, SortingDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        bool aOnTop;
    } cases[] = {
        {"higher order wins", "Default", 5, "Default", 1, true},
        {"a lower order loses though made later", "Default", 0, "Default", -1, true},
        {"a later layer beats any order", "ObjTop", 0, "ObjUnder", 100, true},
        {"equal keys: the one made later", "Default", 0, "Default", 0, false},
    };
    // A is made before B in every row, so only the sorting fields can put it on top.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingHarness d;
        Canvas* a = MakeCanvas("A", c.orderA, c.layerA);
        Image* ia = MakeImage(a->transform(), {375, 667}, {100, 100}, {1, 0, 0, 1});
        Canvas* b = MakeCanvas("B", c.orderB, c.layerB);
        Image* ib = MakeImage(b->transform(), {400, 667}, {100, 100}, {0, 1, 0, 1});
        auto f = d.Frame();
        // A covers 325 to 425 and B covers 350 to 450, so x 390 lies in both and shows whichever
        // was drawn last.
        EXPECT_TRUE(Near(At(*f, 390, 667), c.aOnTop ? Color{1, 0, 0} : Color{0, 1, 0}));
        EXPECT_EQ(ia->drawOrder() > ib->drawOrder(), c.aOnTop);
        // With equal keys this comparison is false as well, which suits the last row without
        // asking for B's key to be the greater.
        EXPECT_EQ(a->sortKey() > b->sortKey(), c.aOnTop);
        auto sorted = Canvas::SortedCanvases();
        ASSERT_EQ(sorted.size(), 2u);
        // The list runs from back to front, so its last canvas is the one on top.
        EXPECT_EQ(sorted.back(), c.aOnTop ? a : b);
    }
}

TEST(RenderDraw, WorldThroughTheCameraAmongCanvasesBySortingLayer) {
    DrawingHarness d;
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    // With the camera at half the screen size and no zoom set, world units and screen pixels
    // coincide, so the sprite at (100, 100) is probed at the same numbers.
    camGo->transform().SetPosition({375, 667, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    // A camera canvas on ObjUnder with a grey backdrop, a sprite on ObjTop above it.
    Canvas* stage = MakeCanvas("Stage", 50, "ObjUnder");
    stage->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    stage->worldCamera = cam;
    // The backdrop fills the whole canvas, so grey at a probe means that the sprite is not there,
    // or is behind.
    MakeImage(stage->transform(), {375, 667}, {750, 1334}, {0.5f, 0.5f, 0.5f, 1});
    auto* sGo = GameObject::Create("Blue");
    auto* sr = sGo->AddComponent<SpriteRenderer>();
    // At 2 pixels a unit the sprite is 16 x 8 units; the scale of 2 makes it 32 x 16. With its
    // pivot in the lower left corner it grows up and to the right from its position.
    sr->sprite =
        Resources::Load<Sprite>("Sprites/Test/BlueBottomLeft");  // 32 x 16 px, pivot (0, 0), 2 px a unit
    sr->sortingLayerName = "ObjTop";
    sGo->transform().SetPosition({100, 100, 0});
    sGo->transform().SetLocalScale({2, 2, 1});

    auto f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 110, 105), {0, 0, 1}));  // covers (100..132, 100..116)
    EXPECT_TRUE(Near(At(*f, 130, 114), {0, 0, 1}));
    EXPECT_TRUE(Near(At(*f, 135, 105), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Near(At(*f, 110, 95), {0.5f, 0.5f, 0.5f}));

    // The camera moves and zooms: the sprite moves on the screen, the camera canvas follows the camera.
    camGo->transform().SetPosition({116, 108, -10});
    // The camera now looks at the sprite's centre, (100 + 16, 100 + 8), and the zoom doubles its
    // size on the screen to 64 x 32.
    cam->zoom = 2;
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 375, 667), {0, 0, 1}));
    EXPECT_TRUE(
        Near(At(*f, 375 + 30, 667), {0, 0, 1}));  // half the sprite, 16 world units, is 32 screen units
    // Outside the sprite by 4 pixels across and 2 up. Grey here shows that the camera canvas still
    // covers the view after the move.
    EXPECT_TRUE(Near(At(*f, 375 + 36, 667 + 18), {0.5f, 0.5f, 0.5f}));
    // The sprite's corner is 16 units left of the camera and 8 below it; times the zoom that is 32
    // and 16 pixels from the screen's centre.
    Vec3 s = cam->WorldToScreenPoint({100, 100, 0});
    EXPECT_NEAR(s.x, 375 - 32, 1e-3);
    EXPECT_NEAR(s.y, 667 - 16, 1e-3);
    // The way back must undo both the zoom and the camera's position.
    Vec3 w = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 100, 1e-3);

    // Behind the ObjUnder canvas when moved to a back layer.
    sr->sortingLayerName = "Background";
    f = d.Frame();
    // The sprite has not moved, so only the opaque backdrop drawn over it can turn this pixel
    // grey.
    EXPECT_TRUE(Near(At(*f, 375, 667), {0.5f, 0.5f, 0.5f}));
}

TEST(RenderDraw, JapaneseTextIsDrawnAndRenderedOnlyWhenItChanges) {
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    auto* go = GameObject::Create("Label", &canvas->transform(), true);
    auto* rt = go->rectTransform();
    // Both anchors on the lower left corner make the anchored position a plain canvas coordinate,
    // here the middle of the screen.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {375, 667};
    // Wider than the 288 units the six glyphs need, so the line has no reason to wrap.
    rt->sizeDelta = {400, 100};
    auto* text = go->AddComponent<Text>();
    text->text = "ゾンビを倒せ";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;

    auto f = d.Frame();
    // Counts bright pixels in the 54-pixel strip around the line, from x0 up to but not including
    // x1. Red above 0.5 is enough, because the text is light on black.
    auto litIn = [&](const Texture& frame, float x0, float x1) {
        int lit = 0;
        for (int y = 640; y < 694; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                lit += frame.GetPixel(x, y).r > 0.5f;
        return lit;
    };
    // Six wide glyphs of 48 units, centred: ink between 231 and 519, none beyond.
    EXPECT_GT(litIn(*f, 231, 375), 300);
    EXPECT_GT(litIn(*f, 375, 519), 300);
    EXPECT_EQ(litIn(*f, 100, 220), 0);
    EXPECT_EQ(litIn(*f, 530, 650), 0);
    // The width may differ from 6 * 48 = 288 by up to 6 units, as glyph advances depend on the
    // font.
    EXPECT_NEAR(text->preferredWidth(), 6 * 48, 6);
    EXPECT_EQ(text->renderCount(), 1);

    d.Frame();
    text->color = {1, 0, 0, 0.5f};  // colour changes cost nothing
    f = d.Frame();
    // Two more frames have passed, one with nothing changed and one with a new colour, and neither
    // rendered the text again.
    EXPECT_EQ(text->renderCount(), 1);
    EXPECT_TRUE(Near(At(*f, 0, 0), {0, 0, 0}));
    text->text = "ゾンビ";
    d.Frame();
    // A new string does need new glyphs, and exactly one more rendering.
    EXPECT_EQ(text->renderCount(), 2);
}

TEST(RenderDraw, ParticlesAreDrawnWhereTheyFly) {
    DrawingHarness d;
    auto* go = GameObject::Create("Burst");
    go->transform().SetPosition({375, 667, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1;
    // With no steady emission the burst is the only source, which makes the count of 20 exact.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 20, 1, 0.01f}};
    ps->arc = 0;  // straight up
    ps->startSpeed = 300;
    ps->startLifetime = 1;
    ps->startSize = 30;
    ps->startColor = {1, 1, 0, 1};
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);  // it began playing when added
    // Play comes after the settings and the clearing Stop, so no particle made with the default
    // values remains to upset the count.
    ps->Play();
    auto f = d.Frame();  // one frame at 30 fps: 10 units up
    EXPECT_EQ(ps->particleCount(), 20);
    // The particles have risen 300 / 30 = 10 units to y 677. At size 30 they reach about 692, so
    // the probe at 720 below stays black.
    EXPECT_TRUE(Near(At(*f, 375, 677), {1, 1, 0}, 0.1f));
    EXPECT_TRUE(Near(At(*f, 375, 720), {0, 0, 0}));
    // These 30 frames add a full second to the first frame, which outlasts both the lifetime and
    // the duration of 1.
    d.h.Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    // A looping system would start over at the end of its duration; this one must stop by itself.
    EXPECT_FALSE(ps->isPlaying());
}

TEST(RenderDraw, HeadlessWithoutScreenshotDrawsNothingButCanCapture) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->transform(), {100, 100}, {50, 50}, {1, 0, 0, 1});
    h.Frames(3);
    // The render system is there even in a run that draws nothing, and the lines below read
    // through the pointer.
    ASSERT_TRUE(RenderSystem::Current());
    EXPECT_FALSE(RenderSystem::Current()->drawsFrames());
    EXPECT_EQ(RenderSystem::Current()->framesDrawn(), 0);
    // Three frames have run with an image in the scene, so a null here comes from not drawing and
    // not from an empty scene.
    EXPECT_EQ(RenderSystem::Current()->LastFrame(), nullptr);
}

TEST(RenderDraw, ScreenshotOptionWritesTheLastFrameAtShutdown) {
    auto shot = TempFile("last.png");
    {
        DrawingHarness d(shot);
        Canvas* canvas = MakeCanvas();
        Image* img = MakeImage(canvas->transform(), {100, 100}, {50, 50}, {1, 0, 0, 1});
        d.h.Frames(2);
        // Only the third frame is blue, so the colour in the file tells which frame was saved.
        img->color = {0, 0, 1, 1};
        d.h.Frames(1);
        // The file is written during shutdown, so this must come before it is read; reading must
        // also happen inside this block, because the harness removes the file when it is
        // destroyed.
        d.h.engine().Shutdown();
        std::string error;
        auto png = Png::ReadFile(shot, &error);
        ASSERT_TRUE(png) << error;
        EXPECT_EQ(png->width(), 750);
        EXPECT_EQ(png->height(), 1334);
        EXPECT_TRUE(Near(png->GetPixel(100, 100), {0, 0, 1}));
        // The image ends at x 125, so this point shows the background.
        EXPECT_TRUE(Near(png->GetPixel(200, 100), {0, 0, 0}));
    }
    EXPECT_FALSE(std::filesystem::exists(shot));  // the helper cleans up
}

TEST(RenderDraw, ARunThatNeverBeganWritesNoScreenshot) {
    // The program gives up before its first frame (a stage that cannot start): no picture of nothing.
    auto shot = TempFile("never.png");
    {
        EngineOptions o;
        o.screenshotFile = shot.string();
        // The plain harness is used because the drawing one deletes its screenshot, and the check
        // after the block would then pass whatever had happened.
        HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
        // There is something to draw, so the missing file is due to no frame having run.
        MakeImage(MakeCanvas()->transform(), {100, 100}, {50, 50}, {1, 0, 0, 1});
    }
    EXPECT_FALSE(std::filesystem::exists(shot));
}

namespace {
/// Turns its image blue on the frame given (a change the last frame only shows).
struct ColourOnFrame : Component {
    long long frame = 0;
    void Update() override {
        // The test is for equality, so the colour is set once and then stays. The object must
        // carry an Image, as the result is used unchecked.
        if (Time::frameCount() == frame) GetComponent<Image>()->color = {0, 0, 1, 1};
    }
};
}  // namespace

TEST(RenderDraw, ScreenshotRunDrawsOnlyTheSavedFrame) {
    auto shot = TempFile("only-last.png");
    {
        EngineOptions o;
        o.screenshotFile = shot.string();
        o.drawCapturedFrameOnly = true;
        HeadlessHarness h(ZOMBIE_TEST_ASSETS, o);
        Canvas* canvas = MakeCanvas();
        Image* img = MakeImage(canvas->transform(), {100, 100}, {50, 50}, {1, 0, 0, 1});
        // The frame number equals the length of the run below. A picture of an earlier frame would
        // still be red.
        img->gameObject().AddComponent<ColourOnFrame>()->frame = 30;
        h.engine().Run(30);
        // Checked while the harness is alive, since the render system belongs to the running
        // engine.
        EXPECT_EQ(RenderSystem::Current()->framesDrawn(), 1);
    }
    std::string error;
    auto png = Png::ReadFile(shot, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_TRUE(Near(png->GetPixel(100, 100), {0, 0, 1}));  // what the last frame showed
    // This harness leaves the file behind, so the test removes it; the error code keeps a failed
    // removal from throwing.
    std::error_code ec;
    std::filesystem::remove(shot, ec);
}

TEST(RenderDraw, MaterialEffects) {
    DrawingHarness d;
    auto halves = std::make_shared<Texture>(2, 2);  // left half red, right half blue
    for (int y = 0; y < 2; ++y) {
        halves->SetPixel(0, y, {1, 0, 0, 1});
        halves->SetPixel(1, y, {0, 0, 1, 1});
    }
    auto green = std::make_shared<Texture>(1, 1);
    green->Fill({0, 1, 0, 1});
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), {375, 667}, {200, 200});
    // Stretched over 200 pixels the texture turns red from 275 to 375 and blue from 375 to 475,
    // which is what the probes at 300 and 450 tell apart.
    img->sprite = Sprite::Create(halves);
    // Effects that move with time take the time of the frame about to be drawn.
    auto nextTime = [] { return Time::time() + 1.0 / Application::targetFrameRate(); };

    img->material = std::make_shared<Material>("Goast");
    img->material->SetFloat("_TransmissionLine", 0.7f);
    img->material->SetFloat("_Height", -0.2f);  // the lower half is gone
    auto f = d.Frame();
    // The probe at 720 is above the image's centre at 667 and keeps its colour; the two at 600 are
    // below it, one in each colour half.
    EXPECT_TRUE(Near(At(*f, 300, 720), {1, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 300, 600), {0, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 450, 600), {0, 0, 0}));

    img->material = std::make_shared<Material>("Scroll");
    // Dividing by the coming frame's time makes speed times time exactly 0.5, however many frames
    // ran before.
    img->material->SetFloat("_SpeedX",
                            static_cast<float>(0.5 / nextTime()));  // half a width along: halves swap
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 300, 667), {0, 0, 1}));
    EXPECT_TRUE(Near(At(*f, 450, 667), {1, 0, 0}));

    img->material = std::make_shared<Material>("ChangeImage");
    img->material->SetTexture("_ChangeTex", green);
    img->material->SetFloat("_Speed",
                            static_cast<float>(0.5 / nextTime()));  // half a cycle: all the other picture
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 300, 667), {0, 1, 0}));
    // The speed is worked out again because the last frame moved the clock on; the old time would
    // no longer give a whole cycle.
    img->material->SetFloat("_Speed",
                            static_cast<float>(1 / nextTime()));  // a whole cycle: back to the first
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 300, 667), {1, 0, 0}));

    img->material = std::make_shared<Material>("BlackHole");
    img->material->SetFloat("_AnimeTime", 18);  // the middle turns half round: its left shows blue
    f = d.Frame();
    // Five pixels left of the centre, where the texture is red without the effect. The tolerance
    // is wider because turned pixels may mix at the border between the halves.
    EXPECT_TRUE(Near(At(*f, 370, 667), {0, 0, 1}, 0.1f));
    // Two pixels inside the left edge at 275, the outermost part that must not turn.
    EXPECT_TRUE(Near(At(*f, 277, 667), {1, 0, 0}, 0.1f));  // the rim stays
}

TEST(RenderDraw, TurnsProjectAsScalesAndBackFacesCanHide) {
    DrawingHarness d;
    Canvas* canvas = MakeCanvas();
    Image* page = MakeImage(canvas->transform(), {375, 667}, {200, 100}, {1, 0, 0, 1});
    page->hideBackFace = true;
    // The half width shrinks from 100 to 50 pixels, so the edge falls between the probes at 45 and
    // 55.
    page->transform().SetLocalEulerAngles({0, 60, 0});  // seen at cos 60 = half its width
    auto f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 375 + 45, 667), {1, 0, 0}));
    EXPECT_TRUE(Near(At(*f, 375 + 55, 667), {0, 0, 0}));
    // Past 90 degrees the cosine is negative: still half the width, but facing away, so
    // hideBackFace now decides whether it appears.
    page->transform().SetLocalEulerAngles({0, 120, 0});  // its back
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 375, 667), {0, 0, 0}));
    page->hideBackFace = false;
    f = d.Frame();
    EXPECT_TRUE(Near(At(*f, 375, 667), {1, 0, 0}));
    page->transform().SetLocalEulerAngles({0, 0, 45});  // turned in the plane: drawn as triangles
    f = d.Frame();
    // The corner (100, 50) turns to ((100 - 50) * 0.707, (100 + 50) * 0.707) = (35, 106), so a
    // height of 100 is still within the page although the unturned page ended at 50.
    EXPECT_TRUE(Near(At(*f, 375 + 35, 667 + 100), {1, 0, 0}));  // a corner now reaches up to (35, 106)
    // Turned back by 45 degrees the point (95, -45) becomes about (35, -99), well beyond the half
    // height of 50.
    EXPECT_TRUE(Near(At(*f, 375 + 95, 667 - 45), {0, 0, 0}));   // inside before the turn, outside after
}
