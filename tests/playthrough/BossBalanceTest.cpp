// The bosses of areas 1 to 4 fought by the scripted player, each from its boss stage started straight from
// an empty data folder (the starting weapons, the bombs the stage offers and the automatic attack): each is
// beaten, and the game time of the fight (play only, no presentation) is printed for the balance figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/AppData.h"
#include "core/SelectableController.h"
#include "enemies/EnemyManager.h"
#include "engine/app/HeadlessHarness.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "tests/playthrough/PlayWalk.h"

namespace fs = std::filesystem;
using Status = ConstValue::GameStatus;

namespace {

uint64_t seed() {
    const char* v = std::getenv("ZOMBIE_PLAYTHROUGH_SEED");
    return v && *v ? std::strtoull(v, nullptr, 10) : 26;
}

struct Fight {
    Status status = Status::Playing;
    double seconds = 0;
    float hitPoints = 0;
};

Fight fightBoss(int area) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zombie-boss-" + std::to_string(rd()));
    fs::create_directories(data);
    eng::EngineOptions options;
    options.dataDir = data;
    options.seed = seed();
    Fight fight;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, options);
        SelectableController::IsPress = false;
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(h.engine(), area, 0, &error)) << error;
        playthrough::PlayWalk walk(h, seed());
        walk.Aim(area, 0);
        long long playing = 0;
        walk.Until(
            [&] {
                GameController* gc = playthrough::PlayWalk::Play();
                if (!gc || !gc->startFlag) return false;
                fight.status = gc->NowGameStatus();
                if (fight.status == Status::Playing) ++playing;
                if (gc->PlayerData) fight.hitPoints = gc->PlayerData->NowHp;
                return fight.status == Status::GameClear || fight.status == Status::Hp0 ||
                       fight.status == Status::TimeOver;
            },
            30 * 400);
        fight.seconds = static_cast<double>(playing) / 30.0;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return fight;
}

TEST(BossBalance, TheScriptedPlayerBeatsTheBossesOfAreasOneToFour) {
    for (int area = 1; area <= 4; ++area) {
        SCOPED_TRACE("boss stage " + std::to_string(area) + "-0");
        const Fight fight = fightBoss(area);
        std::printf("%d-0: %s after %.0f s of play, %.0f hit points left\n", area,
                    fight.status == Status::GameClear ? "cleared" : "not cleared", fight.seconds,
                    fight.hitPoints);
        EXPECT_EQ(fight.status, Status::GameClear);
    }
}

}  // namespace
