/*
 * Queues scene loads and unloads during a frame and carries them out in ProcessFrameEnd, so that
 * running object code does not lose its scene midway. Each queued entry counts down its frames,
 * then goes through LoadNow or unload, and its AsyncOperation is marked done. LoadNow can also be
 * called directly and acts at once. The active scene is a plain pointer into the owned list, so it
 * must be moved or cleared whenever its scene goes. The kept-objects scene is held outside that
 * list, which is why single loads and the lookups by name or index pass it by.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

SceneManager& SceneManager::Instance() {
    static SceneManager m;
    return m;
}

void SceneManager::SetBuildList(std::vector<std::string> names) { build_ = std::move(names); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Instance().build_.size()); }

int SceneManager::indexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

Scene& SceneManager::dontDestroyScene() {
    if (!dontDestroy_) dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *dontDestroy_;
}

// With nothing loaded, this makes a placeholder scene so that new roots have somewhere to go. It
// sets active_ directly, so no change event is raised.
Scene* SceneManager::ensureActive() {
    if (!active_) {
        if (scenes_.empty()) scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
        active_ = scenes_.front().get();
    }
    return active_;
}

Scene* SceneManager::GetActiveScene() { return Instance().ensureActive(); }

void SceneManager::setActive(Scene* scene) {
    if (scene == active_) return;
    Scene* old = active_;
    active_ = scene;
    activeSceneChanged.Invoke(old, scene);
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& m = Instance();
    // The kept-objects scene is refused too, since it is not in scenes_.
    if (!scene || std::none_of(m.scenes_.begin(), m.scenes_.end(), [&](auto& s) { return s.get() == scene; }))
        return false;
    m.setActive(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Instance().scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) {
    for (auto& s : Instance().scenes_)
        if (s->buildIndex() == index) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Instance().scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& v = Instance().scenes_;
    return index >= 0 && index < static_cast<int>(v.size()) ? v[index].get() : nullptr;
}

bool SceneManager::IsLoaded(const std::string& name) { return GetSceneByName(name) != nullptr; }
bool SceneManager::IsLoaded(int buildIndex) { return GetSceneByBuildIndex(buildIndex) != nullptr; }

std::vector<Scene*> SceneManager::allScenes() const {
    std::vector<Scene*> v;
    for (auto& s : scenes_) v.push_back(s.get());
    if (dontDestroy_) v.push_back(dontDestroy_.get());
    return v;
}

void SceneManager::unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // The scene leaves the list before its objects are destroyed, so lookups made from OnDestroy
    // no longer find it, and a nested unload of the same scene returns early. It stays alive in
    // this local until the function ends.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    owned->loaded_ = false;
    // Destroy roots one by one: OnDestroy of one may look at the others.
    while (!owned->roots_.empty()) {
        auto root = std::move(owned->roots_.back());
        // The root is off the list before its callbacks run, so code that adds or takes roots
        // meanwhile does not disturb an entry in use. The loop goes on until the list is empty,
        // last root first.
        owned->roots_.pop_back();
        root->scene_ = nullptr;
        World::Instance().DestroyNow(std::move(root));
    }
    // Handlers still get a valid pointer, but the scene is freed when this function returns, so
    // they must not keep it.
    sceneUnloaded.Invoke(owned.get());
    if (active_ == owned.get()) {
        Scene* next = scenes_.empty() ? nullptr : scenes_.front().get();
        Scene* old = active_;
        active_ = next;
        activeSceneChanged.Invoke(old, next);
    }
}

Scene* SceneManager::LoadNow(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size()))
        throw DataError("scene build index " + std::to_string(buildIndex) + " is not in the build list");
    const std::string& name = build_[buildIndex];
    // The index and the file are checked before anything is unloaded, so a wrong index or a
    // missing file leaves the current scenes as they were.
    auto tmpl = Resources::Load<Template>("Scenes/" + name);
    if (!tmpl) throw DataError("scene file Scenes/" + name + ".json is missing");
    if (mode == LoadSceneMode::Single) {
        // The placeholder scene and every loaded scene go; kept objects stay.
        while (!scenes_.empty()) {
            Scene* s = scenes_.back().get();
            if (s == active_) active_ = nullptr;  // no change event for the scene being replaced
            unload(s);
        }
    }
    scenes_.push_back(std::make_unique<Scene>(name, buildIndex));
    Scene* scene = scenes_.back().get();
    Scene* previousActive = active_;
    // Objects a scene creates while loading (in Awake) belong to it.
    active_ = scene;
    tmpl->InstantiateInto(*scene);
    if (mode == LoadSceneMode::Single) {
        // Clearing active_ first makes setActive see a change; otherwise it would return early,
        // because the scene was already made active for the loading. Listeners therefore get
        // nullptr as the old scene.
        active_ = nullptr;
        setActive(scene);
    } else {
        // An additive load gives the active role back to the scene that had it, and keeps it only
        // when there was none.
        active_ = previousActive ? previousActive : scene;
        if (!previousActive) activeSceneChanged.Invoke(nullptr, scene);
    }
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // Zero frames left means the next ProcessFrameEnd loads it. Nobody else receives this
    // operation, so its activation cannot be held back.
    Instance().pending_.push_back({buildIndex, mode, std::make_shared<AsyncOperation>(), true, nullptr, 0});
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int i = Instance().indexOf(name);
    if (i < 0) {
        LogError("no scene named ", name, " in the build list");
        return;
    }
    LoadScene(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // Two waiting passes report progress 0.6 and then 0.9; the third pass loads the scene.
    Instance().pending_.push_back({buildIndex, mode, op, true, nullptr, 2});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int i = Instance().indexOf(name);
    if (i < 0) {
        LogError("no scene named ", name, " in the build list");
        auto op = std::make_shared<AsyncOperation>();
        // An operation that is already done keeps a caller that polls isDone from waiting forever
        // on an unknown name.
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene) {
        op->isDone = true;
        return op;
    }
    // One waiting pass at progress 0.5, then the unload on the second.
    Instance().pending_.push_back({scene->buildIndex(), LoadSceneMode::Additive, op, false, scene, 1});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

void SceneManager::ProcessFrameEnd() {
    // Taking the whole queue first lets callbacks and event handlers request more loads while this
    // loop runs: those land in pending_ and wait for the next call.
    auto work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> later;
    for (auto& p : work) {
        if (p.framesLeft > 0) {
            --p.framesLeft;
            p.op->progress = p.isLoad ? 0.9f * (1.0f - p.framesLeft / 3.0f) : 0.5f;
            later.push_back(p);
            continue;
        }
        // Checked only once the countdown is over. A held load stays queued with zero frames left,
        // so it loads at the first frame end after the flag is set.
        if (p.isLoad && !p.op->allowSceneActivation) {
            p.op->progress = 0.9f;
            later.push_back(p);
            continue;
        }
        if (p.isLoad) {
            try {
                LoadNow(p.buildIndex, p.mode);
            } catch (const std::exception& e) {
                // A failed load is only logged and its operation still becomes done, so pollers do
                // not hang. Callers that need the scene must check that it is loaded.
                LogError("cannot load scene ", p.buildIndex, ": ", e.what());
            }
        } else {
            // The scene may have gone already (a single load replaced it).
            bool present =
                std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == p.target; });
            // The target may already be freed, so it is only compared by address until it is found
            // in the list.
            if (present) unload(p.target);
        }
        p.op->progress = 1;
        p.op->isDone = true;
    }
    // Waiting entries go behind requests made during this pass, so the queue does not strictly
    // keep the order of the calls.
    for (auto& p : later) pending_.push_back(p);
}

// Pending work is dropped first, and active_ is cleared before each unload so that no change
// events fire. Handlers still hear sceneUnloaded for ordinary scenes, as the events are cleared
// last.
void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) {
        Scene* s = scenes_.back().get();
        if (s == active_) active_ = nullptr;
        unload(s);
    }
    // Kept objects go after all others, so OnDestroy in ordinary scenes can still reach them. No
    // sceneUnloaded is raised for this scene.
    if (dontDestroy_) {
        while (!dontDestroy_->roots_.empty()) {
            auto root = std::move(dontDestroy_->roots_.back());
            dontDestroy_->roots_.pop_back();
            root->scene_ = nullptr;
            World::Instance().DestroyNow(std::move(root));
        }
        dontDestroy_.reset();
    }
    active_ = nullptr;
    activeSceneChanged.Clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
}

}  // namespace eng
