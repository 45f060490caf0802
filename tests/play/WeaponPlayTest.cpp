// The weapons played in the game scene of area 1 stage 1, through the weapon HUD and the touch input: a
// slingshot stone from the weapon button, a tap on a target, the change-weapon menu, the automatic
// attack choosing the nearest target it can reach, swings and the beam centred on the player whichever way
// they aim, the top-level laser's glow, the radio's music kept while weapons change, and the game-over hint
// of an empty slingshot.
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"
#include "player/weapons/Bullet.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "player/weapons/RadioCasette.h"
#include "player/weapons/WeaponFactory.h"
#include "screens/Guage.h"
#include "screens/QuarterCircleButton.h"
#include "tests/play/GameSceneHarness.h"
#include "tests/play/WeaponTestTarget.h"

namespace {

using play_test::WeaponTestEnemies;
using play_test::WeaponTestTarget;
using Phase = eng::TouchPhase;

// The members are built in the order they are written, so game has to stay first: every reference
// below it is taken from the running scene. The constructor then puts the test's enemy manager in
// place of the scene's own.
struct WeaponScene {
    play_test::GameScene game{1, 1};
    GameController& gc = game.controller();
    WeaponHud& hud = *WeaponHud::Of(gc);
    WeaponManager& weapons = *dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    WeaponTestEnemies* enemies = nullptr;

