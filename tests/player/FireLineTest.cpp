// Which hits of a fire-line cast let a shot reach its target: the target enemy before any wall; a darkness
// mask of a dark room blocks, one laid inside a floor does not, nor does any other picture of the UI layer.
#include <gtest/gtest.h>

#include "core/ConstValue.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponManager.h"

namespace {
using Layer = ConstValue::GameLayer;

eng::RaycastHit2D hitOn(eng::GameObject* g) {
    eng::RaycastHit2D hit;
    hit.collider = g->GetComponent<eng::BoxCollider2D>();
    hit.transform = &g->transform();
    return hit;
}

eng::GameObject* body(const std::string& name, Layer layer, eng::Transform* parent = nullptr,
                      const std::string& tag = "Untagged") {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    g->SetLayer(static_cast<int>(layer));
    g->tag = tag;
    g->AddComponent<eng::BoxCollider2D>()->SetSize({50, 50});
    return g;
}
}  // namespace

TEST(FireLine, TheTargetIsReachedBeforeAnyBlockerAndOnlyARoomsDarknessBlocks) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    eng::GameObject* floor = eng::GameObject::Create("Floor1");
    floor->tag = "Floor";
    eng::GameObject* target = body("Target", Layer::Enemy1F);
    eng::GameObject* other = body("Other", Layer::Enemy1F);
    eng::GameObject* wall = body("Wall", Layer::Wall1F);
    eng::GameObject* roomDark = body("Dark", Layer::UI);  // named "Dark" by the stage builder
    eng::GameObject* taggedDark = body("Mask", Layer::UI, nullptr, "Dark");
    eng::GameObject* floorDark = body("Dark", Layer::UI, &floor->transform());
    eng::GameObject* picture = body("Picture", Layer::UI);
    struct Case {
        const char* what;
        std::vector<eng::GameObject*> hits;
        bool clear;
    };
    const Case cases[] = {
        {"the target alone", {target}, true},
        {"nothing hit", {}, false},
        {"another enemy first", {other, target}, true},
        {"a wall first", {wall, target}, false},
        {"the target before a wall", {target, wall}, true},
        {"a room's darkness by name", {roomDark, target}, false},
        {"a room's darkness by tag", {taggedDark, target}, false},
        {"darkness laid inside a floor", {floorDark, target}, true},
        {"another picture of the UI layer", {picture, target}, true},
        {"only other enemies", {other}, false},
    };
    for (const Case& c : cases) {
        std::vector<eng::RaycastHit2D> hits;
        for (eng::GameObject* g : c.hits) hits.push_back(hitOn(g));
        EXPECT_EQ(WeaponManager::FireLineClear(hits, &target->transform()), c.clear) << c.what;
    }
}
