// The touch dispatch of a play: what a new touch becomes by stick mode, by what lies under it and by the
// roles other fingers already hold; roles kept per finger; at most ten touches; the fixed stick's dodge.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "PlayerTestSupport.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "play/PlaySeams.h"
#include "play/TouchController.h"
#include "stage/IGimmick.h"

namespace {

using player_test::PlayFixture;
using Action = TouchController::touchAction;
using Phase = eng::TouchPhase;

/// A stage object that takes a tap when told to.
class TestGimmick : public eng::Component, public IGimmick {
public:
    // Returned by SwitchCheck as the answer to a tap. It starts as true, so a finger fed before a
    // test changes it has its tap taken.
    bool accept = true;
    int taps = 0;
    // The answer decides the finger's role: true makes it Action::gimmick, false has the place
    // treated as bare ground, which gives none with the fixed stick and move with the floating
    // one. Only accepted taps are counted.
    bool SwitchCheck(eng::Vec2, eng::Vec2, int) override {
        if (accept) ++taps;
        return accept;
    }
    void SwitchValue() override {}
};

/// Weapons: equipped or not; counts the strikes on enemies and the releases.
class TestWeapons : public StandInWeaponManager {
public:
    // Answers both IsEquipWeapon and HasSelectedWeapon, so the two cannot disagree. With false, a
    // finger on the enemy is handled like one on the ground.
    bool equipped = true;
    int strikes = 0;
    int releases = 0;
    bool IsEquipWeapon() const override { return equipped; }
    // Counts calls, not touches: a finger held on an enemy adds strikes frame after frame, so
    // tests compare the count before and after a step instead of expecting an exact number.
    void TouchEnemy(eng::Collider2D&) override { ++strikes; }
    bool HasSelectedWeapon() const override { return equipped; }
    void SelectedWeaponPointerUp() override { ++releases; }
};

/// Runs the dispatch once per frame, as the play controller does in play.
class DispatchDriver : public eng::Component {
public:
    // Null until TouchStage sets it. Disabling this component stops the dispatch while the touch
    // controller itself stays enabled, which is how tests act out a stopped play.
    TouchController* touch = nullptr;
    void Update() override {
        if (!touch) return;
        touch->changeContriollerPostion();
        touch->playingAther();
    }
};

// Screen (= world, the camera shows 0..750 x 0..1334) places of the things a finger can land on.
constexpr eng::Vec2 kStick{150, 150};
// With the sizes given in TouchStage the places do not overlap: the button covers x 600 to 700 and
// y 1200 to 1300, the enemy x 540 to 660 and y 800 to 1000, the gimmick x 75 to 225 and y 825 to
// 975, and the stick reaches 100 around (150, 150). kGround lies outside all of them.
constexpr eng::Vec2 kOtherUi{650, 1250};
constexpr eng::Vec2 kEnemy{600, 900};
constexpr eng::Vec2 kGimmick{150, 900};
constexpr eng::Vec2 kGround{375, 1000};

// A running play with one of each thing a finger can land on. The fixture f is the first member,
// so the app and the game controller exist before the constructor's body uses them. The pointers
// declared after it own nothing.
struct TouchStage {
    explicit TouchStage(bool floating, bool equipped = true) {
        // The stick mode is stored before the touch controller exists, so its first layout already
        // follows the mode: a floating stick is hidden from the start.
        f.app->SaveData().SetIsPuniCon(floating);
        auto weaponsOwned = std::make_unique<TestWeapons>();
        weapons = weaponsOwned.get();
        weapons->equipped = equipped;
        f.gc->WeaponMgr = std::move(weaponsOwned);

        eng::GameObject* cam = eng::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<eng::Camera>();
        // (375, 667) is the middle of 750 x 1334. This keeps world and screen coordinates equal,
        // so one constant serves both as an object's position and as a finger's place.
        cam->transform().SetPosition({375, 667, -10});

        eng::GameObject* stickObj = eng::GameObject::Create("Stick", nullptr, true);
        stickObj->tag = "Controller";
        stickObj->SetLayer(5);
        stick = stickObj->rectTransform();
        stick->sizeDelta = {200, 200};
        stick->SetPosition({kStick.x, kStick.y, 0});
        auto* circle = stickObj->AddComponent<eng::CircleCollider2D>();
        circle->SetRadius(100);
        // The stick and the button are hit in screen space, while the enemy and the gimmick keep
        // world-space colliders. The same finger position has to find both kinds.
        circle->SetScreenSpace(true);
        eng::GameObject* arrowHolder = eng::GameObject::Create("Arrows", &stickObj->transform(), true);
        // The order in the list has a meaning: 0 is up, 1 left, 2 right and 3 down. The tests of
        // the arrows index by it.
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* arrow =
                eng::GameObject::Create("Arrow" + std::to_string(i), &arrowHolder->transform(), true);
            arrows.emplace_back(arrow->AddComponent<eng::Image>());
        }

