/*
 * Steps animators through a headless harness, a thirtieth of a second per frame, and checks state,
 * normalized time, poses and fired events. The fixture builds one small window from JSON: tracks
 * and sprite lists drive its children, while events call methods on a probe beside the Animator. A
 * test picks a state with Play, advances frames, then compares what the probes recorded with
 * values worked out from the keys. The last two tests leave the fixture and cover controller data:
 * error messages for bad JSON, and one controller shared by several objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/DataError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using eng::Animator;
using eng::GameObject;

// Stands in for an image: shows sprites and a tint, and receives animation events.
class AnimTestProbe : public eng::Component, public eng::ISpriteTarget, public eng::IColorTarget {
public:
    std::vector<std::string> sprites;
    std::vector<int> keys;
    eng::Color color{1, 1, 1, 1};
    // Appends instead of keeping only the latest path, so a sprite set again without a change
    // would show up as an extra entry.
    void SetSpriteByPath(const std::string& path) override { sprites.push_back(path); }
    eng::Color GetColor() const override { return color; }
    void SetColor(const eng::Color& c) override { color = c; }
    void OnKey(int k) { keys.push_back(k); }
    // Called from an event, this switches state while the Animator is still working through the
    // old state's events.
    void Jump() { GetComponent<Animator>()->Play("Hold"); }
    static void Fields(eng::Schema<AnimTestProbe>& s) {
        // These names are what the "method" fields in the JSON events refer to; renaming one here
        // means changing the JSON too.
        s.Method("OnKey", &AnimTestProbe::OnKey);
        s.Method("Jump", &AnimTestProbe::Jump);
    }
};
// Registration is what lets the templates below name this component by its type string.
ENG_REGISTER_COMPONENT(AnimTestProbe);

namespace {

// Idle lists its 0.5 event before the one at 0, so the tests also show that events fire by time,
// not in written order. Open gives no length and runs to its last key at 0.5 s. Hold has neither
// tracks nor a next state.
const char* kWindow = R"({
  "name": "Window",
  "components": [
    { "type": "AnimTestProbe" },
    { "type": "Animator", "controller": {
      "defaultState": "Idle",
      "states": [
        { "name": "Idle", "loop": true, "length": 1,
          "sprites": [ { "target": "Image", "frameRate": 4, "frames": ["Sprites/a", "Sprites/b", "Sprites/c", "Sprites/d"] } ],
          "events": [ { "time": 0.5, "method": "OnKey", "param": 5 }, { "time": 0, "method": "OnKey", "param": 0 } ] },
        { "name": "Open", "next": "Idle",
          "tracks": [ { "target": "Image", "property": "scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]] },
                      { "target": "Image", "property": "alpha", "keys": [[0, 0], [0.5, 1]] },
                      { "target": "Mark", "property": "active", "keys": [[0, false], [0.25, true]] } ],
          "events": [ { "time": 0.5, "method": "OnKey", "param": 9 } ] },
        { "name": "Fade", "length": 1, "next": "Slide", "transition": 0.5,
          "tracks": [ { "target": "Image", "property": "position", "keys": [[0, [0, 0]], [1, [100, 0]]] } ] },
        { "name": "Slide", "loop": true,
          "tracks": [ { "target": "Image", "property": "position", "keys": [[0, [0, 100]]] } ] },
        { "name": "Jumpy", "length": 1,
          "events": [ { "time": 0.1, "method": "Jump" }, { "time": 0.1, "method": "OnKey", "param": 1 } ] },
        { "name": "Hold", "length": 0.2 }
      ] } } ],
  "children": [
    { "name": "Image", "components": [ { "type": "AnimTestProbe" } ] },
    { "name": "Mark", "active": false } ] })";

class AnimatorTest : public ::testing::Test {
protected:
    // Members initialize in declaration order: the harness must exist before the template is
    // instantiated, and root before the pointers taken from it.
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    GameObject* root = eng::Template::Parse(kWindow, "Templates/Window.json")->Instantiate();
    Animator* anim = root->GetComponent<Animator>();
    AnimTestProbe* probe = root->GetComponent<AnimTestProbe>();
    // A second probe, on the child: this one receives sprites and alpha, while the one on the root
    // receives events.
    AnimTestProbe* image = root->transform().Find("Image")->gameObject().GetComponent<AnimTestProbe>();
    GameObject* mark = &root->transform().Find("Mark")->gameObject();
    eng::Vec3 imagePos() const { return image->transform().localPosition(); }
};

TEST_F(AnimatorTest, DefaultStateLoopsWithItsFramesAndFiresEachEventOncePerPass) {
    h.Frames(72);  // 2.4 s
    auto info = anim->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_NEAR(info.normalizedTime, 2.4f, 1e-4f);
    // The event at 0 fires at 0, 1 and 2 s and the one at 0.5 at 0.5 and 1.5 s; 2.5 s is not
    // reached. Likewise 2.4 s at four frames a second ends on the tenth sprite, index 9.
    EXPECT_EQ(probe->keys, (std::vector<int>{0, 5, 0, 5, 0}));
    // Four frames a second, set only when the frame changes.
    EXPECT_EQ(image->sprites,
              (std::vector<std::string>{"Sprites/a", "Sprites/b", "Sprites/c", "Sprites/d", "Sprites/a",
                                        "Sprites/b", "Sprites/c", "Sprites/d", "Sprites/a", "Sprites/b"}));
}

TEST_F(AnimatorTest, TracksInterpolateAndAStateEndsIntoItsNextState) {
    h.Frames(3);
    anim->Play("Open");
    h.Frames(6);  // 0.2 s
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Open"));
    // 0.2 s of a 0.5 s state is 0.4, and scale and alpha running from 0 to 1 over the same span
    // have the same value.
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    EXPECT_NEAR(image->transform().localScale().x, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(image->transform().localScale().z, 1);  // two-number keys leave z alone
    EXPECT_NEAR(image->color.a, 0.4f, 1e-4f);
    EXPECT_FALSE(mark->activeSelf());
    // At 0.3 s the active track has passed its 0.25 key. It steps there and does not blend, so the
    // object was still off at 0.2 s.
    h.Frames(3);
    EXPECT_TRUE(mark->activeSelf());
    // Drops the 0 that Idle recorded during the first three frames.
    probe->keys.clear();
    h.Frames(6);  // past 0.5 s: the event at the end fires once, then Idle starts (its event at 0 fires)
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(probe->keys, (std::vector<int>{9, 0}));
    // Idle has no scale track, so the last scale written by Open stays.
    EXPECT_FLOAT_EQ(image->transform().localScale().x, 1);
}

TEST_F(AnimatorTest, PlayRestartsAndAStateWithoutNextHoldsPastOne) {
    // Play comes before the first frame, so the default state's event at 0 has not fired and
    // cannot appear in the keys.
    anim->Play("Idle", 0.5f);
    h.Frames(1);
    EXPECT_EQ(probe->keys, (std::vector<int>{5}));  // the event at the start time fires
    anim->Play("Hold");
    h.Frames(30);
    auto info = anim->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Hold"));
    // Thirty frames are 1 s, five lengths of the 0.2 s state. Normalized time keeps counting past
    // 1 when there is no next state.
    EXPECT_GE(info.normalizedTime, 4.9f);
    EXPECT_FALSE(anim->IsInTransition());
}

TEST_F(AnimatorTest, TransitionsBlendFromThePoseAndReportBothStates) {
    anim->Play("Fade");
    h.Frames(30);
    EXPECT_NEAR(imagePos().x, 100, 1e-3f);
    h.Frames(6);  // 0.2 s of the 0.5 s blend
    EXPECT_TRUE(anim->IsInTransition());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Fade"));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo().IsName("Slide"));
    // 0.2 s of 0.5 s gives Slide a weight of 0.4: x is 100 * 0.6 + 0 * 0.4 = 60 and y is 0 * 0.6 +
    // 100 * 0.4 = 40.
    EXPECT_NEAR(imagePos().x, 60, 0.5f);
    EXPECT_NEAR(imagePos().y, 40, 0.5f);
    // Sixteen frames since the blend began are about 0.53 s, just past its 0.5 s.
    h.Frames(10);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Slide"));
    EXPECT_EQ(imagePos(), eng::Vec3(0, 100, 0));
    EXPECT_TRUE(anim->GetNextAnimatorStateInfo().name.empty());
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsThatPass) {
    anim->Play("Jumpy");
    // Five frames pass 0.1 s, where Jump and OnKey are both due. Jump comes first and plays Hold,
    // so OnKey of the abandoned state must not run.
    h.Frames(5);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Hold"));
    EXPECT_TRUE(probe->keys.empty());
}

TEST_F(AnimatorTest, InactiveObjectsHoldAndStartOverUnlessKeepingTheirState) {
    anim->Play("Fade");
    h.Frames(9);
    root->SetActive(false);
    h.Frames(30);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.3f, 1e-4f);
    // The reset happens on activation itself: the checks below run without stepping a frame.
    root->SetActive(true);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0);

    anim->keepStateOnDisable = true;
    anim->Play("Fade");
    h.Frames(9);
    root->SetActive(false);
    h.Frames(30);
    root->SetActive(true);
    // Nine frames before the pause and three after make 0.4 s; the thirty inactive frames add
    // nothing.
    h.Frames(3);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Fade"));
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedTimeScaleAndUnknownStates) {
    anim->Play("Fade");
    anim->speed = 2;
    // Six frames are 0.2 s, doubled by speed to 0.4 of the one-second state.
    h.Frames(6);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    eng::Time::SetTimeScale(0);
    h.Frames(6);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.4f, 1e-4f);
    anim->ignoreTimeScale = true;
    // Speed still applies when the time scale is ignored: three frames add 0.1 * 2 = 0.2.
    h.Frames(3);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 1e-4f);
    // The scale is set through a static call, not on the Animator, so the test puts it back
    // itself.
    eng::Time::SetTimeScale(1);

    int warnings = eng::Log::WarningCount();
    // An unknown name costs one warning and leaves the current state running.
    anim->Play("Nope");
    EXPECT_EQ(eng::Log::WarningCount(), warnings + 1);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("Fade"));
    EXPECT_TRUE(anim->HasState("Slide"));
    EXPECT_FALSE(anim->HasState("Nope"));
}

TEST(AnimatorData, BadControllersNameTheFileObjectAndField) {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    struct Case {
        const char* controller;
        const char* message;
    };
    // Messages are matched as substrings, so most start partway through the field path. The
    // closing quote after the path ends the quoted field name.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "keys": [[0.5, [1, 1]], [0.2, [2, 2]]]}]}]})",
         "Animator.controller.states[0].tracks[0].keys[1]': keys must be in time order"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]})",
         "states[0].tracks[0].property': expected position, scale, rotation, color, alpha or active"},
        {R"({"states": [{"name": "A", "next": "B"}]})", "states[0].next': no state 'B'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1]': state 'A' is defined twice"},
        {R"({"defaultState": "B", "states": [{"name": "A"}]})", "defaultState': no state 'B'"},
        {R"({"states": [{"name": "A", "sprites": [{"frameRate": 0, "frames": ["x"]}]}]})",
         "sprites[0].frameRate': the frame rate must be positive"},
        {R"({"states": [{"name": "A", "events": [{"time": 1}]}]})",
         "events[0].method': an event needs a method name"},
        {R"("Animations/Missing")", "no animator controller at 'Animations/Missing'"},
    };
    for (const Case& c : cases) {
        // The controller is spliced into a child named Fx, so the error has to name the nested
        // object and not the root.
        std::string text =
            std::string(
                R"({"name": "Root", "children": [{"name": "Fx", "components": [{"type": "Animator", "controller": )") +
            c.controller + "}]}]}";
        try {
            eng::Template::Parse(text, "Templates/Bad.json");
            // Reached only when Parse accepts the bad data; the loop then goes on with the next
            // case.
            ADD_FAILURE() << c.controller;
        } catch (const eng::DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Templates/Bad.json: Fx: field '"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(AnimatorData, ControllerFromAResourceFileIsShared) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path assets = fs::temp_directory_path() / ("anim-assets-" + std::to_string(::getpid()));
    fs::create_directories(assets / "resources/Animations");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the harness looks for it.
    std::ofstream(assets / "resources/Animations/Blink.json")
        << R"({"states": [{"name": "Blink", "loop": true, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0], [1, 1]]}]}]})";
    {
        // The inner block ends the harness before its assets folder is deleted.
        eng::HeadlessHarness h{assets};
        auto tmpl = eng::Template::Parse(
            R"({"name": "Star", "components": [{"type": "AnimTestProbe"}, {"type": "Animator", "controller": "Animations/Blink"}]})",
            "Templates/Star.json");
        GameObject* a = tmpl->Instantiate();
        GameObject* b = tmpl->Instantiate();
        // Compares pointers: both instances must hold the same controller object, not equal
        // copies.
        EXPECT_EQ(a->GetComponent<Animator>()->controller, b->GetComponent<Animator>()->controller);
        h.Frames(6);
        // At 0.2 s alpha has gone 0.4 of the way from 1 to 0, which leaves 0.6. The track names no
        // target, so it drives the Animator's own object.
        EXPECT_NEAR(a->GetComponent<AnimTestProbe>()->color.a, 0.6f, 1e-4f);
        EXPECT_TRUE(b->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("Blink"));
    }
    fs::remove_all(assets);
}

}  // namespace
