/*
 * Compiles JSON descriptions of object trees into reusable nodes, then builds live objects from
 * them. Parse and FromJson check the data and let compileNode turn it recursively into Nodes
 * holding component types and field appliers; nested templates are loaded through Resources on the
 * way. Instantiation runs in two phases: build creates the objects and collects a Pending entry
 * per field, and applyAll then sets the fields, when the objects they may refer to exist. Only
 * after that is the result handed to a parent or a scene.
 */
#include "engine/resources/Template.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace eng {
using nlohmann::json;

namespace {
[[noreturn]] void fail(const std::string& file, const std::string& path, const std::string& what) {
    throw DataError(file + ": " + (path.empty() ? "(root)" : path) + ": " + what);
}

/// The object's name for the paths of messages; a name that is not a string is reported where it stands.
std::string nameForPath(const json& o) {
    // Must cope with a value that is not an object, because it runs before compileNode has checked
    // the node.
    if (o.is_object())
        if (auto it = o.find("name"); it != o.end() && it->is_string()) return it->get<std::string>();
    return "GameObject";
}

/// The nested templates being compiled on this thread, outermost first (to find a template including itself).
thread_local std::vector<std::string> t_including;

/// Resolves paths within one built tree (a template's root, or a scene's list of roots).
class TreeResolver : public RefResolver {
public:
    // With root set, paths are relative to that object; with only roots set, the first path
    // segment names one of the roots.
    GameObject* root = nullptr;
    const std::vector<GameObject*>* roots = nullptr;

    // A reference is an object path with an optional component type after '#': "Body/Arm#Foo"
    // looks up "Body/Arm", then its Foo component. Without a type the object itself is returned.
    // An empty path or "." means the root, which exists only in single-tree mode; in a scene such
    // a path fails. Failure always throws, so an applier never receives null.
    Object* Resolve(const std::string& path, const FieldContext& ctx) override {
        std::string objPath = path, type;
        if (auto hash = path.find('#'); hash != std::string::npos) {
            objPath = path.substr(0, hash);
            type = path.substr(hash + 1);
        }
        GameObject* obj = nullptr;
        if (objPath.empty() || objPath == ".") {
            obj = root;
        } else if (root) {
            if (Transform* t = root->transform().Find(objPath)) obj = &t->gameObject();
        } else if (roots) {
            auto slash = objPath.find('/');
            std::string first = objPath.substr(0, slash);
            for (GameObject* r : *roots)
                if (r->name == first) {
                    if (slash == std::string::npos)
                        obj = r;
                    else if (Transform* t = r->transform().Find(objPath.substr(slash + 1)))
                        obj = &t->gameObject();
                    // Roots may share a name, so the search goes on until one of them also
                    // contains the rest of the path.
                    if (obj) break;
                }
        }
        if (!obj) ctx.Fail("reference '" + path + "': no object at that path");
        if (type.empty()) return obj;
        const ComponentType* ct = ComponentRegistry::Instance().Find(type);
        if (!ct) ctx.Fail("reference '" + path + "': unknown component type '" + type + "'");
        for (auto& c : obj->components())
            if (std::type_index(typeid(*c)) == ct->type) return c.get();
        ctx.Fail("reference '" + path + "': the object has no " + type);
    }
};

// Registration happens as a side effect of initialising this constant, so that
// Resources::Load<Template> knows how to read ".json" files without a setup call.
const std::shared_ptr<bool> kTemplateLoaderRegistered = [] {
    Resources::RegisterLoader<Template>({".json"}, [](const std::filesystem::path& f, const std::string&) {
        auto text = Device::ReadFile(f);
        if (!text) throw DataError(f.string() + ": cannot be read");
        return Template::Parse(*text, f.string());
    });
    return std::make_shared<bool>(true);
}();
}  // namespace

