#pragma once
// A loaded scene: owns its root objects.
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the build list; -1 for scenes made at run time (the kept-objects scene).
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

    /// Adds a root (takes ownership); index -1 appends.
    GameObject* AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
    /// Gives up ownership of a root; nullptr when it is not one of this scene's roots.
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    int RootIndex(const GameObject* obj) const;
    void MoveRoot(const GameObject* obj, int index);

private:
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
