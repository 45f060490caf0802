// Lifecycle order, objects created during a frame, deferred destroy and weak handles.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using namespace eng;

namespace {
// Runs whole engine frames through a headless harness and checks in which order components hear
// their callbacks, when destroyed objects really go, and how re-parenting and searches treat the
// hierarchy. Recorder components append their id and the callback's name to one shared log, which
// a test empties with take() and compares with the list it expects. A Recorder copies its id from
// a shared variable while it is constructed, so that variable must be set before the component is
// added. The log outlives the harness of a single test, so a test that reads it clears it first.
std::vector<std::string> g_log;
std::string g_nextId = "r";

struct Recorder : Component {
    std::string id = g_nextId;
    // Runs inside the engine's Update pass, after the log entry, so a test can create objects,
    // destroy them or raise a signal in the middle of a frame.
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override {
        g_log.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_log.push_back(id + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
};

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often Update was entered although no
        // call returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

Recorder* make(const std::string& id, Transform* parent = nullptr) {
    auto* go = GameObject::Create(id, parent);
    g_nextId = id;  // Awake runs inside AddComponent
    return go->AddComponent<Recorder>();
}

// Empties the log as it hands it over, so the next comparison sees only what happened since this
// call.
std::vector<std::string> take() {
    auto v = g_log;
    g_log.clear();
    return v;
}
}  // namespace

TEST(Lifecycle, OrderOfAFrameAndStartOnNextFrame) {
    HeadlessHarness h;
    g_log.clear();
    Recorder* a = make("a");
    // Awake and OnEnable at once; Start waits for the next frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    a->onUpdate = [](Recorder& self) {
        // The frame test lets a make b once; without it the second frame would add another child
        // and its callbacks would spoil the list below.
        if (Time::frameCount() == 1) make("b", &self.transform());
    };
    h.Frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "b.Awake",
                                                "b.OnEnable", "a.LateUpdate"}));
    // b was awake during the first frame but got no Update or LateUpdate there; its Start now
    // comes before the fixed step, so it is started before any of its per-frame callbacks.
    h.Frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, DeactivationEnableAndQuit) {
    HeadlessHarness h;
    g_log.clear();
    Recorder* p = make("p");
    Recorder* c = make("c", &p->transform());
    h.Frames(1);
    take();
    // Only p is switched off. c follows through its parent, after p, and comes back with it below
    // because nothing changed c's own state.
    p->gameObject().SetActive(false);
    EXPECT_FALSE(c->gameObject().activeInHierarchy());
    EXPECT_EQ(take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    h.Frames(1);
    EXPECT_TRUE(take().empty());  // inactive objects get no callbacks
    p->gameObject().SetActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
    c->SetEnabled(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"c.OnDisable"}));
    // c's component was disabled just above, so only p hears of the pause.
    h.engine().SetApplicationPaused(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"p.Pause"}));
    h.engine().Shutdown();
    auto log = take();
    EXPECT_EQ(log.front(), "p.Quit");
    // Being disabled does not spare a component its OnDestroy: c is still off when the engine
    // shuts down.
    EXPECT_NE(std::find(log.begin(), log.end(), "c.OnDestroy"), log.end());
}

// A headless run stopped by SIGTERM or SIGINT quits as the window's close does: the quit hooks run and the
// store is saved, at the end of the frame the signal came in.
TEST(Lifecycle, AStopSignalQuitsTheRunAndSaves) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        HeadlessHarness h;
        g_log.clear();
        Recorder* r = make("r");
        int frames = 0;
        r->onUpdate = [&, sig](Recorder&) {
            // Stored before the signal is raised in the same frame, so a saved 3 proves that the
            // last frame's write was kept too.
            Prefs::Instance().SetInt("frames", ++frames);
            if (frames == 3) ::kill(::getpid(), sig);
        };
        // The limit keeps the test finite: if the signal were ignored, the count would come out as
        // 1000 instead of the run never ending.
        h.engine().Run(1000);
        EXPECT_EQ(frames, 3);
        EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.Quit"), g_log.end());
        // Read through a second Prefs made from the same file, so the value comes from what was
        // saved and not from the live store's memory.
        EXPECT_EQ(Prefs(Prefs::Instance().file()).GetInt("frames"), 3);
    }
}