    WeaponScene() {
        // The scene's manager is moved into the test's one, so it stays alive inside it. The plain
        // pointer is taken before ownership goes to the controller and is valid as long as the
        // controller keeps this manager.
        auto owned = std::make_unique<WeaponTestEnemies>(gc, std::move(gc.EnemyMgr));
        enemies = owned.get();
        gc.EnemyMgr = std::move(owned);
    }
    eng::Vec3 player() const { return hud.PlayerBodyAreaPos(); }
    // The offset counts from the middle of the body, not from the player's root. The number is
    // what enemies->key shows once this target is aimed at, so each target in a scene needs its
    // own.
    WeaponTestTarget* target(eng::Vec3 offset, int no, float hp = 15) {
        auto* t = WeaponTestTarget::Create(gc, player() + offset, no, hp);
        enemies->targets.emplace_back(t);
        return t;
    }
    // Press and release are fed in separate frames, so the game sees a finger that is down for one
    // frame and then lifted.
    void tap(eng::Vec2 at) {
        eng::Input::FeedPointer(5, Phase::Began, at);
        game.harness.Frames(1);
        eng::Input::FeedPointer(5, Phase::Ended, at);
        game.harness.Frames(1);
    }
    int bulletsInFlight() const {
        int n = 0;
        // A stone marked with destroyFlag can still be found as an object, so it is left out of
        // the count.
        for (auto* b : eng::GameObject::FindObjectsOfType<Bullet>())
            if (!b->destroyFlag) ++n;
        return n;
    }
    int stock() const { return weapons.SelectedWeapon()->bulletStock; }
    /// The slot of the first equipped weapon of that id (the slot count when none).
    size_t slotOf(int id) const {
        // Empty slots are passed over; the null test has to come before the id is read. Callers
        // that index with the result must first compare it with the slot count, which is what
        // comes back when the weapon is not equipped.
        size_t slot = 0;
        while (slot < weapons.EquipWeapon.size() &&
               !(weapons.EquipWeapon[slot] && weapons.EquipWeapon[slot]->weapon->WeaponId == id))
            ++slot;
        return slot;
    }
    eng::Vec2 selectButton() const { return ScreenCentreOf(*hud.SelectWeaponButton) + eng::Vec2{-205, 95}; }
};

/// The four ways a strike can aim, and the side of each (a quarter turn clockwise).
struct Aim {
    const char* name;
    eng::Vec3 ahead;
    eng::Vec3 side;
};
// Each side follows from ahead by taking (x, y) to (y, -x): up (0, 1) gives (1, 0), and left (-1,
// 0) gives (0, 1).
const Aim kAims[] = {{"right", {1, 0, 0}, {0, -1, 0}},
                     {"left", {-1, 0, 0}, {0, 1, 0}},
                     {"up", {0, 1, 0}, {1, 0, 0}},
                     {"down", {0, -1, 0}, {-1, 0, 0}}};

TEST(WeaponPlay, TheWeaponButtonShootsAStoneThatFliesAndHitsWhatIsAhead) {
    WeaponScene s;
    ASSERT_NE(s.weapons.SelectedWeapon(), nullptr);
    EXPECT_EQ(s.weapons.SelectedWeapon()->Type(), WeaponType::Slingshot);
    const int before = s.stock();
    EXPECT_EQ(s.hud.SelectStockText->text, std::to_string(before));
    WeaponTestTarget* ahead = s.target({0, 300, 0}, 1);
    s.tap(ScreenCentreOf(*s.hud.SelectWeaponButton) + eng::Vec2{-205, 95});
    EXPECT_EQ(s.stock(), before - 1);
    EXPECT_EQ(s.bulletsInFlight(), 1);
    // The stock itself falls with the tap, but the number on the HUD is checked one frame later,
    // after it had a chance to be redrawn.
    s.game.harness.Frames(1);
    EXPECT_EQ(s.hud.SelectStockText->text, std::to_string(before - 1));
    s.game.harness.Seconds(0.5);
    EXPECT_EQ(ahead->hits, 1);
    EXPECT_FLOAT_EQ(ahead->hp, 5);  // 10 damage; the target survives, the stone stops there
    EXPECT_EQ(s.bulletsInFlight(), 0);
}

// The target stands off to the right, so a stone shot straight up would miss it. The hit therefore
// shows that the tap turned the aim.
TEST(WeaponPlay, ATapOnATargetAimsTheStoneAtIt) {
    WeaponScene s;
    WeaponTestTarget* right = s.target({260, 120, 0}, 2);
    s.game.harness.Frames(1);
    // Brings the colliders to where the new target's transform is, so that the tap can find it by
    // position.
    eng::Physics2D::SyncTransforms();
    const eng::Vec3 at = right->transform().position();
    s.tap({at.x, at.y});
    EXPECT_EQ(s.enemies->key, 2);
    s.game.harness.Seconds(0.5);
    EXPECT_EQ(right->hits, 1);
}

TEST(WeaponPlay, TheChangeWeaponMenuCyclesAndSwapsTheSelectedWeapon) {
    WeaponScene s;
    // The weapon comes with its stock set separately on the next line; the 30 is what the HUD has
    // to show after the swap.
    EXPECT_EQ(s.weapons.GetWeapon(16, 1, true), 1);  // a machine gun picked up into the free slot
    s.weapons.ChangeStock(16, 30);
    const eng::Vec2 menuButton = ScreenCentreOf(*s.hud.ChangeWeaponMenuButton) + eng::Vec2{-50, 50};
    s.tap(menuButton);
    EXPECT_EQ(s.hud.ChangeWeaponPanelState(), 1);
    // The machine gun's entry: the first free slot (the default equipment fills slots 0 and 1).
    size_t slot = 0;
    while (slot < s.weapons.EquipWeapon.size() &&
           !(s.weapons.EquipWeapon[slot] && s.weapons.EquipWeapon[slot]->Type() == WeaponType::MachineGun))
        ++slot;
    ASSERT_LT(slot, s.weapons.EquipWeapon.size());
    auto* entry = s.hud.SelectWeaponButtonArray[slot].Get();
    // The part that can be pressed is the second child of the entry, so the tap goes to that
    // child's centre and not to the entry's.
    auto* button = entry->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>();
    s.tap(ScreenCentreOf(*button));
    s.game.harness.Frames(3);
    EXPECT_EQ(s.weapons.SelectedWeapon()->Type(), WeaponType::MachineGun);
    EXPECT_EQ(s.hud.ChangeWeaponPanelState(), 0);
    EXPECT_EQ(s.hud.SelectStockText->text, "30");
    // The menu cycles closed -> weapons -> potions -> closed.
    for (int expected : {1, 2, 0}) {
        s.tap(menuButton);
        EXPECT_EQ(s.hud.ChangeWeaponPanelState(), expected);
    }
}

TEST(WeaponPlay, TheAutomaticAttackAimsAtTheNearestTargetItCanReachAndKeepsIt) {
    WeaponScene s;
    // This one is nearer, about 209 units against 367 for the other, and would be chosen if
    // distance alone decided.
    WeaponTestTarget* behindWall = s.target({-60, 200, 0}, 1, 100);
    WeaponTestTarget* clear = s.target({160, 330, 0}, 2, 100);
    auto* wall = eng::GameObject::Create("Wall", s.gc.StageRectWorldList[0].Get(), true);
    wall->SetLayer(static_cast<int>(ConstValue::GameLayer::Wall1F));
    // The wall covers x from -85 to 5 at about y 120, seen from the player. The line to the near
    // target passes there at x -36 and is blocked; the line to the other passes at x 58 and is
    // free.
    wall->transform().SetPosition(s.player() + eng::Vec3{-40, 120, 0});
    wall->AddComponent<eng::BoxCollider2D>()->SetSize({90, 20});
    const int before = s.stock();
    s.tap({690, 340});  // the automatic-attack switch
    ASSERT_TRUE(s.gc.AutoAttackButton->isOn());
    EXPECT_EQ(s.weapons.AutoWeaponPattern(), 2);
    ASSERT_TRUE(s.game.harness.RunUntil([&] { return s.weapons.AutoAttackingFlag(); }, 60));
    EXPECT_EQ(s.enemies->key, 2);
    s.game.harness.Seconds(1.5);
    EXPECT_EQ(clear->hits, 1);
    EXPECT_EQ(behindWall->hits, 0);
    EXPECT_EQ(s.stock(), before - 1);
    // The second period shows that the choice holds: the same target is hit again, and the nearer
    // one is still left alone.
    s.game.harness.Seconds(2);
    EXPECT_EQ(s.enemies->key, 2);
    EXPECT_GE(clear->hits, 2);
    EXPECT_EQ(behindWall->hits, 0);
}

TEST(WeaponPlay, AnAimTimeTooShortForSixtyStepsAimsOneFrameAStep) {
    WeaponScene s;
    // Set before the automatic attack is switched on, since the step length is read from the timer
    // that the attack creates.
    s.game.app().LvData().AutoTargetTime = 30;  // 30 / 60 = 0 ms a step as the row states it
    s.target({0, 250, 0}, 1, 100);
    s.tap({690, 340});
    ASSERT_TRUE(s.game.harness.RunUntil([&] { return s.weapons.AutoAttackTimer.has_value(); }, 60));
    // A step of 0 ms is not used: the timer gets one frame at 30 frames a second, 33.3 ms.
    EXPECT_NEAR(s.weapons.AutoAttackTimer->ElapMilliseconds, 1000.0f / 30, 0.01f);
}

TEST(WeaponPlay, TheDefaultStickSwingsAndStrikesWhatIsInReachOncePerSwing) {
    WeaponScene s;
    size_t slot = 0;
    while (slot < s.weapons.EquipWeapon.size() &&
           !(s.weapons.EquipWeapon[slot] && s.weapons.EquipWeapon[slot]->Type() == WeaponType::Wood))
        ++slot;
    ASSERT_LT(slot, s.weapons.EquipWeapon.size()) << "the stick is equipped by default";
    s.weapons.ChangeWeapon(static_cast<int>(slot));
    ASSERT_EQ(s.weapons.SelectedWeapon()->Type(), WeaponType::Wood);
    PlayerSwingHammer* swing = s.hud.RealHammer.Get();
    ASSERT_NE(swing, nullptr);
    WeaponTestTarget* near = s.target({0, 110, 0}, 1, 100);
    WeaponTestTarget* far = s.target({0, 420, 0}, 2, 100);
    const eng::Vec2 button = ScreenCentreOf(*s.hud.SelectWeaponButton) + eng::Vec2{-205, 95};
    s.tap(button);
    // True here means that the swing is out: the tap has just brought the stick up, and half a
    // second later the same question is answered with false.
    EXPECT_TRUE(swing->IsHammerDefaultPos());
    s.game.harness.Seconds(0.5);
    EXPECT_FALSE(swing->IsHammerDefaultPos());  // put away 400 ms after the tap
    EXPECT_EQ(near->hits, 1);                   // touched over many steps, struck once
    EXPECT_LT(near->hp, 100);
    EXPECT_EQ(far->hits, 0);
    // A stick has no ammunition. Its stock stays at -1 after a swing and is not counted down.
    EXPECT_EQ(s.weapons.SelectedWeapon()->bulletStock, -1);
    s.game.harness.Seconds(0.6);  // the cool-down
    s.tap(button);
    s.game.harness.Seconds(0.5);
    EXPECT_EQ(near->hits, 2);  // a second swing strikes again
}

// Uses the plain game scene instead of WeaponScene, because the stage's own enemy manager has to
// find and report the zombie here.
TEST(WeaponPlay, TheAutomaticAttackShootsAZombieOfTheStage) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    auto& weapons = *dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    const int before = weapons.SelectedWeapon()->bulletStock;
    const eng::Vec3 at = gc.PlayerRect->localPosition() + eng::Vec3{0, 320, 0};
    ASSERT_NE(gc.EnemyMgr->CreateEnemyByKeyAndPos(1, at), 0);  // the stage's pool zombie
    eng::Input::FeedPointer(5, Phase::Began, {690, 340});
    game.harness.Frames(1);
    eng::Input::FeedPointer(5, Phase::Ended, {690, 340});
    ASSERT_TRUE(game.harness.RunUntil([&] { return weapons.SelectedWeapon()->bulletStock < before; }, 150));
    // By the time the stone has left, the zombie may still be the target or may already be dead,
    // so either is accepted.
    EXPECT_TRUE(gc.EnemyMgr->IsTargetEnemy() || gc.EnemyMgr->KillCount > 0);
}

