#pragma once
// Length and format of a sound file, read from its headers without decoding it (the silent
// backend knows how long a clip plays without any audio device).
#include <filesystem>

namespace eng {

struct AudioFileInfo {
    /// Seconds of sound.
    double length = 0;
    int frequency = 0;
    int channels = 0;
};

/// Reads a RIFF WAVE or Ogg Vorbis file's headers; throws DataError naming the file when it is
/// neither, or its headers are damaged.
AudioFileInfo ReadAudioFileInfo(const std::filesystem::path& file);

}  // namespace eng
