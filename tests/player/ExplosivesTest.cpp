// The support weapons on a bound play: the shock wave's fan and its release, the thrown bomb's flight and
// fuse through a pause, the mine's third entry and its minute of play, the blast growing by play time and
// striking once per blast, the landed bomb's settling, the radio's decoy, and the guards on a bad floor, a
// still character and a template without a flash count.
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "player/WeaponManager.h"
#include "player/weapons/Bomb.h"
#include "player/weapons/CreatedBomb.h"
#include "player/weapons/CreatedMine.h"
#include "player/weapons/Explosion.h"
#include "player/weapons/Mine.h"
#include "player/weapons/RadioCasette.h"
#include "player/weapons/ShockWave.h"
#include "player/weapons/ShockWaveBullet.h"
#include "player/weapons/ShockWaveBulletParent.h"
#include "player/weapons/WeaponFactory.h"

namespace {

using player_test::PlayFixture;
using Pattern = Weapon::UseWeaponPattern;
using State = Weapon::WeaponState;
constexpr int kShockWave = 19, kBomb = 27, kMine = 28, kRadio = 30;

struct ExplosivesPlay : PlayFixture {
    ExplosivesPlay() {
        app->Stamina = 100;
        Begin();
        BombProcess::BombCount = 0;
    }
    std::unique_ptr<Weapon> make(int id, int stock) {
        app->SaveData().SetPossessionBullet(id, stock);
        return WeaponFactory::Create(id, 1, gc);
    }
    void frames(int n, Weapon* w = nullptr) {
        for (int i = 0; i < n; ++i) {
            h.Frames(1);
            if (w) w->UpdateValue();
        }
    }
    void pause() {
        gc->StopFlag = true;  // play halted, as while the pause panel shows
        gc->PauseButtonAction.Invoke(true);
    }
    void resume() {
        gc->StopFlag = false;
        gc->PauseRestartAction.Invoke();
        gc->PauseRestartAction.Clear();
    }
    template <class T>
    static std::vector<T*> all() {
        return eng::GameObject::FindObjectsOfType<T>();
    }
};

TEST(Explosives, TheShockWaveFanWidensWithTheLevelUpTo90Degrees) {
    struct Case {
        float angle;
        int count;
        float edge;
    };
    for (const Case& c : {Case{30, 11, 15}, Case{45, 15, 21}, Case{90, 31, 45}}) {
        const int n = ShockWaveBulletParent::CreateCount(c.angle);
        EXPECT_EQ(n, c.count) << c.angle;
        EXPECT_FLOAT_EQ(ShockWaveBulletParent::ParticleAngle(0, n), c.edge);
        EXPECT_FLOAT_EQ(ShockWaveBulletParent::ParticleAngle(n - 1, n), -c.edge);
        EXPECT_FLOAT_EQ(ShockWaveBulletParent::ParticleAngle(n / 2, n), 0);
        EXPECT_FLOAT_EQ(ShockWaveBulletParent::SpeedFactor(n / 2, n), 1);
    }
    EXPECT_NEAR(ShockWaveBulletParent::SpeedFactor(0, 11), 0.8264f, 1e-4f);
    EXPECT_NEAR(ShockWaveBulletParent::SpeedFactor(10, 11), 0.8264f, 1e-4f);
    EXPECT_FLOAT_EQ(ShockWaveBulletParent::FanAngle(0.05f, 1), 30);
    EXPECT_FLOAT_EQ(ShockWaveBulletParent::FanAngle(1.0f, 3), 90);  // 90 at most
}

TEST(Explosives, AShockWaveLaysItsParticlesThenReleasesThemOneAfterAnotherAfter200ms) {
    ExplosivesPlay f;
    auto sword = f.make(kShockWave, -1);
    sword->Use(Pattern::Button);
    auto* wave = dynamic_cast<ShockWave&>(*sword).LastWave();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(sword->nowState, State::Interval);
    f.frames(1);
    EXPECT_TRUE(wave->IsSetUp());
    EXPECT_EQ(wave->createCount, 11);
    EXPECT_EQ(wave->LiveParticles(), 11);
    EXPECT_EQ(wave->playParticleIndex, 0);
    f.frames(3);  // 100 ms: still laid out
    EXPECT_EQ(wave->playParticleIndex, 0);
    f.pause();
    f.frames(30);  // paused: nothing released
    EXPECT_EQ(wave->playParticleIndex, 0);
    f.resume();
    f.frames(4);
    const int released = wave->playParticleIndex;
    EXPECT_GE(released, 1);
    f.frames(1);
    EXPECT_GE(wave->playParticleIndex, released + 1);  // at least one every frame of play
    f.frames(20);
    EXPECT_EQ(wave->playParticleIndex, 11);
    for (auto* b : ExplosivesPlay::all<ShockWaveBullet>())
        EXPECT_NEAR(b->damage(), 30, 1e-3f);  // not by penetration
    f.frames(40);                             // each lives one second after its release, then the wave goes
    EXPECT_TRUE(ExplosivesPlay::all<ShockWaveBullet>().empty());
    EXPECT_TRUE(ExplosivesPlay::all<ShockWaveBulletParent>().empty());
}

TEST(Explosives, AShockWaveOfAPlayerBetweenFloorsKeepsAFloorOfTheStage) {
    ExplosivesPlay f;
    f.player->SetNowFloor(0);
    auto* obj = eng::GameObject::Create("Wave");
    auto* wave = obj->AddComponent<ShockWaveBulletParent>();
    wave->ShockWaveOption(f.gc, 1);
    EXPECT_EQ(wave->floorId, 1);
    f.frames(10);  // its particles join the first floor's lists without reading past them
    EXPECT_EQ(wave->LiveParticles(), 11);
    for (auto* b : ExplosivesPlay::all<ShockWaveBullet>()) EXPECT_EQ(b->floorId, 1);
}

TEST(Explosives, ABombPausedForASecondExplodes1point8sOfPlayAfterTheThrow) {
    ExplosivesPlay f;
    auto bomb = f.make(kBomb, 5);
    bomb->Use(Pattern::Button);
    EXPECT_EQ(bomb->bulletStock, 4);
    EXPECT_EQ(bomb->nowState, State::Interval);
    ASSERT_EQ(ExplosivesPlay::all<CreatedBomb>().size(), 1u);
    f.frames(30);  // 1 s of play: landed, the fuse running
    f.pause();
    f.AdvanceMs(1000);
    f.frames(30);
    EXPECT_TRUE(ExplosivesPlay::all<Explosion>().empty());
    EXPECT_EQ(ExplosivesPlay::all<CreatedBomb>().size(), 1u);
    f.resume();
    f.frames(22);  // 1.73 s of play
    EXPECT_TRUE(ExplosivesPlay::all<Explosion>().empty());
    f.frames(4);  // 1.87 s
    auto blasts = ExplosivesPlay::all<Explosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->Type(), WeaponType::Bomb);
    EXPECT_EQ(blasts[0]->UseCount(), 1);
    EXPECT_TRUE(ExplosivesPlay::all<CreatedBomb>().empty());
    f.frames(60, bomb.get());
    EXPECT_EQ(bomb->nowState, State::CanUse);
    bomb->Dispose();
    EXPECT_EQ(BombProcess::BombCount, 0);
}

