// The character base through a minimal kind on a real object tree: direction-weighted damage (with the
// mirrored facing), the hit-point clamps and the single death, the tap distance and floor, the state steps
// that stop at zero stamina, facing from the velocity, and the floor's layers.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "play/GameController.h"
#include "player/GimmickCharacter.h"
#include "screens/Guage.h"

namespace {
using State = GimmickCharacter::GimmickCharaState;

/// A kind that counts what the base asks of it.
class CountingCharacter : public GimmickCharacter {
public:
    // The ceiling for healing and the bar's maximum, chosen apart from the default starting 5 so
    // the two cannot be confused.
    float maxHp() const override { return 15; }
    void SwitchValue() override { ++switched; }
    // The counters are not reset between steps, so tests compare them with an earlier reading or a
    // known total.
    int deaths = 0, switched = 0, beforeSteps = 0, afterSteps = 0, spriteChanges = 0;
    using GimmickCharacter::changeImage;

protected:
    // Only counts, so the object survives its death and later blows can still be tried on it.
    void dead() override { ++deaths; }
    void beforeSwitchValue() override { ++beforeSteps; }
    void afterSwitchValue() override { ++afterSteps; }
    void changeSpriteValue() override { ++spriteChanges; }
};

struct CharacterFixture {
    // Builds the tree the base searches: the physics body at the root, with a canvas branch and a
    // Script branch below it. The image and the hit collider hang under Script, while the bar
    // stands apart and is linked by pointer.
    CharacterFixture() {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        h.Frames(1);
        // Set after AppData's first frame, so nothing that frame does to the value reaches the
        // tests. It must be above zero or the states would not step.
        app->Stamina = 100;
        gc = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        gc->startFlag = true;

        eng::GameObject* parentObj = eng::GameObject::Create("Follower", nullptr, true);
        parentObj->SetLayer(static_cast<int>(ConstValue::GameLayer::Zadova1F));
        body = parentObj->AddComponent<eng::Rigidbody2D>();
        // A kinematic body moves by the velocity the tests give it, not by gravity or pushes.
        body->SetBodyType(eng::RigidbodyType2D::Kinematic);
        parentObj->rectTransform()->sizeDelta = {120, 180};
        eng::GameObject* holder = eng::GameObject::Create("CanvasHolder", &parentObj->transform(), true);
        canvas = eng::GameObject::Create("Canvas", &holder->transform(), true)->rectTransform();
        canvas->gameObject().tag = "Canvas";
        // Deliberately off the origin, so the init test can see the position being reset to zero.
        canvas->SetLocalPosition({5, 7, 0});
        eng::GameObject* script = eng::GameObject::Create("Script", &parentObj->transform(), true);
        script->tag = "Script";
        chara = script->AddComponent<CountingCharacter>();
        eng::GameObject* image = eng::GameObject::Create("Body", &script->transform(), true);
        chara->thisImage = image->AddComponent<eng::Image>();
        eng::GameObject* hit = eng::GameObject::Create("BodyArea", &script->transform(), true);
        hit->SetLayer(static_cast<int>(ConstValue::GameLayer::Zadova1F));
        collider = hit->AddComponent<eng::BoxCollider2D>();
        chara->bodyCollider = collider;
        chara->parentRigid = body;
        eng::GameObject* barObj = eng::GameObject::Create("HpBar", nullptr, true);
        bar = eng::GameObject::Create("Guage", &barObj->transform(), true)->AddComponent<Guage>();
        // Tests read the bar right after a change, with no frame in between, so the value must not
        // glide towards its target.
        bar->ChangedAnimation = false;
        chara->hpGuage = bar;
    }

    // Kept out of the constructor so a test can prepare the controller first, as the floor test
    // does with its stage data.
    void Init(float hp = 5) { chara->init(*gc, 7, 1, hp, 1); }