        eng::GameObject* ui = eng::GameObject::Create("Button");
        ui->SetLayer(5);
        ui->transform().SetPosition({kOtherUi.x, kOtherUi.y, 0});
        ui->AddComponent<eng::BoxCollider2D>()->SetSize({100, 100});
        ui->GetComponent<eng::BoxCollider2D>()->SetScreenSpace(true);

        eng::GameObject* enemy = eng::GameObject::Create("EnemyTouchArea");
        enemy->SetLayer(static_cast<int>(ConstValue::GameLayer::TouchArea));
        enemy->transform().SetPosition({kEnemy.x, kEnemy.y, 0});
        enemy->AddComponent<eng::BoxCollider2D>()->SetSize({120, 200});

        eng::GameObject* holder = eng::GameObject::Create("Door");
        // The gimmick component sits on this tagged parent and the collider on its child, so a tap
        // on the area has to be traced up to the parent before SwitchCheck can be asked.
        holder->tag = "Script";
        gimmick = holder->AddComponent<TestGimmick>();
        eng::GameObject* area = eng::GameObject::Create("Area", &holder->transform());
        area->SetLayer(static_cast<int>(ConstValue::GameLayer::HardGimmick1F));
        area->transform().SetPosition({kGimmick.x, kGimmick.y, 0});
        area->AddComponent<eng::BoxCollider2D>()->SetSize({150, 150});

        // The stick, its collider and the arrows are assigned before play begins, because the
        // first frame after that already lays the stick out.
        touch = f.gc->gameObject().AddComponent<TouchController>();
        touch->ControllerRect = stick;
        touch->controllerCollider = circle;
        touch->crossCursolImageList = arrows;
        f.Begin();
        eng::Input::SetMultiTouchEnabled(true);  // as play begins
        // Keeps the player away from the fixed stick, which moves up by 200 while the player
        // stands under it. Its circle would then cover y 250 to 450 and a finger at kStick would
        // miss it.
        f.gc->PlayerRect->SetLocalPosition({375, 500, 0});
        f.h.Frames(1);  // the touch controller lays the stick out
        // Created after the layout frame, so the first dispatch happens in the first frame that a
        // test runs.
        driver = eng::GameObject::Create("DispatchDriver")->AddComponent<DispatchDriver>();
        driver->touch = touch;
    }

    // One event, then one frame, so the dispatch has judged the event when this returns. Tests
    // that need several events in the same frame call FeedPointer themselves and run the frame
    // afterwards.
    void Feed(int finger, Phase phase, eng::Vec2 at) {
        eng::Input::FeedPointer(finger, phase, at);
        f.h.Frames(1);
    }
    // An empty result means that the dispatch keeps no record of the finger; Action::none means
    // that the finger is known and inert. The tests rely on the difference.
    std::optional<Action> Record(int finger) const { return touch->RecordOf(finger); }

    PlayFixture f;
    TestWeapons* weapons = nullptr;
    TestGimmick* gimmick = nullptr;
    eng::RectTransform* stick = nullptr;
    std::vector<eng::Handle<eng::Image>> arrows;
    TouchController* touch = nullptr;
    DispatchDriver* driver = nullptr;
};

