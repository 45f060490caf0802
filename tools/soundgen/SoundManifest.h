#pragma once
// The placeholder sound list: one sound a line, "path kind seconds [name=value ...]".
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

struct SoundEntry {
    /// Resource path without extension ("Sounds/SE/Hammer"); the file name is the clip name.
    std::string path;
    /// tone, sweep, noise, hit, chime, loop or music.
    std::string kind;
    double seconds = 0;
    std::map<std::string, std::string> options;
    /// Where it was written, for messages.
    int line = 0;

    double Number(const std::string& name, double fallback) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
};

/// A manifest error: "file:line: what".
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the manifest; throws ManifestError for a bad line (unknown kind, bad number, unsafe path).
std::vector<SoundEntry> ReadManifest(const std::string& file);

}  // namespace soundgen
