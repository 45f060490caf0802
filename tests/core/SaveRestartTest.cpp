// Progress survives a restart of the program: each run is its own process on one data folder, running the
// real engine headless around SaveData as the game does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "SaveTestSupport.h"

using namespace save_test;

namespace {

constexpr int64_t kFirstStart = 1798761600000;  // 2027-01-01 00:00 UTC

/// Runs body in a child process and returns its exit status (0: every check held).
int runProcess(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "run failed: %s\n", e.what());
        }
        std::fflush(nullptr);
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// One start of the game: the engine on the data folder, the master data, the store.
struct GameRun {
    explicit GameRun(const fs::path& dir, int64_t startMs)
        : engine(options(dir, startMs)), db(dir / "fixture.db"), app(db), save(db, app) {}
    static eng::EngineOptions options(const fs::path& dir, int64_t startMs) {
        eng::EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.assetsDir = ZOMBIE_TEST_ASSETS;
        o.fakeClockStartMs = startMs;
        return o;
    }
    eng::Engine engine;
    DbData db;
    FakeAppData app;
    SaveData save;
};

/// Counts failed checks of a child run and names them on stderr.
struct Checks {
    int failed = 0;
    void operator()(bool ok, const char* what) {
        if (ok) return;
        ++failed;
        std::fprintf(stderr, "check failed: %s\n", what);
    }
};

class SaveRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "zombie-restart-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        BuildMasterData(dir / "fixture.db");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SaveRestartTest, ProgressSurvivesARestartOfTheProgram) {
    int first = runProcess([&] {
        GameRun run(dir, kFirstStart);
        SaveData& s = run.save;
        s.CheckVersion();
        s.StaminaHealTime();
        s.SetTextSpeed(30);      // an option, flushed by the engine when the program quits
        s.AutoSaveFlag = false;  // stage 1-1 is played and cleared
        s.ChangePossessionWeapon(MachineGun, 1, 1);
        s.ChangeRareItem(1, 1);
        s.ChangeHighScore(1, 1, 4321);
        s.Commit();
        s.AutoSaveFlag = true;
        eng::Prefs::Instance().Save();
        s.AutoSaveFlag = false;  // stage 1-2 is left by quitting the program
        s.ChangePossessionWeapon(Hammer, 1, 1);
        s.RollBack();
        s.AutoSaveFlag = true;
        return 0;  // the engine shuts down here
    });
    ASSERT_EQ(first, 0);

    int second = runProcess([&] {
        GameRun run(dir, kFirstStart + 3600000);
        SaveData& s = run.save;
        Checks check;
        s.CheckVersion();
        check(s.nowVersion == 1, "the stored version is 1");
        check(s.PossessionWeapons().count(MachineGun) == 1, "the weapon of the cleared stage is owned");
        check(s.GetPossessionBullet(MachineGun) == -1, "with its unlimited stock");
        check(s.PossessionWeapons().count(Hammer) == 0, "the weapon of the left stage is not");
        check(s.IsGetRareItem(1, 1), "the rare item of the cleared stage is taken");
        check(s.HighScores()[0][0] == 4321, "the high score is kept");
        check(s.TextSpeed() == 30, "the option is kept");
        check(s.StaminaHealTime() == kFirstStart, "the stamina base time is the first start's");
        return check.failed;
    });
    EXPECT_EQ(second, 0);
}

TEST_F(SaveRestartTest, AKilledProgramLosesOnlyWhatWasNotFlushed) {
    int first = runProcess([&] {
        GameRun run(dir, kFirstStart);
        SaveData& s = run.save;
        s.ChangeHighScore(2, 1, 99);
        s.SetUserExp(1234);
        eng::Prefs::Instance().Save();
        s.SetControllerPosition(1);  // after the last flush
        std::fflush(nullptr);
        _exit(0);  // killed: no shutdown
        return 1;
    });
    ASSERT_EQ(first, 0);

    int second = runProcess([&] {
        GameRun run(dir, kFirstStart);
        SaveData& s = run.save;
        Checks check;
        check(s.HighScores()[1][0] == 99, "the flushed score is kept");
        check(s.UserExp() == 1234, "the flushed experience is kept");
        check(s.ControllerPosition() == 0, "the change after the last flush is lost");
        return check.failed;
    });
    EXPECT_EQ(second, 0);
}

}  // namespace
