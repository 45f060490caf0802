// Font scaling by the canvas's aspect, and texts and pictures replaced by language from a localisation
// file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameTestSupport.h"
#include "core/Localize.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/scene/Transform.h"

namespace {

// Runs without AppData. The language comes from the LANGUAGE environment variable, which belongs
// to the whole process: SetUp starts each test in Japanese, tests overwrite it as they go, and
// TearDown removes it so that no later test inherits it.
struct LocalizeFixture : ::testing::Test {
    GameHarness g{false};
    Localize localize;
    // The canvas made last by makeCanvas. text() hangs its objects below it, so makeCanvas has to
    // come first.
    eng::GameObject* canvas = nullptr;

    void SetUp() override { setenv("LANGUAGE", "ja_JP", 1); }
    void TearDown() override { unsetenv("LANGUAGE"); }

    /// A canvas of the given size whose scaler matches by matchWidthOrHeight.
    eng::GameObject* makeCanvas(float width, float height, float match) {
        canvas = eng::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::WorldSpace;
        auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
        scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->matchWidthOrHeight = match;
        canvas->rectTransform()->sizeDelta = {width, height};
        return canvas;
    }
    // Makes or reuses the object at a slash-separated path below the canvas and gives it a tag and
    // a text. Parts that already exist are reused, so TermsPanel/Window/Heading and
    // TermsPanel/Window/AgreeToggle/Label share one Window, as a lookup by path needs.
    eng::Text* text(const std::string& path, const std::string& tag, int size,
                    const std::string& value = "") {
        eng::Transform* parent = &canvas->transform();
        std::string rest = path;
        eng::GameObject* obj = nullptr;
        // at is the start of the current name. After the last name slash is npos, which at takes
        // over to end the loop.
        for (size_t at = 0; at != std::string::npos;) {
            size_t slash = rest.find('/', at);
            std::string name = rest.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
            eng::Transform* found = parent->Find(name);
            obj = found ? &found->gameObject() : eng::GameObject::Create(name, parent, true);
            parent = &obj->transform();
            at = slash == std::string::npos ? slash : slash + 1;
        }
        obj->tag = tag;
        auto* t =
            obj->GetComponent<eng::Text>() ? obj->GetComponent<eng::Text>() : obj->AddComponent<eng::Text>();
        t->fontSize = size;
        t->text = value;
        return t;
    }
};

TEST_F(LocalizeFixture, FontScaleFollowsTheCanvasAspect) {
    struct Case {
        float width, height, match, scale;
    };
    // The reference is 750 x 1334. Matching height compares widths, 600 / 750 = 0.8; otherwise
    // heights are compared. The third case tells the two apart, since its width would give 0.8 but
    // its height gives about 0.75.
    const Case cases[] = {
        {750, 1334, 1, 1.0f},                  // the reference width, matching height: no change
        {600, 1334, 1, 0.8f},                  // 600 wide, matching height
        {600, 1000, 0.5f, 1000.0f / 1334.0f},  // 0.5 reads as Width: the height decides
        {600, 1334, 0.4f, 1.0f},
    };
    for (const auto& c : cases) {
        eng::GameObject* cv = makeCanvas(c.width, c.height, c.match);
        EXPECT_FLOAT_EQ(Localize::FontScale(cv), c.scale)
            << c.width << "x" << c.height << " match " << c.match;
        // Each canvas is destroyed and a frame run before the next case, so canvases of the same
        // name do not pile up.
        eng::GameObject::Destroy(cv);
        g.h.Frames(1);
    }
    // Without a canvas the scale is neutral.
    EXPECT_FLOAT_EQ(Localize::FontScale(nullptr), 1.0f);
}

TEST_F(LocalizeFixture, TaggedTextsAreScaledAndTruncated) {
    makeCanvas(600, 1334, 1);
    eng::Text* a = text("A", "ChangeFontSize", 25);
    eng::Text* b = text("B", "ChangeFontSize", 33);
    eng::Text* both = text("C", "LocalizeAndChangeFontSize", 40);
    eng::Text* plain = text("D", "Untagged", 30);
    eng::Text* fileOnly = text("E", "TextLocalize", 30);
    // With no file name only the scaling runs, at 0.8 here. 33 x 0.8 = 26.4 is cut to 26. The
    // texts tagged Untagged and TextLocalize keep 30, where scaling would have given 24.
    localize.LocalizeText(std::nullopt, canvas, false);
    EXPECT_EQ(a->fontSize, 20);
    EXPECT_EQ(b->fontSize, 26);
    EXPECT_EQ(both->fontSize, 32);
    EXPECT_EQ(plain->fontSize, 30);
    EXPECT_EQ(fileOnly->fontSize, 30);

    // At the reference size nothing changes.
    localize.LocalizeText(std::nullopt, makeCanvas(750, 1334, 1), false);
}

// An entry in the file replaces both text and font size, and scaling is applied to the new size.
// The sizes of 10 set here therefore do not count: tap ends at 32, not 8. A text without an entry
// is scaled from its own size, 50 x 0.8 = 40.
TEST_F(LocalizeFixture, TextsByLanguageFromTheFile) {
    makeCanvas(600, 1334, 1);
    eng::Text* tap = text("TitleAnime/TapText", "LocalizeAndChangeFontSize", 10, "old");
    eng::Text* heading = text("TermsPanel/Window/Heading", "TextLocalize", 10, "old");
    eng::Text* label = text("TermsPanel/Window/AgreeToggle/Label", "TextLocalize", 12, "old");
    eng::Text* missing = text("Nowhere", "LocalizeAndChangeFontSize", 50, "kept");

    setenv("LANGUAGE", "en_GB", 1);
    localize.LocalizeText("Title", canvas, false);
    EXPECT_EQ(tap->text, "Tap the screen to start");
    EXPECT_EQ(tap->fontSize, 32);          // 40 x 0.8
    EXPECT_EQ(heading->text, "利用規約");  // "Default" comes before "English" and wins
    EXPECT_EQ(heading->fontSize, 48);      // texts tagged only for the file are not scaled
    EXPECT_EQ(label->text, "I agree to the terms");
    EXPECT_EQ(missing->text, "kept");  // no entry: only the size
    EXPECT_EQ(missing->fontSize, 40);

    setenv("LANGUAGE", "fr_FR", 1);
    // Put back by hand, because the English run has already changed this text and an untouched
    // label could not be recognised otherwise.
    label->text = "old";
    localize.LocalizeText("Title", canvas, false);
    EXPECT_EQ(label->text, "old");  // neither the language nor "Default": the text stays

    // A file that does not exist changes no text.
    tap->text = "old";
    localize.LocalizeText("NoSuchFile", canvas, false);
    EXPECT_EQ(tap->text, "old");
}

// LocalizeImage is given no canvas and has to find TitleAnime/Logo in the scene, so the names and
// nesting built here matter. Japanese has a picture folder of its own; German has none here and
// falls back to Default.
TEST_F(LocalizeFixture, PicturesByLanguage) {
    makeCanvas(750, 1334, 1);
    eng::GameObject* anime = eng::GameObject::Create("TitleAnime", &canvas->transform(), true);
    auto* logo = eng::GameObject::Create("Logo", &anime->transform(), true)->AddComponent<eng::Image>();
    localize.LocalizeImage("Title");
    ASSERT_TRUE(logo->sprite);
    EXPECT_EQ(logo->sprite->path, "Localize/Sprite/Japanese/TitleLogo");
    setenv("LANGUAGE", "de_DE", 1);
    localize.LocalizeImage("Title");
    ASSERT_TRUE(logo->sprite);
    EXPECT_EQ(logo->sprite->path, "Localize/Sprite/Default/TitleLogo");
}

// The anchors span half the canvas width and sizeDelta.x is 0, so the rectangle is 300 wide. Its
// vertical anchors coincide, so its height is sizeDelta.y, 400 at first. Matching by Height keeps
// the width and brings the height to 300.
TEST_F(LocalizeFixture, SquareRectangles) {
    makeCanvas(600, 1334, 1);
    eng::GameObject* sq = eng::GameObject::Create("Square", &canvas->transform(), true);
    sq->tag = "FitResolutionSquare";
    auto* rt = sq->rectTransform();
    rt->anchorMin = {0, 0.5f};
    rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {0, 400};
    EXPECT_FLOAT_EQ(localize.GetSize(*rt, *canvas, Localize::MatchPattern::Height), 300.0f);  // half of 600
    // Is given only the canvas, so the rectangle is found through its FitResolutionSquare tag.
    localize.fitResolutionBySquare(*canvas, Localize::MatchPattern::Height);
    EXPECT_FLOAT_EQ(rt->rect().height, 300.0f);
}

}  // namespace