TEST(WeaponPlay, ASwingReachesAsFarWhicheverWayItAims) {
    for (const Aim& aim : kAims) {
        // A new scene for each direction keeps the cool-down and the hits of one swing from
        // reaching the next.
        WeaponScene s;
        const size_t slot = s.slotOf(static_cast<int>(WeaponType::Wood));
        ASSERT_LT(slot, s.weapons.EquipWeapon.size()) << "the stick is equipped by default";
        s.weapons.ChangeWeapon(static_cast<int>(slot));
        s.gc.PlayerData->DirectionVector3 = aim.ahead;
        // The stick reaches 180 from the middle of the body: a target 150 away is struck, one 300 away not.
        WeaponTestTarget* near = s.target(aim.ahead * 150, 1, 100);
        WeaponTestTarget* far = s.target(aim.ahead * 300, 2, 100);
        s.tap(s.selectButton());
        s.game.harness.Seconds(0.5);
        EXPECT_EQ(near->hits, 1) << aim.name;
        EXPECT_EQ(far->hits, 0) << aim.name;
        // A swing centred beside the body would reach further one way than the other. The centre
        // is checked to within 1 unit on both axes, in addition to the hits.
        const eng::Vec3 swing = s.hud.RealHammer->hammerCanvas->transform().position();
        EXPECT_NEAR(swing.x, s.player().x, 1) << aim.name;
        EXPECT_NEAR(swing.y, s.player().y, 1) << aim.name;
    }
}

