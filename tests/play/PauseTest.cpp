// The pause protocol: the broadcast and the one-shot resume list, the controller's own parts, the pause
// panel, the background by status, and quitting.
#include <gtest/gtest.h>

#include <cmath>

#include "core/AppData.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalNotificationSender.h"
#include "engine/platform/Platform.h"
#include "gimmicks/PauseGimmick.h"
#include "play/PlaySeams.h"
#include "player/Player.h"
#include "stage/GamePause.h"
#include "tests/play/PlayTestSupport.h"

using S = ConstValue::GameStatus;

namespace {
/// A pause-aware stage object that freezes its own timer and hands in its resume action.
class Freezer : public GamePause {
public:
    Timer timer{1000.0f};
    // falses counts calls with false. It shows that a resume comes through the list and not as a
    // second broadcast.
    int pauses = 0, resumes = 0, falses = 0;

protected:
    // On a pause it stops its timer and puts the matching restart into the controller's list, so
    // each pause adds one resume and a false adds none.
    void OnGamePause(bool pause) override {
        GamePause::OnGamePause(pause);
        if (!pause) {
            ++falses;
            return;
        }
        ++pauses;
        timer.Pause();
        // The action holds a bare this, so the object must still exist when the list runs.
        gameController->PauseRestartAction.Add([this] {
            ++resumes;
            timer.Restart();
        });
    }
};

// A stage in play with the parts a pause touches: panels, time limit, an enemy timer, a player.
// Tests bend single values to reach another status.
struct PauseStage : play_test::BareStage {
    Player player{0, 100};
    eng::GameObject* cover = nullptr;
    eng::GameObject* panel = nullptr;
    PauseStage() {
        cover = eng::GameObject::Create("BlockPanel");
        // Both panels start hidden, so a shown one later is the work of the call under test.
        cover->SetActive(false);
        panel = eng::GameObject::Create("PausePanel");
        panel->SetActive(false);
        gc->BlockPanel = cover;
        gc->pausePanel = panel;
        gc->PlayerData = &player;
        gc->startFlag = true;
        gc->TimeLimitTimer.emplace(GameController::TIME_COUNT);
        // Must not be 0, which the controller reads as time over instead of playing.
        gc->timeLimit = 300;
        gc->EnemyMgr = std::make_unique<EnemyManager>(*gc, 3);
        // Only section 1 has an enemy timer at first; a later test relies on section 2 having
        // none.
        gc->EnemyMgr->PopTimerList.emplace(1, Timer(4000.0f));
        gc->textController = std::make_unique<TextController>();
        playerAt(400);
    }
    // The controller has to be set before the object's first frame, because that is when it
    // subscribes to the broadcast. Callers run a frame before they pause.
    Freezer* freezer() {
        auto* f = eng::GameObject::Create("Freezer")->AddComponent<Freezer>();
        f->gameController = gc;
        return f;
    }
};
}  // namespace

// Pauses twice and resumes twice to show that the repeats do nothing, then destroys one object and
// checks that the other still takes part.
TEST(Pause, ResumeListRunsOnceAndBroadcastOnlyOnPause) {
    PauseStage stage;
    GameController& gc = *stage.gc;
    Freezer* a = stage.freezer();
    Freezer* b = stage.freezer();
    stage.harness.Frames(1);  // their first frame subscribes them
    ASSERT_TRUE(a->IsSubscribed());

    gc.pause(true);
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_TRUE(gc.TimeLimitTimer->IsPause());
    EXPECT_TRUE(gc.EnemyMgr->PopTimerList.at(1).IsPause());
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(b->pauses, 1);
    gc.pause(true);  // already paused: nothing more
    EXPECT_EQ(a->pauses, 1);

    gc.restart();
    EXPECT_FALSE(gc.PauseFlag);
    EXPECT_EQ(a->resumes, 1);
    EXPECT_EQ(b->resumes, 1);
    EXPECT_TRUE(gc.PauseRestartAction.empty());
    EXPECT_FALSE(gc.TimeLimitTimer->IsPause());
    EXPECT_FALSE(a->timer.IsPause());
    gc.restart();  // nothing left to resume
    EXPECT_EQ(a->resumes, 1);
    EXPECT_EQ(a->falses, 0);

    // A destroyed object leaves the broadcast.
    eng::GameObject::Destroy(&b->gameObject());
    // The destroyed object leaves the broadcast during this frame, so it must run before the next
    // pause.
    stage.harness.Frames(1);
    gc.pause(true);
    EXPECT_EQ(gc.PauseButtonAction.count(), 1u);
    gc.restart();
    // The second resume comes from the new pause. An action left over from the first one would
    // have raised the count further.
    EXPECT_EQ(a->resumes, 2);
}