TEST(Explosives, ALandedBombSettlesToItsOwnSizeInATenthOfASecond) {
    ExplosivesPlay f;
    f.gc->StageScale = {0.8f, 0.8f, 1};  // a zoomed-out stage: the bomb flies at the stage's scale
    auto bomb = f.make(kBomb, 5);
    bomb->Use(Pattern::Button);
    auto bombs = ExplosivesPlay::all<CreatedBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    CreatedBomb& thrown = *bombs[0];
    EXPECT_NEAR(thrown.transform().localScale().x, 0.8f, 1e-4f);
    f.frames(10);  // 333 ms: landed on the first frame past 300 ms
    EXPECT_GT(eng::Tween::Count(&thrown.gameObject()), 0) << "the landing's scale tween runs";
    f.frames(4);  // 0.1 s later
    EXPECT_NEAR(thrown.transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(thrown.transform().localScale().y, 1.0f, 1e-4f);
}

TEST(Explosives, AThrowsStrengthAndTheFlashAreGuardedAgainstZero) {
    EXPECT_FLOAT_EQ(CreatedBomb::ThrowShare(0, 300), 0.4f);
    EXPECT_FLOAT_EQ(CreatedBomb::ThrowShare(300, 300), 1.0f);
    EXPECT_FLOAT_EQ(CreatedBomb::ThrowShare(50, 0), 0.4f);  // a character that cannot move
    EXPECT_FLOAT_EQ(CreatedBomb::FlashingTimeAt(0, 1.5f, 4), 0.5f);
    EXPECT_NEAR(CreatedBomb::FlashingTimeAt(1.5f, 1.5f, 4), 1.5f / 16, 1e-6f);
    EXPECT_TRUE(std::isfinite(CreatedBomb::FlashingTimeAt(1, 1.5f, 0)));  // a template without a flash count
    EXPECT_TRUE(std::isfinite(CreatedBomb::FlashingTimeAt(1, 0, 4)));
}

TEST(Explosives, AMineGoesOffOnTheThirdEntryOfItsFloor) {
    ExplosivesPlay f;
    auto mine = f.make(kMine, 2);
    mine->Use(Pattern::Button);
    EXPECT_EQ(mine->bulletStock, 1);
    EXPECT_EQ(mine->nowState, State::CanUse);  // no cool-down
    f.frames(1);
    auto mines = ExplosivesPlay::all<CreatedMine>();
    ASSERT_EQ(mines.size(), 1u);
    auto* walker = eng::GameObject::Create("Walker");
    mines[0]->Enter(walker->transform());
    mines[0]->Enter(walker->transform());
    EXPECT_TRUE(ExplosivesPlay::all<Explosion>().empty());
    mines[0]->Enter(walker->transform());
    f.frames(1);
    auto blasts = ExplosivesPlay::all<Explosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->Type(), WeaponType::Mine);
    EXPECT_EQ(blasts[0]->UseCount(), 1);
    EXPECT_TRUE(ExplosivesPlay::all<CreatedMine>().empty());
    mine->Use(Pattern::Button);
    EXPECT_EQ(mine->nowState, State::Stop);  // the last one
}

