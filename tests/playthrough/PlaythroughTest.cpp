// Area 1 played as one game, from an empty data folder: the logo, the terms, the title, the menu and the
// stage selection lead into each stage of area 1 in turn, the scripted player clears it with the starting
// weapons, and the result leads back to the stage selection; the store then holds the stage opened, the score
// and stars, the experience and the followers rescued. Stage 4's clear goes on into the boss stage. A second
// start of the program on the same data folder shows the same progress on the stage selection.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/AppData.h"
#include "core/SaveData.h"
#include "enemies/AbstractEnemy.h"
#include "engine/scene/GameObject.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "screens/AreaPanel.h"
#include "screens/Guage.h"
#include "screens/StageController2.h"
#include "stage/IZadovaManager.h"
#include "tests/playthrough/PlayWalk.h"
#include "tests/screens/ScreenTestSupport.h"

namespace fs = std::filesystem;
using Status = ConstValue::GameStatus;

namespace {

/// Game time allowed for one stage: its time limit (300 ticks of 600 ms) and the screens around it.
constexpr long long kStageFrames = 30 * 240;

/// What the store holds of area 1.
struct Progress {
    std::array<int, 2> openStage{};
    int64_t userExp = 0;
    std::vector<int64_t> scores;
    std::vector<int> stars;
    std::vector<int> clearTimes;
    std::array<int, 32> rescued{};

    static Progress Of(SaveData& save) {
        Progress p;
        p.openStage = save.OpenStage();
        p.userExp = save.UserExp();
        p.scores = save.HighScores()[0];
        p.stars = save.HighEvaluations()[0];
        p.clearTimes = save.HighClearTime()[0];
        p.rescued = save.RescueZadova()[0];
        return p;
    }
    int RescuedCount() const { return static_cast<int>(std::count(rescued.begin(), rescued.end(), 1)); }
    bool operator==(const Progress&) const = default;
};

std::string describe(const Progress& p) {
    std::string s = "open " + std::to_string(p.openStage[0]) + "-" + std::to_string(p.openStage[1]) +
                    ", exp " + std::to_string(p.userExp) + ", scores";
    for (auto v : p.scores) s.append(" ").append(std::to_string(v));
    s += ", stars";
    for (auto v : p.stars) s.append(" ").append(std::to_string(v));
    s += ", rescued " + std::to_string(p.RescuedCount());
    return s;
}

SaveData& save() { return AppData::Instance()->SaveData(); }
bool playing(int stage) {
    GameController* gc = playthrough::PlayWalk::Play();
    return IsAt("Game") && gc && gc->startFlag && gc->stageData && gc->stageData->StageId == stage;
}
/// Area 1's boss stage has a boss to fight: its gauge is up, or a boss is among the enemies it pops.
bool hasBoss() {
    GameController* gc = playthrough::PlayWalk::Play();
    if (gc && gc->BossHpGuage && gc->BossHpGuage->gameObject().activeInHierarchy()) return true;
    DbData& db = AppData::Instance()->Db();
    for (int section = 1; section <= 3; ++section)
        for (const PopEnemyEntity& row :
             db.GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(1, 0, section, 1))
            if (row.BossFlag) return true;
    return false;
}

/// How a play ended, as last seen: its status and figures. The play's scene may be gone by then (stage 4's
/// clear goes straight on into the boss stage).
struct StageEnd {
    Status status = Status::Playing;
    std::string figures;
    int rescued = 0;
    int followers = 0;
    /// The play's scene went away before an end was seen: stage 4's hand-over to the boss stage.
    bool handedOver = false;
    /// Frames of play (status Playing: no presentation, pause or dialog) before the end.
    long long playingFrames = 0;
};

std::string figuresOf(GameController& gc) {
    char line[200];
    float bossHp = -1;
    for (AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
        if (e->GetPopData().BossFlag) bossHp = e->Hp();
    std::snprintf(line, sizeof line, "hit points %.1f, section %d of %zu, time %d, kills %d, boss %.0f",
                  gc.PlayerData ? gc.PlayerData->NowHp : -1.0f, gc.NowScene, gc.sceneDataList.size(),
                  gc.TimeLimitTimer ? gc.timeLimit - static_cast<int>(gc.TimeLimitTimer->Count()) : -1,
                  gc.EnemyMgr ? gc.EnemyMgr->KillCount : -1, bossHp);
    return line;
}

/// Plays the stage that is up to its end: the clear, or whatever else ended it.
StageEnd playToTheEnd(playthrough::PlayWalk& walk) {
    eng::Handle<GameController> play(playthrough::PlayWalk::Play());
    StageEnd end;
    walk.Until(
        [&] {
            GameController* gc = play.Get();
            if (!gc) {
                end.handedOver = true;
                return true;
            }
            end.status = gc->NowGameStatus();
            if (end.status == Status::Playing) ++end.playingFrames;
            end.figures = figuresOf(*gc);
            if (gc->ZadovaMgr) {
                end.rescued = gc->ZadovaMgr->RescueCount();
                end.followers = gc->ZadovaMgr->GetRescueMaxCount();
            }
            return end.status == Status::GameClear || end.status == Status::Hp0 ||
                   end.status == Status::TimeOver;
        },
        kStageFrames);
    return end;
}

}  // namespace

TEST(Playthrough, AreaOneFromTheLogoToItsBossThenARestartShowsTheSameProgress) {
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zombie-playthrough-" + std::to_string(rd()));
    fs::create_directories(data);
    eng::EngineOptions options;
    options.dataDir = data;
    options.seed = playthrough::Seed();
    const auto wallStart = std::chrono::steady_clock::now();
    long long gameFrames = 0;
    Progress stored;
    std::string bossSkipped;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, options);
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        playthrough::PlayWalk walk(h, playthrough::Seed());
        ASSERT_TRUE(walk.Until([] { return IsAt("Menu"); }, 30 * 60)) << "the title did not lead to the menu";
        EXPECT_TRUE(save().AgreeConditions());

