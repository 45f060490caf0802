#pragma once
// Writes 16-bit mono PCM WAV files, through a temporary file renamed into place.
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// Samples in -1..1 at rate Hz; false (errno-style message in error) when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
              std::string& error);

}  // namespace soundgen
