// The game status: the precedence of the controller's flags, as a table, and the same rule read through a
// controller whose flags change.
#include <gtest/gtest.h>

#include "play/GameStatusRule.h"
#include "player/Player.h"
#include "tests/play/PlayTestSupport.h"

using S = ConstValue::GameStatus;

namespace {
// The baseline of the table: a begun stage with a living player below the top and time left, which
// gives Playing. Each case changes only the flags it is about.
GameStatusFlags playing() {
    GameStatusFlags f;
    f.startFlag = true;
    f.playerY = 500;
    // Five sections of 1034 above an offset of 150 put the top at 5320, far above the player's
    // 500.
    f.stageTop = 150 + 1034 * 5;
    f.hasPlayer = true;
    f.nowHp = 100;
    f.hasTimeLimit = true;
    f.timeCount = 10;
    f.timeLimit = 300;
    return f;
}
}  // namespace

TEST(GameStatus, PrecedenceTable) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*set)(GameStatusFlags&);
        S expected;
    };
    // Where several flags are set, the case fixes which one wins. Together they give this order:
    // goal before retire, retire before death, death before time-out, time-out before halted,
    // halted before the processed end. The cover beats a boss presentation, which in turn beats
    // both a clear and a death.
    const Case cases[] = {
        {"nothing set", [](GameStatusFlags&) {}, S::Playing},
        {"cover shown wins over everything",
         [](GameStatusFlags& f) {
             f.blockPanelShown = true;
             f.goalFlag = true;
             f.bossAnimeCount = 2;
         },
         S::Pause},
        {"boss presentation during a clear",
         [](GameStatusFlags& f) {
             f.bossAnimeCount = 1;
             f.goalFlag = true;
         },
         S::BossAnime},
        {"boss presentation during a death",
         [](GameStatusFlags& f) {
             f.bossAnimeCount = 1;
             f.nowHp = 0;
         },
         S::BossAnime},
        {"not begun, dead and out of time",
         [](GameStatusFlags& f) {
             // Before the start neither death nor a used-up time limit counts.
             f.startFlag = false;
             f.nowHp = 0;
             f.timeCount = 300;
         },
         S::BeforeStart},
        {"normal stage: at the top", [](GameStatusFlags& f) { f.playerY = f.stageTop; }, S::GameClear},
        {"normal stage: just below the top", [](GameStatusFlags& f) { f.playerY = f.stageTop - 0.5f; },
         S::Playing},
        {"boss stage: the top is no clear",
         [](GameStatusFlags& f) {
             // Even 10 above the top, height does not clear a boss stage; only the boss's death or
             // the goal flag does.
             f.bossStage = true;
             f.playerY = f.stageTop + 10;
         },
         S::Playing},
        {"boss stage: the boss is dead",
         [](GameStatusFlags& f) {
             f.bossStage = true;
             f.killBossFlag = true;
         },
         S::GameClear},
        {"normal stage: a dead boss counts for nothing", [](GameStatusFlags& f) { f.killBossFlag = true; },
         S::Playing},
        {"goal",
         [](GameStatusFlags& f) {
             f.goalFlag = true;
             f.retireFlag = true;
         },
         S::GameClear},
        {"retire wins over death",
         [](GameStatusFlags& f) {
             f.retireFlag = true;
             f.nowHp = 0;
         },
         S::Retire},
        {"death wins over time-out",
         [](GameStatusFlags& f) {
             f.nowHp = 0;
             f.timeCount = 300;
         },
         S::Hp0},
        {"dying with hit points raised again",
         [](GameStatusFlags& f) {
             // Once dying has begun, 50 hit points do not bring the player back to Playing.
             f.dying = true;
             f.nowHp = 50;
         },
         S::Hp0},
        {"time used up",
         [](GameStatusFlags& f) {
             // The limit is reached when the count equals it: 300 of 300 is over, 299 is not.
             f.timeCount = 300;
             f.stopFlag = true;
         },
         S::TimeOver},
        {"one tick left", [](GameStatusFlags& f) { f.timeCount = 299; }, S::Playing},
        {"halted",
         [](GameStatusFlags& f) {
             f.stopFlag = true;
             f.saveFlag = true;
         },
         S::Stop},
        {"the end processed", [](GameStatusFlags& f) { f.saveFlag = true; }, S::Default},
    };
    for (const Case& c : cases) {
        // A fresh baseline for each case, so no flag leaks into the next one.
        GameStatusFlags f = playing();
        c.set(f);
        EXPECT_EQ(GameStatusRule(f), c.expected) << c.what;
    }
}

TEST(GameStatus, ReadThroughTheControllerOnEveryCall) {
    play_test::BareStage stage;
    GameController& gc = *stage.gc;
    Player player(0, 100);
    gc.PlayerData = &player;
    EXPECT_EQ(gc.NowGameStatus(), S::BeforeStart);
    gc.startFlag = true;
    // The count starts now, so it is far from the limit of 300 and cannot cause a time-out here.
    gc.TimeLimitTimer.emplace(Timer::Now(), GameController::TIME_COUNT);
    gc.timeLimit = 300;
    stage.playerAt(400);
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    EXPECT_FALSE(gc.IsGameEnd());

    // The top of a 5-section stage: 150 + 5 x (1334 - 300).
    stage.playerAt(150 + 5 * 1034);
    // Reaching the top exactly is enough: 150 + 5170 = 5320.
    EXPECT_EQ(gc.NowGameStatus(), S::GameClear);
    EXPECT_TRUE(gc.IsGameEnd());
    // Back below the top, since a clear would outrank the death and halt checked next.
    stage.playerAt(400);

    player.NowHp = 0;
    EXPECT_EQ(gc.NowGameStatus(), S::Hp0);
    player.NowHp = 10;
    // With 10 hit points left, the status can only come from this timer: while it is set, the
    // controller reports the player as dying.
    gc.gameOverProcessTimer.emplace(100.0f);
    EXPECT_EQ(gc.NowGameStatus(), S::Hp0);
    gc.gameOverProcessTimer.reset();

    gc.bossAnimeCount = 1;
    // A boss presentation already counts as the end of the game, although the player is alive and
    // below the top.
    EXPECT_TRUE(gc.IsGameEnd());
    gc.bossAnimeCount = 0;
    gc.StopFlag = true;
    EXPECT_EQ(gc.NowGameStatus(), S::Stop);
    // A halt is not an end, so code asking IsGameEnd() sees a halted game as still in progress.
    EXPECT_FALSE(gc.IsGameEnd());

    // A newly created object is active, so assigning it as the cover is enough to turn Stop into
    // Pause.
    auto* cover = eng::GameObject::Create("BlockPanel");
    gc.BlockPanel = cover;
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    // Hiding the cover uncovers the halt again without any other call, because the status is
    // worked out from the flags each time and not stored.
    cover->SetActive(false);
    EXPECT_EQ(gc.NowGameStatus(), S::Stop);
}