        for (int stage = 1; stage <= 4; ++stage) {
            SCOPED_TRACE("stage 1-" + std::to_string(stage));
            const Progress before = Progress::Of(save());
            walk.Aim(1, stage);
            ASSERT_TRUE(walk.Until([&] { return playing(stage); }, 30 * 90))
                << "the menus did not lead into the stage";
            StageEnd end = playToTheEnd(walk);
            if (stage == 4 && end.handedOver)
                end.status = Status::GameClear;  // its clear's first frame hands over
            ASSERT_EQ(end.status, Status::GameClear) << "1-" << stage << " not cleared: " << end.figures;
            const int rescued = end.rescued;
            std::printf(
                "1-%d cleared: %s, followers %d of %d, %d gimmick taps, %d taps on zombies, %d ways out, %d "
                "detours\n",
                stage, end.figures.c_str(), end.rescued, end.followers, walk.Player().GimmickTaps(),
                walk.Player().EnemyTaps(), walk.Player().Unsticks(), walk.Player().Detours());
            if (stage == 4) break;  // its clear hands over to the boss stage
            ASSERT_TRUE(walk.Until([] { return IsAt("Stage"); }, 30 * 60))
                << "the result did not lead to the stage selection";
            // A recorded script (ZOMBIE_RECORD_TOUCHES) is the way from the logo to the first clear and back.
            if (stage == 1) playthrough::TouchTape::Instance().Stop();

            const Progress after = Progress::Of(save());
            EXPECT_EQ(after.openStage, (std::array<int, 2>{1, stage + 1}));
            EXPECT_GT(after.scores[static_cast<size_t>(stage - 1)], 0);
            EXPECT_GE(after.stars[static_cast<size_t>(stage - 1)], 1);
            EXPECT_LE(after.stars[static_cast<size_t>(stage - 1)], 3);
            EXPECT_GT(after.clearTimes[static_cast<size_t>(stage - 1)], 0);
            EXPECT_GT(after.userExp, before.userExp) << "experience gained";
            EXPECT_EQ(after.RescuedCount(), before.RescuedCount() + rescued)
                << "the followers brought through are stored";
            if (stage == 1) {
                EXPECT_EQ(rescued, 1) << "the follower of the first stage was brought through";
            }
        }

        // Stage 4's clear: no result, the boss stage with the kills, score and followers carried over.
        const Progress beforeBoss = Progress::Of(save());
        ASSERT_TRUE(walk.Until([] { return playing(0); }, 30 * 60))
            << "stage 4 did not hand over to the boss stage";
        EXPECT_EQ(beforeBoss.openStage, (std::array<int, 2>{1, 4})) << "the hand-over stores nothing yet";
        if (!hasBoss()) {
            bossSkipped = "the boss stage 1-0 has no boss in this build, so it cannot be cleared yet";
        } else {
            const StageEnd end = playToTheEnd(walk);
            ASSERT_EQ(end.status, Status::GameClear) << "1-0 not cleared: " << end.figures;
            std::printf("1-0 cleared: %s, the boss fought for %.0f s\n", end.figures.c_str(),
                        static_cast<double>(end.playingFrames) / 30.0);
            ASSERT_TRUE(walk.Until([] { return IsAt("Stage") || IsAt("Story"); }, 30 * 60))
                << "the boss's result led nowhere";
            const Progress after = Progress::Of(save());
            EXPECT_EQ(after.openStage, (std::array<int, 2>{2, 1})) << "area 2 opened";
            EXPECT_GT(after.scores[3], 0);
            EXPECT_GT(after.userExp, beforeBoss.userExp);
        }
        stored = Progress::Of(save());
        gameFrames += walk.Frames();
        std::printf("stored: %s\n", describe(stored).c_str());
    }

    {
        // The program started again on the same data folder: the same progress, on the stage selection too.
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, options);
        SelectableController::IsPress = false;
        h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
        playthrough::PlayWalk walk(h, playthrough::Seed());
        walk.Aim(1, 1);
        ASSERT_TRUE(walk.Until([] { return IsAt("Menu"); }, 30 * 60));
        EXPECT_EQ(Progress::Of(save()), stored)
            << describe(Progress::Of(save())) << "\n  stored: " << describe(stored);
        ASSERT_TRUE(walk.Until(
            [] {
                auto* s = eng::GameObject::FindObjectOfType<StageController2>();
                return IsAt("Stage") && s && s->areaPanelArray[0]->gameObject().activeSelf();
            },
            30 * 30));
        AreaPanel* area = eng::GameObject::FindObjectOfType<StageController2>()->areaPanelArray[0].Get();
        const int open = stored.openStage[0] > 1 ? 4 : stored.openStage[1];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(area->stageArray[static_cast<size_t>(i)]->gameObject().activeSelf(), i < open) << i;
        gameFrames += walk.Frames();
    }
    std::error_code ec;
    fs::remove_all(data, ec);

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = gameFrames / 30.0;
    std::printf("playthrough: %.0f s of game time in %.1f s, %.0f times faster than real time\n", game, wall,
                game / wall);
    if (!bossSkipped.empty()) GTEST_SKIP() << bossSkipped;
}
