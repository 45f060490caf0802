// Each stage of an area entered straight from an empty data folder and played for 30 seconds of game time by
// the scripted player: the stage loads, every picture, template and sound it asks for is there (nothing of it
// is logged missing), and the enemies of its waves come out and are met (kinds the stage's first sections
// bring in among them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/AppData.h"
#include "core/SaveData.h"
#include "core/SelectableController.h"
#include "enemies/AbstractEnemy.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "tests/playthrough/PlayWalk.h"

namespace fs = std::filesystem;
using Status = ConstValue::GameStatus;

namespace {

struct Played {
    std::set<int> kinds;  ///< enemy ids seen on the stage
    std::vector<std::string> problems;
    Status status = Status::Playing;
    long long playingFrames = 0;
    float hitPoints = 0;  ///< the player's at the end
    int section = 0;      ///< the highest section reached
};

// What a player holds on reaching the space centre: the pistol, bow, metal bat and bombs of the areas before
// it with their stocks, potions, and the level.
void arrive(int lv) {
    constexpr int kWood = 2, kMetalBat = 8, kBow = 12, kPistol = 14, kBomb = 27, kGoodPotion = 33;
    AppData& app = *AppData::Instance();
    SaveData& save = app.SaveData();
    std::vector<SaveData::Slot> slots{SaveData::IntPair{kPistol, 1},
                                      SaveData::IntPair{kBow, 1},
                                      SaveData::IntPair{kMetalBat, 1},
                                      SaveData::IntPair{kBomb, 1},
                                      {}};
    SaveData::LevelCounts owned;
    for (int id : {kPistol, kBow, kMetalBat, kBomb, kWood}) owned[id][1] = 1;
    owned[kGoodPotion][1] = 4;
    std::map<int, int> bullets = save.PossessionBullets();
    bullets[kPistol] = 100;
    bullets[kBow] = 100;
    bullets[kBomb] = 6;
    save.SetPossessionWeapons(owned);
    save.SetEquipWeapon(slots);
    save.SetEquipPortion(std::vector<SaveData::Slot>(4, SaveData::IntPair{kGoodPotion, 1}));
    save.SetPossessionBullets(bullets);
    app.DebugLvUp(lv);
}

// Half a minute; ZOMBIE_PLAY_TO_THE_END=1 plays each stage to its end instead (a measuring run: the
// printed line tells how it ended).
int playSeconds() {
    const char* v = std::getenv("ZOMBIE_PLAY_TO_THE_END");
    return v && *v == '1' ? 600 : 30;
}

// Every warning or error but the notice of a run on the fake clock and the pictures of the weapons the
// loadout holds (the weapon menu's, not drawn for every weapon yet, and not the stage's).
bool isStageProblem(const std::string& line) {
    return line.find("no network time service") == std::string::npos &&
           line.find("'Sprites/Common/Weapons/") == std::string::npos;
}

Played play(int area, int stage, int lv) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zombie-stage-" + std::to_string(rd()));
    fs::create_directories(data);
    eng::EngineOptions options;
    options.dataDir = data;
    options.seed = playthrough::Seed();
    Played p;
    const int listener = eng::Log::AddListener([&p](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Warning && isStageProblem(line)) p.problems.push_back(line);
    });
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, options);
        SelectableController::IsPress = false;
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(h.engine(), area, stage, &error)) << error;
        if (lv > 0) arrive(lv);  // before the stage's first frame reads it
        playthrough::PlayWalk walk(h, playthrough::Seed());
        walk.Aim(area, stage);
        walk.Until(
            [&] {
                GameController* gc = playthrough::PlayWalk::Play();
                if (!gc || !gc->startFlag) return false;
                p.status = gc->NowGameStatus();
                if (p.status == Status::Playing) ++p.playingFrames;
                if (gc->PlayerData && p.status == Status::Playing) p.hitPoints = gc->PlayerData->NowHp;
                p.section = std::max(p.section, gc->NowScene);
                for (const AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
                    p.kinds.insert(e->EnemyData().EnemyId);
                return p.playingFrames >= 30 * playSeconds() || p.status == Status::GameClear ||
                       p.status == Status::Hp0 || p.status == Status::TimeOver;
            },
            30 * (playSeconds() + 90));
    }
    eng::Log::RemoveListener(listener);
    std::error_code ec;
    fs::remove_all(data, ec);
    return p;
}

struct StageCase {
    int area, stage;
    int lv;                ///< the level a player reaching the stage has (0: the empty data folder's)
    std::vector<int> met;  ///< kinds the stage's first sections bring in
};

// A player reaching the space centre has levelled through five areas (arrive() gives the rest).
constexpr int kLv = 18;

void playEach(const std::vector<StageCase>& cases) {
    for (const StageCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.area) + "-" + std::to_string(c.stage) + ", seed " +
                     std::to_string(playthrough::Seed()));
        const Played p = play(c.area, c.stage, c.lv);
        std::printf(
            "stage %d-%d: %.1f s played, section %d reached, %.0f hit points left, %zu kinds met, status "
            "%d\n",
            c.area, c.stage, static_cast<double>(p.playingFrames) / 30.0, p.section, p.hitPoints,
            p.kinds.size(), static_cast<int>(p.status));
        EXPECT_TRUE(p.playingFrames >= 30 * 30 || p.status == Status::GameClear || playSeconds() > 30)
            << "played " << p.playingFrames << " frames, ended in status " << static_cast<int>(p.status);
        for (const std::string& line : p.problems) ADD_FAILURE() << "logged: " << line;
        for (int kind : c.met) EXPECT_TRUE(p.kinds.count(kind)) << "enemy kind " << kind << " never came out";
    }
}

TEST(AreaStages, EachStageOfTheSpaceCentreLoadsCompleteAndShowsItsKindsInHalfAMinuteOfPlay) {
    playEach({{6, 1, kLv, {17, 40}}, {6, 2, kLv, {17, 32}}, {6, 3, kLv, {31, 17}}, {6, 4, kLv, {31, 40}}});
}

TEST(AreaStages, TheBurningBackyardHasItsShoppersAndRunnersInHalfAMinuteOfPlay) {
    playEach({{3, 4, 0, {14, 2}}});
}

}  // namespace
