// The fill gauge and its variants on the fake clock: fills, shadows, colour boundaries, segments, the hiding
// gauge and the experience count-up with its level-ups; the end report of a change, one table run on both the
// single- and the multi-line gauge.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "screens/ChangeColorGuage.h"
#include "screens/ChangeColorMultiLineGuage.h"
#include "screens/ExpGuage.h"
#include "screens/HideGuage.h"
#include "screens/MultiLineGuage.h"

namespace {
// The image is a horizontal fill, so its fillAmount is the share of the bar on show, and the tests
// read that number straight off it. The width defaults to 100, and the segmented gauge passes its
// own length.
eng::Image* filled(const std::string& name, eng::Transform* parent, float width = 100) {
    auto* g = eng::GameObject::Create(name, parent, true);
    g->rectTransform()->sizeDelta = {width, 20};
    auto* image = g->AddComponent<eng::Image>();
    image->type = eng::Image::Type::Filled;
    image->fillMethod = eng::Image::FillMethod::Horizontal;
    return image;
}

// Works for each gauge type that has the plain gauge's image fields, so the colour, hiding and
// experience gauges are built the same way. No value is set here: the caller must run Init before
// it reads a fill.
template <class G>
G* makeGuage(bool shadows) {
    auto* obj = eng::GameObject::Create("Guage", nullptr, true);
    auto* g = obj->AddComponent<G>();
    g->GuageValueImage = filled("Value", &obj->transform());
    g->GuageBGImage = filled("BG", &obj->transform());
    // Without shadows both shadow fields stay unset, so a test that asks for none must not read
    // them.
    if (shadows) {
        g->DamegeShadowImage = filled("Damage", &obj->transform());
        g->HealShadowImage = filled("Heal", &obj->transform());
    }
    g->OnShadow = shadows;
    return g;
}

// Counts what a gauge reports. The callbacks capture this object's address, so it must stay in
// place and outlive the changes it watches. The value and serial start at -1, which no test here
// uses as a real one, so a missing report shows up.
struct Calls {
    int complete = 0, change = 0, zero = 0, completeZero = 0;
    float lastValue = -1;
    int lastSerial = -1;
    // Call it after Init, as the tests here do, so that the counts cover only the changes made by
    // the test. It leaves OnCompleteValueZero alone; completeZero has to be wired by hand.
    void watch(Guage& g) {
        g.OnComplete.Add([this](int id, float v) {
            ++complete;
            lastSerial = id;
            lastValue = v;
        });
        g.OnChangeValue.Add([this](int, float) { ++change; });
        g.OnChangeValueZero.Add([this](int, float) { ++zero; });
    }
};
}  // namespace

// On a decrease the bar and the heal shadow drop first and the damage shadow stays behind to show
// the loss. With a main time of 1 s and a shadow that runs 2 s after a 2 s delay, the checks fall
// at 1.1, 1.9 and 4.2 s.
TEST(Guage, DecreaseWithShadows) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Guage* g = makeGuage<Guage>(true);
    g->SerialId = 7;
    g->Init(100, 100);
    Calls calls;
    calls.watch(*g);
    g->SetValue(60);
    // No frame has run yet: the change is reported from inside SetValue, not when the animation
    // ends.
    EXPECT_EQ(calls.change, 1);
    h.Seconds(1.1);
    EXPECT_NEAR(g->GuageValueImage->fillAmount, 0.6f, 0.01f);
    EXPECT_NEAR(g->HealShadowImage->fillAmount, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(g->DamegeShadowImage->fillAmount, 1.0f);  // waits ShadowDelay
    // This brings the clock to 1.9 s, just short of the 2 s delay, so the damage shadow must still
    // be full.
    h.Seconds(0.8);
    EXPECT_FLOAT_EQ(g->DamegeShadowImage->fillAmount, 1.0f);
    // At 4.2 s the delay and the shadow's own 2 s are both over.
    h.Seconds(2.3);
    EXPECT_NEAR(g->DamegeShadowImage->fillAmount, 0.6f, 0.01f);
    // The end of the change is reported once (the bar and the heal shadow both end with the main time).
    EXPECT_EQ(calls.complete, 1);
    // The gauge hands its SerialId to the callback as the first argument, so one handler can tell
    // several gauges apart.
    EXPECT_EQ(calls.lastSerial, 7);
    EXPECT_FLOAT_EQ(calls.lastValue, 60);
}

