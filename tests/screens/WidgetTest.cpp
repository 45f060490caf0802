// The game's widgets: the input lock of buttons and toggles, the round hit areas, the hold-to-repeat
// counter and the delayed switching-on.
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "core/AppData.h"
#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ToggleGroup.h"
#include "screens/ChangeCountButtonController.h"
#include "screens/CircleButton.h"
#include "screens/DelayStartController.h"
#include "screens/GameToggle.h"
#include "screens/MyButton.h"
#include "screens/MyToggle.h"
#include "screens/QuarterCircleButton.h"

namespace {

struct Widgets : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
    SoundManager* sound = nullptr;
    eng::GameObject* canvas = nullptr;

    void SetUp() override {
        SelectableController::IsPress = false;
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        sound = eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        canvas = eng::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        h.Frames(1);
    }
    /// A widget on a 200 x 100 image at a screen point.
    template <class W>
    W* make(const std::string& name, eng::Vec2 at, eng::Vec2 size = {200, 100}) {
        auto* g = eng::GameObject::Create(name, &canvas->transform(), true);
        g->rectTransform()->sizeDelta = size;
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<eng::Image>();
        return g->AddComponent<W>();
    }
};

TEST_F(Widgets, ButtonsRefuseWhileLockedAndReleaseAfterTheirHandlers) {
    auto* button = make<MyButton>("Button", {375, 667});
    button->IsPlaySe = true;
    std::vector<bool> lockSeen;
    button->onClick.AddListener([&] { lockSeen.push_back(SelectableController::IsPress); });

    SelectableController::IsPress = true;
    Tap(h, {375, 667});
    EXPECT_TRUE(lockSeen.empty());
    EXPECT_FALSE(sound->IsPlaySe("ButtonPress"));  // refused: no sound either

    SelectableController::IsPress = false;
    button->SetInteractable(false);
    Tap(h, {375, 667});
    EXPECT_TRUE(lockSeen.empty());
    EXPECT_FALSE(sound->IsPlaySe("ButtonPress"));
    EXPECT_FALSE(SelectableController::IsPress);  // not touched

    button->SetInteractable(true);
    Tap(h, {375, 667});
    // The listener added at creation ran before this one: the lock lasted only while the bound handlers ran.
    ASSERT_EQ(lockSeen.size(), 1u);
    EXPECT_FALSE(lockSeen[0]);
    EXPECT_FALSE(SelectableController::IsPress);
    EXPECT_TRUE(sound->IsPlaySe("ButtonPress"));

    // Without the release listener the lock set by the click stays; without IsPressSet none is set.
    auto* g = eng::GameObject::Create("Keep", &canvas->transform(), true);
    g->SetActive(false);
    g->rectTransform()->sizeDelta = {200, 100};
    g->transform().SetPosition({375, 300, 0});
    g->AddComponent<eng::Image>();
    auto* keep = g->AddComponent<MyButton>();
    keep->IsAddEvent = false;
    g->SetActive(true);
    EXPECT_FALSE(keep->isAddedEvent());
    bool lockedInHandler = false;
    keep->onClick.AddListener([&] { lockedInHandler = SelectableController::IsPress; });
    Tap(h, {375, 300});
    EXPECT_TRUE(lockedInHandler);
    EXPECT_TRUE(SelectableController::IsPress);

    SelectableController::IsPress = false;
    keep->IsPressSet = false;
    Tap(h, {375, 300});
    EXPECT_FALSE(lockedInHandler);
    EXPECT_FALSE(SelectableController::IsPress);
}

