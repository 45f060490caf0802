// A boss fought by the scripted player from its boss stage started straight from an empty data folder (the
// starting weapons and potion, the automatic attack): area 1's boss is beaten, in a fight of 30 to 90 seconds
// of play time (the fake clock's, presentations left out). ZOMBIE_BOSS_AREA=N fights area N's boss instead
// (a measuring run for the balance of the later bosses); the play time is printed either way.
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

int area() {
    const char* v = std::getenv("ZOMBIE_BOSS_AREA");
    return v && *v ? std::atoi(v) : 1;
}

TEST(BossBalance, TheScriptedPlayerBeatsTheFirstBossInAFightOfHalfAMinuteToAMinuteAndAHalf) {
    const int a = area();
    SCOPED_TRACE("boss stage " + std::to_string(a) + "-0, seed " + std::to_string(seed()));
    const Fight fight = fightBoss(a);
    std::printf("%d-0: %s after %.0f s of play, %.0f hit points left\n", a,
                fight.status == Status::GameClear ? "cleared" : "not cleared", fight.seconds,
                fight.hitPoints);
    EXPECT_EQ(fight.status, Status::GameClear);
    EXPECT_GE(fight.seconds, 30) << "the boss falls too soon";
    EXPECT_LE(fight.seconds, 90) << "the boss holds out too long";
}

}  // namespace