TEST(Guage, EndCallbackPaysOncePerChange) {
    // A callback that pays out at the end of a change (a gauge that fills to grant something) must not pay
    // twice, although the bar and the heal shadow both end their tweens.
    struct Case {
        const char* what;
        float from, to;
        bool zeroEventOnly;  // only OnCompleteValueZero is subscribed
    };
    const Case cases[] = {{"decrease", 100, 60, false},
                          {"decrease to zero", 100, 0, false},
                          {"decrease to zero, the zero end", 100, 0, true},
                          {"increase", 60, 80, false}};
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // Each case gets a fresh gauge, so no tween or subscription of the previous case can add to
    // its count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guage* g = makeGuage<Guage>(true);
        g->Init(c.from, 100);
        int paid = 0;
        (c.zeroEventOnly ? g->OnCompleteValueZero : g->OnComplete).Add([&](int, float) { ++paid; });
        g->SetValue(c.to);
        // The wait also keeps the callback's reference to paid valid: the changes end while this
        // pass of the loop is still running.
        h.Seconds(6);  // every tween of the change, shadows included, has ended
        EXPECT_EQ(paid, 1);
    }
}

// An increase swaps the roles: the heal shadow runs ahead to 0.8 in the main time while the bar
// holds 0.6 until the delay is over.
TEST(Guage, IncreaseWithShadows) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Guage* g = makeGuage<Guage>(true);
    g->Init(60, 100);
    Calls calls;
    calls.watch(*g);
    g->AddValue(20);
    // GetValue gives the new target at once, although no image has moved yet.
    EXPECT_FLOAT_EQ(g->GetValue(), 80);
    h.Seconds(1.1);
    EXPECT_NEAR(g->HealShadowImage->fillAmount, 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(g->GuageValueImage->fillAmount, 0.6f);  // the bar follows after the delay
    // The end is already reported here because the heal shadow has arrived, even though the bar
    // has not started.
    EXPECT_EQ(calls.complete, 1);
    h.Seconds(3.1);
    EXPECT_NEAR(g->GuageValueImage->fillAmount, 0.8f, 0.01f);
    EXPECT_NEAR(g->DamegeShadowImage->fillAmount, 0.8f, 0.01f);
    // At 4.2 s the bar has caught up too, and its late arrival must not count as a second end.
    EXPECT_EQ(calls.complete, 1);
}

TEST(Guage, WithoutAnimationAndTheZeroCallbacks) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Guage* g = makeGuage<Guage>(true);
    g->Init(50, 100);
    // With animation off, the fills, the damage shadow and the end report are all due inside
    // SetValue, so the checks below run without advancing the clock.
    g->ChangedAnimation = false;
    Calls calls;
    calls.watch(*g);
    g->SetValue(30);
    EXPECT_FLOAT_EQ(g->GuageValueImage->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(g->DamegeShadowImage->fillAmount, 0.3f);
    EXPECT_EQ(calls.complete, 1);
    EXPECT_FLOAT_EQ(calls.lastValue, 30);

    // SetValue(0) with only OnCompleteValueZero: the change callbacks at once, the zero end after the tween.
    Guage* z = makeGuage<Guage>(false);
    z->Init(50, 100);
    // Wired by hand instead of through watch, which would also listen to OnComplete. When both
    // ends have a listener only OnComplete reports, and completeZero would stay 0.
    Calls zc;
    z->OnChangeValue.Add([&](int, float) { ++zc.change; });
    z->OnChangeValueZero.Add([&](int, float) { ++zc.zero; });
    z->OnCompleteValueZero.Add([&](int, float) { ++zc.completeZero; });
    z->SetValue(0);
    EXPECT_EQ(zc.change, 1);
    EXPECT_EQ(zc.zero, 1);
    EXPECT_EQ(zc.completeZero, 0);
    h.Seconds(1.1);
    EXPECT_EQ(zc.completeZero, 1);
    EXPECT_FLOAT_EQ(z->GuageValueImage->fillAmount, 0);
}

