#pragma once
// A sound resource: Resources::Load<AudioClip>("Sounds/SE/Hammer") finds Sounds/SE/Hammer.wav
// or .ogg under the resource root. The clip's name is its file name without the extension.
#include <memory>
#include <string>

#include "engine/resources/FieldCodec.h"

namespace eng {

class AudioClip {
public:
    AudioClip(std::string name, double length, int frequency = 44100, int channels = 1)
        : name(std::move(name)), length_(length), frequency_(frequency), channels_(channels) {}

    /// The file name without folder and extension ("Hammer").
    std::string name;
    /// The resource path it was loaded from (empty for a clip made in code).
    std::string path;

    /// Seconds of sound.
    double length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    /// The samples as the backend that loaded the clip keeps them (none on the silent backend).
    std::shared_ptr<void> backendData;

private:
    double length_;
    int frequency_, channels_;
};

/// A template field naming a clip by resource path; a missing or unreadable clip is logged with
/// the file, object and field, and leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static std::shared_ptr<AudioClip> Parse(const nlohmann::json& j, const FieldContext& c);
};

}  // namespace eng