    // The engine has to exist before the constructor body creates any object. The pointers below
    // own nothing.
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
    GameController* gc = nullptr;
    eng::Rigidbody2D* body = nullptr;
    eng::RectTransform* canvas = nullptr;
    eng::BoxCollider2D* collider = nullptr;
    CountingCharacter* chara = nullptr;
    Guage* bar = nullptr;
};

TEST(Character, ABlowIsWeightedByTheDirectionTheCharacterReallyFaces) {
    CharacterFixture f;
    f.Init(15);
    struct Case {
        const char* what;
        int key;
        bool mirrored;
        float rotate;  // direction of travel of the blow
        float factor;
    };
    // 0 up, 90 left, 180 down, 270 right.
    const Case cases[] = {
        {"facing down, hit from above (travelling down)", 2, false, 180, 2.0f},
        {"facing down, hit from below (travelling up)", 2, false, 0, 1.0f},
        {"facing down, hit from the side", 2, false, 90, 1.5f},
        {"facing left, hit from the left (front)", 4, false, 270, 1.0f},
        {"facing right (left sprite mirrored), hit from the right (front)", 4, true, 90, 1.0f},
        {"facing right (left sprite mirrored), hit from the left (behind)", 4, true, 270, 2.0f},
        {"facing down-right (1 mirrored), hit along its facing", 1, true, 225, 2.0f},
    };
    for (const auto& c : cases) {
        f.chara->directionTenKey = c.key;
        // Mirroring lives in the sign of the image's x scale, not in the key: key 4 at scale -1
        // faces right.
        f.chara->thisImage->transform().SetLocalScale({c.mirrored ? -1.0f : 1.0f, 1, 1});
        // The factor grows as the blow's travel lines up with the facing. Down is 180: a blow
        // travelling 180 comes from behind and gives 2, one travelling 0 meets the front and gives
        // 1, and 90 lies between at 1.5. Mirrored key 1 faces 225, so travel 225 gives 2.
        EXPECT_FLOAT_EQ(f.chara->DamageFactor(c.rotate), c.factor) << c.what;
    }
    f.chara->thisImage->transform().SetLocalScale({1, 1, 1});
    f.chara->directionTenKey = 2;
    f.chara->Damage(3, 90);
    // The side blow weighs 1.5, so 3 becomes 4.5 and 15 drops to 10.5; the bar must show the same
    // value.
    EXPECT_FLOAT_EQ(f.chara->nowHp, 15 - 4.5f);
    EXPECT_FLOAT_EQ(f.bar->GetValue(), 15 - 4.5f);
}

TEST(Character, HitPointsClampAndDeathRunsOnce) {
    CharacterFixture f;
    f.Init(5);
    EXPECT_FLOAT_EQ(f.bar->GetValue(), 5);
    EXPECT_FLOAT_EQ(f.bar->GuageMaxValue, 15);

    // 5 + 20 would be 25, above the maximum of 15.
    f.chara->ChangeHp(20);
    EXPECT_FLOAT_EQ(f.chara->nowHp, 15) << "healing past the maximum sets exactly the maximum";
    // Put out of step with the real hit points on purpose: if the heal wrote to the bar, the 3
    // would turn into 15.
    f.bar->SetValue(3);  // a bar that a heal at full must not touch
    f.chara->ChangeHp(4);
    EXPECT_FLOAT_EQ(f.chara->nowHp, 15);
    EXPECT_FLOAT_EQ(f.bar->GetValue(), 3) << "healing at full changes nothing";
    f.bar->SetValue(15);

    // Lands exactly on 0, the edge at which death must already run.
    f.chara->ChangeHp(-15);
    EXPECT_FLOAT_EQ(f.chara->nowHp, 0);
    EXPECT_FLOAT_EQ(f.bar->GetValue(), 0);
    EXPECT_EQ(f.chara->deaths, 1);
    // Both ways of losing hit points are tried at 0, since either could run the death again.
    f.chara->Damage(4, 0);
    f.chara->ChangeHp(-1);
    EXPECT_EQ(f.chara->deaths, 1) << "blows at 0 hit points are ignored";
}

TEST(Character, ATapCountsOnlyNearThePlayerOnItsFloor) {
    CharacterFixture f;
    f.Init();
    struct Case {
        eng::Vec2 touch;
        int playerFloor;
        bool accepted;
    };
    // The limit of 300 is itself accepted and 301 is not. The last tap is only 10 away, so the
    // floor alone refuses it.
    const Case cases[] = {
        {{300, 0}, 1, true},
        {{301, 0}, 1, false},
        {{0, 10}, 2, false},
    };
    int expected = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(f.chara->SwitchCheck(c.touch, {0, 0}, c.playerFloor), c.accepted)
            << c.touch.x << "," << c.touch.y << " floor " << c.playerFloor;
        if (c.accepted) ++expected;
        // Checked after refusals too: the count goes to 1 on the first tap and must stay there for
        // the other two.
        EXPECT_EQ(f.chara->switched, expected);
    }
}

