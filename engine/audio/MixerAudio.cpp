/*
 * Plays clips through SDL_mixer, one mixer channel per voice. Prepare decodes a file into a sample
 * buffer kept on the clip; Start picks the buffer for the wanted pitch, wraps it in a chunk and
 * returns an id made of channel and generation. The other calls look that id up first, so an id
 * whose sound has ended is ignored. Update has to run regularly: it frees finished voices and
 * turns a loop begun mid-clip into a loop of the whole clip.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/DataError.h"

namespace eng {

namespace {

// Must stay at or below 256, because a voice id keeps the channel in its low 8 bits.
constexpr int kChannels = 64;

/// A clip's samples in the device format, and resampled copies by pitch (in hundredths).
struct MixerPcm {
    std::shared_ptr<const std::vector<uint8_t>> samples;
    // Entries stay as long as the clip's data, so each new pitch step costs one more buffer.
    std::map<int, std::shared_ptr<const std::vector<uint8_t>>> byPitch;
};

// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int toMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    // Missing Ogg support is only logged, since WAV files can still be played.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        LogWarning("the mixer cannot decode Ogg files: ", Mix_GetError());
    // The destructor does not run when a constructor throws, so the earlier steps are undone here
    // by hand.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string err = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open the sound device: " + err);
    }
    Mix_AllocateChannels(kChannels);
    // Reads back the format actually in use, on which frame size and resampling depend. A frame is
    // one sample for every channel: 16-bit stereo gives 2 * 2 = 4 bytes.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    frameBytes_ =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8) * static_cast<size_t>(std::max(1, channels_));
    voices_.resize(kChannels);
    LogInfo("sound: ", frequency_, " Hz, ", channels_, " channels");
}

MixerAudio::~MixerAudio() {
    // Playback stops before the chunks are freed, and the chunks are freed before the mixer that
    // played them closes.
    Mix_HaltChannel(-1);
    for (auto& v : voices_) release(v);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Prepare(AudioClip& clip, const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) throw DataError(file.string() + ": cannot be decoded: " + Mix_GetError());
    auto pcm = std::make_shared<MixerPcm>();
    // The samples, already converted to the device format by the mixer, are copied into a shared
    // buffer so that a voice can keep them alive after the clip is gone.
    pcm->samples = std::make_shared<const std::vector<uint8_t>>(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    clip.backendData = pcm;
}

MixerAudio::Samples MixerAudio::pitched(const AudioClip& clip, float pitch) {
    auto pcm = std::static_pointer_cast<MixerPcm>(clip.backendData);
    if (!pcm) return nullptr;
    // Pitches are rounded to hundredths, which bounds the number of copies: 1.004 becomes 100 and
    // uses the original samples.
    int key = static_cast<int>(std::lround(pitch * 100));
    if (key == 100) return pcm->samples;
    // The interpolation below reads the buffer as signed 16-bit values and would produce noise
    // from another format. The warning is given once per backend.
    if (format_ != AUDIO_S16SYS) {
        if (!warnedPitch_)
            LogWarning("the sound device's format does not allow pitch changes: playing at pitch 1");
        warnedPitch_ = true;
        return pcm->samples;
    }
    if (auto it = pcm->byPitch.find(key); it != pcm->byPitch.end()) return it->second;
    // Linear resampling: pitch p plays the clip p times as fast, and as much higher.
    const auto& in = *pcm->samples;
    size_t ch = static_cast<size_t>(std::max(1, channels_));
    size_t frames = in.size() / (2 * ch);
    double step = key / 100.0;
    // At pitch 2 the step is 2, so 44100 frames become 22050. An empty clip gives no output
    // frames, so the loop never evaluates frames - 1 for it.
    size_t outFrames = static_cast<size_t>(frames / step);
    std::vector<uint8_t> out(outFrames * 2 * ch);
    auto* src = reinterpret_cast<const int16_t*>(in.data());
    auto* dst = reinterpret_cast<int16_t*>(out.data());
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = i * step;
        // A position of 1.5 mixes frames 1 and 2 equally. Both indexes stop at the last frame,
        // which is blended with itself.
        size_t i0 = std::min(static_cast<size_t>(pos), frames - 1), i1 = std::min(i0 + 1, frames - 1);
        double f = pos - static_cast<double>(i0);
        for (size_t c = 0; c < ch; ++c)
            dst[i * ch + c] = static_cast<int16_t>(src[i0 * ch + c] * (1 - f) + src[i1 * ch + c] * f);
    }
    auto samples = std::make_shared<const std::vector<uint8_t>>(std::move(out));
    pcm->byPitch[key] = samples;
    return samples;
}

int MixerAudio::Start(const AudioClip& clip, double offset, bool loop, float volume, float pitch) {
    // The lower bound also keeps the resampling step above zero, since 0.05 gives the key 5.
    pitch = std::clamp(pitch, 0.05f, 8.0f);
    Samples data = pitched(clip, pitch);
    if (!data || data->size() < frameBytes_) return -1;
    size_t frames = data->size() / frameBytes_;
    // The offset is in seconds of the unpitched clip, so it shrinks with the buffer: 3 s at pitch
    // 2 and 44100 Hz is frame 66150.
    size_t at = static_cast<size_t>(std::max(0.0, offset) / pitch * frequency_);
    if (at >= frames) {
        if (!loop) return -1;
        at %= frames;
    }
    auto* base = const_cast<Uint8*>(data->data());
    // The chunk only points into the buffer without copying it, which is why the voice holds on to
    // data.
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(base + at * frameBytes_, static_cast<Uint32>((frames - at) * frameBytes_));
    if (!chunk) return -1;
    Mix_VolumeChunk(chunk, toMixVolume(volume));
    // Endless looping would repeat just this chunk, so a start in mid-clip plays the tail once and
    // leaves the rest to Update through loopAfter.
    int ch = Mix_PlayChannel(-1, chunk, loop && at == 0 ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(voices_.size())) {
        if (ch >= 0) Mix_HaltChannel(ch);
        Mix_FreeChunk(chunk);
        LogDebug("no free sound channel for ", clip.name);
        return -1;
    }
    Voice& v = voices_[static_cast<size_t>(ch)];
    release(v);  // the channel was free: whatever it played before has ended
    v.generation = (v.generation + 1) & 0x7FFFFF;  // keeps the id positive
    v.live = true;
    v.loopAfter = loop && at != 0;
    v.volume = toMixVolume(volume);
    v.chunk = chunk;
    v.data = std::move(data);
    // Generation 3 on channel 5 gives 3 * 256 + 5 = 773. The 23-bit generation and the 8-bit
    // channel together fill 31 bits.
    return static_cast<int>((v.generation << 8) | static_cast<uint32_t>(ch));
}

// Returns null once the voice has ended or its channel has gone to a newer sound, so a late Stop
// cannot cut off that other sound.
MixerAudio::Voice* MixerAudio::find(int voice) {
    if (voice < 0) return nullptr;
    size_t ch = static_cast<size_t>(voice & 0xFF);
    if (ch >= voices_.size()) return nullptr;
    Voice& v = voices_[ch];
    return v.live && v.generation == (static_cast<uint32_t>(voice) >> 8) ? &v : nullptr;
}

// The chunk goes before the samples it points into. The generation stays, so that the next voice
// on this channel gets a different id.
void MixerAudio::release(Voice& v) {
    if (v.chunk) Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
    v.data.reset();
    v.live = false;
    v.loopAfter = false;
}

void MixerAudio::Pause(int voice) {
    if (find(voice)) Mix_Pause(voice & 0xFF);
}

void MixerAudio::Resume(int voice) {
    if (find(voice)) Mix_Resume(voice & 0xFF);
}

void MixerAudio::Stop(int voice) {
    if (Voice* v = find(voice)) {
        Mix_HaltChannel(voice & 0xFF);
        release(*v);
    }
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (Voice* v = find(voice)) {
        // Remembered as well as applied, because Update creates a new chunk for a looping voice
        // and must give it the same volume.
        v->volume = toMixVolume(volume);
        Mix_VolumeChunk(v->chunk, v->volume);
    }
}

void MixerAudio::Update() {
    for (size_t ch = 0; ch < voices_.size(); ++ch) {
        Voice& v = voices_[ch];
        // Mix_Playing also counts paused channels as playing, so a paused voice is not released
        // here.
        if (!v.live || Mix_Playing(static_cast<int>(ch))) continue;
        if (!v.loopAfter) {
            release(v);
            continue;
        }
        // The tail has played: loop the whole clip on the same channel.
        auto* base = const_cast<Uint8*>(v.data->data());
        // Any partial frame at the end is cut off: 10 bytes with 4-byte frames become 8.
        Mix_Chunk* whole =
            Mix_QuickLoad_RAW(base, static_cast<Uint32>(v.data->size() / frameBytes_ * frameBytes_));
        if (!whole) {
            release(v);
            continue;
        }
        Mix_VolumeChunk(whole, v.volume);
        // The old chunk can go because its channel has finished; v.data stays, since the new chunk
        // points into the same samples.
        Mix_FreeChunk(v.chunk);
        v.chunk = whole;
        v.loopAfter = false;
        if (Mix_PlayChannel(static_cast<int>(ch), whole, -1) < 0) release(v);
    }
}

// Counts voices not yet released, so one that has just ended is included until the next Update.
int MixerAudio::activeVoices() const {
    int n = 0;
    for (auto& v : voices_) n += v.live;
    return n;
}

}  // namespace eng