TEST(WeaponPlay, TheBeamLeavesTheMiddleOfThePlayerWhicheverWayItAims) {
    for (const Aim& aim : kAims) {
        WeaponScene s;
        ASSERT_EQ(s.weapons.GetWeapon(static_cast<int>(WeaponType::LaserGun), 1, true), 1);
        s.weapons.ChangeWeapon(static_cast<int>(s.slotOf(static_cast<int>(WeaponType::LaserGun))));
        s.gc.PlayerData->DirectionVector3 = aim.ahead;
        WeaponTestTarget* ahead = s.target(aim.ahead * 220, 1, 1000);
        // Stands at the same distance but 100 units to the side: for an aim to the right that is
        // (220, -100). A beam that started off the player's middle could miss the first target or
        // touch this one.
        WeaponTestTarget* aside = s.target(aim.ahead * 220 + aim.side * 100, 2, 1000);
        // The trigger is held for a second, hence the 1000 health: both targets have to outlast
        // the beam for the hits to be counted.
        s.weapons.SelectedWeapon()->PointerDown(Weapon::UseWeaponPattern::Button);
        s.game.harness.Seconds(1);
        s.weapons.SelectedWeapon()->PointerUp();
        EXPECT_GE(ahead->hits, 1) << aim.name;
        EXPECT_EQ(aside->hits, 0) << aim.name;
    }
}

