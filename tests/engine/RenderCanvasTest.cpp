// Canvas scaling and placement, what other modules ask of canvases, components built from JSON,
// the placeholder scenes, and textures changed after they were drawn.
#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Mask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/RenderTestUtil.h"

using namespace eng;
using namespace rendertest;

// The wanted factors follow from a 750 x 1334 screen: a reference of 600 x 1334 gives 750 / 600 =
// 1.25 across and 1 up. With a match of 0.5 the ratios 2 and 1 blend to 2^0.5 * 1^0.5 = 1.414,
// where a plain average would give 1.5.
TEST(RenderCanvas, ScalerFactorsForScreenSizes) {
    using M = CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* name;
        Vec2 reference;
        M mode;
        float match;
        float want;
    } cases[] = {
        {"the reference screen", {750, 1334}, M::MatchWidthOrHeight, 0, 1},
        {"match the width", {600, 1334}, M::MatchWidthOrHeight, 0, 1.25f},
        {"match the height", {750, 667}, M::MatchWidthOrHeight, 1, 2},
        {"half way: geometric blend", {375, 1334}, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {"expand: the smaller factor", {375, 667}, M::Expand, 0, 2},
        {"expand with one side larger", {1500, 667}, M::Expand, 0, 0.5f},
        {"shrink: the larger factor", {1500, 667}, M::Shrink, 0, 2},
    };
    // One scaler, attached to no object, serves the whole table, so each pass must set its three
    // fields or it would inherit the row before.
    CanvasScaler s;
    for (auto& c : cases) {
        s.referenceResolution = c.reference;
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScale(), c.want, 1e-4) << c.name;
    }
    // The last row left settings that scale by 2, so an answer of 3 shows that the reference
    // resolution no longer counts in this mode.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 3;
    EXPECT_FLOAT_EQ(s.ComputeScale(), 3);
}

TEST(RenderCanvas, PlacementAndWhatPhysicsAsks) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Canvas* hud = MakeCanvas("Hud");
    auto* scaler = hud->gameObject().AddComponent<CanvasScaler>();
    // Both sides give a ratio of 2 here (750 / 375 and 1334 / 667), so the match value does not
    // change the result.
    scaler->referenceResolution = {375, 667};
    scaler->matchWidthOrHeight = 1;
    Image* button = MakeImage(hud->transform(), {100, 100}, {20, 20});
    h.Frames(1);
    // Scale 2: the canvas measures 375 x 667 and a point of it lies at twice its units on the screen.
    auto* rt = hud->gameObject().rectTransform();
    EXPECT_EQ(rt->rect().size(), (Vec2{375, 667}));
    EXPECT_EQ(hud->transform().localScale(), (Vec3{2, 2, 1}));
    // World positions under an overlay canvas are screen pixels: 100 canvas units times the
    // canvas's own scale of 2 is 200.
    Vec3 p = button->transform().position();
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
    // The 20-unit button is 40 pixels wide on the screen and spans 180 to 220, so 205 hits and 225
    // misses.
    EXPECT_TRUE(button->IsPointInside({205, 195}));
    EXPECT_FALSE(button->IsPointInside({225, 200}));
    // The canvas measures local points from its centre, so the middle of the screen becomes (0,
    // 0).
    EXPECT_EQ(hud->ScreenToCanvasLocal({375, 667}), (Vec2{0, 0}));

    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform().SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    Canvas* stage = MakeCanvas("Stage");
    stage->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    stage->worldCamera = cam;
    auto* enemy = GameObject::Create("Enemy", &stage->transform(), true);
    auto* loose = GameObject::Create("Loose");
    h.Frames(1);
    // A camera canvas sits in front of its camera and covers its view.
    EXPECT_EQ(stage->transform().position(), (Vec3{0, 0, 90}));
    // The enemy has no offset within the stage, so it sits on the camera's axis and lands at half
    // the screen width, 750 / 2.
    EXPECT_NEAR(stage->WorldToScreen(enemy->transform().position()).x, 375, 1e-3);

    // The mode is empty for an object with no canvas above it, which is a different answer from
    // any render mode. The button and the enemy hold no canvas themselves, so theirs must come
    // from an ancestor.
    struct Case {
        GameObject* obj;
        std::optional<Canvas::RenderMode> mode;
        bool screen;
    } cases[] = {
        {&button->gameObject(), Canvas::RenderMode::ScreenSpaceOverlay, true},
        {&hud->gameObject(), Canvas::RenderMode::ScreenSpaceOverlay, true},
        {enemy, Canvas::RenderMode::ScreenSpaceCamera, false},
        {loose, std::nullopt, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Canvas::RootRenderModeOf(*c.obj), c.mode) << c.obj->name;
        EXPECT_EQ(Canvas::IsUnderScreenSpaceOverlay(*c.obj), c.screen) << c.obj->name;
    }
    // A camera canvas whose camera is gone draws straight onto the screen.
    camGo->SetActive(false);
    // No frame runs after the camera is switched off, so the answer has to follow the camera's
    // present state and not one remembered from the last frame.
    EXPECT_TRUE(Canvas::IsUnderScreenSpaceOverlay(*enemy));
    // A graphic made after this frame's numbering is numbered when asked.
    Image* late = MakeImage(hud->transform(), {10, 10}, {5, 5});
    // The new image is the last child of the same canvas, hence the higher number.
    EXPECT_GT(late->drawOrder(), button->drawOrder());
}

