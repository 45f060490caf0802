/*
 * Loads sound clips by resource path, without extension, and checks what comes back for good,
 * missing and damaged files. Most tests write small files into a temporary assets folder, start a
 * harness on it and then load directly, asynchronously or through a template. A missing file gives
 * a null clip, whereas a damaged one throws a DataError naming the file. The last test reads the
 * project's sound manifest and loads the listed clips from the test assets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/Transform.h"
#include "tests/engine/AudioTestFiles.h"

using eng::AudioClip;
using eng::Resources;

namespace {

TEST(AudioClip, WavAndOggLoadByPathNamedAfterTheirFile) {
    // Declared before the harness, so it is destroyed after it and the folder outlives the engine
    // that reads from it.
    audiotest::TempAssets assets;
    audiotest::WriteWav(assets.resource("Sounds/SE/Beep.wav"), 0.5);
    audiotest::WriteOgg(assets.resource("Sounds/BGM/S5/Song.ogg"), 3);
    eng::HeadlessHarness h{assets.dir()};
    auto beep = Resources::Load<AudioClip>("Sounds/SE/Beep");
    auto song = Resources::Load<AudioClip>("Sounds/BGM/S5/Song");
    ASSERT_TRUE(beep && song);
    EXPECT_EQ(beep->name, "Beep");
    EXPECT_EQ(beep->path, "Sounds/SE/Beep");
    EXPECT_NEAR(beep->length(), 0.5, 1e-6);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(song->name, "Song");
    // The length comes from the last page's granule position over the sample rate: 132300 / 44100
    // = 3 s. The file holds no real audio.
    EXPECT_NEAR(song->length(), 3, 1e-6);
    EXPECT_EQ(song->channels(), 2);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/SE/Beep"), beep);  // cached
    EXPECT_EQ(Resources::List("Sounds/SE"), std::vector<std::string>{"Sounds/SE/Beep"});
}

TEST(AudioClip, MissingFilesGiveNothingAndDamagedOnesNameTheFile) {
    audiotest::TempAssets assets;
    audiotest::writeFile(assets.resource("Sounds/SE/Noise.wav"), "not a sound at all");
    // The explicit length of 22 keeps the embedded zero bytes, which would otherwise end the
    // string. The format chunk announces 16 bytes, but only 2 follow.
    audiotest::writeFile(assets.resource("Sounds/SE/Cut.wav"),
                         std::string("RIFF\x10\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22));
    // A 26-byte Ogg page header, then one segment of 0x13 bytes that starts with OpusHead. The
    // container is recognized, so the error has to come from the codec check.
    audiotest::writeFile(assets.resource("Sounds/SE/Opus.ogg"),
                         std::string("OggS\0\2", 6) + std::string(20, '\0') +
                             std::string("\1\x13OpusHead", 11) + std::string(30, '\0'));
    eng::HeadlessHarness h{assets.dir()};
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/SE/Nothing"), nullptr);
    // A path leading out of the resources folder gives null like a missing file, not an exception.
    EXPECT_EQ(Resources::Load<AudioClip>("../outside"), nullptr);
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {Case{"Sounds/SE/Noise", "Noise.wav: is neither a WAV nor an Ogg file"},
                          Case{"Sounds/SE/Cut", "Cut.wav: WAV format chunk is too short"},
                          Case{"Sounds/SE/Opus", "Opus.ogg: not an Ogg Vorbis stream"}}) {
        try {
            Resources::Load<AudioClip>(c.path);
            ADD_FAILURE() << c.path;
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, AsyncLoadsFinishOnTheNextFrame) {
    audiotest::TempAssets assets;
    audiotest::WriteWav(assets.resource("Sounds/SE/Late.wav"), 0.25);
    eng::HeadlessHarness h{assets.dir()};
    auto req = Resources::LoadAsync<AudioClip>("Sounds/SE/Late");
    auto missing = Resources::LoadAsync<AudioClip>("Sounds/SE/Never");
    // The request stays open until a frame is stepped, even for a file this small.
    EXPECT_FALSE(req->isDone);
    h.Frames(1);
    ASSERT_TRUE(req->isDone && req->asset);
    EXPECT_EQ(req->asset->name, "Late");
    // A missing file also finishes its request, so callers waiting on isDone must still test the
    // asset for null.
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);
}

TEST(AudioClip, TemplatesNameClipsAndAMissingOneIsLogged) {
    audiotest::TempAssets assets;
    audiotest::WriteWav(assets.resource("Sounds/SE/Boom.wav"), 0.4);
    eng::HeadlessHarness h{assets.dir()};
    // The counter runs on across the log, so the test compares against its value from before the
    // parse.
    int errors = eng::Log::ErrorCount();
    auto tmpl = eng::Template::Parse(
        R"({"name": "Bomb", "children": [
             {"name": "Se", "components": [{"type": "AudioSource", "clip": "Sounds/SE/Boom", "playOnAwake": false,
                                            "spatialBlend": 1, "maxDistance": 900}]},
             {"name": "Gone", "components": [{"type": "AudioSource", "clip": "Sounds/SE/Nope"}]}]})",
        "Templates/Bomb.json");
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);  // the missing clip, named with file, object and field
    auto* bomb = tmpl->Instantiate();
    auto* se = bomb->transform().Find("Se")->gameObject().GetComponent<eng::AudioSource>();
    ASSERT_TRUE(se->clip);
    EXPECT_EQ(se->clip->name, "Boom");
    EXPECT_FALSE(se->isPlaying());
    EXPECT_FLOAT_EQ(se->maxDistance, 900);
    // The component is still created, only without a clip; a bad clip path does not fail the whole
    // template.
    EXPECT_EQ(bomb->transform().Find("Gone")->gameObject().GetComponent<eng::AudioSource>()->clip, nullptr);
}

TEST(AudioClip, EveryPlaceholderSoundOfTheManifestIsBuilt) {
    std::ifstream manifest(std::string(ZOMBIE_SOURCE_DIR) + "/assets/sounds.manifest");
    ASSERT_TRUE(manifest);
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    int count = 0;
    for (std::string line; std::getline(manifest, line);) {
        // Cuts the line at '#'. Without one, find gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string path, kind;
        double seconds = 0;
        // Blank lines, comment lines and lines lacking a path, kind or number of seconds are
        // skipped.
        if (!(words >> path >> kind >> seconds)) continue;
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip) << path;
        // For a path without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path
        // is the name.
        EXPECT_EQ(clip->name, path.substr(path.rfind('/') + 1));
        EXPECT_NEAR(clip->length(), seconds, 1e-3) << path;
        ++count;
    }
    // Keeps the test from passing when the loop has matched few lines or none.
    EXPECT_GE(count, 16 + 36);
}

}  // namespace
