#pragma once
// Synthesises one placeholder sound as mono samples in -1..1.
#include <vector>

#include "tools/soundgen/SoundManifest.h"

namespace soundgen {

constexpr int kSampleRate = 22050;

/// The samples of a sound (seconds × kSampleRate of them); throws ManifestError for a bad option.
std::vector<float> Synthesise(const SoundEntry& entry);

}  // namespace soundgen