// While StopFlag is set, restart leaves the stage paused and the time limit stopped. Once the halt
// is lifted, another restart is needed to let play go on.
TEST(Pause, AHaltOutlivesTheResume) {
    PauseStage stage;
    GameController& gc = *stage.gc;
    gc.StopFlag = true;
    gc.pause(true);
    gc.restart();
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_TRUE(gc.TimeLimitTimer->IsPause());
    gc.StopFlag = false;
    gc.restart();
    EXPECT_FALSE(gc.PauseFlag);
}

TEST(Pause, SectionEnteredWhilePausedGetsItsTimerOnResume) {
    PauseStage stage;
    GameController& gc = *stage.gc;
    gc.pause(true);
    // Moves to a section without an enemy timer while everything is stopped, so the resume has to
    // make one as well as restart the old one.
    gc.NowScene = 2;
    gc.restart();
    ASSERT_EQ(gc.EnemyMgr->PopTimerList.count(2), 1u);
    EXPECT_FLOAT_EQ(gc.EnemyMgr->PopTimerList.at(2).ElapMilliseconds, 4002);
}

// Without a controller the object must stay out of the broadcast: its pause handler goes straight
// through gameController and would fail on null.
TEST(Pause, ObjectWithoutControllerLogsAndNeverPauses) {
    PauseStage stage;
    auto* orphan = eng::GameObject::Create("Orphan")->AddComponent<Freezer>();
    int errors = eng::Log::ErrorCount();
    stage.harness.Frames(1);
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(orphan->IsSubscribed());
    stage.gc->pause(true);
    EXPECT_EQ(orphan->pauses, 0);
}

// Each case sets up one status, sends the app to the background and back, and compares panels,
// flag and timer after both steps.
TEST(Pause, BackgroundAndForegroundByStatus) {
    struct Case {
        const char* what;
        void (*set)(PauseStage&);
        S status;
        // Cover, panel and pause flag must be the same after both steps. The last two values are
        // read only in cases with an end-of-stage timer: whether it stands in the background, and
        // whether it still stands afterwards.
        bool coverShown, panelShown, paused, bgTimerPaused, fgTimerPaused;
    };
    // Playing pauses and shows the panels, while a halted stage shows them without the pause flag.
    // A stage already paused is left alone, and an ended one only stops its running end timer.
    const Case cases[] = {
        {"playing", [](PauseStage&) {}, S::Playing, true, true, true, false, false},
        {"playing, paused already", [](PauseStage& s) { s.gc->PauseFlag = true; }, S::Playing, false, false,
         true, false, false},
        {"halted", [](PauseStage& s) { s.gc->StopFlag = true; }, S::Stop, true, true, false, false, false},
        {"clear",
         [](PauseStage& s) {
             s.gc->GoalFlag = true;
             s.gc->clearProcessTimer.emplace(500.0f);
         },
         S::GameClear, false, false, false, true, false},
        {"death",
         [](PauseStage& s) {
             s.player.NowHp = 0;
             s.gc->gameOverProcessTimer.emplace(500.0f);
         },
         S::Hp0, false, false, false, true, false},
        {"time over", [](PauseStage& s) { s.gc->timeLimit = 0; }, S::TimeOver, false, false, false, false,
         false},
    };
    for (const Case& c : cases) {
        PauseStage stage;
        GameController& gc = *stage.gc;
        c.set(stage);
        // The reaction depends on the status, so a setup that misses its status must not go on.
        ASSERT_EQ(gc.NowGameStatus(), c.status) << c.what;
        gc.OnGamePause(true);
        EXPECT_EQ(stage.cover->activeSelf(), c.coverShown) << c.what;
        EXPECT_EQ(stage.panel->activeSelf(), c.panelShown) << c.what;
        EXPECT_EQ(gc.PauseFlag, c.paused) << c.what;
        // Takes whichever end timer the case created, or null when there is none, which skips the
        // timer checks.
        const Timer* t = gc.clearProcessTimer      ? &*gc.clearProcessTimer
                         : gc.gameOverProcessTimer ? &*gc.gameOverProcessTimer
                                                   : nullptr;
        if (t) {
            EXPECT_EQ(t->IsPause(), c.bgTimerPaused) << c.what;
        }
        // Back from the background: the pause panel waits for the resume button.
        gc.OnGamePause(false);
        // Coming back must not hide the panel or resume play; only the clear and death timers go
        // on by themselves.
        EXPECT_EQ(stage.cover->activeSelf(), c.coverShown) << c.what;
        EXPECT_EQ(gc.PauseFlag, c.paused) << c.what;
        if (t) {
            EXPECT_EQ(t->IsPause(), c.fgTimerPaused) << c.what;
        }
    }
}

