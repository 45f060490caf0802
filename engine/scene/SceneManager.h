#pragma once
// Scenes by build index and name: single and additive loads, asynchronous loads over several
// frames, unloads, the active scene and its change event, and the scene of kept objects.
// Scene files are object trees under resources "Scenes/<name>".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous load or unload, polled by the caller.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    /// When false, a load stops at 0.9 until it is set again.
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    static SceneManager& Instance();

    /// Scene names in build order; index = build index.
    void SetBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return build_; }
    static int sceneCountInBuildSettings();

    static Scene* GetActiveScene();
    /// false when the scene is not loaded.
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int index);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static bool IsLoaded(const std::string& name);
    static bool IsLoaded(int buildIndex);

    /// Loads at the end of this frame. Single replaces every loaded scene (kept objects stay).
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over a few frames; the scene exists when isDone.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    /// (old active scene, new active scene); old may be nullptr.
    Event<Scene*, Scene*> activeSceneChanged;
    /// A scene finished loading (scene, mode).
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    /// The scene that holds objects kept across loads.
    Scene& dontDestroyScene();
    /// The engine calls this at the end of each frame: advances and completes loads and unloads.
    void ProcessFrameEnd();
    /// Destroys every scene with its objects (engine shutdown).
    void UnloadAll();
    /// All scenes including the kept-objects scene, for searches.
    std::vector<Scene*> allScenes() const;
    /// Builds a scene at once (tests, start-up); throws on a broken scene file.
    Scene* LoadNow(int buildIndex, LoadSceneMode mode);

private:
    struct Pending {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool isLoad;
        Scene* target;  // unloads
        int framesLeft;
    };
    int indexOf(const std::string& name) const;
    void setActive(Scene* scene);
    void unload(Scene* scene);
    Scene* ensureActive();

    std::vector<std::string> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace eng