TEST(Lifecycle, AwakeWaitsForFirstActivation) {
    HeadlessHarness h;
    g_log.clear();
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    // Set by hand because make() adds the component to an active object, where Awake would run at
    // once.
    g_nextId = "x";
    go->AddComponent<Recorder>();
    EXPECT_TRUE(take().empty());
    go->SetActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
}

TEST(Lifecycle, ExceptionIsLoggedAndTheFrameGoesOn) {
    HeadlessHarness h;
    g_log.clear();
    auto* t = GameObject::Create("bad")->AddComponent<Thrower>();
    make("after");
    int errors = Log::ErrorCount();
    h.Frames(2);
    EXPECT_EQ(t->updates, 2);
    // One error for each throw: the component is neither switched off nor silenced after its first
    // exception.
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    auto log = take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "after.Update"), 2);
}

TEST(Destroy, DeferredToFrameEndWithChildrenAndHandles) {
    HeadlessHarness h;
    g_log.clear();
    Recorder* p = make("p");
    Recorder* c = make("c", &p->transform());
    // After the frame of the destroy, p and c point to objects that are gone, so from then on the
    // test asks only the handles.
    Handle<Recorder> hp(p), hc(c);
    Handle<GameObject> hgo(&c->gameObject());
    h.Frames(1);
    take();
    p->onUpdate = [](Recorder& self) { GameObject::Destroy(&self.gameObject()); };
    h.Frames(1);
    auto log = take();
    // c still updated in the frame of the destroy; both are gone after it.
    EXPECT_NE(std::find(log.begin(), log.end(), "c.Update"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "c.OnDestroy"), log.end());
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hgo);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST(Destroy, DelayInGameTimeAndComponentOnly) {
    HeadlessHarness h;
    g_log.clear();
    Recorder* a = make("a");
    Handle<GameObject> ha(&a->gameObject());
    GameObject::Destroy(&a->gameObject(), 1.0f);
    // At 30 frames a second, 29 frames are about 0.97 s, short of the delay, and two more make
    // about 1.03 s. The exact boundary at frame 30 is left untested because rounding could tip it
    // either way.
    h.Frames(29);
    EXPECT_TRUE(ha);
    h.Frames(2);
    EXPECT_FALSE(ha);

    Recorder* b = make("b");
    Handle<Recorder> hb(b);
    GameObject* bo = &b->gameObject();
    // Given a component instead of its object, Destroy removes just that component, so bo stays
    // valid to use after the frame.
    GameObject::Destroy(b);
    h.Frames(1);
    EXPECT_FALSE(hb);
    EXPECT_EQ(bo->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(bo->components().size(), 1u);  // the transform stays
}

TEST(Hierarchy, ReparentKeepsWorldOrLocalAndSiblingOrder) {
    HeadlessHarness h;
    auto* a = GameObject::Create("a");
    a->transform().SetLocalPosition({100, 50, 0});
    a->transform().SetLocalScale({2, 2, 1});
    auto* b = GameObject::Create("b");
    b->transform().SetLocalPosition({10, 10, 0});
    // Keeping the world pose means new local values: (10 - 100) / 2 = -45 for x, and a scale of 1
    // / 2 = 0.5.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_FLOAT_EQ(b->transform().position().x, 10);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, -45);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 0.5f);
    auto* c = GameObject::Create("c");
    c->transform().SetLocalPosition({10, 10, 0});
    // Keeping the local pose moves the object in the world instead: 100 + 2 * 10 = 120.
    c->transform().SetParent(&a->transform(), false);
    EXPECT_FLOAT_EQ(c->transform().position().x, 120);
    EXPECT_EQ(a->transform().GetChild(1), &c->transform());
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(a->transform().GetChild(0), &c->transform());
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(a->transform().GetChild(5), nullptr);
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
    // Re-parenting under an inactive parent deactivates.
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    b->transform().SetParent(&off->transform());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(b->GetPath(), "off/b");
}

TEST(Hierarchy, FindByTypeAndTag) {
    HeadlessHarness h;
    Recorder* a = make("a");
    Recorder* c = make("c", &a->transform());
    c->gameObject().tag = "Script";
    EXPECT_EQ(GameObject::FindWithTag("Script"), &c->gameObject());
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 2u);
    // Type searches pass over inactive objects unless told otherwise, but the search from c
    // towards its parents still finds c's own Recorder.
    c->gameObject().SetActive(false);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), a);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), c);
    EXPECT_EQ(GameObject::Find("a/c"), nullptr);  // inactive
}
