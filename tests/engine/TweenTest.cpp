/*
 * Runs tweens on real objects in a headless engine, advancing it by frames or seconds and then
 * reading back transforms, colours, volumes and callbacks. Tweens start through static calls that
 * take an object and a set of named options; the object is then the key for counting, pausing and
 * stopping them. Most expected numbers follow from linear easing, where the value is the elapsed
 * share of the time. The final test needs no engine and parses the same options from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/IColorTarget.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/DataError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

using eng::EaseType;
using eng::GameObject;
using eng::LoopType;
using eng::Tween;
using eng::TweenArgs;
using eng::Vec3;

// Receives tween callbacks by method name and carries a colour, like an image would.
class TweenTestProbe : public eng::Component, public eng::IColorTarget {
public:
    // Keeps calls in the order they arrived, so tests can check both sequence and arguments.
    std::vector<std::string> calls;
    eng::Color color{1, 1, 1, 1};
    void OnStarted() { calls.push_back("start"); }
    // std::to_string prints six decimals, so a value of 1 is recorded as "step 1.000000".
    void OnStep(float v) { calls.push_back("step " + std::to_string(v)); }
    void OnDone(int n) { calls.push_back("done " + std::to_string(n)); }
    eng::Color GetColor() const override { return color; }
    void SetColor(const eng::Color& c) override { color = c; }
    // Only methods are listed, since tweens find their named callbacks through these strings and
    // nothing is loaded into the probe from JSON.
    static void Fields(eng::Schema<TweenTestProbe>& s) {
        s.Method("OnStarted", &TweenTestProbe::OnStarted);
        s.Method("OnStep", &TweenTestProbe::OnStep);
        s.Method("OnDone", &TweenTestProbe::OnDone);
    }
};
ENG_REGISTER_COMPONENT(TweenTestProbe);

namespace {

// Gives each test its own engine and one object. The harness must stay declared above the object:
// members are initialised in that order, and Create needs a running engine.
class TweenTest : public ::testing::Test {
protected:
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    GameObject* obj = GameObject::Create("Mover");
    float x() const { return obj->transform().localPosition().x; }
};

TEST_F(TweenTest, LinearMoveReachesItsTargetOnTimeAndLeavesOtherAxesAlone) {
    obj->transform().SetLocalPosition({0, 7, 0});
    // Only x is named, so the tween must write only x. At 90 units in 3 s it stands at 30 after
    // the first second.
    Tween::MoveTo(obj, {.x = 90, .time = 3, .easetype = EaseType::Linear, .islocal = true});
    h.Seconds(1);
    EXPECT_NEAR(x(), 30, 1e-3f);
    obj->transform().SetLocalPosition({x(), 50, 0});  // someone else moves y meanwhile
    EXPECT_EQ(Tween::Count(obj), 1);
    h.Seconds(2);
    EXPECT_FLOAT_EQ(x(), 90);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 50);
    EXPECT_EQ(Tween::Count(obj), 0);
}

TEST_F(TweenTest, WorldMoveUnderAScaledParentAndSpeedGivesTheTime) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalScale({2, 2, 1});
    obj->transform().SetParent(&parent->transform(), false);
    // Speed takes the place of a time: 200 units at 100 per second last 2 s.
    Tween::MoveTo(obj, {.position = Vec3(200, 0, 0), .speed = 100, .easetype = EaseType::Linear});
    h.Seconds(1);
    EXPECT_NEAR(obj->transform().position().x, 100, 1e-2f);
    // The parent doubles the scale, so world x 100 is local x 50.
    EXPECT_NEAR(x(), 50, 1e-2f);
    h.Seconds(1);
    EXPECT_NEAR(obj->transform().position().x, 200, 1e-3f);
    EXPECT_FALSE(Tween::IsRunning(obj));
}

TEST_F(TweenTest, CallbacksRunInOrderPlainBeforeNamed) {
    auto* probe = obj->AddComponent<TweenTestProbe>();
    std::vector<std::string> plain;
    Tween::ValueTo(
        obj, {.from = 0,
              .to = 1,
              .time = 0.1f,
              .easetype = EaseType::Linear,
              .onstart = "OnStarted",
              .onupdate = "OnStep",
              .oncomplete = "OnDone",
              .oncompleteparams = 7,
              .onStartAction = [&] { plain.push_back("start " + std::to_string(probe->calls.size())); },
              .onUpdateAction = [&](float) { plain.push_back("step"); },
              .onCompleteAction = [&] { plain.push_back("done " + std::to_string(probe->calls.size())); }});
    h.Frames(5);
    // 0.1 s at 30 frames per second: steps at 1/3, 2/3 and 1, then the completion.
    ASSERT_EQ(probe->calls.size(), 5u);
    EXPECT_EQ(probe->calls[0], "start");
    // Only the leading digits are compared, as a third has no exact float value.
    EXPECT_EQ(probe->calls[1].substr(0, 9), "step 0.33");
    EXPECT_EQ(probe->calls[3], "step 1.000000");
    EXPECT_EQ(probe->calls[4], "done 7");
    // "start 0" means the plain start ran before the named one. "done 4" means the named start and
    // three steps were recorded but the named completion was not.
    EXPECT_EQ(plain, (std::vector<std::string>{"start 0", "step", "step", "step", "done 4"}));
}

TEST_F(TweenTest, LoopAndPingPongReportEveryPass) {
    int loops = 0, pings = 0;
    // -1 lies outside the range of both tweens, so a value that was never reported would stand
    // out.
    float loopValue = -1, pingValue = -1;
    GameObject* other = GameObject::Create("PingPong");
    Tween::ValueTo(obj, {.from = 0,
                         .to = 1,
                         .time = 1,
                         .easetype = EaseType::Linear,
                         .looptype = LoopType::Loop,
                         .onUpdateAction = [&](float v) { loopValue = v; },
                         .onCompleteAction = [&] { ++loops; }});
    Tween::ValueTo(other, {.from = 0,
                           .to = 1,
                           .time = 1,
                           .easetype = EaseType::Linear,
                           .looptype = LoopType::PingPong,
                           .onUpdateAction = [&](float v) { pingValue = v; },
                           .onCompleteAction = [&] { ++pings; }});
    // One full pass and half of the second: the loop has restarted from 0 and the ping-pong is
    // coming back from 1.
    h.Seconds(1.5);
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(pings, 1);
    EXPECT_NEAR(loopValue, 0.5f, 1e-3f);
    EXPECT_NEAR(pingValue, 0.5f, 1e-3f);  // on the way back
    h.Seconds(0.2);
    // At 1.7 s the loop is 0.7 into its pass, and the ping-pong is at 1 - 0.7 = 0.3.
    EXPECT_NEAR(loopValue, 0.7f, 1e-3f);
    EXPECT_NEAR(pingValue, 0.3f, 1e-3f);
    h.Seconds(1.3);  // 3 s in all
    // Completion fires at the end of each pass, and a ping-pong counts the way out and the way
    // back as separate passes.
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(pings, 3);
    // Repeating tweens do not end by themselves, so both are still there.
    EXPECT_EQ(Tween::Count(obj) + Tween::Count(other), 2);
}

TEST_F(TweenTest, PausedTweenAndItsDelayHoldAndResumeWhereTheyStood) {
    Tween::MoveTo(obj, {.x = 90, .time = 3, .delay = 1, .easetype = EaseType::Linear, .islocal = true});
    h.Seconds(0.5);
    Tween::Pause(obj);
    // Longer than the delay and move together, so a tween that ignored the pause would have
    // finished.
    h.Seconds(5);
    EXPECT_FLOAT_EQ(x(), 0);
    // A paused tween is not running, but it still exists and is counted.
    EXPECT_FALSE(Tween::IsRunning(obj));
    EXPECT_EQ(Tween::Count(obj), 1);
    Tween::Resume(obj);
    h.Seconds(1.5);  // 0.5 s of delay left, then 1 s of the move
    EXPECT_NEAR(x(), 30, 1e-3f);
    // The same pause, now in the middle of the move and limited to one type.
    Tween::Pause(obj, eng::TweenType::Move);
    h.Seconds(1);
    EXPECT_NEAR(x(), 30, 1e-3f);
    Tween::Resume(obj, eng::TweenType::Move);
    h.Seconds(2);
    EXPECT_FLOAT_EQ(x(), 90);
}

TEST_F(TweenTest, StopByNameTypeAndChildrenKeepTheValuesReached) {
    GameObject* child = GameObject::Create("Child", &obj->transform());
    bool completed = false;
    Tween::MoveTo(obj, {.x = 100,
                        .time = 1,
                        .easetype = EaseType::Linear,
                        .islocal = true,
                        .name = "slide",
                        .onCompleteAction = [&] { completed = true; }});
    Tween::ScaleTo(obj, {.scale = Vec3(2, 2, 1), .time = 1, .name = "grow"});
    // Shares the name "slide" with the parent's move, to show whether a stop by name spreads to
    // children.
    Tween::ShakePosition(child, {.x = 5, .time = 1, .islocal = true, .name = "slide"});
    h.Seconds(0.5);
    EXPECT_EQ(Tween::Count(obj), 2);
    // With true, the tweens of children are counted as well: two on the object and one on the
    // child.
    EXPECT_EQ(Tween::Count(obj, true), 3);
    Tween::StopByName(obj, "slide");
    float stoppedAt = x();
    EXPECT_EQ(Tween::Count(obj), 1);
    // StopByName was not asked to include children, so the child's tween of the same name goes on.
    EXPECT_EQ(Tween::Count(child), 1);
    // The final true extends the stop to children; the object itself has no shake.
    Tween::Stop(obj, eng::TweenType::Shake, true);
    EXPECT_EQ(Tween::Count(child), 0);
    Tween::Stop(obj, eng::TweenType::Move);  // none left of that kind: nothing happens
    EXPECT_EQ(Tween::Count(obj, eng::TweenType::Scale), 1);
    h.Seconds(1);
    EXPECT_FLOAT_EQ(x(), stoppedAt);
    // Stopping is not completing: the value stays where it was and the completion action does not
    // run.
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(obj->transform().localScale().x, 2);
}

TEST_F(TweenTest, DestroyedObjectsEndTheirTweensWithoutCallbacks) {
    GameObject* listener = GameObject::Create("Listener");
    auto* probe = listener->AddComponent<TweenTestProbe>();
    int calls = 0;
    // The target option sends the named callback to the listener instead of the moved object.
    Tween::MoveTo(
        obj,
        {.x = 10, .time = 0.5f, .onupdate = "OnStep", .onupdatetarget = listener, .onCompleteAction = [&] {
             ++calls;
         }});
    GameObject* mover = GameObject::Create("Mover2");
    Tween::MoveTo(mover, {.x = 10, .time = 0.1f, .oncomplete = "OnDone", .oncompletetarget = listener});
    // One frame is a thirtieth of a second, so the 0.1 s tween is still under way when its
    // listener is destroyed.
    h.Frames(1);
    size_t stepsBefore = probe->calls.size();
    GameObject::Destroy(obj);
    GameObject::Destroy(listener);
    h.Seconds(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::Count(mover), 0);  // ran to its end; its completion target had gone
    // The single entry is the OnStep of the first frame; the other tween names only a completion.
    EXPECT_EQ(stepsBefore, 1u);
    // Counts the tweens of the whole system, so any left behind by a destroyed object would show
    // up here.
    EXPECT_EQ(eng::TweenSystem::Current()->activeCount(), 0u);
}

TEST_F(TweenTest, InactiveObjectsWaitAndTimeScaleStopsAllButRealTimeTweens) {
    Tween::MoveTo(obj, {.x = 30, .time = 1, .easetype = EaseType::Linear, .islocal = true});
    obj->SetActive(false);
    // Twice the length of the move, so x would be 30 had the tween gone on while its object was
    // inactive.
    h.Seconds(2);
    EXPECT_FLOAT_EQ(x(), 0);
    obj->SetActive(true);
    GameObject* realTime = GameObject::Create("RealTime");
    Tween::MoveTo(
        realTime,
        {.x = 30, .time = 1, .easetype = EaseType::Linear, .islocal = true, .ignoretimescale = true});
    eng::Time::SetTimeScale(0);
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(x(), 0);
    // Half of 30 after 0.5 s, measured in time that the zero scale does not touch.
    EXPECT_NEAR(realTime->transform().localPosition().x, 15, 1e-3f);
    // The scale is set through a static call rather than on the fixture, so it is put back before
    // the test ends.
    eng::Time::SetTimeScale(1);
}

TEST_F(TweenTest, DelayedTweensReadTheirStartWhenTheDelayEnds) {
    Tween::MoveBy(obj, {.x = 10, .time = 0.5f, .delay = 1, .islocal = true});
    h.Seconds(0.5);
    obj->transform().SetLocalPosition({100, 0, 0});
    h.Seconds(2);
    // 100 + 10: the start was read when the delay ended. Read at the call, it would have been 0
    // and the result 10.
    EXPECT_FLOAT_EQ(x(), 110);
}

TEST_F(TweenTest, ShakeAndPunchStayWithinTheirAmountAndEndWhereTheyBegan) {
    obj->transform().SetLocalPosition({10, 20, 0});
    GameObject* punched = GameObject::Create("Punched");
    Tween::ShakePosition(obj, {.x = 30, .y = 30, .time = 1, .islocal = true});
    Tween::PunchScale(punched, {.amount = Vec3(1.2f, 1.2f, 0), .time = 2});
    float maxOffset = 0, maxScale = 0;
    // 70 frames are about 2.3 s, which covers the whole punch of 2 s and the shake of 1 s.
    for (int i = 0; i < 70; ++i) {
        h.Frames(1);
        Vec3 p = obj->transform().localPosition();
        maxOffset = std::max({maxOffset, std::abs(p.x - 10), std::abs(p.y - 20)});
        maxScale = std::max(maxScale, punched->transform().localScale().x);
        EXPECT_FLOAT_EQ(p.z, 0);
    }
    // The lower bound proves that the object moved at all; the upper one is the amount asked for.
    EXPECT_GT(maxOffset, 5);
    EXPECT_LE(maxOffset, 30);
    EXPECT_EQ(obj->transform().localPosition(), Vec3(10, 20, 0));
    // A scale of 1 plus the full amount of 1.2. Frames may miss the exact top, so the tolerance is
    // wide.
    EXPECT_NEAR(maxScale, 2.2f, 0.05f);
    EXPECT_EQ(punched->transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenTest, RotationsTakeTheShortWayUnlessTurnedBy) {
    obj->transform().SetLocalEulerAngles({0, 0, 350});
    GameObject* spinner = GameObject::Create("Spinner");
    // From 350 to 10 the short way is 20 degrees forward, so the angle passes 360 and ends at 370
    // without being wrapped.
    Tween::RotateTo(obj, {.z = 10, .time = 1, .easetype = EaseType::Linear, .islocal = true});
    // RotateBy keeps the full amount, so 720 is two whole turns, with one done at half time.
    Tween::RotateBy(spinner, {.z = 720, .time = 1, .easetype = EaseType::Linear, .islocal = true});
    h.Seconds(0.5);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 360, 1e-2f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 360, 1e-2f);
    h.Seconds(0.5);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 370, 1e-2f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 720, 1e-2f);
}

TEST_F(TweenTest, ScaleFromAndByAndColourTweens) {
    auto* probe = obj->AddComponent<TweenTestProbe>();
    GameObject* child = GameObject::Create("Tinted", &obj->transform());
    auto* childProbe = child->AddComponent<TweenTestProbe>();
    Tween::ScaleFrom(obj, {.scale = Vec3(1.5f, 1.5f, 1), .time = 0.5f, .easetype = EaseType::Linear});
    h.Frames(1);
    // ScaleFrom starts at the given scale and returns to the object's own. One of 15 frames takes
    // it from 1.5 to about 1.47.
    EXPECT_GT(obj->transform().localScale().x, 1.4f);
    h.Seconds(1);
    EXPECT_EQ(obj->transform().localScale(), Vec3(1, 1, 1));
    // ScaleBy multiplies, so 1 becomes 3 rather than 4, and the axes not named keep their scale.
    Tween::ScaleBy(obj, {.x = 3, .time = 0.5f});
    Tween::FadeTo(obj, {.alpha = 0, .time = 0.5f, .easetype = EaseType::Linear, .includechildren = true});
    h.Seconds(0.2);
    // 0.2 s of 0.5 s is 40 percent of the way from 1 to 0, which leaves 0.6.
    EXPECT_NEAR(probe->color.a, 0.6f, 1e-3f);
    EXPECT_NEAR(childProbe->color.a, 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(probe->color.r, 1);
    h.Seconds(0.5);
    EXPECT_EQ(obj->transform().localScale(), Vec3(3, 1, 1));
    EXPECT_FLOAT_EQ(probe->color.a, 0);
    // The target includes alpha, so this also brings back the object that the fade made invisible.
    Tween::ColorTo(obj, {.color = eng::Color(1, 0, 0, 1), .time = 0.2f});
    h.Seconds(0.5);
    EXPECT_EQ(probe->color, eng::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(childProbe->color.a, 0);  // without includechildren the child keeps its tint
}

TEST_F(TweenTest, AudioVolumeTween) {
    auto* source = obj->AddComponent<eng::AudioSource>();
    source->volume = 1;
    float reported = -1;
    Tween::AudioTo(obj,
                   {.volume = 0, .time = 1, .easetype = EaseType::Linear, .onUpdateAction = [&](float v) {
                        reported = v;
                    }});
    h.Seconds(0.5);
    EXPECT_NEAR(source->volume, 0.5f, 1e-3f);
    // The update action receives the same value that was written to the source in that step.
    EXPECT_FLOAT_EQ(reported, source->volume);
    Tween::Pause(obj, eng::TweenType::Audio);
    h.Seconds(1);
    EXPECT_NEAR(source->volume, 0.5f, 1e-3f);
    // Stopping also removes a tween that is paused.
    Tween::Stop(obj, eng::TweenType::Audio);
    EXPECT_EQ(Tween::Count(obj), 0);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenAndStopItsOwnObject) {
    int second = 0;
    Tween::MoveTo(
        obj, {.x = 10, .time = 0.2f, .islocal = true, .onCompleteAction = [&] {
                  // Runs inside the completion of the very tween being stopped. The next move
                  // starts after this call; with the order reversed, the stop would end that one
                  // too.
                  Tween::Stop(obj);
                  Tween::MoveTo(
                      obj, {.x = 0, .time = 0.2f, .islocal = true, .onCompleteAction = [&] { ++second; }});
              }});
    h.Seconds(1);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_EQ(Tween::Count(obj), 0);
}

TEST_F(TweenTest, NullObjectsAreIgnored) {
    // A null object gives the id 0 and starts nothing; the other calls treat it as having no
    // tweens.
    EXPECT_EQ(Tween::MoveTo(nullptr, {.x = 1}), 0u);
    Tween::Stop(nullptr);
    EXPECT_EQ(Tween::Count(nullptr), 0);
    EXPECT_FALSE(Tween::IsRunning(nullptr));
}

TEST(TweenArgsJson, ParsesTheNamedOptionsAndNamesABadOne) {
    // File, object path and field name, in that order; the parser needs them only to say where an
    // error lies.
    eng::FieldContext ctx{"Templates/T.json", "Root/Knob", "slide"};
    auto a = eng::FieldCodec<TweenArgs>::Parse(
        nlohmann::json::parse(R"({"x": 9, "time": 1, "easetype": "easeInOutSine", "looptype": "pingPong",
                                 "islocal": true, "name": "knob", "oncomplete": "Done", "oncompleteparams": 2})"),
        ctx);
    EXPECT_EQ(a.x, 9.0f);
    EXPECT_EQ(a.easetype, EaseType::EaseInOutSine);
    EXPECT_EQ(a.looptype, LoopType::PingPong);
    EXPECT_TRUE(a.islocal);
    EXPECT_EQ(a.name, "knob");
    // The parameter can hold several types, and a whole number in JSON must arrive as an int.
    // std::get throws if it holds another type.
    EXPECT_EQ(std::get<int>(a.oncompleteparams), 2);
    struct Bad {
        const char* json;
        const char* message;
    };
    // The bad key is added to the field name, giving "slide.tme", so a message leads straight to
    // the wrong option.
    for (const Bad& b : {Bad{R"({"easetype": "easeSideways"})", "slide.easetype': unknown ease type"},
                         Bad{R"({"tme": 1})", "slide.tme': unknown tween option"},
                         Bad{R"({"time": -1})", "must not be negative"}}) {
        try {
            eng::FieldCodec<TweenArgs>::Parse(nlohmann::json::parse(b.json), ctx);
            ADD_FAILURE() << b.json;
        } catch (const eng::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Templates/T.json: Root/Knob"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
