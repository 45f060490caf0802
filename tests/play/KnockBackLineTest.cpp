// The knock-back line: only the player's colliders reach it (its trigger's layer pairs with the player's
// layers alone), it fires only on its own floor, and it re-arms once the player can be operated again.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gimmicks/KnockBackLine.h"
#include "player/Player.h"
#include "tests/play/GimmickTestSupport.h"

TEST(KnockBackLine, OnlyThePlayerReachesItItFiresOnItsFloorAndReArmsAfterThePush) {
    play_test::GimmickStage s(5, 2);
    s.gc->startFlag = true;
    auto tpl = eng::Resources::Load<eng::Template>("Templates/S5/Gimmicks/KnockBackLine");
    ASSERT_TRUE(tpl);
    eng::GameObject* obj = tpl->Instantiate(s.gc->BgPartsContainerList[0].Get());
    const int layer = obj->layer();
    const eng::LayerMatrix& m = eng::PhysicsWorld::Current()->layers();
    for (int other = 0; other < 32; ++other)
        EXPECT_EQ(m.TriggersCollide(layer, other), other == 8 || other == 11) << "layer " << other;

    auto* line = obj->GetComponent<KnockBackLine>();
    ASSERT_NE(line, nullptr);
    line->Init(*s.gc, 1, 2, 300, 500, false);
    Player player(0, 100);
    s.gc->PlayerData = &player;
    auto* any = obj->GetComponent<eng::BoxCollider2D>();
    player.SetNowFloor(2);
    line->OnTriggerStay2D(*any);
    EXPECT_FALSE(line->executeFlag) << "the player upstairs";
    player.SetNowFloor(1);
    line->OnTriggerStay2D(*any);
    EXPECT_TRUE(line->executeFlag);
    EXPECT_TRUE(player.NoOperationFlag()) << "driven down for the line's time";
    EXPECT_FALSE(any->enabled());
    s.harness.Seconds(0.3);
    EXPECT_TRUE(line->executeFlag) << "not re-armed while the push lasts";
    player.knockBackTimer.reset();  // the push is over (the character's own step ends it in play)
    s.harness.Frames(2);
    EXPECT_FALSE(line->executeFlag);
    EXPECT_TRUE(any->enabled());
    s.gc->PlayerData = nullptr;
}