// The fraction is value over maximum, so 150 of 100 gives 1.5. A maximum of 0 gives 0 instead of a
// division by zero.
TEST(Guage, FillFractionAndPause) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Guage* g = makeGuage<Guage>(false);
    g->Init(150, 100);
    EXPECT_FLOAT_EQ(g->FillFraction(), 1.5f);  // not clamped
    g->Init(10, 0);
    EXPECT_FLOAT_EQ(g->FillFraction(), 0);
    EXPECT_FLOAT_EQ(g->GuageValueImage->fillAmount, 0);

    // Starts again from a full bar so that the pause has a long tween to catch halfway.
    g->Init(100, 100);
    g->SetValue(0);
    h.Frames(3);
    g->GuagePause();
    float held = g->GuageValueImage->fillAmount;
    // Two seconds is twice the main time, so a tween that ignored the pause would have reached 0
    // by now.
    h.Seconds(2);
    EXPECT_FLOAT_EQ(g->GuageValueImage->fillAmount, held);
    g->GuageRestart();
    // A restart goes on with the change to 0, and what is left of it fits in the main time.
    h.Seconds(1.1);
    EXPECT_NEAR(g->GuageValueImage->fillAmount, 0, 0.01f);
}

// A boundary includes its own value: 30 is still red and 31 is already yellow. The colour is that
// of the lowest boundary at or above the value.
TEST(Guage, ColourBoundaries) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* g = makeGuage<ChangeColorGuage>(false);
    const eng::Color red{1, 0, 0, 1}, yellow{1, 1, 0, 1}, green{0, 1, 0, 1};
    g->SetColorBoundaryList({{30, red}, {60, yellow}, {100, green}});
    // Animation is off so that the image's colour can be compared right after each SetValue.
    g->ChangedAnimation = false;
    g->Init(0, 100);
    struct {
        float value;
        eng::Color colour;
    } cases[] = {{25, red}, {30, red}, {31, yellow}, {60, yellow}, {100, green}, {45, yellow}};
    // The order of the cases matters: 45 comes last and leaves the gauge yellow, which the check
    // at 150 relies on to tell a kept colour from green, the top boundary's.
    for (auto c : cases) {
        g->SetValue(c.value);
        EXPECT_EQ(g->GuageValueColor(), c.colour) << c.value;
        EXPECT_EQ(g->GuageValueImage->color, c.colour) << c.value;
    }
    // Above every boundary the colour stays; Init chooses by the default share.
    g->SetValue(150);
    EXPECT_EQ(g->GuageValueColor(), yellow);
    g->Init(10, 100);
    EXPECT_EQ(g->GuageValueColor(), red);
}

namespace {
// Builds three equal segments, each with a value image and both shadows. The list order is the
// filling order, first segment first. OnShadow is left as it is, so a test that wants shadows
// switches it on itself.
MultiLineGuage* threeSegments(float length) {
    auto* obj = eng::GameObject::Create("Multi", nullptr, true);
    auto* g = obj->AddComponent<ChangeColorMultiLineGuage>();
    for (int i = 0; i < 3; ++i) {
        auto* seg = eng::GameObject::Create("Segment", &obj->transform(), true)->AddComponent<GuageImage>();
        seg->ValueImage = filled("Value", &seg->transform(), length);
        seg->DamegeShadow = filled("Damage", &seg->transform(), length);
        seg->HealShadow = filled("Heal", &seg->transform(), length);
        g->GuageImages.emplace_back(seg);
    }
    return g;
}
// Reads one kind of image from each segment, in list order. Each segment must have that image,
// since the pointer is used unchecked.
std::vector<float> fills(MultiLineGuage& g, MultiLineGuage::ImageKind kind) {
    std::vector<float> out;
    for (auto& s : g.GuageImages) {
        eng::Image* i = kind == MultiLineGuage::ImageKind::Value          ? s->ValueImage.Get()
                        : kind == MultiLineGuage::ImageKind::DamegeShadow ? s->DamegeShadow.Get()
                                                                          : s->HealShadow.Get();
        out.push_back(i->fillAmount);
    }
    return out;
}
}  // namespace