TEST(Explosives, AMineLeftAloneGoesAfterAMinuteOfPlayWithoutABlast) {
    ExplosivesPlay f;
    auto mine = f.make(kMine, 1);
    mine->Use(Pattern::Button);
    f.frames(1);
    f.pause();
    f.AdvanceMs(30000);  // paused time does not count
    f.frames(1);
    f.resume();
    f.AdvanceMs(59000);
    f.frames(1);
    EXPECT_EQ(ExplosivesPlay::all<CreatedMine>().size(), 1u);
    f.AdvanceMs(1200);
    f.frames(2);
    EXPECT_TRUE(ExplosivesPlay::all<CreatedMine>().empty());
    EXPECT_TRUE(ExplosivesPlay::all<Explosion>().empty());
}

TEST(Explosives, ABlastGrowsByPlayTimeStrikesWithTheMagnificationAndGoesAt750ms) {
    EXPECT_FLOAT_EQ(Explosion::RadiusAt(0), 0);
    EXPECT_FLOAT_EQ(Explosion::RadiusAt(100), 40);
    EXPECT_FLOAT_EQ(Explosion::RadiusAt(300), 120);
    EXPECT_FLOAT_EQ(Explosion::RadiusAt(5000), 120);
    ExplosivesPlay f;
    WeaponManager weapons(*f.gc);
    auto* owned = f.gc->WeaponMgr.release();
    f.gc->WeaponMgr.reset(&weapons);
    f.player->BattlePortionFlag = f.player->EixirFlag = true;
    EXPECT_NEAR(weapons.DamageMagnification(), 1.8f, 1e-5f);
    auto* blast = Explosion::Create(f.gc, WeaponType::Bomb, 1, 1, 7, {375, 400});
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->Hit(500, 1, std::nullopt, std::nullopt, nullptr), 144);  // floor(80 x 1.8)
    f.AdvanceMs(290);  // one long frame: the radius is where the play time says, not where a frame was
    f.frames(1);
    EXPECT_NEAR(blast->ThisCollider->radius(), 120, 1e-3f);
    f.frames(14);
    EXPECT_TRUE(ExplosivesPlay::all<Explosion>().empty());
    f.gc->WeaponMgr.release();
    f.gc->WeaponMgr.reset(owned);
}

TEST(Explosives, TheRadioDecoyEndsWithItsEffectAndOnlyDuringPlay) {
    ExplosivesPlay f;
    auto radio = f.make(kRadio, 2);
    radio->Use(Pattern::Button);
    EXPECT_EQ(radio->nowState, State::Effect);
    EXPECT_TRUE(RadioCasette::IsRadio());
    EXPECT_EQ(f.gc->NowPlayBgmIndex, ConstValue::BgmIndex::RadioCassette);
    f.gc->StopFlag = true;  // the effect runs out while play is halted
    f.AdvanceMs(radio->Effect() + 100);
    f.frames(2, radio.get());
    EXPECT_TRUE(RadioCasette::IsRadio());
    f.gc->StopFlag = false;  // the first frame of play after it ends it: the decoy is not left for good
    f.frames(1, radio.get());
    EXPECT_FALSE(RadioCasette::IsRadio());
    EXPECT_EQ(radio->nowState, State::CanUse);
    EXPECT_NE(f.gc->NowPlayBgmIndex, ConstValue::BgmIndex::RadioCassette);
}

}  // namespace