TEST(RenderCanvas, ComponentsBuiltFromJson) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // Parsing only checks and stores the description; objects appear at Instantiate. The second
    // argument is the name that error messages give for the source.
    auto t = Template::Parse(R"({
      "name": "Panel",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas", "renderMode": "ScreenSpaceOverlay",
                        "sortingLayerName": "ObjTop", "sortingOrder": 4 }, { "type": "Mask", "showMaskGraphic": false } ],
      "children": [
        { "name": "Icon", "components": [ { "type": "RectTransform", "sizeDelta": [64, 64] },
            { "type": "Image", "sprite": "Sprites/Test/Red64", "color": "#FFFFFF80", "imageType": "Filled",
              "fillMethod": "Radial90", "fillOrigin": 2, "fillAmount": 0.5, "fillClockwise": false, "raycastTarget": false } ] },
        { "name": "Label", "components": [ { "type": "RectTransform" },
            { "type": "Text", "text": "<b>やった</b>", "fontSize": 30, "alignment": "LowerRight",
              "horizontalOverflow": "Overflow", "lineSpacing": 1.5 } ] },
        { "name": "Shine", "components": [ { "type": "Transform" },
            { "type": "SpriteRenderer", "sprite": "Sprites/Test/Green64", "sortingLayerName": "Effect", "flipX": true,
              "material": "Materials/Goast" },
            { "type": "ParticleSystem", "startLifetime": [0.5, 1.5], "bursts": [ { "time": 0.2, "count": 5 } ],
              "colorOverLifetime": [ [0, "#FFFFFF"], [1, "#FFFFFF00"] ], "playOnAwake": false } ] }
      ] })",
                             "Panel.json");
    GameObject* root = t->Instantiate();
    auto* canvas = root->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingLayerName, "ObjTop");
    EXPECT_EQ(canvas->sortingOrder, 4);
    EXPECT_FALSE(root->GetComponent<Mask>()->showMaskGraphic);
    auto* img = root->transform().Find("Icon")->gameObject().GetComponent<Image>();
    // A null sprite has to end the test here, because the next line reads through the pointer.
    ASSERT_TRUE(img->sprite);
    EXPECT_EQ(img->sprite->name, "Red64");
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_EQ(img->fillMethod, Image::FillMethod::Radial90);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502, so comparing with 0.5
    // would fail.
    EXPECT_FLOAT_EQ(img->color.a, 128 / 255.0f);
    EXPECT_FALSE(img->raycastTarget);
    auto* text = root->transform().Find("Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(text->horizontalOverflow, HorizontalWrapMode::Overflow);
    auto& shine = root->transform().Find("Shine")->gameObject();
    auto* sr = shine.GetComponent<SpriteRenderer>();
    EXPECT_TRUE(sr->flipX);
    ASSERT_TRUE(sr->material);
    // The JSON names a material resource by path; the shader name is read from the loaded
    // material.
    EXPECT_EQ(sr->material->shader, "Goast");
    auto* ps = shine.GetComponent<ParticleSystem>();
    // A two-number array fills a range, its first number being the minimum.
    EXPECT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_EQ(ps->bursts.at(0).count, 5);
    // The flag from the JSON has to be in place before the system would start itself; a system
    // added in code with default settings begins playing at once.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(shine.GetComponent<ParticleSystemRenderer>());  // added with the system

    // Bad values name the file, the object and the field.
    auto refused = [](const char* json, const char* says) {
        try {
            Template::Parse(json, "Bad.json");
            // Reached only when the bad text was accepted. The failure is not fatal, so the
            // remaining bad inputs are still tried.
            ADD_FAILURE() << json;
        } catch (const DataError& e) {
            // Only a part of the message is looked for, so a case can quote as much of it as
            // matters.
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    // The refusal comes from Parse, before anything is instantiated. The message places the object
    // as (root), the top of the template, and not by its name "X".
    refused(
        R"({"name": "X", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Round"}]})",
        "Bad.json: (root): field 'Image.fillMethod': unknown enum member 'Round'");
    // The key is wrong inside an array element; the panel above uses "count" for the same value.
    refused(
        R"({"name": "X", "components": [{"type": "Transform"}, {"type": "ParticleSystem", "bursts": [{"time": 0, "size": 3}]}]})",
        "unknown burst key 'size'");
}