TEST(WeaponPlay, TheLaserGunInHandGlowsOverThePlayerOnlyAtTheTopLevel) {
    const int laser = static_cast<int>(WeaponType::LaserGun);
    // Level 98 is the last one without the glow and 99 the one with it, so the pair pins the limit
    // from both sides.
    for (int lv : {98, 99}) {
        WeaponScene s;
        AppData::Instance()->DebugLvUp(lv);
        eng::Animator* glow = s.gc.PlayerData->Parts()->LaserGunEffect.Get();
        ASSERT_NE(glow, nullptr);
        ASSERT_EQ(s.weapons.GetWeapon(laser, 1, true), 1);
        s.weapons.ChangeWeapon(static_cast<int>(s.slotOf(laser)));
        s.game.harness.Frames(2);
        EXPECT_EQ(glow->GetCurrentAnimatorStateInfo(0).IsName("Laser99Effect"), lv == 99) << lv;
        s.weapons.ChangeWeapon(static_cast<int>(s.slotOf(static_cast<int>(WeaponType::Slingshot))));
        s.game.harness.Frames(2);
        // Putting the laser away has to end the glow at level 99 and must change nothing at 98.
        EXPECT_TRUE(glow->GetCurrentAnimatorStateInfo(0).IsName("Default")) << lv;
    }
}

// The music belongs to the decoy's running time and not to the weapon in hand. Anything that
// happens to the weapons meanwhile must leave it playing, and it ends when that time is over.
TEST(WeaponPlay, TheRadioMusicPlaysOnAcrossAWeaponChangeTheSwitchAndABreak) {
    using B = ConstValue::BgmIndex;
    WeaponScene s;
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    const int radioId = static_cast<int>(WeaponType::RadioCassette);
    ASSERT_EQ(s.weapons.GetWeapon(radioId, 1, true), 1);
    s.weapons.ChangeStock(radioId, 1);
    Weapon* radio = s.weapons.EquipWeapon[s.slotOf(radioId)].get();
    radio->Use(Weapon::UseWeaponPattern::Button);
    s.game.harness.Frames(2);
    ASSERT_EQ(s.gc.NowPlayBgmIndex, B::RadioCassette);
    const std::string radioMusic(ConstValue::Name(B::RadioCassette));
    ASSERT_TRUE(sound->IsPlayBgm(radioMusic));
    // The slots are looked up once, before any change, since the stick is broken halfway through
    // the list.
    const size_t stick = s.slotOf(static_cast<int>(WeaponType::Wood));
    const size_t sling = s.slotOf(static_cast<int>(WeaponType::Slingshot));
    ASSERT_LT(stick, s.weapons.EquipWeapon.size());
    ASSERT_LT(sling, s.weapons.EquipWeapon.size());
    // The order matters, as each change starts from what the one before left. The stick is taken
    // in hand first and broken later, and the slingshot comes back last.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a weapon change", [&] { s.weapons.ChangeWeapon(static_cast<int>(stick)); }},
        {"the automatic-attack switch",
         [&] {
             s.tap({690, 340});
         }},
        {"the switch again",
         [&] {
             s.tap({690, 340});
         }},
        {"a weapon breaking", [&] { s.weapons.Broke(*s.weapons.EquipWeapon[stick], 3); }},
        {"a change back", [&] { s.weapons.ChangeWeapon(static_cast<int>(sling)); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        s.game.harness.Frames(2);
        // Both the controller's record and the sound that is really playing are checked, because
        // one could change without the other.
        EXPECT_EQ(s.gc.NowPlayBgmIndex, B::RadioCassette) << what;
        EXPECT_TRUE(sound->IsPlayBgm(radioMusic)) << what;
    }
    // When the decoy's time is over the stage's music comes back.
    ASSERT_TRUE(s.game.harness.RunUntil([&] { return s.gc.NowPlayBgmIndex != B::RadioCassette; }, 30 * 15));
    EXPECT_EQ(s.gc.NowPlayBgmIndex, B::Game);
    EXPECT_FALSE(RadioCasette::IsRadio());
}

TEST(WeaponPlay, AGameOverWithAnEmptySlingshotShowsTheHintNamingTheFirstStage) {
    for (bool stonesLeft : {false, true}) {
        WeaponScene s;
        const size_t sling = s.slotOf(static_cast<int>(WeaponType::Slingshot));
        ASSERT_LT(sling, s.weapons.EquipWeapon.size()) << "the slingshot is equipped by default";
        Weapon& slingshot = *s.weapons.EquipWeapon[sling];
        // The argument is a difference and not a new value. With 20 stones, for instance, -19
        // would leave one and -20 none.
        slingshot.ChangeBulletStock(stonesLeft ? 1 - slingshot.bulletStock : -slingshot.bulletStock);
        eng::Text* hint = s.hud.ShowSlingshotLessInfo.Get();
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->gameObject().activeInHierarchy());
        // Far more damage than the player has health, so the game over comes from this one call.
        s.gc.PlayerData->ChangeHp(-100000);
        s.game.harness.Frames(3);
        ASSERT_EQ(s.gc.NowGameStatus(), ConstValue::GameStatus::Hp0);
        EXPECT_EQ(hint->gameObject().activeInHierarchy(), !stonesLeft) << stonesLeft;
        if (!stonesLeft) {
            EXPECT_NE(hint->text.find("「住宅街」"), std::string::npos) << hint->text;
            // The text is a template, so besides containing the stage's name it must have no
            // placeholder left over.
            EXPECT_EQ(hint->text.find("{0}"), std::string::npos) << hint->text;
        }
    }
}

