// A step of the play controller's frame that fails every frame (a master-data row missing behind the enemy
// placement, say) is logged once with a count, and the frame's other steps go on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GameSceneHarness.h"
#include "engine/core/Log.h"
#include "play/PlaySeams.h"
#include "stage/IEnemyManager.h"

namespace {

/// Creates no enemy, and fails like a lookup of a row the master data lacks every frame it is asked.
class EnemiesWithoutRows : public IEnemyManager {
public:
    void LoadPopEnemyListFirst(int, int) override {}
    void LoadDelayPopEnemyList(int) override {}
    eng::Routine LoadUseTemplateAndEnemyEntity() override { co_return; }
    void SetCirclinPopEnemy(int) override {}
    eng::Routine SetEnemy(int) override { co_return; }
    void SetEnemy(int, float) override {}
    eng::Routine CreateCirclingEnemy(int, int) override { co_return; }
    void CreateCirclingEnemy(int, float) override {}
    void PenaltyEnemyCheck(int) override {}
    void SetPopEnemy(const SceneEntity&) override {
        ++asked;
        throw std::runtime_error("m_pop_enemy: no row for section 99");
    }
    bool IsEnemyInSceneId(int) const override { return false; }
    void ZeroStaminaPenaltyEnemy() override {}
    int CreateEnemyByKeyAndPos(int, eng::Vec3) override { return 0; }
    eng::GameObject* DoorTargetCheck(int, int) override { return nullptr; }
    bool IsActiveEnemys() const override { return false; }
    std::shared_ptr<eng::AudioClip> GetSe(int) override { return nullptr; }
    int asked = 0;
};

/// Counts the weapon view's upkeep, a later step of the same frame.
class CountingWeapons : public StandInWeaponManager {
public:
    void UpdateValue() override { ++updates; }
    int updates = 0;
};

TEST(FrameErrors, ARepeatedErrorIsLoggedOnceAndTheFrameGoesOn) {
    play_test::GameScene game(1, 1);
    auto enemies = std::make_unique<EnemiesWithoutRows>();
    auto weapons = std::make_unique<CountingWeapons>();
    EnemiesWithoutRows* e = enemies.get();
    CountingWeapons* w = weapons.get();
    game.controller().EnemyMgr = std::move(enemies);
    game.controller().WeaponMgr = std::move(weapons);

    const int errors = eng::Log::ErrorCount();
    testing::internal::CaptureStderr();
    game.harness.Frames(200);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GE(e->asked, 150);
    EXPECT_EQ(w->updates, e->asked);
    // The first time, then at 10 and 100 repeats.
    EXPECT_EQ(eng::Log::ErrorCount() - errors, 3) << log;
    EXPECT_NE(log.find("m_pop_enemy: no row for section 99"), std::string::npos) << log;
    EXPECT_NE(log.find("100 times"), std::string::npos) << log;
}

}  // namespace