// One field still to be set. These are borrowed pointers: applier points into the compiled
// template, component and treeRoot into the tree being built, and roots to a local list in
// InstantiateInto. Entries must therefore be applied before any of these goes away.
struct Template::Pending {
    Component* component;
    const Applier* applier;
    GameObject* treeRoot;
    const std::vector<GameObject*>* roots;
    /// A field of a nested template's own tree: its paths start at that template's root, also when the
    /// template is a root of a scene.
    bool inNestedTemplate = false;
};

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& file) {
    json j;
    try {
        j = ParseJson(text);
    } catch (const json::parse_error& e) {
        // Rethrown as DataError so that compileNode, when this is a nested template, can add the
        // place that included it.
        throw DataError(file + ": syntax error at byte " + std::to_string(e.byte) + ": " + e.what());
    }
    return FromJson(j, file);
}

std::shared_ptr<Template> Template::FromJson(const json& j, const std::string& file) {
    auto t = std::make_shared<Template>();
    t->file_ = file;
    if (!j.is_object()) fail(file, "", "expected an object");
    // The "objects" key selects the list form, where message paths start at each root's name.
    // Without it the whole value is one object, its path is empty and shown as "(root)", and the
    // template takes that object's name. An empty list is accepted here, but Instantiate then
    // returns nullptr and use as a nested template is refused.
    if (j.contains("objects")) {
        if (!j["objects"].is_array()) fail(file, "", "'objects' must be an array");
        for (auto& [k, v] : j.items())
            if (k != "objects" && k != "name") fail(file, "", "unknown key '" + k + "'");
        if (j.contains("name") && !j["name"].is_string()) fail(file, "", "'name' must be a string");
        t->name_ = j.value("name", std::string());
        for (auto& o : j["objects"]) t->roots_.push_back(t->compileNode(o, nameForPath(o), 0));
    } else {
        t->roots_.push_back(t->compileNode(j, "", 0));
        t->name_ = t->roots_[0].name;
    }
    return t;
}

