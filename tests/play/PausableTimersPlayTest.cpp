// A stage object's registered timers through the pause protocol: they stop with play and go on where they
// stopped at the resume, stay stopped when the app comes back from the background until the resume
// button, and a resume after a scene change that destroyed the object while paused leaves it alone.
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "gimmicks/PauseGimmick.h"
#include "player/Player.h"
#include "tests/play/PlayTestSupport.h"

namespace {

/// A gimmick kind that only registers its timers: its base pauses them and hands in their resume.
class Rattle : public PauseGimmick {
public:
    Timer beat{1000.0f};
    std::optional<Timer> shake;  // made during play
    Rattle() { pausableTimers.Add(beat, shake); }
    /// Registers a timer owned elsewhere, to see what a resume reaches once this object is gone.
    void Watch(Timer& timer) { pausableTimers.Add(timer); }
};

struct TimersStage : play_test::BareStage {
    Player player{0, 100};
    TimersStage() {
        gc->BlockPanel = eng::GameObject::Create("BlockPanel");
        gc->BlockPanel->SetActive(false);
        gc->PlayerData = &player;
        gc->startFlag = true;
        gc->TimeLimitTimer.emplace(GameController::TIME_COUNT);
        gc->timeLimit = 300;
        playerAt(400);
    }
    Rattle* rattle() {
        auto* r = eng::GameObject::Create("Rattle")->AddComponent<Rattle>();
        r->gameController = gc;
        harness.Frames(1);  // its first frame subscribes it to the broadcast
        return r;
    }
    void advance(double ms) { harness.clock().AdvanceMs(ms); }
};

TEST(PausableTimers, StopWithPlayAndGoOnWhereTheyStoppedAtTheResume) {
    TimersStage s;
    GameController& gc = *s.gc;
    Rattle* r = s.rattle();
    r->shake.emplace(1000.0f);
    s.advance(300);
    const int64_t beat = r->beat.ElapsedMs(), shake = r->shake->ElapsedMs();

    gc.pause(true);
    EXPECT_TRUE(r->beat.IsPause());
    EXPECT_TRUE(r->shake->IsPause());
    s.harness.Seconds(3);
    gc.restart();
    EXPECT_TRUE(gc.PauseRestartAction.empty());
    EXPECT_FALSE(r->beat.IsPause());
    EXPECT_EQ(r->beat.ElapsedMs(), beat) << "the paused span does not count";
    EXPECT_EQ(r->shake->ElapsedMs(), shake);

    // Made again during play: still registered.
    r->shake = Timer(500.0f);
    s.advance(100);
    gc.pause(true);
    EXPECT_TRUE(r->shake->IsPause());
    s.advance(2000);
    gc.restart();
    EXPECT_EQ(r->shake->ElapsedMs(), 100);

    // Nothing held that runs: nothing waits in the resume list.
    r->shake.reset();
    r->beat.Pause();
    gc.pause(true);
    EXPECT_TRUE(gc.PauseRestartAction.empty());
    gc.restart();
}

TEST(PausableTimers, BackFromTheBackgroundTheyWaitForTheResumeButton) {
    TimersStage s;
    GameController& gc = *s.gc;
    Rattle* r = s.rattle();
    s.advance(200);
    const int64_t beat = r->beat.ElapsedMs();

    s.harness.engine().SetApplicationPaused(true);  // every object hears it, and the controller pauses play
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_TRUE(r->beat.IsPause());
    s.advance(5000);
    s.harness.engine().SetApplicationPaused(false);
    EXPECT_TRUE(r->beat.IsPause()) << "never resumed on the way back";
    s.harness.Seconds(2);
    // Away once more behind the pause panel: paused twice, resumed harmlessly.
    s.harness.engine().SetApplicationPaused(true);
    s.harness.engine().SetApplicationPaused(false);
    EXPECT_TRUE(r->beat.IsPause());

    gc.OnClick_RestartButton();
    EXPECT_FALSE(gc.PauseFlag);
    EXPECT_FALSE(r->beat.IsPause());
    EXPECT_EQ(r->beat.ElapsedMs(), beat);
}

TEST(PausableTimers, AnObjectGoneWithTheSceneWhilePausedIsLeftAloneByTheResume) {
    TimersStage s;
    GameController& gc = *s.gc;
    eng::GameObject::DontDestroyOnLoad(&gc.gameObject());  // the controller and its resume list outlive it
    Rattle* r = s.rattle();
    Timer outside(1000.0f);
    r->Watch(outside);
    eng::Handle<Rattle> rattle(r);

    gc.pause(true);
    ASSERT_TRUE(outside.IsPause());
    ASSERT_FALSE(gc.PauseRestartAction.empty());
    eng::SceneManager::LoadScene("Review");
    s.harness.Frames(1);
    ASSERT_FALSE(rattle) << "destroyed with its scene";
    EXPECT_EQ(gc.PauseButtonAction.count(), 0u) << "it left the broadcast";

    gc.restart();
    EXPECT_TRUE(outside.IsPause()) << "the resume did not reach the destroyed object's timers";
    EXPECT_TRUE(gc.PauseRestartAction.empty());
}

}  // namespace