TEST(WeaponPlay, AMeleeAutomaticAttackEndsItsIntervalAnd400msAfterTheSwing) {
    WeaponScene s;
    const size_t stick = s.slotOf(static_cast<int>(WeaponType::Wood));
    ASSERT_LT(stick, s.weapons.EquipWeapon.size());
    s.weapons.ChangeWeapon(static_cast<int>(stick));
    // At 120 units the target is within the stick's reach of 180, and with 1000 health it survives
    // the swing, so the attack runs to its regular end.
    s.target({0, 120, 0}, 1, 1000);
    s.tap({690, 340});
    ASSERT_TRUE(s.gc.AutoAttackButton->isOn());
    ASSERT_EQ(s.weapons.AutoWeapon(), s.weapons.SelectedWeapon());
    ASSERT_TRUE(s.game.harness.RunUntil([&] { return s.weapons.autoAttackEndTimer.has_value(); }, 90));
    // The weapon's own interval is lengthened by the 400 ms for which a swing stays out, so the
    // next attack cannot begin during it.
    EXPECT_FLOAT_EQ(s.weapons.autoAttackEndTimer->ElapMilliseconds,
                    s.weapons.SelectedWeapon()->Interval() + 400);
}

TEST(WeaponPlay, TheMachineGunsSpecialGaugeEmptiesWithItsLastBullet) {
    WeaponScene s;
    // The stock has to be in the save before the gun is created. Two bullets are enough to see the
    // gauge go from full, 1, to exactly 0.
    s.game.app().SaveData().SetPossessionBullet(static_cast<int>(WeaponType::MachineGun), 2);
    auto gun = WeaponFactory::Create(static_cast<int>(WeaponType::MachineGun), 1, &s.gc);
    gun->InitSpecialWeapon(s.gc);
    Guage* special = s.hud.SpecialWeaponGuageCircle.Get();
    ASSERT_NE(special, nullptr);
    EXPECT_FLOAT_EQ(special->GetValue(), 1);
    gun->PointerDown(Weapon::UseWeaponPattern::Button);
    // This gun was made by the factory and sits in no slot, so the test calls UpdateValue itself
    // after each frame. The limit of 30 ends the loop if the gun never runs dry, and the assert
    // below then fails.
    for (int i = 0; i < 30 && !gun->IsEmpty(); ++i) {
        s.game.harness.Frames(1);
        gun->UpdateValue();
    }
    ASSERT_TRUE(gun->IsEmpty());
    // Running dry stops the gun by itself: PointerUp was never called.
    EXPECT_EQ(gun->nowState, Weapon::WeaponState::Stop);
    EXPECT_FLOAT_EQ(special->GetValue(), 0);
}

}  // namespace
