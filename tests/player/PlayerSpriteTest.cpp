// The character's speed, its sprites by direction with the mirrored right-hand side, and the direction
// factor of a blow measured against the way the character really faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerTestSupport.h"
#include "engine/render/Sprite.h"
#include "play/PlaySeams.h"

namespace {

using player_test::PlayFixture;

// Gives an empty string when the parts, the image or the sprite are absent, so a character without
// a picture fails the path comparison instead of crashing the test.
std::string spritePath(const PlayFixture& f) {
    eng::Image* image = f.Image();
    return image && image->GetSprite() ? image->GetSprite()->path : "";
}

/// Weapons that show the machine-gun look (the weapon manager comes later; this is its one answer here).
class MachineGunWeapons : public StandInWeaponManager {
public:
    // Changed by the test while the play owns the object, so one play can switch between both
    // sprite sets.
    bool machineGun = false;
    bool IsMachineGunImage() const override { return machineGun; }
};

// The factors multiply: the star gives 1.2, shallow swamp 0.8, deep swamp 0.5. Character 2 with
// the star in deep swamp has 250 * 1.25 * 1.2 = 375 as Speed and half of it, 187.5, as RealSpeed.
// The swamp shows in RealSpeed alone, while a pitfall brings both to 0.
TEST(PlayerSpeed, LevelSpeedTimesCharacterStarSwampAndPitfall) {
    struct Case {
        int playerId;
        bool star;
        ConstValue::SwampPattern swamp;
        bool pitfall;
        float speed, realSpeed;
    };
    // Level 1 walks at 250; the characters' factors are 1.0, 1.25 and 0.8.
    const Case cases[] = {
        {1, false, ConstValue::SwampPattern::None, false, 250, 250},
        {2, false, ConstValue::SwampPattern::None, false, 312.5f, 312.5f},
        {3, false, ConstValue::SwampPattern::None, false, 200, 200},
        {1, true, ConstValue::SwampPattern::None, false, 300, 300},
        {1, false, ConstValue::SwampPattern::Shallow, false, 250, 200},
        {1, false, ConstValue::SwampPattern::Deep, false, 250, 125},
        {2, true, ConstValue::SwampPattern::Deep, false, 375, 187.5f},
        {1, false, ConstValue::SwampPattern::None, true, 0, 0},  // a pitfall holds the character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.playerId << " star " << c.star << " swamp "
                                        << static_cast<int>(c.swamp) << " pitfall " << c.pitfall);
        // The character is chosen in the fixture's constructor, so a case with another id needs a
        // play of its own.
        PlayFixture f(c.playerId);
        f.Begin();
        f.player->StarItemFlag = c.star;
        f.player->SwampPattern = c.swamp;
        // No frame runs between this call and the two reads, so the hold cannot have run out yet.
        if (c.pitfall) f.player->PitfallsAction(1500);
        EXPECT_FLOAT_EQ(f.player->Speed(), c.speed);
        EXPECT_FLOAT_EQ(f.player->RealSpeed(), c.realSpeed);
    }
}

