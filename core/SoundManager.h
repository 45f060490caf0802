#pragma once
// Music and effects of the whole game, addressed by clip name: a music track is named like the member of
// ConstValue::BgmIndex, an effect like the member of ConstValue::SeIndex or GimmickSe (their misspellings
// are the file names), or a name a stage object supplies. One music source (one track at a time); one
// source per effect, so different effects overlap and one effect never overlaps itself. Game code goes
// through AppData, which applies the player's switches; it is placed in the first scene and survives every
// scene load (SceneSingleton).
//
// A name that is neither loaded nor found in its folder throws ArgumentError ("BGM file [x] is not found."
// / "SE file [x] is not found.", parameter "name"). Thrown inside a step routine, the engine's routine
// guard logs it with the object's path and ends that routine (and the routines awaiting it); thrown in a
// frame callback, the callback guard logs it and the frame goes on. The screen never freezes on it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"

class SoundManager : public SceneSingleton<SoundManager> {
public:
    // Settings of the component in its scene.
    std::string BgmDir = "Sounds/BGM";
    std::string SeDir = "Sounds/SE";
    float BgmDefaultVolume = 1;
    float SeDefaultVolume = 1;
    /// Load the music when the component starts (from the folder, or with startLoadAsync from the master
    /// data's music list in the background under the group "BGM").
    bool startLoadBgm = false;
    /// Load every effect of SeDir when the component starts (folder loading only).
    bool startLoadSe = false;
    bool startLoadAsync = false;

    /// Current music volume; SeVolume is given to every effect when it starts.
    float BgmVolume = 1;
    float SeVolume = 1;
    /// Per load group: false while it loads, true when done.
    std::map<std::string, bool> IsLoadedAsyncDict;

    // Playing and stopping.
    /// Nothing for an empty name. With restart false while a track plays, nothing changes (callers stop the
    /// music first for a new track). path: sub-folder of BgmDir to load from when the clip is not loaded.
    void PlayBGM(const std::string& name, bool restart = false, std::optional<float> pitch = std::nullopt,
                 const std::string& path = "");
    /// delay in seconds; a playing effect restarts from its beginning unless restart is false.
    void PlaySE(const std::string& name, bool loop = false, float delay = 0, bool restart = false,
                const std::string& path = "");
    /// Acts when the named track plays, or with pauseStopFlag when it is the source's (paused) clip.
    void StopBGM(const std::string& name, bool pauseStopFlag);
    /// The named form for every loaded music name.
    void StopBGM(bool pauseStopFlag);
    void StopSe(const std::string& name);
    void StopSe();
    void PauseBGM(const std::string& name, bool isForcePause);
    void PauseBGM(bool isForcedPause);
    /// After PauseBGM: plays on where it was paused.
    void ResumBGM();
    void PauseSE(const std::string& name);
    void ChangeBGMVolume(float volume);
    /// Tweens the music volume over time seconds when music plays; BgmVolume changes at once.
    void ChangeBGMVolume(float volume, float time);
    /// Playing effects now, later effects through SeVolume.
    void ChangeSeVolume(float volume);
    void FadeInBGM(const std::string& name, float time);
    /// Remembers fadeOutAction (run when the music is stopped) and fades the playing track to 0; at the end
    /// of the fade the music stops. Always false.
    bool FadeOutBGM(float time, std::function<void()> fadeOutAction = {});
    /// Fades the playing track out, then fades fadeInBGM in.
    void FadeOutFadeInBGM(const std::string& fadeInBGM, float fadeInTime, float fadeOutTime);

    // Queries.
    bool IsPlayBgm(const std::string& name) const;
    bool IsPlaySe(const std::string& name) const;
    bool IsPlayBGM() const;
    bool IsPlaySE() const;
    bool IsContainsBgm(const std::string& name) const { return bgmDict.count(name) != 0; }
    bool IsContainsSe(const std::string& name) const { return seDict.count(name) != 0; }
    bool IsPause() const { return isPause; }

    // Loading. A path that does not exist registers nothing.
    bool LoadBgm(const std::string& dir, const std::string& name);
    bool LoadBgm(const std::string& name) { return LoadBgm(BgmDir, name); }
    bool LoadSe(const std::string& dir, const std::string& name);
    bool LoadSe(const std::string& name) { return LoadSe(SeDir, name); }
    void LoadBgmAll(const std::string& dir);
    void LoadSeAll(const std::string& dir);
    /// The background load of the master data's music list (group "BGM").
    void LoadBgmAsyncAll();
    void LoadSeAsyncAll() {}
    /// One clip in the background (no folder is prefixed).
    eng::Routine LoadAsync(std::string filePath, bool isBgm);
    /// A load group in the background, one clip after another; a group started before loads nothing more.
    eng::Routine LoadAsyncAll(std::string dictKey, std::vector<std::string> pathArray, bool isBgm);

    /// The music source (tests, the screens that read the music state).
    eng::AudioSource* BgmSource() const { return bgmSource.Get(); }
    /// The source of an effect, or nullptr when it is not loaded.
    eng::AudioSource* SeSource(const std::string& name) const;

    static void Fields(eng::Schema<SoundManager>& s);

    void Start() override;

protected:
    void AwakeAtOnce() override;

private:
    void ensureSetUp();
    void registerBgm(std::shared_ptr<eng::AudioClip> clip);
    void registerSe(std::shared_ptr<eng::AudioClip> clip);
    std::shared_ptr<eng::AudioClip> requireBgm(const std::string& name, const std::string& path);
    eng::AudioSource* requireSe(const std::string& name, const std::string& path);

    eng::Handle<eng::AudioSource> bgmSource;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> bgmDict;
    std::map<std::string, eng::Handle<eng::AudioSource>> seDict;
    std::function<void()> fadeOutAction;
    bool isPause = false;
    bool setUp = false;
};