TEST(Character, StatesStepOnlyDuringPlayWithStamina) {
    CharacterFixture f;
    f.Init();
    f.h.Frames(2);
    EXPECT_GT(f.chara->beforeSteps, 0);
    // The state is set by hand, because the counting kind does not move on by itself. From here
    // one frame must add one step of the new state and none of the old.
    f.chara->nowState = State::AfterSwitch;
    const int before = f.chara->beforeSteps;
    f.h.Frames(1);
    EXPECT_EQ(f.chara->beforeSteps, before);
    EXPECT_EQ(f.chara->afterSteps, 1);

    f.app->Stamina = 0;
    // Gives the body a speed first, so the zero velocity below proves it was stopped and not
    // merely idle.
    f.body->SetVelocity({50, 0});
    f.h.Frames(3);
    EXPECT_EQ(f.chara->afterSteps, 1) << "no state step at zero stamina";
    EXPECT_EQ(f.body->velocity(), eng::Vec2(0, 0)) << "and the character stands still";

    // Stamina is restored so that the Dead state is the only thing left to hold the steps back.
    f.app->Stamina = 10;
    f.chara->nowState = State::Dead;
    f.h.Frames(2);
    EXPECT_EQ(f.chara->afterSteps, 1) << "the dead run no step";
}

TEST(Character, FacingFollowsTheVelocityWithRightHandKeysMirrored) {
    CharacterFixture f;
    f.Init();
    EXPECT_EQ(f.chara->directionTenKey, 2);
    f.body->SetVelocity({10, -10});  // right-down
    f.chara->changeImage();
    // Right-down is key 3, stored as its left-hand twin 1 with the image flipped; FacingTenKey
    // undoes this and answers 3.
    EXPECT_EQ(f.chara->directionTenKey, 1);
    EXPECT_LT(f.chara->thisImage->transform().localScale().x, 0);
    EXPECT_EQ(f.chara->FacingTenKey(), 3);
    f.body->SetVelocity({0, 0});
    f.chara->changeImage();
    EXPECT_EQ(f.chara->directionTenKey, 1) << "standing still keeps the last facing";
    f.body->SetVelocity({-10, 0});
    f.chara->changeImage();
    EXPECT_EQ(f.chara->directionTenKey, 4);
    EXPECT_GT(f.chara->thisImage->transform().localScale().x, 0);
    // Three calls but two changes: standing still asks for no new sprite, and neither did Init.
    EXPECT_EQ(f.chara->spriteChanges, 2);
}

TEST(Character, InitFitsTheCanvasAndTheFloorMovesTheLayers) {
    CharacterFixture f;
    // In place before Init, so both the setup and the later move to floor 2 run with stage data
    // present.
    f.gc->stageData.emplace();
    f.gc->stageData->UseFloor = 2;
    f.Init();
    EXPECT_EQ(f.canvas->sizeDelta, eng::Vec2(120, 180)) << "the tagged canvas takes the parent's size";
    EXPECT_FLOAT_EQ(f.canvas->pivot.y, 0);
    // The fixture left the canvas at {5, 7, 0}, so zero here is the work of init.
    EXPECT_EQ(f.canvas->localPosition(), eng::Vec3::zero());
    EXPECT_EQ(f.chara->NowFloor(), 1);
    f.chara->SetNowFloor(2);
    EXPECT_EQ(f.chara->NowFloor(), 2);
    // The collider and the body are separate objects with their own layers, so the floor change
    // has to reach both.
    EXPECT_EQ(f.collider->gameObject().layer(), static_cast<int>(ConstValue::GameLayer::Zadova2F));
    EXPECT_EQ(f.body->gameObject().layer(), static_cast<int>(ConstValue::GameLayer::Zadova2F));
    EXPECT_EQ(Character::Of(*f.collider), f.chara) << "found from its collider through the Script tag";
}

}  // namespace