// The directions are sectors of 45 degrees around the multiples of 45, and the upper bound belongs
// to its sector: 22.5 is still up, 22.6 is up-left, 337.5 is up-right and 337.6 is up again. Keys
// lie as on a number pad. The Normal set has no keys 9, 6 and 3 and uses 7, 4 and 1 mirrored; the
// MachineGun set has its own. An angle of -90 must give the same as 270.
TEST(PlayerSprite, AngleToKeyAndMirroringOfBothSets) {
    struct Case {
        float angle;
        int normalKey;
        bool normalMirrored;
        int machineGunKey;
    };
    // 0 up, counter-clockwise: 90 left, 180 down, 270 right.
    const Case cases[] = {
        {0, 8, false, 8},      {22.5f, 8, false, 8}, {22.6f, 7, false, 7}, {45, 7, false, 7},
        {90, 4, false, 4},     {135, 1, false, 1},   {180, 2, false, 2},   {225, 1, true, 3},
        {270, 4, true, 6},     {-90, 4, true, 6},    {315, 7, true, 9},    {337.5f, 7, true, 9},
        {337.6f, 8, false, 8}, {360, 8, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // TurnFor works from the angle and the set alone, so the table needs no play.
        Player::ImageTurn normal = Player::TurnFor(c.angle, Player::ImageState::Normal);
        EXPECT_EQ(normal.key, c.normalKey);
        EXPECT_EQ(normal.mirrored, c.normalMirrored);
        Player::ImageTurn gun = Player::TurnFor(c.angle, Player::ImageState::MachineGun);
        EXPECT_EQ(gun.key, c.machineGunKey);
        EXPECT_FALSE(gun.mirrored);
    }
}

// For the right-hand side the stored key names the picture, not the direction. At 270 the sprite
// is 4-1 under a negative x scale, and FacingTenKey turns that back into 6. No time passes between
// the cases, so the frame number in the path stays 1.
TEST(PlayerSprite, TheImageShowsTheStoredKeyUnderTheMirroredScale) {
    PlayFixture f;
    f.Begin();
    ASSERT_NE(f.Image(), nullptr);
    const std::string base = "Sprites/S5/Players/Player1/Default/normal/";
    struct Case {
        float angle;
        const char* sprite;
        bool negative;
        int facing;
    };
    const Case cases[] = {{0, "8-1", false, 8},  {90, "4-1", false, 4}, {270, "4-1", true, 6},
                          {225, "1-1", true, 3}, {315, "7-1", true, 9}, {180, "2-1", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        f.player->ChangeImage(c.angle);
        EXPECT_EQ(spritePath(f), base + c.sprite);
        EXPECT_EQ(f.Image()->transform().localScale().x < 0, c.negative);
        EXPECT_EQ(f.player->FacingTenKey(), c.facing);
    }
}

// Changing sets while facing right must change key and scale together: key 4 mirrored becomes key
// 6 unmirrored. A negative scale left on key 6 would show the character facing left.
TEST(PlayerSprite, SwitchingSetsTurnsTheMirroredKeyIntoItsTwinAndBack) {
    PlayFixture f;
    auto weapons = std::make_unique<MachineGunWeapons>();
    // Taken before the move below, which hands ownership to the controller; it stays valid as long
    // as the controller keeps this manager.
    MachineGunWeapons* gun = weapons.get();
    f.Begin();
    f.gc->WeaponMgr = std::move(weapons);
    f.player->ChangeImage(270.0f);  // facing right with the Normal set: key 4, mirrored
    EXPECT_EQ(f.player->directionTenKey, 4);
    gun->machineGun = true;
    // Without an angle the character keeps its facing, so the new key has to come from the stored
    // key and its mirroring.
    f.player->ChangeImage();
    EXPECT_EQ(f.player->directionTenKey, 6);
    EXPECT_GT(f.Image()->transform().localScale().x, 0);
    EXPECT_EQ(spritePath(f), "Sprites/S5/Players/Player1/MachineGun/normal/6-1");
    gun->machineGun = false;
    f.player->ChangeImage();
    EXPECT_EQ(f.player->directionTenKey, 4);
    EXPECT_LT(f.Image()->transform().localScale().x, 0);
    EXPECT_EQ(f.player->FacingTenKey(), 6);
}

// The hit points pick the folder and the clock picks the frame number. ChangeHp swaps the folder
// by itself, from 40 to 10 of 100, with no ChangeImage call from the test.
TEST(PlayerSprite, LooksByHitPointsAndFramesByTime) {
    PlayFixture f;
    f.Begin(40);  // 40 of 100: "few"
    f.player->ChangeImage(0.0f);
    EXPECT_EQ(spritePath(f), "Sprites/S5/Players/Player1/Default/few/8-1");
    f.player->ChangeHp(-30);  // 10 %: "pinch", switched at once
    EXPECT_EQ(spritePath(f), "Sprites/S5/Players/Player1/Default/pinch/8-1");
    // Standing, the frames alternate every 500 ms.
    f.AdvanceMs(500);
    // Moving the clock runs no frame of the game, so this call is what picks up the next picture.
    f.player->ChangeImage();
    EXPECT_EQ(spritePath(f), "Sprites/S5/Players/Player1/Default/pinch/8-2");
    f.AdvanceMs(500);
    f.player->ChangeImage();
    EXPECT_EQ(spritePath(f), "Sprites/S5/Players/Player1/Default/pinch/8-1");
}

// The suffix belongs to the set's folder, Default-2, and not to the folder of the look below it.
TEST(PlayerSprite, AtTheTopLevelTheFoldersCarryTheSuffix) {
    PlayFixture top(2);
    top.app->lvData = top.app->Db().GetLvDataByKey(99);
    // A level row with no experience left to earn marks the top level; the test means nothing if
    // row 99 is not such a row.
    ASSERT_TRUE(top.app->lvData && top.app->lvData->LvUpExp <= 0);
    // Full hit points lead to the normal folder. Begin is called without an argument so that it
    // does not overwrite them.
    top.player->NowHp = static_cast<float>(top.player->MaxHp());
    top.Begin();
    top.player->ChangeImage(90.0f);
    EXPECT_EQ(spritePath(top), "Sprites/S5/Players/Player2/Default-2/normal/4-1");
}

// Both angles are directions of travel or facing, so equal angles mean a hit from behind. The
// impact of 10 counts double from behind, one and a half times from the side and once from the
// front. Facing right is stored as key 4 mirrored; measured against plain key 4, a blow at 90
// would seem to come from behind and cost 20 instead of 10.
TEST(PlayerDamage, TheDirectionFactorIsMeasuredAgainstTheRealFacing) {
    struct Case {
        const char* what;
        float facing;  // the angle the character turned to
        float blow;    // the angle the blow travels
        float loss;    // of an impact of 10
    };
    const Case cases[] = {
        {"facing up, hit from behind", 0, 0, 20},
        {"facing up, hit from the front", 0, 180, 10},
        {"facing up, hit from the side", 0, 90, 15},
        {"facing left, hit from behind", 90, 90, 20},
        {"facing left, hit from the front", 90, 270, 10},
        {"facing right, hit from the front", 270, 90, 10},  // the mirrored key would make this 20
        {"facing right, hit from behind", 270, 270, 20},
        {"facing down-right, hit from the front", 225, 45, 10},
        {"facing up-right, hit from behind", 315, 315, 20},
    };
    PlayFixture f;
    f.Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.player->ChangeImage(c.facing);
        // The cases share one play, so hit points and invulnerability are reset; otherwise the hit
        // of the case before would swallow this one.
        f.player->NowHp = 100;
        f.player->invincibleTimer.reset();
        // The poison arguments are 0, so the loss measured below is the impact alone.
        f.player->Damage(10, 0, 0, 0, c.blow);
        EXPECT_NEAR(100 - f.player->NowHp, c.loss, 1e-3);
    }
}

}  // namespace
