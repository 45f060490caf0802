// Every text of every scene fits its rectangle: its lines, laid out with the game's font as they are drawn,
// neither run past the rectangle's sides nor need more height than it has (a truncating text would drop
// lines), and the rectangle stays on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/render/Canvas.h"
#include "engine/render/Font.h"
#include "engine/render/RichText.h"
#include "engine/render/Text.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "play/DirectStart.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

constexpr float kSlack = 1.0f;  // canvas units of rounding allowed

bool underScrollContent(const eng::GameObject& go) {
    for (const eng::GameObject* p = go.parent(); p; p = p->parent())
        if (auto* scroll = p->GetComponent<eng::ScrollRect>())
            if (scroll->content.Get() && go.transform().IsChildOf(&scroll->content.Get()->transform()))
                return true;
    return false;
}

// Every text under every root (inactive ones too): what does not fit, one line each. checked counts the
// texts looked at.
std::vector<std::string> Check(int& checked) {
    std::vector<std::string> out;
    auto font = eng::Font::Default();
    if (!font) return {"no font"};
    for (eng::GameObject* root : eng::GameObject::AllRoots()) {
        for (eng::Text* t : root->GetComponentsInChildren<eng::Text>(true)) {
            if (t->text.empty()) continue;
            auto* rt = t->gameObject().rectTransform();
            if (!rt) continue;
            ++checked;
            const std::string path = t->gameObject().GetPath();
            eng::Rect r = rt->rect();
            bool wrap = t->horizontalOverflow == eng::HorizontalWrapMode::Wrap;
            auto runs = eng::ParseRichText(t->text, t->fontSize, 0, t->supportRichText);
            const eng::Font& f = t->font ? *t->font : *font;
            auto laid = eng::LayoutText(f, runs, wrap ? r.width : 0, t->lineSpacing, 0, t->balanceLines);
            std::ostringstream what;
            what << path << " \"" << t->text << "\" (" << r.width << " x " << r.height << ", size "
                 << t->fontSize << ")";
            if (laid.width > r.width + kSlack)
                out.push_back(what.str() + " wider: its lines take " + std::to_string(laid.width));
            if (laid.height > r.height + kSlack)
                out.push_back(what.str() + " taller: its lines take " + std::to_string(laid.height));
            // On the canvas: only for screen overlays, and not for lists that scroll.
            eng::Canvas* canvas = t->gameObject().GetComponentInParent<eng::Canvas>();
            eng::Canvas* top = canvas ? canvas->rootCanvas() : nullptr;
            if (!top || top->renderMode != eng::Canvas::RenderMode::ScreenSpaceOverlay) continue;
            if (underScrollContent(t->gameObject())) continue;
            auto* canvasRt = top->gameObject().rectTransform();
            if (!canvasRt) continue;
            eng::Vec3 c[4], own[4];
            canvasRt->GetWorldCorners(c);
            rt->GetWorldCorners(own);
            float minX = c[0].x, maxX = c[2].x, minY = c[0].y, maxY = c[2].y;
            for (auto& p : own)
                if (p.x < minX - kSlack || p.x > maxX + kSlack || p.y < minY - kSlack ||
                    p.y > maxY + kSlack) {
                    out.push_back(what.str() + " leaves the canvas");
                    break;
                }
        }
    }
    return out;
}

// The scene files of the build, each loaded as a player first meets it.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (auto& entry : eng::Resources::List("Scenes")) {
        auto slash = entry.find_last_of('/');
        names.push_back(slash == std::string::npos ? entry : entry.substr(slash + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TextFit, EveryTextOfEverySceneFitsItsRectangleOnTheCanvas) {
    std::vector<std::string> names;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        names = sceneNames();
    }
    ASSERT_GE(names.size(), 10u);
    int checked = 0;
    for (const std::string& name : names) {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        if (name == "Game") {
            std::string error;
            ASSERT_TRUE(DirectStart::StartGameScene(h.engine(), 1, 1, &error)) << error;
        } else {
            eng::SceneManager::LoadScene(name);
        }
        h.Frames(3);
        if (name == "Game") {
            // The texts play writes, at their longest: a combo, a full stamina of a high level, the clock at
            // its start, full hit points, every follower found.
            const std::pair<const char*, const char*> written[] = {
                {"UICanvas/HUD/ComboText", "<size=32>999</size>\ncombo"},
                {"UICanvas/HUD/StaminaText", "9999"},
                {"UICanvas/HUD/TimeBox/TimeText", "999"},
                {"UICanvas/HUD/HpGuage/HpText", "9999"},
                {"UICanvas/HUD/RescueCount", "救出 10/10"},
            };
            for (auto& [path, words] : written) {
                eng::GameObject* go = eng::GameObject::Find(path);
                ASSERT_TRUE(go && go->GetComponent<eng::Text>()) << path;
                go->GetComponent<eng::Text>()->text = words;
            }
        }
        auto problems = Check(checked);
        std::ostringstream all;
        for (auto& p : problems) all << "\n  " << p;
        EXPECT_TRUE(problems.empty()) << "scene " << name << ":" << all.str();
    }
    EXPECT_GT(checked, 250);  // the texts of every screen, not a few
}

// The check itself, on a small tree: a text that fits, one too wide, one too tall, one off the canvas.
TEST(TextFit, TheCheckFindsWideTallAndOffCanvasTexts) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    canvas->rectTransform()->sizeDelta = {750, 1334};
    auto add = [&](const char* name, eng::Vec2 size, eng::Vec2 at, const char* words, bool wrap) {
        auto* go = eng::GameObject::Create(name, &canvas->transform(), true);
        go->rectTransform()->sizeDelta = size;
        go->rectTransform()->anchoredPosition = at;
        auto* t = go->AddComponent<eng::Text>();
        t->text = words;
        t->fontSize = 24;
        t->horizontalOverflow = wrap ? eng::HorizontalWrapMode::Wrap : eng::HorizontalWrapMode::Overflow;
    };
    add("Fits", {200, 40}, {0, 0}, "そうび", true);
    add("Wide", {60, 40}, {0, 100}, "そうび", false);    // one line, past both sides
    add("Wrapped", {60, 40}, {0, 150}, "そうび", true);  // wrapped to two lines in a one-line box
    add("Tall", {200, 30}, {0, 200}, "1\ncombo", true);  // two lines in a one-line box
    add("Off", {200, 40}, {330, 0}, "オート", true);     // half off the right edge
    int checked = 0;
    auto problems = Check(checked);
    EXPECT_EQ(checked, 5);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    auto reported = [&](const std::string& path, const std::string& fault) {
        for (auto& p : problems)
            if (p.rfind(path + " ", 0) == 0 && p.find(fault) != std::string::npos) return true;
        return false;
    };
    EXPECT_EQ(problems.size(), 4u) << all;
    EXPECT_TRUE(reported("Canvas/Wide", ") wider")) << all;
    EXPECT_TRUE(reported("Canvas/Wrapped", ") taller")) << all;
    EXPECT_TRUE(reported("Canvas/Tall", ") taller")) << all;
    EXPECT_TRUE(reported("Canvas/Off", ") leaves the canvas")) << all;
}

}  // namespace
