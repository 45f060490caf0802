/*
 * Drives one AudioSource through play, pause, delay, loop, one-shots and distance fading, using
 * the silent backend so that nothing is heard. Clips are made from just a name and a length, and
 * time moves only as the harness steps frames. The tests compare two views: what the source
 * reports about itself, and how many voices the backend holds. The two differ on purpose, since a
 * delayed source counts as playing without a voice and a one-shot holds a voice without making the
 * source count as playing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/HeadlessHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using eng::AudioClip;
using eng::AudioSource;
using eng::GameObject;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // Comes first because the object and its component are created in the running engine.
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    GameObject* obj = GameObject::Create("Speaker");
    AudioSource* src = obj->AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> twoSeconds = std::make_shared<AudioClip>("Two", 2.0);
    // Counts voices across the backend, one-shots included, not just the main clip of this source.
    int voices() { return eng::AudioSystem::Current()->backend().activeVoices(); }
    void SetUp() override { src->clip = twoSeconds; }
};

TEST_F(AudioSourceTest, PlayPauseResumeRestartAndStop) {
    EXPECT_STREQ(eng::AudioSystem::Current()->backend().name(), "silent");
    src->Play();
    h.Seconds(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 1, 1e-4);
    EXPECT_EQ(voices(), 1);
    src->Pause();
    h.Seconds(1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    // The second that passed while paused is not counted.
    EXPECT_NEAR(src->time(), 1, 1e-4);
    src->Play();  // a paused source goes on where it stood
    h.Seconds(0.5);
    EXPECT_NEAR(src->time(), 1.5, 1e-4);
    src->Play();  // a playing one starts again
    h.Seconds(0.5);
    EXPECT_NEAR(src->time(), 0.5, 1e-4);
    src->Pause();
    src->UnPause();
    h.Frames(3);
    // Pause and UnPause without a frame between lose nothing: 0.5 s plus three frames of 1/30 s is
    // 0.6.
    EXPECT_NEAR(src->time(), 0.6, 1e-4);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
    h.Frames(1);
    EXPECT_EQ(voices(), 0);
}

TEST_F(AudioSourceTest, DelayedPlayWaitsCountingAsPlaying) {
    src->PlayDelayed(0.5f);
    h.Seconds(0.4);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
    EXPECT_EQ(voices(), 0);
    h.Seconds(0.6);
    // One second after the call, 0.5 s went on the wait and 0.5 s on the clip.
    EXPECT_NEAR(src->time(), 0.5, 1e-4);
    EXPECT_EQ(voices(), 1);
    src->PlayDelayed(1);  // restarts from the beginning after the wait; the old sound ends now
    h.Frames(1);
    EXPECT_EQ(src->time(), 0);
    EXPECT_EQ(voices(), 0);
}

TEST_F(AudioSourceTest, AOneShotClipEndsByItselfAndALoopWraps) {
    src->Play();
    h.Seconds(2.1);
    EXPECT_FALSE(src->isPlaying());
    // A finished clip goes back to time 0; it does not stay at its 2 s end.
    EXPECT_EQ(src->time(), 0);
    EXPECT_EQ(voices(), 0);
    src->loop = true;
    src->Play();
    h.Seconds(4.5);
    EXPECT_TRUE(src->isPlaying());
    // 4.5 s into a looping 2 s clip is two full passes and 0.5 s of the third.
    EXPECT_NEAR(src->time(), 0.5, 1e-3);
    EXPECT_EQ(voices(), 1);
    src->pitch = 0.5f;  // half speed: one second of play is half a second of the clip
    h.Seconds(1);
    EXPECT_NEAR(src->time(), 1.0, 1e-3);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    auto blip = std::make_shared<AudioClip>("Blip", 0.5);
    src->PlayOneShot(blip);
    h.Frames(3);
    src->PlayOneShot(blip, 0.5f);
    h.Frames(1);
    EXPECT_EQ(src->oneShotCount(), 2);
    EXPECT_EQ(voices(), 2);
    EXPECT_FALSE(src->isPlaying());
    h.Seconds(0.45);
    // The first blip has passed its 0.5 s; the second, started three frames later, has not ended.
    EXPECT_EQ(src->oneShotCount(), 1);
    src->Play();
    src->PlayOneShot(blip);
    h.Frames(1);
    // One voice for the main clip, one for the blip still sounding and one for the new blip.
    EXPECT_EQ(voices(), 3);
    src->Stop();
    EXPECT_EQ(src->oneShotCount(), 0);
    // Stop releases the voices at once, one-shots included, with no frame needed in between.
    EXPECT_EQ(voices(), 0);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysAgain) {
    src->playOnAwake = true;
    src->Play();
    h.Seconds(0.5);
    obj->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(voices(), 0);
    int warnings = eng::Log::WarningCount();
    src->Play();  // refused while inactive
    EXPECT_EQ(eng::Log::WarningCount(), warnings + 1);
    EXPECT_FALSE(src->isPlaying());
    // With playOnAwake set, activation starts the clip from 0 immediately; the checks that follow
    // do not step a frame.
    obj->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
    src->clip = std::make_shared<AudioClip>("Other", 1.0);  // another clip while playing stops the source
    h.Frames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeShapeWhatIsHeardNotTheTime) {
    src->volume = 0.8f;
    src->Play();
    h.Frames(1);
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.8f);
    src->mute = true;
    h.Seconds(1);
    EXPECT_EQ(src->effectiveVolume(), 0);
    // One frame from before the mute plus the muted second: muting leaves the clock running.
    EXPECT_NEAR(src->time(), 1 + 1 / 30.0, 1e-4);
    src->mute = false;
    eng::AudioListener::SetVolume(0.5f);
    // Source and listener volumes multiply: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(src->effectiveVolume(), 0.4f);
}

TEST_F(AudioSourceTest, RollOffIsLinearFromMinToMaxDistance) {
    src->spatialBlend = 1;
    src->minDistance = 100;
    src->maxDistance = 500;
    src->Play();
    h.Frames(1);
    EXPECT_FLOAT_EQ(src->attenuation(), 1);  // no listener: nothing fades
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<eng::AudioListener>();
    // If depth counted, x 1100 would be about 100.5 away, beyond minDistance, and the second case
    // would fall below 1.
    camera->transform().SetPosition({1000, 50, -10});  // the camera's depth plays no part
    struct Case {
        float x, blend, expected;
    };
    // With the listener at x 1000, x 1300 is 300 away: 1 - (300 - 100) / (500 - 100) = 0.5. Blend
    // mixes that with full volume, so 0.5 gives 0.75 and 0 gives 1 at any distance. The case at
    // 700 shows that the side does not matter.
    for (const Case& c :
         {Case{1000, 1, 1}, Case{1100, 1, 1}, Case{1300, 1, 0.5f}, Case{700, 1, 0.5f}, Case{1400, 1, 0.25f},
          Case{1500, 1, 0}, Case{2000, 1, 0}, Case{1300, 0.5f, 0.75f}, Case{2000, 0, 1}}) {
        obj->transform().SetPosition({c.x, 50, 0});
        src->spatialBlend = c.blend;
        h.Frames(1);
        EXPECT_NEAR(src->attenuation(), c.expected, 1e-5f) << "x " << c.x << " blend " << c.blend;
        // Equal to the attenuation only while the source's and the listener's own volumes are 1.
        EXPECT_NEAR(src->effectiveVolume(), c.expected, 1e-5f);
    }
}

}  // namespace