TEST(RenderCanvas, PlaceholderScenesShowTheirName) {
    DrawingHarness d;
    const auto& scenes = SceneManager::Instance().buildList();
    ASSERT_EQ(scenes.size(), 16u);
    int checked = 0;
    // The index is also the build number handed to StartScene, so the loop counts instead of
    // walking the names.
    for (int i = 0; i < static_cast<int>(scenes.size()); ++i) {
        // Scenes that a later issue filled in are the game's; the placeholders are one canvas.
        auto file = Resources::FindFile("Scenes/" + scenes[i], {".json"});
        ASSERT_TRUE(file) << scenes[i];
        // A file that cannot be read becomes an empty object. Its missing "objects" then reads as
        // null with size 0, and the scene is skipped below.
        auto j = nlohmann::json::parse(Device::ReadFile(*file).value_or("{}"));
        // The size is tested first so that element 0 is touched only when it exists.
        if (j["objects"].size() != 1 || j["objects"][0].value("name", "") != scenes[i] + "Placeholder")
            continue;
        ++checked;
        // The engine carries on from one scene to the next. A text left over from the scene before
        // would be caught by the comparison of names.
        d.h.engine().StartScene(i);
        auto f = d.Frame();
        auto* text = GameObject::FindObjectOfType<Text>();
        ASSERT_TRUE(text) << scenes[i];
        EXPECT_EQ(text->text, scenes[i]);
        // The band is 450 x 60 pixels about the screen's centre at (375, 667). More than 200
        // bright ones mean the name was really drawn, not merely stored in the component.
        int lit = 0;
        for (int y = 640; y < 700; ++y)
            for (int x = 150; x < 600; ++x) lit += f->GetPixel(x, y).r > 0.5f;
        EXPECT_GT(lit, 200) << scenes[i];
    }
    // The count goes into the test report without a required value, since it falls as placeholders
    // are replaced by real scenes.
    RecordProperty("placeholders", checked);
}

TEST(RenderCanvas, TextureChangesAfterDrawingAreShown) {
    DrawingHarness d;
    auto tex = std::make_shared<Texture>(8, 8);
    tex->Fill({1, 0, 0, 1});
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage(canvas->transform(), {100, 100}, {40, 40});
    img->sprite = Sprite::Create(tex);
    // This first frame matters: it makes the renderer use the texture while it is red, so the
    // later checks would expose a stale picture.
    EXPECT_TRUE(Near(At(*d.Frame(), 100, 100), {1, 0, 0}));
    // The texture object stays the same and only its pixels change, so comparing pointers could
    // not reveal the change.
    tex->Fill({0, 0, 1, 1});
    EXPECT_TRUE(Near(At(*d.Frame(), 100, 100), {0, 0, 1}));
    // Mirrored by a negative scale: the same picture, flipped.
    tex->SetPixel(0, 0, {0, 1, 0, 1});  // bottom-left pixel, drawn at the bottom-right when mirrored
    img->transform().SetLocalScale({-1, 1, 1});
    auto f = d.Frame();
    // Eight texels over 40 pixels are 5 pixels each, and the image spans 80 to 120. The green
    // texel covered 80 to 85 across and now covers 115 to 120, still at the bottom.
    EXPECT_TRUE(Near(At(*f, 118, 82), {0, 1, 0}));
    EXPECT_TRUE(Near(At(*f, 82, 82), {0, 0, 1}));
}