// The share is spread over the segments in turn. 450 of 900 is half of three segments, 1.5, giving
// 1, 0.5 and 0; 450 of 600 is 2.25 segments, giving 1, 1 and 0.25.
TEST(Guage, MultiLineDistribution) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    MultiLineGuage* g = threeSegments(300);
    using K = MultiLineGuage::ImageKind;
    g->Init(450, 900);
    EXPECT_EQ(fills(*g, K::Value), (std::vector<float>{1, 0.5f, 0}));
    g->Init(450, 600);
    EXPECT_EQ(fills(*g, K::Value), (std::vector<float>{1, 1, 0.25f}));
    EXPECT_FLOAT_EQ(g->Percentage(), 0.75f);

    // A decrease with shadows: the bar within the main time, the damage shadow after the delay.
    g->OnShadow = true;
    g->Init(450, 900);
    // 150 of 900 is half a segment, so the second segment has to empty completely and the first
    // has to fall to 0.5.
    g->SetValue(150);
    h.Seconds(1.1);
    auto bar = fills(*g, K::Value);
    EXPECT_NEAR(bar[0], 0.5f, 0.01f);
    EXPECT_NEAR(bar[1], 0, 0.01f);
    // The damage shadow still shows the old 450 across the segments while the bar is already down.
    EXPECT_EQ(fills(*g, K::DamegeShadow), (std::vector<float>{1, 0.5f, 0}));
    h.Seconds(3.1);
    auto damage = fills(*g, K::DamegeShadow);
    EXPECT_NEAR(damage[0], 0.5f, 0.01f);
    EXPECT_NEAR(damage[1], 0, 0.01f);
}

