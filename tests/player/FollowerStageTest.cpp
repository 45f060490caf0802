// Area 1 stage 1 played with a touch script: the trapped follower is tapped from near the player, the HUD
// counts the rescue, and the follower walks after the player around the houses and up into the next
// section, where the stage's detour waypoints are (the zombies kept away: a follower has 5 hit points).
#include <gtest/gtest.h>

#include <string>

#include "enemies/AbstractEnemy.h"
#include "engine/input/TouchScript.h"
#include "engine/physics/Collider2D.h"
#include "player/Zadova.h"
#include "player/ZadovaCountText.h"
#include "player/ZadovaManager.h"
#include "tests/play/GameSceneHarness.h"

namespace {

/// One frame with the stage's zombies kept out of it: this walk is about the follower, not the fight.
void frameWithoutZombies(play_test::GameScene& s) {
    for (AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
        if (eng::Rigidbody2D* body = e->ParentRigidBody.Get()) body->gameObject().SetActive(false);
    s.harness.Frames(1);
}

TEST(FollowerStage, ATappedFollowerFollowsThePlayerAroundTheHousesAndUpASection) {
    play_test::GameScene s(1, 1);
    GameController& gc = s.controller();
    auto* registry = dynamic_cast<ZadovaManager*>(gc.ZadovaMgr.get());
    ASSERT_NE(registry, nullptr) << "the play's registry is the real one";
    ASSERT_EQ(registry->GetRescueMaxCount(), 1);
    eng::Handle<Zadova> follower(registry->GetNewZadova());
    ASSERT_TRUE(follower);
    auto* hud = eng::GameObject::FindObjectOfType<ZadovaCountText>();
    ASSERT_NE(hud, nullptr);
    s.harness.Frames(1);
    EXPECT_EQ(hud->countText->text, "救出 0/1");

    // Walk up-left toward the follower, then tap it (canvas units, the view not yet scrolled).
    auto script =
        eng::TouchScript::Parse("1 1 Began 165 230\n2 1 Moved 105 330\n21 1 Ended 105 330\n", "steer");
    for (long long f = 1; f <= 30; ++f) {
        script.FeedUpTo(f);
        frameWithoutZombies(s);
    }
    ASSERT_TRUE(follower && follower->touchArea) << "still waiting";
    const eng::Vec3 tap = follower->touchArea->transform().position();
    auto tapScript = eng::TouchScript::Parse("1 0 Began " + std::to_string(tap.x) + " " +
                                                 std::to_string(tap.y) + "\n3 0 Ended " +
                                                 std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n",
                                             "tap");
    for (long long f = 1; f <= 5; ++f) {
        tapScript.FeedUpTo(f);
        frameWithoutZombies(s);
    }
    ASSERT_EQ(registry->RescueCount(), 1) << "the tap rescued it";
    EXPECT_EQ(hud->countText->text, "救出 1/1");

    // Up through the first section and along the zig-zag street of the second (houses on both sides).
    auto route = eng::TouchScript::Parse(
        "1 1 Began 165 230\n2 1 Moved 185 330\n151 1 Moved 65 230\n169 1 Moved 165 330\n221 1 Moved 65 230\n"
        "236 1 Moved 165 330\n301 1 Moved 265 230\n333 1 Moved 165 330\n",
        "route");
    int lastSection = 1;
    float farthest = 0;
    for (long long f = 1; f <= 360; ++f) {
        route.FeedUpTo(f);
        frameWithoutZombies(s);
        ASSERT_TRUE(follower) << "alive at frame " << f << " of the route";
        const eng::Vec3 here = follower->parent()->localPosition();
        lastSection = gc.GetNowPosSceneId(here);
        farthest = std::max(farthest,
                            eng::Vec2::Distance(eng::Vec2(here), eng::Vec2(gc.PlayerRect->localPosition())));
    }
    EXPECT_GE(gc.GetNowPosSceneId(gc.PlayerRect->localPosition()), 2) << "the player went up a section";
    EXPECT_GE(lastSection, 2) << "and the follower with it";
    EXPECT_LT(eng::Vec2::Distance(eng::Vec2(follower->parent()->localPosition()),
                                  eng::Vec2(gc.PlayerRect->localPosition())),
              150)
        << "it keeps close behind";
    EXPECT_LT(farthest, 400) << "it never fell far behind";
    EXPECT_TRUE(gc.DetouringPosMgr->IsDetouringPos(2, 1)) << "the second section routes over its waypoints";
    EXPECT_EQ(registry->RescueSequenceNoList(), std::vector<int>{1}) << "what the clear stores";
}

}  // namespace
