// soundgen MANIFEST OUTDIR: synthesises every sound of the manifest into OUTDIR/<path>.wav.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "tools/soundgen/SoundManifest.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/WavWriter.h"

// Returns 2 for a wrong argument count and 1 for a failed run.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen MANIFEST OUTDIR\n");
        return 2;
    }
    try {
        auto entries = soundgen::ReadManifest(argv[1]);
        std::filesystem::path out = argv[2];
        // Each sound is written before the next is synthesised, so a failure ends the run but
        // leaves the earlier files in place.
        for (const auto& s : entries) {
            auto samples = soundgen::Synthesise(s);
            std::string error;
            // Appending to the string keeps dots in the path, so a.b becomes a.b.wav.
            if (!soundgen::WriteWav(out / (s.path + ".wav"), samples, soundgen::kSampleRate, error)) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                return 1;
            }
        }
        std::printf("soundgen: %zu sounds written to %s\n", entries.size(), out.string().c_str());
    } catch (const std::exception& e) {
        // A bad option thrown by Synthesise also lands here, so the message names the manifest.
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