TEST_F(Widgets, TogglesLockToo) {
    auto* toggle = make<MyToggle>("Toggle", {375, 667});
    bool seen = true;
    toggle->onValueChanged.AddListener([&](bool) { seen = SelectableController::IsPress; });
    SelectableController::IsPress = true;
    Tap(h, {375, 667});
    EXPECT_FALSE(toggle->isOn());
    SelectableController::IsPress = false;
    Tap(h, {375, 667});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(seen);
    EXPECT_FALSE(SelectableController::IsPress);

    // The last toggle on in a group refuses to go off; the lock it set is released again.
    auto* group = eng::GameObject::Create("Group")->AddComponent<eng::ToggleGroup>();
    toggle->SetGroup(group);
    Tap(h, {375, 667});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(SelectableController::IsPress);
}

TEST(QuarterCircle, HitTable) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* b = eng::GameObject::Create("Q", nullptr, true)->AddComponent<QuarterCircleButton>();
    const eng::Vec2 c{100, 100};
    struct Case {
        bool restrictAngle, restrictDistance;
        eng::Vec2 touch;
        bool accepted;
    };
    b->MinAngle = 0;
    b->MaxAngle = 90;
    b->MinDistance = 0.5f;
    b->MaxDistance = 0.8f;
    const Case cases[] = {
        {true, false, {100, 150}, true},    // straight up: angle 0
        {true, false, {50, 100}, true},     // straight left: 90
        {true, false, {70, 130}, true},     // up-left: 45
        {true, false, {150, 100}, false},   // straight right: 270
        {true, false, {100, 50}, false},    // straight down: 180
        {false, false, {200, 100}, true},   // exactly one width away
        {false, false, {201, 100}, false},  // further
        {false, true, {100, 140}, false},   // 0.4 widths: inside the ring
        {false, true, {100, 160}, true},    // 0.6
        {false, true, {100, 190}, false},   // 0.9
    };
    for (const auto& k : cases) {
        b->IsRestrictAngle = k.restrictAngle;
        b->IsRestrictDistance = k.restrictDistance;
        EXPECT_EQ(b->Accepts(k.touch, c, 100, 1), k.accepted) << k.touch.x << "," << k.touch.y;
    }
    // The world scale counts: at scale 2 the same touch is half as far.
    b->IsRestrictAngle = b->IsRestrictDistance = false;
    EXPECT_TRUE(b->Accepts({300, 100}, c, 100, -2));
}

TEST_F(Widgets, RoundButtonsFilterTouchesOnTheirArea) {
    auto* circle = make<CircleButton>("Circle", {200, 200}, {100, 100});
    EXPECT_TRUE(circle->IsRaycastLocationValid({249, 200}));
    EXPECT_FALSE(circle->IsRaycastLocationValid({250, 200}));

    // A quarter-circle button in its corner: only the upper-left quarter takes the tap.
    auto* q = make<QuarterCircleButton>("Quarter", {500, 500}, {200, 200});
    q->IsRestrictAngle = true;
    q->MaxAngle = 90;
    int clicks = 0;
    q->onClick.AddListener([&] { ++clicks; });
    Tap(h, {450, 550});
    EXPECT_EQ(clicks, 1);
    Tap(h, {550, 450});  // inside the rectangle, outside the sector
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, CounterHoldRepeatsByItsRows) {
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<Util::ChangeCountButtonController>();
    counter->DecrementButton = make<eng::Button>("Minus", {100, 100});
    counter->IncrementButton = make<eng::Button>("Plus", {300, 100});
    counter->DefaultCount = 3;
    counter->DefaultMinCount = 0;
    counter->DefaultMaxCount = 50;
    counter->Init();
    EXPECT_EQ(counter->Count, 3);
    counter->Init(std::nullopt, std::nullopt, 5);
    EXPECT_EQ(counter->Count, 3);
    EXPECT_EQ(counter->MaxCount, 5);

    counter->LessThenCountList = {{5, 1, 0.2f}, {10, 1, 0.1f}, {1000, 10, 0.1f}};
    counter->Init(0, 0, 30);
    std::vector<std::pair<int, double>> seen;  // (count, game time)
    counter->ChangeCountAction = [&](int v) { seen.emplace_back(v, eng::Time::time()); };
    counter->PointerDown_ChangeCountButton(2);
    EXPECT_EQ(counter->Count, 1);               // the first step at once
    counter->PointerDown_ChangeCountButton(1);  // a second press during the hold does nothing
    ASSERT_TRUE(h.RunUntil([&] { return !counter->IncrementButton->interactable(); }, 200));
    std::vector<int> counts;
    for (auto& [c, t] : seen) counts.push_back(c);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30}));  // stopped at the maximum
    const double frame = 1.0 / 30;
    for (size_t i = 1; i < seen.size(); ++i) {
        double expected = i <= 5 ? 0.2 : 0.1;  // the wait of the row that made the step before
        EXPECT_NEAR(seen[i].second - seen[i - 1].second, expected, frame + 1e-6) << "step " << i + 1;
    }
    EXPECT_TRUE(counter->DecrementButton->interactable());
    counter->PointerUp_ChangeCountButton(2);
    EXPECT_EQ(counter->ExecuteState, Util::ChangeCountButtonController::ChangeCountState::None);

    // With no rows a hold changes nothing and checks again every second until released.
    counter->LessThenCountList.clear();
    counter->PointerDown_ChangeCountButton(1);
    h.Seconds(3.5);
    EXPECT_EQ(counter->Count, 30);
    EXPECT_EQ(counter->ChangeCountCount, 4);
    counter->PointerUp_ChangeCountButton(1);
}

