/*
 * Turns sound files into AudioClip objects and lets data fields name a clip by path. A static
 * initializer registers the loader for both extensions, so Resources::Load reaches loadClip, which
 * takes length and format from the file's headers and then lets the current backend prepare the
 * samples. Parse uses the same path and turns an exception or a null result into a log entry and
 * an empty field.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::shared_ptr<AudioClip> loadClip(const fs::path& file, const std::string& path) {
    AudioFileInfo info = ReadAudioFileInfo(file);
    auto clip = std::make_shared<AudioClip>(file.stem().string(), info.length, info.frequency, info.channels);
    clip->path = path;
    // A clip loaded while no AudioSystem exists has its length and format but gets no samples
    // here.
    if (AudioSystem* audio = AudioSystem::Current()) audio->backend().Prepare(*clip, file);
    return clip;
}

const bool registered = [] {
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, loadClip);
    return true;
}();

}  // namespace

std::shared_ptr<AudioClip> FieldCodec<std::shared_ptr<AudioClip>>::Parse(const nlohmann::json& j,
                                                                         const FieldContext& c) {
    std::string path = FieldCodec<std::string>::Parse(j, c);
    if (path.empty()) return nullptr;
    try {
        if (auto clip = Resources::Load<AudioClip>(path)) return clip;
        LogError(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                 "': no sound at '", path, "'");
    } catch (const std::exception& e) {
        LogError(c.file, ": ", c.objectPath.empty() ? "(root)" : c.objectPath, ": field '", c.field,
                 "': ", e.what());
    }
    return nullptr;
}

}  // namespace eng