// Checks one object and its children and turns them into a Node without creating any GameObject.
// Depth counts levels of children within one file, starting at 0 for a root; a nested template
// starts again at 0 and is limited by kMaxNesting instead.
Template::Node Template::compileNode(const json& j, const std::string& path, int depth) {
    Node n;
    if (!j.is_object()) fail(file_, path, "an object must be a JSON object");
    if (depth > kMaxDepth)
        fail(file_, path, "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
    static const char* kKeys[] = {"name",       "tag",      "layer",    "active",
                                  "components", "children", "template", "fields"};
    // Unknown keys are errors, so a misspelt optional key is reported instead of being silently
    // ignored.
    for (auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* key : kKeys) known = known || k == key;
        if (!known) fail(file_, path, "unknown key '" + k + "'");
    }
    // The flag records that the key was present, even with an empty string. For a nested template,
    // build overrides only the values whose flag is set.
    auto str = [&](const char* key, std::string& out, bool& has) {
        if (!j.contains(key)) return;
        if (!j[key].is_string()) fail(file_, path, std::string("'") + key + "' must be a string");
        out = j[key].get<std::string>();
        has = true;
    };
    str("name", n.name, n.hasName);
    if (!n.hasName) n.name = "GameObject";
    str("tag", n.tag, n.hasTag);
    if (j.contains("layer")) {
        // Read wide: a layer such as 4294967297 must not wrap round to a valid one.
        if (!j["layer"].is_number_integer() || j["layer"].get<std::int64_t>() < 0 ||
            j["layer"].get<std::int64_t>() > 31)
            fail(file_, path, "'layer' must be an integer 0..31, got " + JsonExcerpt(j["layer"]));
        n.layer = j["layer"].get<int>();
        n.hasLayer = true;
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) fail(file_, path, "'active' must be true or false");
        n.active = j["active"].get<bool>();
        n.hasActive = true;
    }
    if (j.contains("template")) {
        if (!j["template"].is_string()) fail(file_, path, "'template' must be a path");
        std::string tp = j["template"].get<std::string>();
        // The list holds included paths, not the file first loaded, so a loop may be found one lap
        // later. If A includes B and B includes A, loading A pushes B, then A, and the second
        // compilation of A finds B already listed. The cache cannot hide this, since a template is
        // stored only after it has compiled.
        if (std::find(t_including.begin(), t_including.end(), tp) != t_including.end())
            fail(file_, path, "the template '" + tp + "' includes itself");
        if (t_including.size() >= static_cast<size_t>(kMaxNesting))
            fail(file_, path, "templates nested deeper than " + std::to_string(kMaxNesting) + " levels");
        std::shared_ptr<Template> nested;
        // The entry must be removed on every way out, or a later template on this thread would be
        // wrongly reported as including itself.
        t_including.push_back(tp);
        try {
            nested = Resources::Load<Template>(tp);
        } catch (const DataError& e) {
            t_including.pop_back();
            // Each level adds its own file and object path, so the final message shows the whole
            // chain of inclusions.
            fail(file_, path, std::string("in nested template: ") + e.what());
        } catch (...) {
            t_including.pop_back();
            throw;
        }
        t_including.pop_back();
        if (!nested) fail(file_, path, "no template at '" + tp + "'");
        if (nested->roots_.empty()) fail(file_, path, "the template '" + tp + "' has no object");
        n.nested = nested;
        // hasName stays false, so the inherited name serves the compiled node without counting as
        // an override.
        if (!n.hasName) n.name = nested->roots_[0].name;
    }
    // Looks each key up in the type's schema and stores the resulting applier, so unknown fields
    // are reported while compiling and not on each instantiation. The context names the field as
    // "Type.key".
    auto compileComponent = [&](const ComponentType* ct, const json& c, CompiledComponent& out) {
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            if (k == "enabled") {
                if (!v.is_boolean()) fail(file_, path, ct->name + ".enabled must be true or false");
                out.enabled = v.get<bool>();
                continue;
            }
            auto fit = ct->schema.fields.find(k);
            if (fit == ct->schema.fields.end()) fail(file_, path, ct->name + ": unknown field '" + k + "'");
            FieldContext ctx{file_, path, ct->name + "." + k};
            out.fields.push_back(fit->second(v, ctx));
        }
    };
    if (j.contains("components")) {
        if (!j["components"].is_array()) fail(file_, path, "'components' must be an array");
        bool first = true;
        for (auto& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                fail(file_, path, "a component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            const ComponentType* ct = ComponentRegistry::Instance().Find(type);
            if (!ct) fail(file_, path, "unknown component type '" + type + "'");
            CompiledComponent cc;
            cc.type = ct;
            cc.isTransform = (type == "Transform" || type == "RectTransform");
            if (cc.isTransform) {
                // A transform entry configures the object's existing transform instead of adding
                // one, and n.rect decides how build constructs the object. With a nested template
                // the object comes from that template, so its transform can only be changed
                // through "fields".
                if (!first || n.nested) fail(file_, path, type + " must be the first component");
                n.rect = (type == "RectTransform");
            }
            compileComponent(ct, c, cc);
            n.components.push_back(std::move(cc));
            first = false;
        }
    }
    if (j.contains("fields")) {
        if (!n.nested) fail(file_, path, "'fields' is only for objects made from a template");
        if (!j["fields"].is_object()) fail(file_, path, "'fields' must map component types to fields");
        // These entries follow those from "components", so build has already added this node's own
        // components when it looks for the target.
        for (auto& [type, values] : j["fields"].items()) {
            const ComponentType* ct = ComponentRegistry::Instance().Find(type);
            if (!ct) fail(file_, path, "unknown component type '" + type + "'");
            CompiledComponent cc;
            cc.type = ct;
            cc.enabled = true;
            cc.isTransform = true;  // marks "apply to the existing component"
            compileComponent(ct, values, cc);
            n.components.push_back(std::move(cc));
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(file_, path, "'children' must be an array");
        for (auto& ch : j["children"]) {
            std::string childName = nameForPath(ch);
            // Paths grow by name: child "Arm" of "Body" becomes "Body/Arm", while a child of an
            // unnamed root path is just "Arm".
            n.children.push_back(
                compileNode(ch, path.empty() ? childName : path + "/" + childName, depth + 1));
        }
    }
    return n;
}

// Creates the object for one node and, recursively, its children, and appends their unset fields
// to out. A null treeRoot means that this node is itself the root its references start from.
// Nothing is attached to a parent or scene here, so an exception simply destroys the partial tree
// through its unique_ptr.
std::unique_ptr<GameObject> Template::build(const Node& n, std::vector<Pending>& out,
                                            GameObject* treeRoot) const {
    std::unique_ptr<GameObject> obj;
    if (n.nested) {
        std::vector<Pending> inner;
        // The nested template is built from its first root, with a null treeRoot so that its
        // references resolve inside its own tree and not the including one.
        obj = n.nested->build(n.nested->roots_[0], inner, nullptr);
        for (auto& p : inner) {
            p.inNestedTemplate = true;
            // Inner fields are queued before this node's own, so values from "fields" are applied
            // later and override those of the nested template.
            out.push_back(p);
        }
        if (n.hasName) obj->name = n.name;
        if (n.hasTag) obj->tag = n.tag;
        if (n.hasLayer) obj->layer_ = n.layer;
        if (n.hasActive) obj->activeSelf_ = n.active;
    } else {
        obj = std::make_unique<GameObject>(n.name, n.rect);
        obj->tag = n.tag;
        obj->layer_ = n.layer;
        obj->activeSelf_ = n.active;
    }
    GameObject* self = obj.get();
    GameObject* root = treeRoot ? treeRoot : self;
    for (auto& cc : n.components) {
        Component* target = nullptr;
        if (cc.isTransform) {
            // The object's own transform, or (for "fields" of a nested template) its existing component.
            for (auto& c : self->components_)
                if (std::type_index(typeid(*c)) == cc.type->type) {
                    target = c.get();
                    break;
                }
            if (!target)
                throw DataError(file_ + ": " + self->GetPath() + ": no " + cc.type->name +
                                " to set fields on");
        } else {
            auto made = cc.type->create();
            made->enabled_ = cc.enabled;
            target = made.get();
            made->gameObject_ = self;
            self->components_.push_back(std::move(made));
        }
        // The roots pointer stays null here; InstantiateInto fills it in for scenes.
        for (auto& a : cc.fields) out.push_back({target, &a, root, nullptr});
    }
    for (auto& ch : n.children) {
        // Children receive the tree's root, not self, so a reference in a deep child is still
        // written from the top.
        auto child = build(ch, out, root);
        child->parent_ = self;
        self->children_.push_back(std::move(child));
    }
    return obj;
}

// Must run after the whole tree is built, since a field may refer to an object that comes later in
// the file. Entries are applied in order, so the last one for a field wins.
void Template::applyAll(std::vector<Pending>& pending) {
    for (auto& p : pending) {
        TreeResolver r;
        r.root = p.treeRoot;
        r.roots = p.roots;
        // When both are set, the scene's list takes precedence; Resolve would otherwise use the
        // single root.
        if (p.roots) r.root = nullptr;
        (*p.applier)(*p.component, r);
    }
}

// Uses only the first root; the others matter only to InstantiateInto. The fields are set before
// adopt takes ownership, so a failed reference throws before the parent is touched.
GameObject* Template::Instantiate(Transform* parent) const {
    if (roots_.empty()) return nullptr;
    std::vector<Pending> pending;
    auto obj = build(roots_[0], pending, nullptr);
    applyAll(pending);
    return GameObject::adopt(std::move(obj), parent);
}

// Builds all roots before applying any field, so a root can refer to one listed after it. If a
// reference fails, the scene has not been changed yet.
std::vector<GameObject*> Template::InstantiateInto(Scene& scene) const {
    std::vector<Pending> pending;
    std::vector<std::unique_ptr<GameObject>> built;
    std::vector<GameObject*> raws;
    for (auto& n : roots_) {
        // Marks where this root's entries begin, so that only those are examined below.
        size_t from = pending.size();
        built.push_back(build(n, pending, nullptr));
        raws.push_back(built.back().get());
        // Paths in a scene start at a root's name.
        for (size_t i = from; i < pending.size(); ++i)
            if (pending[i].treeRoot == raws.back() && !pending[i].inNestedTemplate) pending[i].roots = &raws;
    }
    applyAll(pending);
    // All roots join the scene before the first is made live. The raw pointers stay valid, because
    // moving a unique_ptr does not move its object.
    for (auto& b : built) scene.AddRoot(std::move(b));
    for (GameObject* r : raws) {
        r->updateActiveInHierarchy();
        World::Instance().MakeLive(*r);
    }
    return raws;
}

}  // namespace eng