namespace {
// DamageOnly is a case of its own because an increase then has no heal shadow to lead: the bar
// waits for the delay and the end report comes late.
enum class Shadows { None, Both, DamageOnly };

Guage* singleLine(Shadows shadows) {
    Guage* g = makeGuage<Guage>(false);
    if (shadows != Shadows::None) g->DamegeShadowImage = filled("Damage", &g->transform());
    if (shadows == Shadows::Both) g->HealShadowImage = filled("Heal", &g->transform());
    // Shadows count as on with a damage shadow alone, which is what brings out the delayed bar.
    g->OnShadow = shadows != Shadows::None;
    return g;
}

MultiLineGuage* multiLine(Shadows shadows) {
    auto* g = eng::GameObject::Create("Multi", nullptr, true)->AddComponent<MultiLineGuage>();
    for (int i = 0; i < 2; ++i) {
        auto* seg = eng::GameObject::Create("Segment", &g->transform(), true)->AddComponent<GuageImage>();
        seg->ValueImage = filled("Value", &seg->transform());
        if (shadows != Shadows::None) seg->DamegeShadow = filled("Damage", &seg->transform());
        if (shadows == Shadows::Both) seg->HealShadow = filled("Heal", &seg->transform());
        g->GuageImages.emplace_back(seg);
    }
    g->OnShadow = shadows != Shadows::None;
    return g;
}

/// Who listens for the end of a change.
enum class Ends { Complete, ZeroOnly, Both };

/// One change (or a change interrupted by the next) and its end reports counted right after the last set,
/// once the main animation (1 s) is over, and once every tween, shadows included (2 s after 2 s), is over.
/// The reports come through OnComplete while it listens, else through OnCompleteValueZero.
struct EndCase {
    const char* what;
    Shadows shadows;
    bool animated;
    Ends ends;
    float from;
    std::vector<float> values;  // set one after another, 0.3 s apart
    // Running totals at the three checks, not new reports per check: {0, 1, 1} means one report by
    // the end of the main time and none after it.
    int reports[3];
};

using S = Shadows;
using E = Ends;
// Rows with several values expect one report in all, for the last value; a change cut short
// reports no end. A zero-end listener hears nothing when the value stops above zero, nor when
// animation is off.
const EndCase kEndCases[] = {
    {"increase", S::None, true, E::Complete, 40, {80}, {0, 1, 1}},
    {"decrease", S::None, true, E::Complete, 80, {40}, {0, 1, 1}},
    {"increase with shadows: the heal shadow leads", S::Both, true, E::Complete, 40, {80}, {0, 1, 1}},
    {"decrease with shadows: the bar in the main time", S::Both, true, E::Complete, 80, {40}, {0, 1, 1}},
    {"increase, no heal shadow: bar after the delay", S::DamageOnly, true, E::Complete, 40, {80}, {0, 0, 1}},
    {"decrease, no heal shadow", S::DamageOnly, true, E::Complete, 80, {40}, {0, 1, 1}},
    {"no change", S::None, true, E::Complete, 50, {50}, {0, 1, 1}},
    {"no change with shadows", S::Both, true, E::Complete, 50, {50}, {0, 1, 1}},
    {"a decrease cut short by an increase", S::Both, true, E::Complete, 80, {40, 70}, {0, 1, 1}},
    {"an increase cut short by a decrease", S::None, true, E::Complete, 40, {80, 60}, {0, 1, 1}},
    {"three quick changes with shadows", S::Both, true, E::Complete, 50, {60, 30, 90}, {0, 1, 1}},
    {"without animation: at once", S::Both, false, E::Complete, 80, {40}, {1, 1, 1}},
    {"to zero, only the zero end listens", S::None, true, E::ZeroOnly, 50, {0}, {0, 1, 1}},
    {"to zero with shadows, only the zero end", S::Both, true, E::ZeroOnly, 50, {0}, {0, 1, 1}},
    {"above zero, only the zero end listens", S::Both, true, E::ZeroOnly, 50, {30}, {0, 0, 0}},
    {"to zero, both listen: OnComplete only", S::Both, true, E::Both, 50, {0}, {0, 1, 1}},
    {"to zero without animation, only the zero end", S::None, false, E::ZeroOnly, 50, {0}, {0, 0, 0}},
};

// Runs the table on one gauge type. The builder is passed in because the two gauges keep their
// images differently, while the calls used here are the same for both.
template <class G>
void runEndCases(eng::HeadlessHarness& h, const char* gauge, G* (*make)(Shadows)) {
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(std::string(gauge) + ": " + c.what);
        G* g = make(c.shadows);
        g->ChangedAnimation = c.animated;
        g->Init(c.from, 100);
        int complete = 0, completeZero = 0;
        float reported = -1;
        if (c.ends != Ends::ZeroOnly)
            g->OnComplete.Add([&](int, float v) {
                ++complete;
                reported = v;
            });
        if (c.ends != Ends::Complete) g->OnCompleteValueZero.Add([&](int, float) { ++completeZero; });
        for (size_t i = 0; i < c.values.size(); ++i) {
            // The pause comes before each later set, so the new value lands 0.3 s into the 1 s
            // animation of the one before.
            if (i > 0) h.Seconds(0.3);
            g->SetValue(c.values[i]);
        }
        // These waits add up: the checks fall at 0, 1.1 and 6 s after the last set. The last one
        // is well past the 4 s a delayed shadow needs.
        const double waits[] = {0, 1.1, 4.9};
        for (int k = 0; k < 3; ++k) {
            h.Seconds(waits[k]);
            const bool viaComplete = c.ends != Ends::ZeroOnly;
            // The counter that is not expected to report must stay at 0, which catches a change to
            // zero that reports through both callbacks.
            EXPECT_EQ(complete, viaComplete ? c.reports[k] : 0) << "check " << k;
            EXPECT_EQ(completeZero, viaComplete ? 0 : c.reports[k]) << "check " << k;
        }
        // The reported value must be the last one set: for 60, 30, 90 it is 90. Cases without a
        // report through OnComplete have nothing to compare.
        if (complete > 0) {
            EXPECT_FLOAT_EQ(reported, c.values.back());
        }
        // The callbacks hold references to this pass's counters, so the gauge must go before they
        // do.
        eng::GameObject::Destroy(&g->gameObject());
    }
}
}  // namespace

TEST(Guage, EndReportByCaseOnBothGauges) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    runEndCases<Guage>(h, "single line", singleLine);
    runEndCases<MultiLineGuage>(h, "multi line", multiLine);
}

// Each change starts the display time afresh. The second change comes at 0.8 s and moves the
// hiding from 1.0 to 1.8 s, so the object is still shown at 1.7 and gone at 1.9.
TEST(Guage, HideGuageHidesAfterTheLastChange) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* g = makeGuage<HideGuage>(false);
    auto* shown = eng::GameObject::Create("Shown", &g->transform(), true);
    g->hideObject = shown;
    g->displayTime = 1;
    g->Init(50, 100);
    // Init sets a value but does not count as a change, so the object starts hidden.
    EXPECT_FALSE(shown->activeSelf());
    g->SetValue(40);
    EXPECT_TRUE(shown->activeSelf());
    h.Seconds(0.8);
    g->SetValue(30);
    h.Seconds(0.9);
    EXPECT_TRUE(shown->activeSelf());  // t = 1.7
    h.Seconds(0.2);
    EXPECT_FALSE(shown->activeSelf());  // t = 1.9
    EXPECT_FALSE(g->IsVisible());
}