TEST_F(Widgets, CounterQuickReleaseThenHoldRunsOneRepeat) {
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<Util::ChangeCountButtonController>();
    counter->DecrementButton = make<eng::Button>("Minus", {100, 100});
    counter->IncrementButton = make<eng::Button>("Plus", {300, 100});
    counter->LessThenCountList = {{1000, 1, 0.5f}};
    counter->Init(0, 0, 100);
    counter->PointerDown_ChangeCountButton(2);  // a quick tap: one step at once, released the same frame
    counter->PointerUp_ChangeCountButton(2);
    EXPECT_EQ(counter->Count, 1);
    counter->PointerDown_ChangeCountButton(2);  // pressed again and held, before the first hold's wait ends
    h.Seconds(1.4);
    counter->PointerUp_ChangeCountButton(2);
    EXPECT_EQ(counter->Count, 4);  // the tap, then this hold's steps at 0, 0.5 and 1.0 s
    h.Seconds(2);
    EXPECT_EQ(counter->Count, 4);  // nothing runs on after the release
}

/// The play controller as the in-play widgets see it.
struct StatusSource : eng::Component, IGameStatusSource {
    ConstValue::GameStatus status = ConstValue::GameStatus::BeforeStart;
    ConstValue::GameStatus NowGameStatus() const override { return status; }
};

TEST_F(Widgets, GameTogglesWorkOnlyWhilePlaying) {
    auto* source = eng::GameObject::Create("GameController")->AddComponent<StatusSource>();
    auto* toggle = make<GameToggle>("Auto", {375, 667});
    toggle->SceneController = source;
    Tap(h, {375, 667});
    EXPECT_FALSE(toggle->isOn());
    source->status = ConstValue::GameStatus::Playing;
    Tap(h, {375, 667});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(SelectableController::IsPress);  // no lock
    source->status = ConstValue::GameStatus::Pause;
    Tap(h, {375, 667});
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(Widgets, DelayStartSwitchesObjectsOnOneAFrame) {
    auto* a = eng::GameObject::Create("A");
    auto* b = eng::GameObject::Create("B");
    a->SetActive(false);
    b->SetActive(false);
    auto* d = eng::GameObject::Create("Delay")->AddComponent<DelayStartController>();
    d->targetArray = {a, b};
    d->spaceWaitFlag = true;
    h.Frames(1);  // started: waits a frame
    EXPECT_FALSE(a->activeSelf());
    h.Frames(1);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    h.Frames(1);
    EXPECT_TRUE(b->activeSelf());
}

}  // namespace
