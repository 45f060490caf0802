// Nothing a player reads or taps lies under a banner: on every screen that shows one (the menu, the stage
// selection, the play screen and its result), no text and no button of the screen meets the strip of the
// banner ad's stand-in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/AdPlaceholders.h"
#include "engine/platform/Platform.h"
#include "engine/render/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/play/GameSceneHarness.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box boxOf(const eng::RectTransform& rt) {
    eng::Vec3 c[4];
    rt.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// The banners on screen now.
std::vector<Box> banners() {
    std::vector<Box> out;
    eng::Platform* p = eng::Platform::Current();
    eng::GameObject* root = p ? p->placeholders().root() : nullptr;
    if (!root) return out;
    for (auto& child : root->children())
        if (child->activeInHierarchy() && child->name.rfind("Banner ", 0) == 0 && child->rectTransform())
            out.push_back(boxOf(*child->rectTransform()));
    return out;
}

bool inScrolledList(const eng::GameObject& go) {
    for (const eng::GameObject* p = go.parent(); p; p = p->parent())
        if (auto* scroll = p->GetComponent<eng::ScrollRect>())
            if (auto* content = scroll->content.Get();
                content && go.transform().IsChildOf(&content->transform()))
                return true;
    return false;
}

// Every visible text and every button of the scenes (not of the stand-ins) that meets a banner.
std::vector<std::string> underBanners() {
    std::vector<std::string> out;
    auto strips = banners();
    eng::Platform* p = eng::Platform::Current();
    eng::GameObject* standIns = p ? p->placeholders().root() : nullptr;
    for (eng::GameObject* root : eng::GameObject::AllRoots()) {
        if (root == standIns) continue;
        auto check = [&](eng::GameObject& go, const char* what) {
            auto* rt = go.rectTransform();
            if (!rt || !go.activeInHierarchy() || inScrolledList(go)) return;
            Box b = boxOf(*rt);
            for (const Box& strip : strips)
                if (b.Meets(strip)) {
                    out.push_back(go.GetPath() + " (" + what + ")");
                    return;
                }
        };
        for (eng::Text* t : root->GetComponentsInChildren<eng::Text>())
            if (!t->text.empty() && t->color.a > 0.01f) check(t->gameObject(), "text");
        for (eng::Selectable* s : root->GetComponentsInChildren<eng::Selectable>()) {
            auto* rt = s->gameObject().rectTransform();
            if (rt && rt->rect().width >= 740 && rt->rect().height >= 1320) continue;  // "tap anywhere"
            check(s->gameObject(), "button");
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::ostringstream s;
    for (auto& e : v) s << "\n  " << e;
    return s.str();
}

TEST(BannerClear, MenuAndStageSelectionKeepTheirControlsOffTheBanner) {
    for (const char* scene : {"Menu", "Stage"}) {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        eng::SceneManager::LoadScene("Logo");  // where the ad managers come from; they stay
        h.Frames(5);
        eng::SceneManager::LoadScene(scene);
        ASSERT_TRUE(h.RunUntil([] { return !banners().empty(); }, 300)) << scene << " shows no banner";
        h.Frames(2);
        auto covered = underBanners();
        EXPECT_TRUE(covered.empty()) << scene << ":" << joined(covered);
    }
}

TEST(BannerClear, ThePlayScreenAndItsResultLieBelowTheTopBanner) {
    play_test::GameScene s(1, 1);
    ASSERT_TRUE(s.harness.RunUntil([] { return !banners().empty(); }, 300)) << "no banner during play";
    // The top banner is a strip across the top of the canvas, and the heads-up display starts below it.
    Box top = banners().front();
    EXPECT_GT(top.y1, 1334 - 1.0f);
    auto covered = underBanners();
    EXPECT_TRUE(covered.empty()) << "play:" << joined(covered);

    GameController& gc = s.controller();
    gc.GoalFlag = true;
    s.harness.Frames(60);
    ASSERT_TRUE(gc.clearPanel && gc.clearPanel->activeInHierarchy());
    covered = underBanners();
    EXPECT_TRUE(covered.empty()) << "result:" << joined(covered);
}

}  // namespace
