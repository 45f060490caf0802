// Music and effects by clip name on the silent audio backend: restart and pause-stop rules, effect
// volumes, loading by sub-folder, and what a missing clip does.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "core/ArgumentError.h"
#include "engine/core/Log.h"

namespace {

struct Sound : ::testing::Test {
    GameHarness g{false};
    SoundManager* sound = g.AddSoundManager();
    eng::AudioSource& bgm() { return *sound->BgmSource(); }
    void SetUp() override {
        ASSERT_TRUE(sound->LoadBgm("Common"));
        ASSERT_TRUE(sound->LoadBgm("Game"));
    }
};

TEST_F(Sound, PlayBgmRestartsOnlyWhenAskedOrStopped) {
    struct Step {
        const char* name;
        bool restart;
        const char* expectPlaying;
        bool fromStart;
    };
    const Step steps[] = {
        {"Common", false, "Common", true},   // nothing plays: starts
        {"Game", false, "Common", false},    // another track plays, no restart: nothing changes
        {"Common", false, "Common", false},  // the same track, no restart: keeps its position
        {"Common", true, "Common", true},    // restart: from the beginning
        {"Game", true, "Game", true},        // restart switches the track
    };
    for (const auto& s : steps) {
        g.h.Seconds(1);
        float before = bgm().time();
        sound->PlayBGM(s.name, s.restart, std::nullopt, "S5");
        g.h.Frames(1);
        EXPECT_TRUE(sound->IsPlayBgm(s.expectPlaying)) << s.name << " restart " << s.restart;
        if (s.fromStart)
            EXPECT_LT(bgm().time(), 0.2f) << s.name;
        else
            EXPECT_GT(bgm().time(), before) << s.name;
    }
}

TEST_F(Sound, APausedTrackStopsOnlyWithThePauseStopFlag) {
    sound->PlayBGM("Common");
    g.h.Frames(3);
    sound->PauseBGM(false);
    EXPECT_TRUE(sound->IsPause());
    EXPECT_TRUE(bgm().isPaused());
    sound->StopBGM(false);
    EXPECT_TRUE(bgm().isPaused());  // not playing: StopBGM(false) leaves it
    sound->StopBGM(true);
    EXPECT_FALSE(bgm().isPaused());
    EXPECT_FALSE(bgm().isPlaying());

    sound->PlayBGM("Common");
    g.h.Frames(3);
    float at = bgm().time();
    sound->PauseBGM("Common", false);
    g.h.Frames(3);
    sound->ResumBGM();
    EXPECT_FALSE(sound->IsPause());
    EXPECT_TRUE(sound->IsPlayBgm("Common"));
    EXPECT_NEAR(bgm().time(), at, 0.05f);  // goes on where it was paused
    // A stopped track is not paused by a pause without force.
    sound->StopBGM(true);
    sound->PauseBGM(false);
    EXPECT_FALSE(sound->IsPause());
}

TEST_F(Sound, EffectsRestartVolumeAndSubFolders) {
    sound->PlaySE("ButtonPress");
    eng::AudioSource* se = sound->SeSource("ButtonPress");
    ASSERT_TRUE(se);
    EXPECT_TRUE(sound->IsPlaySe("ButtonPress"));
    g.h.Frames(1);
    float t = se->time();
    EXPECT_GT(t, 0.0f);
    sound->PlaySE("ButtonPress", false, 0, false);
    EXPECT_EQ(se->time(), t);  // playing, no restart: untouched
    sound->PlaySE("ButtonPress", false, 0.5f, true);
    EXPECT_EQ(se->time(), 0.0f);  // again from the start, after the delay
    EXPECT_TRUE(se->isPlaying());

    sound->StopSe();
    sound->ChangeSeVolume(0.5f);  // nothing plays: no source changes now
    EXPECT_EQ(se->volume, 1.0f);
    sound->PlaySE("ButtonPress");
    EXPECT_EQ(se->volume, 0.5f);

    sound->PlaySE("OpenDoor", false, 0, true, "S5/Gimmick");  // loaded from a sub-folder...
    EXPECT_TRUE(sound->IsContainsSe("OpenDoor"));
    sound->StopSe("OpenDoor");
    sound->PlaySE("OpenDoor");  // ...found later by its bare name
    EXPECT_TRUE(sound->IsPlaySe("OpenDoor"));
}

TEST_F(Sound, AMissingClipIsAnArgumentErrorThatEndsTheRoutine) {
    try {
        sound->PlayBGM("NoSuchMusic");
        FAIL() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.Message, "BGM file [NoSuchMusic] is not found.");
        EXPECT_EQ(e.ParamName, "name");
    }
    EXPECT_THROW(sound->PlaySE("NoSuchEffect"), ArgumentError);
    EXPECT_FALSE(sound->LoadSe("NoSuchEffect"));

    // Inside a step routine the error is logged and the routine ends; the frames go on.
    bool after = false;
    struct Owner : eng::Component {};
    auto* owner = eng::GameObject::Create("Owner")->AddComponent<Owner>();
    auto routine = [](SoundManager* s, bool& reached) -> eng::Routine {
        co_await eng::Wait::NextFrame();
        s->PlaySE("NoSuchEffect");
        reached = true;
    };
    int errors = eng::Log::ErrorCount();
    auto handle = owner->StartCoroutine(routine(sound, after));
    g.h.Frames(3);
    EXPECT_FALSE(handle.running());
    EXPECT_FALSE(after);
    EXPECT_GT(eng::Log::ErrorCount(), errors);
}

TEST_F(Sound, LoadGroupsRunOnceAndReportWhenDone) {
    std::vector<std::string> paths{"Sounds/BGM/Title", "Sounds/BGM/Boss"};
    sound->StartCoroutine(sound->LoadAsyncAll("Test", paths, true));
    EXPECT_FALSE(sound->IsLoadedAsyncDict.at("Test"));
    sound->StartCoroutine(sound->LoadAsyncAll("Test", paths, true));  // already started: nothing more
    ASSERT_TRUE(g.h.RunUntil([&] { return sound->IsLoadedAsyncDict.at("Test"); }, 20));
    EXPECT_TRUE(sound->IsContainsBgm("Title"));
    EXPECT_TRUE(sound->IsContainsBgm("Boss"));
}

TEST_F(Sound, VolumeChangesAndFades) {
    sound->ChangeBGMVolume(0.4f);
    EXPECT_EQ(bgm().volume, 0.4f);
    sound->PlayBGM("Common");
    EXPECT_EQ(bgm().volume, 0.4f);
    sound->ChangeBGMVolume(0.0f, 1.0f);  // tweened while music plays
    EXPECT_EQ(sound->BgmVolume, 0.0f);
    g.h.Seconds(1.2);
    EXPECT_NEAR(bgm().volume, 0.0f, 0.01f);

    sound->BgmVolume = 0.8f;
    sound->FadeInBGM("Game", 1.0f);
    EXPECT_TRUE(sound->IsPlayBgm("Game"));
    g.h.Seconds(1.2);
    EXPECT_NEAR(bgm().volume, 0.8f, 0.01f);
    bool faded = false;
    sound->FadeOutBGM(0.5f, [&] { faded = true; });
    g.h.Seconds(0.8);
    EXPECT_TRUE(faded);
    EXPECT_FALSE(sound->IsPlayBGM());
}

}  // namespace
