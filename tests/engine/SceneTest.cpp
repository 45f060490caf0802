// Scenes: loads, async additive loads with the active-scene event, kept objects; template and scene errors.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/HeadlessHarness.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {
enum class Mood { Calm, Angry };
// The call runs during static initialisation, so the names are in place before the first test
// starts. The strings here are the spellings that JSON uses for the "mood" field; another one,
// such as "Sleepy", ends in an "unknown enum member" error.
const bool kMoodNames = EnumNames<Mood>::Set({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});

// Carries one field for each kind of value the JSON below feeds in: numbers, text, a flag, an
// enum, a vector, a colour, a list, and handles to an object and to a component. The pokes counter
// is left out of the schema, since only Poke changes it.
struct Probe : Component {
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Mood mood = Mood::Calm;
    Vec2 offset;
    Color tint;
    std::vector<int> list;
    Handle<GameObject> target;
    Handle<Probe> other;
    int pokes = 0;
    void Poke() { ++pokes; }
    // The strings are the JSON keys, so renaming one breaks the templates below, while renaming a
    // member does not. A key without an entry is refused when the file loads, as "countt" shows.
    // Method entries let SendMessage reach a function by its name.
    static void Fields(Schema<Probe>& s) {
        s("count", &Probe::count);
        s("speed", &Probe::speed);
        s("label", &Probe::label);
        s("flag", &Probe::flag);
        s("mood", &Probe::mood);
        s("offset", &Probe::offset);
        s("tint", &Probe::tint);
        s("list", &Probe::list);
        s("target", &Probe::target);
        s("other", &Probe::other);
        s.Method("Poke", &Probe::Poke);
    }
};
// Ties the type to the name "Probe", which the JSON gives under "type" and after the '#' of a
// component reference.
ENG_REGISTER_COMPONENT(Probe);

// Owns a directory tree on disk for as long as it lives. The path depends only on the process, so
// two instances alive at once would share it, and the first one destroyed would delete the files
// of both.
class TempResources {
public:
    TempResources() {
        // The process id keeps test programs that run at the same time out of each other's files.
        root_ = std::filesystem::temp_directory_path() / ("zombie-res-" + std::to_string(::getpid()));
        // Made here rather than left to Write, because the broken-files test builds its harness
        // before it writes anything.
        std::filesystem::create_directories(root_ / "resources");
    }
    // Each test declares this object before its harness, so the harness is destroyed first and the
    // files outlive the engine that reads them.
    ~TempResources() { std::filesystem::remove_all(root_); }
    // Takes a path below the resources folder, with its extension, and creates any folders on the
    // way. An existing file is replaced. The stream is a temporary that closes at the end of its
    // statement, so the text can be read as soon as this returns.
    void Write(const std::string& rel, const std::string& text) {
        auto p = root_ / "resources" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

void writeScenes(TempResources& r) {
    // The order of this list gives the scene indices the tests use: 0 is First, 1 is Second, 2 is
    // Third.
    r.Write("Settings/Scenes.json", R"({"scenes": ["First", "Second", "Third"]})");
    r.Write("Scenes/First.json",
            R"({"name": "First", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    // The Probe on C refers to its sibling B by name and to itself as "C#Probe": an object path,
    // then '#', then a component type.
    r.Write("Scenes/Second.json",
            R"({"name": "Second", "objects": [{"name": "B"}, {"name": "C", "components": [
        {"type": "Probe", "target": "B", "other": "C#Probe"}]}]})");
    r.Write("Scenes/Third.json", R"({"name": "Third", "objects": []})");
}
}  // namespace

TEST(Scenes, SingleLoadReplacesAndKeptObjectsStay) {
    TempResources r;
    writeScenes(r);
    HeadlessHarness h(r.root());
    h.engine().StartScene(0);
    auto* keep = GameObject::Create("Keep");
    GameObject::DontDestroyOnLoad(keep);
    // The handle turns false once its object is destroyed, which a raw pointer could not show.
    Handle<GameObject> a(GameObject::Find("A"));
    ASSERT_TRUE(a);
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(a);  // until the end of the frame
    h.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    auto* c = GameObject::Find("C")->GetComponent<Probe>();
    // References in a scene file resolve between objects of that scene, here from C to B.
    EXPECT_EQ(c->target.Get(), GameObject::Find("B"));
    EXPECT_EQ(c->other.Get(), c);
}

