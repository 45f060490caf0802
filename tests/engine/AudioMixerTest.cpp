#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudio.h"
#include "engine/resources/DataError.h"
#include "tests/engine/AudioTestFiles.h"

namespace {

// The mixer backend on SDL's dummy sound driver: real decoding and channels, nothing heard.
TEST(AudioMixer, DecodesAndDrivesChannelsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<eng::MixerAudio> mixer;
    try {
        mixer = std::make_unique<eng::MixerAudio>();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    audiotest::TempAssets assets;
    audiotest::WriteWav(assets.resource("Beep.wav"), 1.0);
    audiotest::writeFile(assets.resource("Bad.wav"), "RIFF????WAVEjunk");
    eng::AudioClip clip("Beep", 1.0, 8000);
    mixer->Prepare(clip, assets.resource("Beep.wav"));
    ASSERT_TRUE(clip.backendData);
    eng::AudioClip bad("Bad", 1.0);
    EXPECT_THROW(mixer->Prepare(bad, assets.resource("Bad.wav")), eng::DataError);

    int plain = mixer->Start(clip, 0, false, 1, 1);
    int looped = mixer->Start(clip, 0.5, true, 0.5f, 0.5f);  // the tail first, then the whole clip looping
    ASSERT_GE(plain, 0);
    ASSERT_GE(looped, 0);
    EXPECT_NE(plain, looped);
    EXPECT_EQ(mixer->activeVoices(), 2);
    mixer->Pause(plain);
    mixer->SetVolume(plain, 0.2f);
    mixer->Update();
    EXPECT_EQ(mixer->activeVoices(), 2);  // a paused channel is kept
    mixer->Resume(plain);
    mixer->Stop(plain);
    mixer->Stop(plain);
    mixer->Stop(123456);
    EXPECT_EQ(mixer->activeVoices(), 1);
    EXPECT_EQ(mixer->Start(clip, 5.0, false, 1, 1), -1);  // past the end of a one-shot: nothing to play
    eng::AudioClip undecoded("Raw", 1.0);
    EXPECT_EQ(mixer->Start(undecoded, 0, false, 1, 1), -1);
}

}  // namespace