TEST(TouchDispatch, ANewTouchByModeWhatLiesUnderItAndTheOtherFingersRoles) {
    // The role that finger 5 already has when finger 1, the one under test, lands.
    enum class Held { Nothing, Striking, Gimmick, Steering };
    struct Case {
        const char* what;
        bool floating;
        eng::Vec2 at;
        bool equipped;
        bool gimmickAccepts;
        Held held;
        std::optional<Action> expected;
        bool strikes;
    };
    const std::optional<Action> noRecord;
    const Case cases[] = {
        {"fixed: the stick steers", false, kStick, true, true, Held::Nothing, Action::move, false},
        {"fixed: empty ground is inert", false, kGround, true, true, Held::Nothing, Action::none, false},
        {"fixed: another control takes it", false, kOtherUi, true, true, Held::Nothing, noRecord, false},
        {"fixed: an enemy is struck", false, kEnemy, true, true, Held::Nothing, Action::useWeapon, true},
        {"fixed: no weapon, the enemy is ground", false, kEnemy, false, true, Held::Nothing, Action::none,
         false},
        {"fixed: a gimmick takes the tap", false, kGimmick, true, true, Held::Nothing, Action::gimmick,
         false},
        {"fixed: a refusing gimmick is ground", false, kGimmick, true, false, Held::Nothing, Action::none,
         false},
        {"fixed: while striking the world is not tested", false, kEnemy, true, true, Held::Striking,
         Action::none, false},
        {"fixed: while a gimmick is held", false, kGimmick, true, true, Held::Gimmick, Action::none, false},
        {"fixed: the steered stick's hit area is off, a second finger is inert", false, kStick, true, true,
         Held::Steering, Action::none, false},
        {"floating: empty ground starts the stick", true, kGround, true, true, Held::Nothing, Action::move,
         false},
        {"floating: the fixed stick's place is ground", true, kStick, true, true, Held::Nothing, Action::move,
         false},
        {"floating: another control takes it", true, kOtherUi, true, true, Held::Nothing, noRecord, false},
        {"floating: an enemy is struck", true, kEnemy, true, true, Held::Nothing, Action::useWeapon, true},
        {"floating: no weapon, the enemy is ground", true, kEnemy, false, true, Held::Nothing, Action::move,
         false},
        {"floating: a gimmick takes the tap", true, kGimmick, true, true, Held::Nothing, Action::gimmick,
         false},
        {"floating: a refusing gimmick starts the stick", true, kGimmick, true, false, Held::Nothing,
         Action::move, false},
        {"floating: while striking a new finger steers", true, kEnemy, true, true, Held::Striking,
         Action::move, false},
        {"floating: while a gimmick is held a new finger steers", true, kGimmick, true, true, Held::Gimmick,
         Action::move, false},
        {"floating: a second steering finger is ignored", true, kGround, true, true, Held::Steering, noRecord,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a stage of its own, since roles, strike counts and the state of the stick
        // would otherwise carry over.
        TouchStage s(c.floating, c.equipped);
        // The finger already down (finger 5) and its role.
        switch (c.held) {
            case Held::Nothing:
                break;
            case Held::Striking:
                s.Feed(5, Phase::Began, kEnemy);
                break;
            case Held::Gimmick:
                s.Feed(5, Phase::Began, kGimmick);
                break;
            case Held::Steering:
                // The floating stick starts anywhere on the ground, here at (375, 700), well away
                // from the second finger. The fixed stick gives the steering role only to a finger
                // that lands on it.
                s.Feed(5, Phase::Began, c.floating ? kGround + eng::Vec2{0, -300} : kStick);
                break;
        }
        // Read after the held finger has had its frame, so that finger's first strike is not
        // credited to the new one.
        const int strikesBefore = s.weapons->strikes;
        // Set only now: in the Held::Gimmick cases finger 5 needed an accepting gimmick to get its
        // role.
        s.gimmick->accept = c.gimmickAccepts;
        s.Feed(1, Phase::Began, c.at);
        EXPECT_EQ(s.Record(1), c.expected);
        // A striking finger held over an enemy strikes again every frame: only the new finger is judged.
        if (c.held != Held::Striking) {
            EXPECT_EQ(s.weapons->strikes > strikesBefore, c.strikes);
        }
    }
}

// 1800 frames at 30 a second are 60 seconds, so the total cost must equal the stage's value per
// minute. The frame rate is asserted first because the frame count stands for a minute only at
// that rate.
TEST(TouchDispatch, AMinuteOfSteeringAt30FpsCostsTheStagesStaminaPerMinute) {
    TouchStage s(true);
    ASSERT_EQ(eng::Application::targetFrameRate(), 30);
    const float perMinute = s.f.gc->stageData->ConsumptionStaminaPerMin;
    ASSERT_GT(perMinute, 0);
    const float before = s.f.app->Stamina;
    // Feed would run a frame after each of these two events and stretch the steering to 1802
    // frames. After them the finger sends nothing more, yet must go on steering to the end.
    eng::Input::FeedPointer(0, Phase::Began, kGround);
    eng::Input::FeedPointer(0, Phase::Moved, kGround + eng::Vec2{-100, 0});  // steer into the left edge
    s.f.h.Frames(1800);
    // 1800 single-precision steps near 300 round by up to 0.03 in all (the cost of five frames).
    EXPECT_NEAR(before - s.f.app->Stamina, perMinute, 0.03f);
    // The lift gets a frame of its own before the stamina is read, so whatever that frame costs
    // stays out of the idle 300 frames.
    s.Feed(0, Phase::Ended, kGround);
    const float held = s.f.app->Stamina;
    s.f.h.Frames(300);  // no stamina is spent while the stick is not held
    EXPECT_FLOAT_EQ(s.f.app->Stamina, held);
}

TEST(TouchDispatch, LiftingOneFingerOfThreeKeepsTheOthersRoles) {
    TouchStage s(false);
    s.Feed(0, Phase::Began, kGround);  // inert
    s.Feed(1, Phase::Began, kStick);   // steers
    s.Feed(2, Phase::Began, kEnemy);   // strikes (the world is tested: nothing is striking yet)
    ASSERT_EQ(s.Record(0), Action::none);
    ASSERT_EQ(s.Record(1), Action::move);
    ASSERT_EQ(s.Record(2), Action::useWeapon);

    // Fingers 1 and 2 now stand at positions 0 and 1. A role kept by position would hand finger 1
    // the inert role of finger 0, so roles have to follow the finger's id.
    s.Feed(0, Phase::Ended, kGround);  // the first finger lifts; the array closes up
    s.f.h.Frames(1);
    EXPECT_FALSE(s.Record(0).has_value());
    EXPECT_EQ(s.Record(1), Action::move);
    EXPECT_EQ(s.Record(2), Action::useWeapon);
    // The steering finger still steers, the striking one still strikes.
    const int strikes = s.weapons->strikes;
    s.Feed(1, Phase::Moved, kStick + eng::Vec2{0, 80});
    EXPECT_GT(s.f.Body()->velocity().y, 0);
    // (610, 910) is still inside the enemy's box, so the strike count must go on rising.
    s.Feed(2, Phase::Moved, kEnemy + eng::Vec2{10, 10});
    EXPECT_GT(s.weapons->strikes, strikes);
    // Lifting the steering finger releases the stick; the striking finger keeps its role.
    s.Feed(1, Phase::Ended, kStick);
    s.f.h.Frames(1);
    EXPECT_FALSE(s.Record(1).has_value());
    EXPECT_EQ(s.Record(2), Action::useWeapon);
    // The hit area is off while the stick is steered; it has to come back on, or no later finger
    // could take the fixed stick.
    EXPECT_TRUE(s.touch->controllerCollider->enabled());
}

TEST(TouchDispatch, AFixedModeFingerThatLandedOutsideNeverSteers) {
    TouchStage s(false);
    s.Feed(3, Phase::Began, kGround);
    // The role was settled when the finger landed on the ground; sliding onto the stick does not
    // have it judged again.
    s.Feed(3, Phase::Moved, kStick);
    s.f.h.Frames(5);
    EXPECT_EQ(s.Record(3), Action::none);
    EXPECT_NEAR(s.f.Body()->velocity().magnitude(), 0, 1);
}

TEST(TouchDispatch, OnlyTenTouchesAreLookedAt) {
    TouchStage s(false);
    // The ten fingers stand at x 375 to 465, short of the enemy's box at 540, so all are inert
    // ground touches. They begin in the same frame as the eleventh.
    for (int i = 0; i < 10; ++i) eng::Input::FeedPointer(i, Phase::Began, kGround + eng::Vec2{10.0f * i, 0});
    // This finger lands where it would steer if it were looked at, so the missing record can only
    // come from the limit.
    eng::Input::FeedPointer(10, Phase::Began, kStick);
    s.f.h.Frames(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.Record(i), Action::none) << i;
    EXPECT_FALSE(s.Record(10).has_value());
}

TEST(TouchDispatch, TheFloatingStickAppearsUnderTheFingerAndHidesWhenItLifts) {
    TouchStage s(true);
    // Hidden means scale 0 with the collider off. Both matter: an invisible stick that could still
    // be hit would take fingers away from the ground.
    EXPECT_EQ(s.stick->localScale().x, 0);
    EXPECT_FALSE(s.touch->controllerCollider->enabled());
    s.Feed(4, Phase::Began, kGround);
    EXPECT_EQ(s.stick->localScale().x, 1);
    EXPECT_NEAR(s.stick->position().x, kGround.x, 1e-3);
    EXPECT_NEAR(s.stick->position().y, kGround.y, 1e-3);
    s.Feed(4, Phase::Moved, kGround + eng::Vec2{-100, 0});
    EXPECT_LT(s.f.Body()->velocity().x, 0);
    EXPECT_EQ(s.f.player->directionTenKey, 4);
    // The left arrow lights; the others stay dark.
    EXPECT_EQ(s.arrows[1]->color.r, CrossCursolManager::MAX_INPUT_COLOR.r);
    EXPECT_EQ(s.arrows[2]->color.r, CrossCursolManager::DEFAULT_COLOR.r);
    s.Feed(4, Phase::Ended, kGround);
    s.f.h.Frames(1);
    EXPECT_EQ(s.stick->localScale().x, 0);
}

TEST(TouchDispatch, ArrowsLightOnlyFromHalfAComponentUp) {
    struct Case {
        eng::Vec3 direction;
        bool up, left, right, down;
    };
    const float d = std::sqrt(0.5f);
    // The inputs are unit vectors or close to it. (0.4, 0.9165) lights only up, as 0.4 is under
    // the threshold; in (-0.5, 0.866) the left component is exactly half and lights too. A
    // diagonal of 0.707 each way lights two arrows.
    const Case cases[] = {
        {{0, 1, 0}, true, false, false, false},         {{-1, 0, 0}, false, true, false, false},
        {{d, -d, 0}, false, false, true, true},         {{0.4f, 0.9165f, 0}, true, false, false, false},
        {{-0.5f, 0.866f, 0}, true, true, false, false},
    };
    PlayFixture f;
    std::vector<eng::Handle<eng::Image>> images;
    for (int i = 0; i < 4; ++i) images.emplace_back(eng::GameObject::Create("A")->AddComponent<eng::Image>());
    CrossCursolManager mgr(images);
    auto lit = [&](int i) { return images[i]->color.r == CrossCursolManager::MAX_INPUT_COLOR.r; };
    for (const Case& c : cases) {
        // One manager serves all cases in turn, so a call must also darken the arrows that the
        // previous direction lit.
        mgr.InputChangeColor(c.direction);
        EXPECT_EQ(lit(0), c.up);
        EXPECT_EQ(lit(1), c.left);
        EXPECT_EQ(lit(2), c.right);
        EXPECT_EQ(lit(3), c.down);
    }
}

TEST(TouchDispatch, TheFixedStickMovesUpWhileThePlayerStandsUnderIt) {
    TouchStage s(false);
    // Read after the layout frame and before the player moves, so it is the stick's resting
    // height, to which it must return.
    const float baseY = s.stick->position().y;
    s.f.gc->PlayerRect->SetLocalPosition({kStick.x, kStick.y, 0});
    s.f.h.Frames(2);
    EXPECT_NEAR(s.stick->position().y, baseY + 200, 1e-3);
    s.f.gc->PlayerRect->SetLocalPosition({600, 600, 0});
    s.f.h.Frames(2);
    EXPECT_NEAR(s.stick->position().y, baseY, 1e-3);
}

TEST(TouchDispatch, WhileStoppedANewTouchStaysInertAfterPlayResumes) {
    TouchStage s(true);
    // With the driver off no dispatch sees the landing. StoppedTouches, called by hand below, is
    // what meets the new finger instead.
    s.driver->SetEnabled(false);
    eng::Input::FeedPointer(6, Phase::Began, kGround);
    s.f.h.Frames(1);
    s.touch->StoppedTouches();
    EXPECT_EQ(s.Record(6), Action::none);
    s.driver->SetEnabled(true);
    // The same landing under a running dispatch would have started the floating stick. The inert
    // record made during the stop must outlast the resume, even though the finger moves.
    s.Feed(6, Phase::Moved, kGround + eng::Vec2{0, 100});
    EXPECT_EQ(s.Record(6), Action::none);
    EXPECT_EQ(s.stick->localScale().x, 0);
}

}  // namespace

