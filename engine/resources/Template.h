#pragma once
// An object template (or a scene): a JSON tree of objects, each with its components by
// registered type name and their fields, parsed once and instantiated many times.
//
// Object keys: "name", "tag", "layer", "active", "components", "children", and "template" (a
// path to another template whose root this object becomes; "components" and "children" are then
// added to it and "fields": {"Type": {...}} sets fields of its existing components).
// A scene file is {"name": ..., "objects": [objects...]}.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/resources/ComponentRegistry.h"

namespace eng {

class Scene;
class Transform;

class Template {
public:
    /// Parses and checks a template; throws DataError naming the file, object path and field.
    static std::shared_ptr<Template> Parse(const std::string& text, const std::string& file);
    static std::shared_ptr<Template> FromJson(const nlohmann::json& j, const std::string& file);

    const std::string& file() const { return file_; }
    /// The name of a scene file, or of the root object.
    const std::string& name() const { return name_; }
    size_t rootCount() const { return roots_.size(); }

    /// Builds the (first) root under parent, or as a root of the active scene; live at once.
    /// worldPositionStays false: the template's local values are kept under the parent.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// Builds every root into the scene (scene loading).
    std::vector<GameObject*> InstantiateInto(Scene& scene) const;

    struct CompiledComponent {
        const ComponentType* type = nullptr;
        bool enabled = true;
        bool isTransform = false;
        std::vector<Applier> fields;
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        bool rect = false;
        bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
        std::shared_ptr<const Template> nested;
        std::vector<CompiledComponent> components;
        std::vector<Node> children;
    };

private:
    struct Pending;
    /// Children deeper than this, or templates nested deeper than kMaxNesting, are refused (a loop of
    /// templates including each other, or a runaway tree, would otherwise exhaust the stack).
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxNesting = 32;
    Node compileNode(const nlohmann::json& j, const std::string& path, int depth);
    std::unique_ptr<GameObject> build(const Node& n, std::vector<Pending>& out, GameObject* treeRoot) const;
    static void applyAll(std::vector<Pending>& pending);

    std::string file_;
    std::string name_;
    std::vector<Node> roots_;
};

}  // namespace eng