TEST(Scenes, AsyncAdditiveLoadOverFramesThenUnload) {
    TempResources r;
    writeScenes(r);
    HeadlessHarness h(r.root());
    h.engine().StartScene(0);
    std::vector<std::string> events;
    // Records each change as "old>new", with "-" standing for no scene.
    SceneManager::Instance().activeSceneChanged.Add(
        [&](Scene* o, Scene* n) { events.push_back((o ? o->name() : "-") + ">" + (n ? n->name() : "-")); });
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    h.Frames(1);
    // After one frame the load has begun but not finished, and a scene counts as loaded only when
    // it is complete.
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    EXPECT_FALSE(SceneManager::IsLoaded("Second"));
    ASSERT_TRUE(h.RunUntil([&] { return op->isDone; }, 10));
    EXPECT_TRUE(SceneManager::IsLoaded("Second"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");  // additive keeps the active scene
    // Second becomes active before First is unloaded, so that unload does not have to pick a new
    // active scene and the list ends with a single event.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Second"));
    auto un = SceneManager::UnloadSceneAsync("First");
    ASSERT_TRUE(h.RunUntil([&] { return un->isDone; }, 10));
    EXPECT_FALSE(SceneManager::IsLoaded("First"));
    EXPECT_EQ(events, (std::vector<std::string>{"First>Second"}));
    // Unloading the active scene moves the active scene on.
    auto un2 = SceneManager::UnloadSceneAsync("Second");
    // Third is requested straight after the unload of Second, so there is a scene for the active
    // role to move to.
    SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    h.RunUntil([&] { return un2->isDone; }, 10);
    // No operation is kept for Third, so a few more frames give its load time to finish.
    h.Frames(4);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Third");
}

TEST(Templates, FieldsReferencesNestingAndCache) {
    TempResources r;
    r.Write("Templates/Leaf.json", R"({"name": "Leaf", "components": [{"type": "Probe", "count": 7}]})");
    r.Write("Templates/Tree.json", R"({"name": "Tree", "tag": "Script", "layer": 9, "components": [
        {"type": "Transform", "localPosition": [10, 20]},
        {"type": "Probe", "count": 3, "speed": 1.5, "label": "ゾンビ", "flag": true, "mood": "Angry",
         "offset": [1, 2], "tint": "#FF000080", "list": [1, 2, 3], "target": "Arm/Hand", "other": "Leaf#Probe"}],
      "children": [{"name": "Arm", "active": false, "children": [{"name": "Hand"}]},
                   {"template": "Templates/Leaf", "fields": {"Probe": {"count": 9}}}]})");
    HeadlessHarness h(r.root());
    auto t = Resources::Load<Template>("Templates/Tree");
    ASSERT_TRUE(t);
    EXPECT_EQ(Resources::Load<Template>("Templates/Tree"), t);  // cached
    GameObject* a = t->Instantiate();
    // The second copy hangs below the first, which matters for the checks on its references
    // further down.
    GameObject* b = t->Instantiate(&a->transform());
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->label, "ゾンビ");
    EXPECT_EQ(p->mood, Mood::Angry);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(p->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    // Hand lies under the inactive Arm, so references reach into inactive branches too.
    EXPECT_EQ(p->target.Get()->name, "Hand");
    // The "fields" entry in Tree wins over the 7 in Leaf's own file.
    EXPECT_EQ(p->other->count, 9);
    EXPECT_EQ(a->tag, "Script");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_FALSE(a->transform().Find("Arm")->gameObject().activeInHierarchy());
    // The second copy's references point into the second copy.
    EXPECT_EQ(b->GetComponent<Probe>()->target->transform().root(), &a->transform());
    // The root alone cannot tell the copies apart, since both end at a; only being below b proves
    // the point.
    EXPECT_TRUE(b->GetComponent<Probe>()->target->transform().IsChildOf(&b->transform()));
    EXPECT_TRUE(a->SendMessage("Poke"));
    EXPECT_EQ(p->pokes, 1);
    // A missing file gives null, while a file that exists but is broken throws, as the next test
    // shows.
    EXPECT_EQ(Resources::Load<Template>("Templates/Missing"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("../outside"), nullptr);
}

TEST(Templates, BrokenFilesNameFileObjectAndField) {
    // Children nested n deep (each level a child of the one before).
    auto nested = [](int n) {
        // nested(1) gives one named object whose children hold a single {}. Each level adds two
        // JSON levels, an object and an array, so nested(210) is 421 deep. That passes the
        // reader's limit of 512 and meets the template limit of 200, while nested(20000) already
        // fails in the reader.
        std::string text;
        for (int d = 0; d < n; ++d) text += R"({"name": "D", "children": [)";
        text += "{}";
        for (int d = 0; d < n; ++d) text += "]}";
        return text;
    };
    struct Case {
        std::string text;
        std::string expect;
    } cases[] = {
        {R"({"name": "X", "components": [)", "syntax error"},
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "countt": 1}]}]})",
         "Y: Probe: unknown field 'countt'"},
        {R"({"name": "X", "components": [{"type": "Probe", "count": "three"}]})",
         "field 'Probe.count': expected an integer"},
        {R"({"name": "X", "components": [{"type": "Probe", "mood": "Sleepy"}]})",
         "unknown enum member 'Sleepy'"},
        {R"({"name": "X", "components": [{"type": "Probe", "tint": "#GG0000"}]})", "expected a colour"},
        {R"({"name": "X", "layer": 40})", "'layer' must be an integer 0..31"},
        {R"({"name": "X", "layer": 4294967297})", "'layer' must be an integer 0..31"},  // 1 in 32 bits
        {R"({"name": "X", "layer": 18446744073709551615})", "'layer' must be an integer 0..31"},
        {R"({"name": "X", "colour": 1})", "unknown key 'colour'"},
        {R"({"name": "X", "children": [{"template": "Templates/None"}]})", "no template at 'Templates/None'"},
        {R"({"name": "X", "children": [{"template": "Templates/Empty"}]})",
         "the template 'Templates/Empty' has no object"},
        {R"({"name": "X", "children": [{"template": "Templates/Self"}]})",
         "the template 'Templates/Self' includes itself"},
        {R"({"name": "X", "children": [{"template": "Templates/CycleA"}]})",
         "the template 'Templates/CycleA' includes itself"},
        {nested(210), "children nested deeper than 200"},
        {nested(20000), "nested deeper than 512 levels"},  // refused as it is read
        {R"({"name": "X", "children": [{"name": 5}]})", "GameObject: 'name' must be a string"},
        {R"({"name": ["X"], "objects": []})", "(root): 'name' must be a string"},
    };
    TempResources r;
    HeadlessHarness h(r.root());
    r.Write("Templates/Empty.json", R"({"name": "E", "objects": []})");
    r.Write("Templates/Self.json",
            R"({"name": "S", "children": [{"name": "Again", "template": "Templates/Self"}]})");
    // CycleA and CycleB include each other, so the loop closes only at the second step, and the
    // error names CycleA, the one entered again.
    r.Write("Templates/CycleA.json",
            R"({"name": "A", "children": [{"name": "ToB", "template": "Templates/CycleB"}]})");
    r.Write("Templates/CycleB.json",
            R"({"name": "B", "children": [{"name": "ToA", "template": "Templates/CycleA"}]})");
    int i = 0;
    for (auto& c : cases) {
        // A new path for each case keeps the template cache from linking one case to another.
        std::string path = "Templates/Bad" + std::to_string(i++);
        r.Write(path + ".json", c.text);
        try {
            Resources::Load<Template>(path);
            // Reached only if the load did not throw. The text is cut because the deepest case is
            // over half a million characters long.
            ADD_FAILURE() << "no error for " << c.text.substr(0, 200);
        } catch (const DataError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(path + ".json"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    // A broken reference is found when the tree is built.
    r.Write("Templates/BadRef.json",
            R"({"name": "X", "components": [{"type": "Probe", "target": "Nobody"}]})");
    // Loading succeeds, because the file is well formed and the name "Nobody" is looked up only by
    // Instantiate.
    auto t = Resources::Load<Template>("Templates/BadRef");
    try {
        t->Instantiate();
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("reference 'Nobody': no object at that path"), std::string::npos)
            << e.what();
    }
}