// Finger 4 steers up, is interrupted without ever lifting, and then pushes right. It must still
// hold the move role and drive the body, without a new landing.
TEST(TouchDispatch, AHeldSteeringFingerSteersAgainAfterWhatInterruptsIt) {
    enum class Interruption { KnockBack, AnotherFingerLifts, StoppedFrames, PauseAndRestart };
    struct Case {
        const char* what;
        bool floating;
        Interruption interruption;
    };
    const Case cases[] = {
        {"fixed: knocked back", false, Interruption::KnockBack},
        {"floating: knocked back", true, Interruption::KnockBack},
        {"fixed: a second finger taps and lifts", false, Interruption::AnotherFingerLifts},
        {"floating: a second finger taps and lifts", true, Interruption::AnotherFingerLifts},
        {"fixed: play stops a while (a presentation)", false, Interruption::StoppedFrames},
        {"floating: play stops a while (a presentation)", true, Interruption::StoppedFrames},
        {"fixed: paused and restarted", false, Interruption::PauseAndRestart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchStage s(c.floating);
        const eng::Vec2 down = c.floating ? kGround : kStick;
        s.Feed(4, Phase::Began, down);
        s.Feed(4, Phase::Moved, down + eng::Vec2{0, 80});
        ASSERT_GT(s.f.Body()->velocity().y, 0);
        switch (c.interruption) {
            case Interruption::KnockBack: {
                s.Feed(2, Phase::Began, kEnemy);  // a second finger strikes
                // Read once the second finger is striking and before the knock-back, so the rise
                // checked below belongs to the knock-back.
                const int releases = s.weapons->releases;
                s.f.player->KnockBack({0, -300}, 200);
                s.f.h.Frames(15);  // the knock-back runs out while the fingers stay down
                EXPECT_GT(s.weapons->releases, releases) << "the weapon let go meanwhile";
                const int strikes = s.weapons->strikes;
                s.Feed(2, Phase::Moved, kEnemy + eng::Vec2{5, 5});
                EXPECT_GT(s.weapons->strikes, strikes) << "and the striking finger strikes again";
                break;
            }
            case Interruption::AnotherFingerLifts:
                // (375, 1200) is bare ground. Beside a steering finger this touch is inert in
                // fixed mode and ignored in floating mode, so neither its landing nor its lift may
                // disturb finger 4.
                s.Feed(0, Phase::Began, kGround + eng::Vec2{0, 200});
                s.Feed(0, Phase::Ended, kGround + eng::Vec2{0, 200});
                break;
            case Interruption::StoppedFrames:
                s.driver->SetEnabled(false);
                // Each stopped frame is followed by StoppedTouches in place of the dispatch.
                // Finger 4 already has a role, which twenty such calls must leave alone.
                for (int i = 0; i < 20; ++i) {
                    s.f.h.Frames(1);
                    s.touch->StoppedTouches();
                }
                s.driver->SetEnabled(true);
                break;
            case Interruption::PauseAndRestart:
                s.f.gc->pause(true);
                s.f.h.Frames(10);
                s.f.gc->restart();
                break;
        }
        // Clears what is left of the earlier push or the knock-back, so the speed measured below
        // comes from the new push.
        s.f.Body()->SetVelocity({0, 0});
        s.Feed(4, Phase::Moved, down + eng::Vec2{80, 0});  // the same finger, still down, pushes right
        s.f.h.Frames(2);
        EXPECT_EQ(s.Record(4), Action::move);
        EXPECT_GT(s.f.Body()->velocity().x, 0);
    }
}