namespace {
// The harness is the first member, so it is up before the objects are created and is torn down
// after the other members.
struct ExpStage {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
    ExpGuage* g = nullptr;
    ExpStage() {
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        g = makeGuage<ExpGuage>(false);
        g->AnimationTime = 0.5f;
        auto* anime = g->gameObject().AddComponent<eng::Animator>();
        auto controller = std::make_shared<eng::AnimatorController>();
        // Two states with nothing but a name and a length are enough here: the test only looks at
        // which state is playing.
        eng::AnimatorState def, lvUp;
        def.name = "Default";
        def.length = 0.1f;
        lvUp.name = "LvUp";
        lvUp.length = 0.3f;
        controller->states = {def, lvUp};
        controller->defaultState = 0;
        anime->SetController(controller);
        g->LvUpAnime = anime;
    }
    /// The stage's experience stored: the level follows it.
    void gain(int64_t exp) {
        // The total is stored first because the level is looked up from it; the other way round
        // the level would lag one gain behind.
        app->SaveData().SetUserExp(app->SaveData().UserExp() + exp);
        app->lvData = app->Db().GetLvDataByExp(app->SaveData().UserExp());
    }
};
}  // namespace

// Level 2 starts at 500 and level 3 at 1100, so going from 100 to 1200 crosses two levels and ends
// 100 into a level that is 700 wide.
TEST(Guage, ExpCountsUpLevelByLevel) {
    ExpStage s;
    s.app->SaveData().SetUserExp(100);  // level 1 (500 to level 2, 600 more to level 3)
    s.app->lvData = s.app->Db().GetLvDataByExp(100);
    ASSERT_EQ(s.app->LvData().Lv, 1);
    s.g->GetExpInit();
    EXPECT_FLOAT_EQ(s.g->GetValue(), 100);
    EXPECT_FLOAT_EQ(s.g->GuageMaxValue, 500);
    s.gain(1100);  // 1200: level 3 with 100 into it
    ASSERT_EQ(s.app->LvData().Lv, 3);
    int done = 0, lvUps = 0;
    bool wasLvUp = false;
    s.g->AddExpComplete = [&](int, float) { ++done; };
    s.g->AddExp();
    // Steps one frame at a time so that the 0.3 s level-up state is not jumped over. The limit of
    // 200 frames turns a count-up that never ends into a failed check instead of a hang.
    for (int i = 0; i < 200 && done == 0; ++i) {
        s.h.Frames(1);
        bool now = s.g->LvUpAnime->GetCurrentAnimatorStateInfo().IsName("LvUp");
        // Only the entry into the state counts; the frames that stay in it belong to the same
        // level-up.
        if (now && !wasLvUp) ++lvUps;
        wasLvUp = now;
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s.g->UserLv(), 3);
    EXPECT_FLOAT_EQ(s.g->GuageMaxValue, 700);
    EXPECT_NEAR(s.g->GuageValueImage->fillAmount, 100.0f / 700, 0.01f);
    EXPECT_EQ(lvUps, 2);  // one level-up animation per level gained
    // One more second shows that the completion is not called again.
    s.h.Seconds(1);
    EXPECT_EQ(done, 1);
}

TEST(Guage, ExpSkipShowsTheFinalShareAtOnce) {
    ExpStage s;
    s.app->SaveData().SetUserExp(100);
    s.app->lvData = s.app->Db().GetLvDataByExp(100);
    s.g->GetExpInit();
    s.gain(1100);
    s.g->AddExp();
    // A few frames get the count-up going, so the skip has to cut into a running one.
    s.h.Frames(3);
    int done = 0;
    s.g->SkipAddExp([&](int, float) { ++done; });
    // The callback passed to the skip runs within the call, before another frame.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s.g->UserLv(), 3);
    EXPECT_NEAR(s.g->GuageValueImage->fillAmount, 100.0f / 700, 0.001f);
    // A tween left over from the count-up would move the bar during these two seconds.
    s.h.Seconds(2);
    EXPECT_NEAR(s.g->GuageValueImage->fillAmount, 100.0f / 700, 0.001f);
}
