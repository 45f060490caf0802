// A dropped item: its colliders stay off while it falls, so it cannot be taken in the air; landing in a
// pit (areas above 6, stages 3 and 4) it sinks and is never taken; elsewhere the player walking over it
// takes it.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gimmicks/PopItem.h"
#include "gimmicks/PopItemManager.h"
#include "tests/play/GimmickTestSupport.h"

namespace {
struct DropStage : play_test::GimmickStage {
    explicit DropStage(int area) {
        app->AreaId = area;
        app->StageId = 3;
        gc->PopItemMgr = std::make_unique<PopItemManager>();
    }
    /// A body on a layer, standing at a point of the floor-1 world (local coordinates).
    eng::GameObject* body(int layer, eng::Vec3 local, eng::Vec2 size) {
        auto* g = eng::GameObject::Create("Body", worlds[0]);
        g->SetLayer(layer);
        g->transform().SetLocalPosition(local);
        g->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0);
        g->AddComponent<eng::BoxCollider2D>()->SetSize(size);
        return g;
    }
    int items() const { return gc->BgItemContainerList[0]->childCount(); }
};
}  // namespace

TEST(PopItemDrop, NotTakenInTheAirTakenOnceLanded) {
    DropStage s(2);
    eng::Vec3 at{375, 600, 0};
    s.body(static_cast<int>(ConstValue::GameLayer::Player1F), at + eng::Vec3{0, 60, 0},
           {56, 200});  // under the whole fall
    s.gc->DropAction(false, static_cast<int>(ConstValue::PopItem::Key), at, true, 100, 1, 0);
    s.harness.Frames(4);  // falling
    EXPECT_EQ(s.gc->KeyCount, 0);
    EXPECT_EQ(s.items(), 1);
    s.harness.Frames(6);  // landed: the player standing there takes it
    EXPECT_EQ(s.gc->KeyCount, 1);
    EXPECT_EQ(s.items(), 0);
}

TEST(PopItemDrop, SinksInAPitAndIsNeverTaken) {
    DropStage s(8);
    eng::Vec3 at{375, 600, 0};
    s.body(static_cast<int>(ConstValue::GameLayer::Swamp), at,
           {300, 300});  // the pit around the landing point
    s.body(static_cast<int>(ConstValue::GameLayer::Player1F), at + eng::Vec3{0, 20, 0}, {56, 60});
    s.gc->DropAction(false, static_cast<int>(ConstValue::PopItem::Key), at, true, 100, 1, 0);
    s.harness.Frames(8);
    ASSERT_EQ(s.items(), 1);
    auto* item = s.gc->BgItemContainerList[0]->GetChild(0)->gameObject().GetComponent<PopItem>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsSinking());
    s.harness.Seconds(1);
    EXPECT_EQ(s.items(), 0);
    EXPECT_EQ(s.gc->KeyCount, 0);
}
