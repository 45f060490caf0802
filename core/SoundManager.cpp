/*
 * Plays the game's music and sound effects. Music shares one looping source whose clip is swapped,
 * while each effect gets a source of its own on the same object. Clips are registered under their
 * clip name, either preloaded from Start or loaded on demand when a play call misses. Fades are
 * audio tweens on this object that move the source's volume, while BgmVolume keeps the level that
 * later starts use. ensureSetUp must run before the music source is used, so the methods that may
 * come first call it themselves.
 */
#include "core/SoundManager.h"

#include "core/AppData.h"
#include "core/ArgumentError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(SoundManager);

namespace {
// Every failure handled here, be it an empty path, a refused path or a load that throws, ends as
// nullptr, so callers test only the pointer.
std::shared_ptr<eng::AudioClip> loadClip(const std::string& path) {
    if (path.empty() || !eng::Resources::IsSafePath(path)) return nullptr;
    try {
        return eng::Resources::Load<eng::AudioClip>(path);
    } catch (const std::exception& e) {
        eng::LogError("sound ", path, ": ", e.what());
        return nullptr;
    }
}
std::string joinPath(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
}
/// A name given with a sub-folder ("S5/Hammer") is registered under its clip name ("Hammer").
std::string clipName(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
}  // namespace

void SoundManager::Fields(eng::Schema<SoundManager>& s) {
    s("BgmDir", &SoundManager::BgmDir);
    s("SeDir", &SoundManager::SeDir);
    s("BgmDefaultVolume", &SoundManager::BgmDefaultVolume);
    s("SeDefaultVolume", &SoundManager::SeDefaultVolume);
    s("startLoadBgm", &SoundManager::startLoadBgm);
    s("startLoadSe", &SoundManager::startLoadSe);
    s("startLoadAsync", &SoundManager::startLoadAsync);
}

// The source and the default volumes are set up at creation rather than on the first frame, so that a
// volume applied before the first frame (AppData's start-up finds the manager as soon as it exists) stays.
void SoundManager::AwakeAtOnce() {
    ensureSetUp();
    // The ad facade pauses the music around a rewarded video (and plays it again when the show fails).
    AdManager::MusicPause = [] {
        SoundManager* s = SoundManager::Instance();
        // Returns true only if this call paused the music. Music that was already paused, or
        // silent, gives false, so the caller can tell that there is nothing of its own to resume.
        if (!s || s->IsPause()) return false;
        s->PauseBGM(false);
        return s->IsPause();
    };
    AdManager::MusicResume = [] {
        if (SoundManager* s = SoundManager::Instance()) s->ResumBGM();
    };
}

void SoundManager::ensureSetUp() {
    // A second pass would put both volumes back to their defaults and lose a level set since.
    if (setUp) return;
    setUp = true;
    eng::AudioSource* source = GetComponent<eng::AudioSource>();
    if (!source) {
        source = gameObject().AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
    }
    // Also applied to a source that was already on the object, whatever its own settings were.
    source->loop = true;
    source->playOnAwake = false;
    bgmSource.Reset(source);
    BgmVolume = BgmDefaultVolume;
    SeVolume = SeDefaultVolume;
    source->volume = BgmVolume;
}

void SoundManager::Start() {
    ensureSetUp();
    if (startLoadBgm) {
        if (startLoadAsync)
            LoadBgmAsyncAll();
        else
            LoadBgmAll(BgmDir);
    }
    // With startLoadAsync set, effects are not preloaded; requireSe loads each one at its first
    // PlaySE.
    if (startLoadSe && !startLoadAsync) LoadSeAll(SeDir);
}

void SoundManager::registerBgm(std::shared_ptr<eng::AudioClip> clip) {
    // The first clip of a name wins. Files in different folders that share a clip name share one
    // entry.
    if (clip && !bgmDict.count(clip->name)) bgmDict.emplace(clip->name, std::move(clip));
}

void SoundManager::registerSe(std::shared_ptr<eng::AudioClip> clip) {
    if (!clip || seDict.count(clip->name)) return;
    // A source per effect lets different effects overlap, while replaying one reuses its own
    // source.
    auto* source = gameObject().AddComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->clip = clip;
    seDict.emplace(clip->name, eng::Handle<eng::AudioSource>(source));
}

// True means that the clip loaded, even if an earlier clip of the same name stays registered.
bool SoundManager::LoadBgm(const std::string& dir, const std::string& name) {
    auto clip = loadClip(joinPath(dir, name));
    if (!clip) return false;
    registerBgm(std::move(clip));
    return true;
}

bool SoundManager::LoadSe(const std::string& dir, const std::string& name) {
    // The music source must exist before registerSe adds sources; otherwise GetComponent could
    // later pick an effect's source for the music.
    ensureSetUp();
    auto clip = loadClip(joinPath(dir, name));
    if (!clip) return false;
    registerSe(std::move(clip));
    return true;
}

void SoundManager::LoadBgmAll(const std::string& dir) {
    // Files that fail to load are skipped, since registerBgm ignores null.
    for (const std::string& path : eng::Resources::List(dir)) registerBgm(loadClip(path));
}

void SoundManager::LoadSeAll(const std::string& dir) {
    ensureSetUp();
    for (const std::string& path : eng::Resources::List(dir)) registerSe(loadClip(path));
}

void SoundManager::LoadBgmAsyncAll() {
    std::vector<std::string> paths;
    if (AppData* app = AppData::Instance()) {
        try {
            paths = app->Db().GetResourcesPathByType(static_cast<int>(ConstValue::ResourcesPath::Bgm));
        } catch (const std::exception& e) {
            eng::LogError("music list of the master data: ", e.what());
        }
    }
    // Runs even with an empty list, as when AppData is absent or the query throws; "BGM" then
    // counts as loaded.
    StartCoroutine(LoadAsyncAll("BGM", std::move(paths), true));
}

// The path is taken by value because the coroutine outlives the call and still needs it after a
// suspension.
eng::Routine SoundManager::LoadAsync(std::string filePath, bool isBgm) {
    if (filePath.empty() || !eng::Resources::IsSafePath(filePath)) co_return;
    auto request = eng::Resources::LoadAsync<eng::AudioClip>(filePath);
    while (!request->isDone) co_await eng::Wait::NextFrame();
    if (isBgm)
        registerBgm(request->asset);
    else
        registerSe(request->asset);
}

eng::Routine SoundManager::LoadAsyncAll(std::string dictKey, std::vector<std::string> pathArray, bool isBgm) {
    // A missing key means never started, false means loading and true means done. A repeated call
    // returns at once and does not wait for the load under way.
    if (auto it = IsLoadedAsyncDict.find(dictKey); it != IsLoadedAsyncDict.end()) {
        eng::LogInfo(it->second ? "IsLoaded : " : "NowLoading : ", dictKey);
        co_return;
    }
    eng::LogInfo("Load Start : ", dictKey);
    IsLoadedAsyncDict[dictKey] = false;
    for (auto& path : pathArray) co_await LoadAsync(path, isBgm);
    eng::LogInfo("Load Complete! : ", dictKey);
    IsLoadedAsyncDict[dictKey] = true;
}

// Never returns null: a name that can't be loaded throws ArgumentError. The second lookup is
// needed because the entry is keyed by the clip's own name, which may differ from the one asked
// for.
std::shared_ptr<eng::AudioClip> SoundManager::requireBgm(const std::string& name, const std::string& path) {
    auto it = bgmDict.find(clipName(name));
    if (it == bgmDict.end()) {
        if (!LoadBgm(BgmDir, path.empty() ? name : path + "/" + name))
            throw ArgumentError("BGM file [" + name + "] is not found.", "name");
        it = bgmDict.find(clipName(name));
        if (it == bgmDict.end()) throw ArgumentError("BGM file [" + name + "] is not found.", "name");
    }
    return it->second;
}

// Works like requireBgm. For "S5/Hammer" it looks up "Hammer", and on a miss loads "S5/Hammer"
// below SeDir.
eng::AudioSource* SoundManager::requireSe(const std::string& name, const std::string& path) {
    eng::AudioSource* source = SeSource(clipName(name));
    if (!source) {
        if (!LoadSe(SeDir, path.empty() ? name : path + "/" + name))
            throw ArgumentError("SE file [" + name + "] is not found.", "name");
        source = SeSource(clipName(name));
        if (!source) throw ArgumentError("SE file [" + name + "] is not found.", "name");
    }
    return source;
}

// Null both for an unregistered name and for a source that no longer exists.
eng::AudioSource* SoundManager::SeSource(const std::string& name) const {
    auto it = seDict.find(name);
    return it == seDict.end() ? nullptr : it->second.Get();
}

void SoundManager::PlayBGM(const std::string& name, bool restart, std::optional<float> pitch,
                           const std::string& path) {
    if (name.empty()) return;
    ensureSetUp();
    auto clip = requireBgm(name, path);
    eng::AudioSource* source = bgmSource.Get();
    if (!source) return;
    // With restart false, music that is already playing goes on, even if name asks for another
    // track.
    if (restart || !source->isPlaying()) {
        // If this same track is playing, this ends its fade and runs the pending fade action
        // before the new start.
        StopBGM(clip->name, false);
        source->clip = clip;
        source->volume = BgmVolume;
        source->Play();
        isPause = false;
    }
    // Without a pitch the shared source keeps the one it had, even from an earlier track.
    if (pitch && source->isPlaying()) source->pitch = *pitch;
}

void SoundManager::PlaySE(const std::string& name, bool loop, float delay, bool restart,
                          const std::string& path) {
    if (name.empty()) return;
    eng::AudioSource* source = requireSe(name, path);
    // Leaves the running effect untouched, its loop flag and volume included.
    if (!restart && source->isPlaying()) return;
    source->volume = SeVolume;
    source->loop = loop;
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();
}

void SoundManager::StopBGM(const std::string& name, bool pauseStopFlag) {
    eng::AudioSource* source = bgmSource.Get();
    if (!source) return;
    // A paused track fails IsPlayBgm, so pauseStopFlag lets a match on the clip's name alone stop
    // it.
    bool isClip = source->clip && source->clip->name == name;
    if (!(IsPlayBgm(name) || (pauseStopFlag && isClip))) return;
    eng::Tween::Stop(&gameObject(), eng::TweenType::Audio);
    if (fadeOutAction) {
        // Taken out and cleared before the call, so that an action which itself stops or fades
        // music can't be run twice.
        auto action = std::move(fadeOutAction);
        fadeOutAction = nullptr;
        action();
    }
    source->Stop();
}

void SoundManager::StopBGM(bool pauseStopFlag) {
    // The names are copied first because a stop may run the fade action, and that can load a track
    // and change bgmDict during the loop.
    std::vector<std::string> names;
    for (auto& [n, clip] : bgmDict) names.push_back(n);
    for (auto& n : names) StopBGM(n, pauseStopFlag);
}

void SoundManager::StopSe(const std::string& name) {
    if (eng::AudioSource* s = SeSource(name); s && s->isPlaying()) s->Stop();
}

void SoundManager::StopSe() {
    for (auto& [n, h] : seDict)
        if (eng::AudioSource* s = h.Get(); s && s->isPlaying()) s->Stop();
}

void SoundManager::PauseBGM(const std::string& name, bool isForcePause) {
    eng::AudioSource* source = bgmSource.Get();
    if (!source) return;
    bool playing = source->clip && source->clip->name == name && source->isPlaying();
    if (!playing && !isForcePause) return;
    // The fade is held together with the sound, so the volume doesn't move on in silence.
    eng::Tween::Pause(&gameObject(), eng::TweenType::Audio);
    source->Pause();
    isPause = true;
}

void SoundManager::PauseBGM(bool isForcedPause) {
    // Without force only the sounding track's name matches. With it any registered name passes,
    // but an empty bgmDict still pauses nothing.
    std::vector<std::string> names;
    for (auto& [n, clip] : bgmDict) names.push_back(n);
    for (auto& n : names) PauseBGM(n, isForcedPause);
}

void SoundManager::ResumBGM() {
    // Without a preceding pause this does nothing, so it can't start music that was stopped.
    if (!isPause) return;
    if (eng::AudioSource* source = bgmSource.Get()) source->Play();
    isPause = false;
}

void SoundManager::PauseSE(const std::string& name) {
    eng::AudioSource* s = SeSource(name);
    if (!s || !s->isPlaying()) return;
    eng::Tween::Pause(&gameObject(), eng::TweenType::Audio);
    s->Pause();
}

void SoundManager::ChangeBGMVolume(float volume) {
    ensureSetUp();
    if (eng::AudioSource* source = bgmSource.Get()) source->volume = volume;
    BgmVolume = volume;
}

void SoundManager::ChangeBGMVolume(float volume, float time) {
    ensureSetUp();
    // With no music playing there is nothing to fade; the new level applies at the next start.
    if (IsPlayBGM()) {
        eng::TweenArgs args;
        args.volume = volume;
        args.audiosource = bgmSource;
        args.time = time;
        eng::Tween::AudioTo(&gameObject(), args);
    }
    // Stored at once, not at the end of the fade, so a track started meanwhile uses the final
    // level.
    BgmVolume = volume;
}

void SoundManager::ChangeSeVolume(float volume) {
    // Silent effects need no change here, since PlaySE sets SeVolume at each start.
    for (auto& [n, h] : seDict)
        if (eng::AudioSource* s = h.Get(); s && s->isPlaying()) s->volume = volume;
    SeVolume = volume;
}

void SoundManager::FadeInBGM(const std::string& name, float time) {
    ensureSetUp();
    // Resolved before the current music is touched: an unknown name throws while the old track
    // plays on.
    auto clip = requireBgm(name, "");
    eng::AudioSource* source = bgmSource.Get();
    if (!source) return;
    // A fade still running would go on moving the volume of the shared source.
    eng::Tween::Stop(&gameObject(), eng::TweenType::Audio);
    source->Stop();
    source->clip = clip;
    source->volume = 0;
    source->Play();
    isPause = false;
    eng::TweenArgs args;
    args.volume = BgmVolume;
    args.audiosource = bgmSource;
    args.time = time;
    eng::Tween::AudioTo(&gameObject(), args);
}

bool SoundManager::FadeOutBGM(float time, std::function<void()> action) {
    fadeOutAction = std::move(action);
    eng::AudioSource* source = bgmSource.Get();
    // With no music playing no fade begins and the action isn't called here, which is why
    // FadeOutFadeInBGM needs its own test first.
    if (!source || !source->isPlaying()) return false;
    eng::TweenArgs args;
    // Only the source goes to 0. BgmVolume stays, so the next track starts at the usual level.
    args.volume = 0.0f;
    args.audiosource = bgmSource;
    args.time = time;
    args.onCompleteAction = [this] {
        // The music stops at the end of the fade; the remembered action runs after the stop.
        auto done = std::move(fadeOutAction);
        // Cleared before done runs, because done may begin another fade-out and store a new
        // action.
        fadeOutAction = nullptr;
        if (eng::AudioSource* s = bgmSource.Get()) s->Stop();
        if (done) done();
    };
    eng::Tween::AudioTo(&gameObject(), args);
    return false;
}

void SoundManager::FadeOutFadeInBGM(const std::string& fadeInBGM, float fadeInTime, float fadeOutTime) {
    if (!IsPlayBGM()) {
        FadeInBGM(fadeInBGM, fadeInTime);
        return;
    }
    // The fades run one after the other: with fadeInTime 2 and fadeOutTime 1 the new track reaches
    // full level 3 after the call. The name is captured by value since the action runs after this
    // method has returned.
    FadeOutBGM(fadeOutTime, [this, fadeInBGM, fadeInTime] { FadeInBGM(fadeInBGM, fadeInTime); });
}

bool SoundManager::IsPlayBgm(const std::string& name) const {
    eng::AudioSource* s = bgmSource.Get();
    return s && s->isPlaying() && s->clip && s->clip->name == name;
}

bool SoundManager::IsPlaySe(const std::string& name) const {
    eng::AudioSource* s = SeSource(name);
    return s && s->isPlaying();
}

bool SoundManager::IsPlayBGM() const {
    eng::AudioSource* s = bgmSource.Get();
    // The clip must also be registered, so a clip that was merely set on the source doesn't count
    // as music.
    return s && s->isPlaying() && s->clip && bgmDict.count(s->clip->name);
}

bool SoundManager::IsPlaySE() const {
    for (auto& [n, h] : seDict)
        if (eng::AudioSource* s = h.Get(); s && s->isPlaying()) return true;
    return false;
}