// The button works by status: halted or already paused it does nothing, playing it pauses. The
// resume button then hides both panels and runs the list once.
TEST(Pause, PauseButtonOnlyWhilePlayingAndResumeButton) {
    PauseStage stage;
    GameController& gc = *stage.gc;
    Freezer* f = stage.freezer();
    stage.harness.Frames(1);
    gc.StopFlag = true;
    gc.OnClick_PauseButton();
    EXPECT_FALSE(gc.PauseFlag);
    EXPECT_EQ(f->pauses, 0);
    gc.StopFlag = false;
    gc.OnClick_PauseButton();
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_EQ(f->pauses, 1);
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    gc.OnClick_PauseButton();  // the status is Pause now
    EXPECT_EQ(f->pauses, 1);

    gc.OnClick_RestartButton();
    EXPECT_FALSE(stage.cover->activeSelf());
    EXPECT_FALSE(stage.panel->activeSelf());
    EXPECT_FALSE(gc.PauseFlag);
    EXPECT_EQ(f->resumes, 1);
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
}

namespace {
// Adds the save data with values that a quit visibly changes, so each case can tell whether the
// stage was ended.
struct QuitStage : PauseStage {
    AppData* app = nullptr;
    QuitStage() {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->AreaId = 1;
        app->StageId = 1;
        // The quit saves whole points, so 7.6 becomes 7. The saved 20 differs from that and stays
        // when the quit does nothing.
        app->Stamina = 7.6f;
        app->SaveData().SetStaminaPoint(20);
        // Starts off, so finding it on afterwards shows that the quit set it.
        app->SaveData().AutoSaveFlag = false;
        // Removes a notification an earlier case may have left, so that notified() reports this
        // quit alone.
        eng::LocalNotificationSender::cancelLocalNotification(1);
    }
    bool notified() const {
        for (auto& n : eng::Platform::Current()->notifications().scheduled())
            if (n.id == 1) return true;
        return false;
    }
};
}  // namespace

// A quit counts for a stage that has started and is not yet cleared. Being paused, halted or in
// the background does not change that.
TEST(Pause, QuitEndsTheStageEvenFromTheBackground) {
    struct Case {
        const char* what;
        void (*set)(QuitStage&);
        bool ends;
    } cases[] = {
        {"playing", [](QuitStage&) {}, true},
        {"in the background while playing", [](QuitStage& s) { s.gc->OnGamePause(true); }, true},
        {"behind the pause panel", [](QuitStage& s) { s.gc->OnClick_PauseButton(); }, true},
        {"halted", [](QuitStage& s) { s.gc->StopFlag = true; }, true},
        {"before play", [](QuitStage& s) { s.gc->startFlag = false; }, false},
        {"after a clear", [](QuitStage& s) { s.gc->GoalFlag = true; }, false},
    };
    for (auto& c : cases) {
        QuitStage stage;
        c.set(stage);
        stage.gc->OnAppQuit();
        EXPECT_EQ(stage.app->SaveData().StaminaPoint(), c.ends ? 7 : 20) << c.what;
        EXPECT_EQ(stage.notified(), c.ends) << c.what;
        EXPECT_EQ(stage.app->SaveData().AutoSaveFlag, c.ends) << c.what;
    }
}

// SwitchCheck must both return the answer and call SwitchValue exactly when it accepts, so the
// test compares the result and the running count of taps.
TEST(Pause, PauseGimmickAcceptsATapNearThePlayerOnItsFloor) {
    PauseStage stage;
    struct Tapped : PauseGimmick {
        int taps = 0;
        void SwitchValue() override { ++taps; }
    };
    auto* g = eng::GameObject::Create("Door")->AddComponent<Tapped>();
    g->floorId = 1;
    // The reach of 300 units is inclusive: 300 is accepted, 300.5 is not. A tap at 100 is near
    // enough but fails because floor 2 is not the gimmick's floor 1.
    struct {
        eng::Vec2 touch;
        int floor;
        bool accepted;
    } cases[] = {{{300, 0}, 1, true}, {{300.5f, 0}, 1, false}, {{0, 100}, 2, false}, {{0, 0}, 1, true}};
    int expected = 0;
    for (auto c : cases) {
        EXPECT_EQ(g->SwitchCheck(c.touch, {0, 0}, c.floor), c.accepted) << c.touch.x << "," << c.touch.y;
        // An accepted case adds 1 and a refused one 0, so a refused tap that still switched would
        // show at once.
        expected += c.accepted;
        EXPECT_EQ(g->taps, expected);
    }
}
