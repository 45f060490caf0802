// Widgets through real taps and drags: button states and tints, click listeners and calls bound
// in a template, toggles and groups, sliders, scrollbars and event triggers.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace eng;
using namespace uitest;

namespace {
// Target of the calls bound in the template. Its methods append to one list, so a test can check
// both which calls ran and in what order.
struct UiTestController : Component {
    std::vector<std::string> calls;
    void OnClick_A() { calls.push_back("A"); }
    void OnClick_Num(int n) { calls.push_back("Num" + std::to_string(n)); }
    // A toggle's bool value arrives here as an int, 1 for on and 0 for off.
    void OnValueChanged_Flag(int on) { calls.push_back(on ? "Flag1" : "Flag0"); }
    void PointerDown_Change(int state) { calls.push_back("Down" + std::to_string(state)); }
    void PointerUp_Change(int state) { calls.push_back("Up" + std::to_string(state)); }
    // Templates name methods by string, so a method has to be listed here under the name that the
    // "method" field uses.
    static void Fields(Schema<UiTestController>& s) {
        s.Method("OnClick_A", &UiTestController::OnClick_A);
        s.Method("OnClick_Num", &UiTestController::OnClick_Num);
        s.Method("OnValueChanged_Flag", &UiTestController::OnValueChanged_Flag);
        s.Method("PointerDown_Change", &UiTestController::PointerDown_Change);
        s.Method("PointerUp_Change", &UiTestController::PointerUp_Change);
    }
};
ENG_REGISTER_COMPONENT(UiTestController);

/// Records the states the toolkit hands on (as the game's own widgets receive them).
struct StateButton : Button {
    std::vector<std::pair<int, bool>> states;
    // The base class runs first, so the tint change is already under way when the state is logged.
    // The numbers the test expects are 0 normal, 1 highlighted, 2 pressed and 4 disabled.
    void DoStateTransition(SelectionState s, bool instant) override {
        Button::DoStateTransition(s, instant);
        states.push_back({static_cast<int>(s), instant});
    }
};

// Compares the four channels within 0.001, since tints come out of float products and fades.
bool near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
           std::fabs(a.a - b.a) < 1e-3f;
}
}  // namespace

TEST(UiWidgets, ButtonStatesAndTints) {
    HeadlessHarness h;
    Canvas* c = makeCanvas();
    Image* img = makeImage("b", c->transform(), {375, 667}, {200, 100});
    img->color = {1, 0, 0, 1};  // the image keeps its own colour; the state tints it
    auto* b = img->gameObject().AddComponent<StateButton>();
    b->colors.pressedColor = {0.25f, 0.25f, 0.25f, 1};
    b->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    b->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // Without a fade the tint reaches its target within the frame, so the checks right after a
    // press can expect the final colour.
    b->colors.fadeDuration = 0;
    // Nothing assigned the target graphic: the button took the Image on its own object when it was
    // added.
    EXPECT_EQ(b->targetGraphic.Get(), img);
    // Off and on again, so the button enters its state anew with the colours set above. Whatever
    // that logs is cleared, and the list checked below starts at the press.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    b->states.clear();

    Input::FeedPointer(0, TouchPhase::Began, {375, 667});
    h.Frames(1);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_TRUE(near(img->tintColor(), b->colors.pressedColor));
    // The drawn colour is the image's own times the tint: red 1 x 0.25 = 0.25, green and blue stay
    // 0, alpha 1 x 1 = 1.
    EXPECT_TRUE(near(img->drawColor(), {0.25f, 0, 0, 1}));
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    Input::FeedPointer(0, TouchPhase::Ended, {375, 667});
    h.Frames(1);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_TRUE(near(img->tintColor(), Color::white()));
    // Entered, pressed, released while over it, left when the finger lifts.
    EXPECT_EQ(b->states, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {1, false}, {0, false}}));

    b->states.clear();
    b->SetInteractable(false);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_TRUE(near(img->tintColor(), b->colors.disabledColor));
    tap(h, {375, 667});  // a disabled button shows no other state
    // The one entry comes from SetInteractable(false); the tap adds nothing to it.
    EXPECT_EQ(b->states, (std::vector<std::pair<int, bool>>{{4, false}}));
    b->SetInteractable(true);

    // The multiplier scales every state's colour; a fade takes its time in real seconds.
    b->colors.colorMultiplier = 2;
    b->colors.fadeDuration = 0.3f;
    // Game time stands still from here, so the tint can move only if the fade counts unscaled
    // time.
    Time::SetTimeScale(0);
    Input::FeedPointer(0, TouchPhase::Began, {375, 667});
    h.Frames(2);
    Color mid = img->tintColor();
    // The pressed target is 0.25 x 2 = 0.5 and the fade starts from white, so two frames in, red
    // lies strictly between the two.
    EXPECT_LT(mid.r, 1.0f);
    EXPECT_GT(mid.r, 0.5f);
    h.Frames(10);
    // Alpha is multiplied as well, 1 x 2 = 2, and the tint is not clamped to 1.
    EXPECT_TRUE(near(img->tintColor(), {0.5f, 0.5f, 0.5f, 2}));
    Input::FeedPointer(0, TouchPhase::Ended, {375, 667});
    h.Frames(1);
    // The scale is global state, so it goes back to 1 once the fade has been checked.
    Time::SetTimeScale(1);

    // Switched off: the plain look at once.
    b->SetEnabled(false);
    // No frame runs after SetEnabled(false) and fadeDuration is still 0.3, so the reset to white
    // does not go through a fade.
    EXPECT_TRUE(near(img->tintColor(), Color::white()));
}

TEST(UiWidgets, ClickListenersAndBoundCallsRunInOrder) {
    HeadlessHarness h;
    // The canvas centre is at (375, 667), so the offsets of 300 and -300 put Tg at (375, 967) and
    // Counter at (375, 367), where the taps below land. Targets are written both as
    // object#component and as the object alone, and both forms must find the controller.
    auto tpl = Template::Parse(R"({
      "name": "Canvas", "components": [ {"type": "RectTransform"}, {"type": "Canvas"} ],
      "children": [
        {"name": "Controller", "components": [ {"type": "UiTestController"} ]},
        {"name": "Btn", "components": [ {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
          {"type": "Button", "onClick": [ {"target": "Controller#UiTestController", "method": "OnClick_A"},
                                          {"target": "Controller", "method": "OnClick_Num", "arg": 7} ]} ]},
        {"name": "Tg", "components": [ {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, 300]},
          {"type": "Image"},
          {"type": "Toggle", "onValueChanged": [ {"target": "Controller#UiTestController", "method": "OnValueChanged_Flag"} ]} ]},
        {"name": "Counter", "components": [ {"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, -300]},
          {"type": "Image"},
          {"type": "EventTrigger", "triggers": [
            {"eventID": "PointerDown", "callback": [ {"target": "Controller#UiTestController", "method": "PointerDown_Change", "arg": 2} ]},
            {"eventID": "PointerUp", "callback": [ {"target": "Controller#UiTestController", "method": "PointerUp_Change", "arg": 2} ]} ]} ]}
      ]})",
                               "ui.json");
    GameObject* root = tpl->Instantiate();
    auto* ctl = root->transform().Find("Controller")->gameObject().GetComponent<UiTestController>();
    auto* btn = root->transform().Find("Btn")->gameObject().GetComponent<Button>();
    ASSERT_EQ(btn->onClick.persistentCount(), 2);

    // A reference to the controller's own list, so bound calls and listeners write to the same
    // place and their order can be compared. It must not be used once the controller is destroyed
    // at the end of the test.
    std::vector<std::string>& calls = ctl->calls;
    btn->onClick.AddListener([&] { calls.push_back("L1"); });
    // AddListener returns an id, which RemoveListener takes. Removing the middle one shows that L1
    // and L3 keep their order.
    int second = btn->onClick.AddListener([&] { calls.push_back("L2"); });
    btn->onClick.AddListener([&] { calls.push_back("L3"); });
    btn->onClick.RemoveListener(second);
    tap(h, {375, 667});
    // The template's calls run first, in the order they are written there, then the listeners in
    // the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "Num7", "L1", "L3"}));

    calls.clear();
    btn->onClick.RemoveAllListeners();  // the calls bound in the template stay
    // Press clicks from code without a pointer; it runs the same calls as a tap and, as checked
    // next, also does nothing while the button is not interactable.
    btn->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "Num7"}));
    calls.clear();
    btn->SetInteractable(false);
    btn->Press();
    tap(h, {375, 667});
    EXPECT_TRUE(calls.empty());

    // A bound call without an argument gets the event's value.
    tap(h, {375, 967});
    // The toggle starts off, so the first tap sends true and this one false.
    tap(h, {375, 967});
    EXPECT_EQ(calls, (std::vector<std::string>{"Flag1", "Flag0"}));

    calls.clear();
    auto* trigger = root->transform().Find("Counter")->gameObject().GetComponent<EventTrigger>();
    // A listener added in code works beside the triggers from the template. It gets the whole
    // event, so it can log the finger's id, while the bound calls get their fixed argument 2.
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData& e) {
        calls.push_back("click" + std::to_string(e.pointerId));
    });
    tap(h, {375, 367}, 3);
    // The click comes after the release, and its 3 is the finger passed to tap.
    EXPECT_EQ(calls, (std::vector<std::string>{"Down2", "Up2", "click3"}));

    // A destroyed target is skipped.
    calls.clear();
    // Press does nothing on a button that is not interactable, so without this the bound calls
    // would not be tried at all.
    btn->SetInteractable(true);
    GameObject::Destroy(&ctl->gameObject());
    h.Frames(1);
    // The check is that Press returns normally; the list went with the controller, so there is
    // nothing to compare.
    btn->Press();
}

TEST(UiWidgets, BadBoundCallsNameFileObjectAndField) {
    HeadlessHarness h;
    // onClick is raw JSON pasted in as the field's value; message is the part of the error text
    // that belongs to that mistake.
    struct Case {
        std::string onClick, message;
    } cases[] = {
        {R"([ {"method": "OnClick_A"} ])", "needs a \"target\" path"},
        {R"([ {"target": "Nobody", "method": "OnClick_A"} ])", "reference 'Nobody': no object at that path"},
        {R"([ {"target": ".", "method": "OnClick_A", "arg": [1]} ])", "must be a number, a bool or a string"},
        {R"({"target": "."})", "expected an array"},
    };
    for (auto& c : cases) {
        std::string text =
            R"({"name": "Root", "children": [ {"name": "B", "components": [ {"type": "RectTransform"},
            {"type": "Button", "onClick": )" +
            c.onClick + "} ]} ]}";
        try {
            // Parsing and instantiating share the try block, so the error may come from either
            // step.
            Template::Parse(text, "bad.json")->Instantiate();
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "no error for " << c.onClick;
        } catch (const DataError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("bad.json"), std::string::npos) << m;
            // The colons and spaces make sure the object's name is matched, not just some letter B
            // in the text.
            EXPECT_NE(m.find(": B: "), std::string::npos) << m;
            EXPECT_NE(m.find("onClick"), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

TEST(UiWidgets, TogglesAndGroups) {
    HeadlessHarness h;
    Canvas* c = makeCanvas();
    auto* group = GameObject::Create("group", &c->transform(), true)->AddComponent<ToggleGroup>();
    std::vector<std::string> log;
    std::vector<Toggle*> t;
    std::vector<Image*> marks;
    // The toggles are centred at x 150, 350 and 550; the taps below use these positions.
    for (int i = 0; i < 3; ++i) {
        std::string name = "t";
        name += std::to_string(i);
        Image* bg = makeImage(name, c->transform(), {150.0f + 200 * i, 667}, {100, 100});
        Image* mark = makeImage("check", bg->transform(), {150.0f + 200 * i, 667}, {50, 50});
        // The mark lies over the middle of the toggle, so it is taken out of hit testing and taps
        // land on the background.
        mark->raycastTarget = false;
        auto* tg = bg->gameObject().AddComponent<Toggle>();
        tg->graphic = mark;
        // The first toggle is set on before it joins the group and before the listener is added,
        // so the set-up leaves no entry in the log.
        tg->SetIsOnWithoutNotify(i == 0);
        tg->SetGroup(group);
        tg->onValueChanged.AddListener([&log, name](bool on) { log.push_back(name + (on ? ":1" : ":0")); });
        t.push_back(tg);
        marks.push_back(mark);
    }
    h.Frames(1);
    EXPECT_TRUE(t[0]->isOn());
    EXPECT_FALSE(t[1]->isOn());
    // The mark of a toggle that is off stays active and is hidden by a tint alpha of 0.
    EXPECT_FLOAT_EQ(marks[1]->tintColor().a, 0);
    EXPECT_FLOAT_EQ(marks[0]->tintColor().a, 1);

    tap(h, {350, 667});
    // The toggle that loses its place reports first, then the one that was tapped.
    EXPECT_EQ(log, (std::vector<std::string>{"t0:0", "t1:1"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{t[1]});
    // Gives the fade of the two marks time to finish before their alpha is compared exactly.
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(marks[1]->tintColor().a, 1);
    EXPECT_FLOAT_EQ(marks[0]->tintColor().a, 0);

    // The one that is on stays on when switching off is not allowed.
    log.clear();
    tap(h, {350, 667});
    EXPECT_TRUE(t[1]->isOn());
    // The value did not change, yet the tap is still reported, with true.
    EXPECT_EQ(log, std::vector<std::string>{"t1:1"});

    log.clear();
    group->allowSwitchOff = true;
    tap(h, {350, 667});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, std::vector<std::string>{"t1:0"});

    // Out of the group a toggle flips freely; without notifying, no callback.
    log.clear();
    group->allowSwitchOff = false;
    t[2]->SetGroup(nullptr);
    tap(h, {550, 667});
    t[2]->SetIsOnWithoutNotify(false);
    // The one entry is from the tap; the silent change after it switches the toggle off without
    // adding another.
    EXPECT_EQ(log, std::vector<std::string>{"t2:1"});
    EXPECT_FALSE(t[2]->isOn());

    // With none on and switching off not allowed, the group switches its first toggle on.
    group->EnsureValidState();
    EXPECT_TRUE(t[0]->isOn());
    t[1]->SetIsOn(true);
    // This clears the whole group even though allowSwitchOff is false again.
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiWidgets, SlidersFollowTheFinger) {
    HeadlessHarness h;
    Canvas* c = makeCanvas();
    Image* bg = makeImage("slider", c->transform(), {375, 667}, {400, 40});
    // The areas of the fill and the handle are as wide as the slider, x 175 to 575, so an anchor
    // of 0.25 in them is a quarter of the slider.
    auto* fillArea = makeRect("fillArea", bg->transform(), {375, 667}, {400, 40});
    auto* fill = makeImage("fill", fillArea->transform(), {375, 667}, {0, 0});
    auto* area = makeRect("handleArea", bg->transform(), {375, 667}, {400, 40});
    auto* handle = makeImage("handle", area->transform(), {375, 667}, {20, 0});
    auto* s = bg->gameObject().AddComponent<Slider>();
    s->fillRect = fill->gameObject().rectTransform();
    s->handleRect = handle->gameObject().rectTransform();
    s->SetMaxValue(10);
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    h.Frames(1);

    tap(h, {275, 667});  // a quarter of the way
    // (275 - 175) / 400 = 0.25, and 0.25 of the range 0 to 10 is 2.5.
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->gameObject().rectTransform()->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->gameObject().rectTransform()->anchorMin.x, 0.25f);
    Vec3 hp = handle->transform().position();
    EXPECT_NEAR(hp.x, 275, 0.01f);

    // Grabbing the handle off its centre keeps the offset; the drag follows at once.
    drag(h, {280, 667}, {480, 667}, 4);
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    // The handle is held 5 right of its centre, so finger positions 330, 380, 430 and 480 put the
    // centre at 325, 375, 425 and 475. The first, for example, gives 150 / 400 x 10 = 3.75. The
    // press itself reports nothing, as the value stays 2.5.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 3.75f, 5, 6.25f, 7.5f}));

    s->SetWholeNumbers(true);
    // Switching to whole numbers rounds the current value at once, 7.5 to 8.
    EXPECT_FLOAT_EQ(s->value(), 8);
    s->SetValue(20);
    // Values beyond the range are clamped to the maximum, 10.
    EXPECT_FLOAT_EQ(s->value(), 10);

    s->SetWholeNumbers(false);
    s->SetDirection(Slider::Direction::RightToLeft);
    tap(h, {275, 667});
    // Now measured from the right edge: (575 - 275) / 400 = 0.75, so the same point that gave 2.5
    // gives 7.5.
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    // Filled from the right edge.
    EXPECT_FLOAT_EQ(fill->gameObject().rectTransform()->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(fill->gameObject().rectTransform()->anchorMax.x, 1);

    s->SetInteractable(false);
    tap(h, {475, 667});
    // At x 475 the value would have become 2.5; a slider that is not interactable keeps its old
    // one.
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
}

TEST(UiWidgets, ScrollbarsPageAndDrag) {
    HeadlessHarness h;
    Canvas* c = makeCanvas();
    Image* bg = makeImage("bar", c->transform(), {700, 667}, {40, 400});
    auto* area = makeRect("slidingArea", bg->transform(), {700, 667}, {40, 400});
    auto* handle = makeImage("handle", area->transform(), {700, 667}, {0, 0});
    auto* sb = bg->gameObject().AddComponent<Scrollbar>();
    sb->SetDirection(Scrollbar::Direction::BottomToTop);
    sb->handleRect = handle->gameObject().rectTransform();
    // The bar spans y 467 to 867, so a size of 0.25 makes the handle 100 long and leaves 300 for
    // it to travel.
    sb->SetSize(0.25f);
    sb->SetValue(0);
    std::vector<float> values;
    sb->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // At value 0 the handle covers the lowest quarter. The anchors are set right away, without a
    // frame in between.
    EXPECT_FLOAT_EQ(handle->gameObject().rectTransform()->anchorMax.y, 0.25f);

    tap(h, {700, 817});  // above the handle: one page up
    EXPECT_FLOAT_EQ(sb->value(), 0.25f);
    // The handle's lower edge is value x (1 - size) = 0.25 x 0.75 = 0.1875 of the bar, which is y
    // 542.
    EXPECT_FLOAT_EQ(handle->gameObject().rectTransform()->anchorMin.y, 0.1875f);
    tap(h, {700, 470});  // below it: one page down
    EXPECT_FLOAT_EQ(sb->value(), 0);
    tap(h, {700, 817});

    // The handle's centre is now at y 592; 150 up is half of the free 300.
    drag(h, {700, 592}, {700, 742}, 3);
    EXPECT_NEAR(sb->value(), 0.75f, 1e-4f);
    // The listener was added after SetValue(0), so the first report is the first page up.
    EXPECT_EQ(values.front(), 0.25f);

    sb->SetNumberOfSteps(5);
    sb->SetValue(0.6f);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.6 snaps to the nearest, 0.5.
    EXPECT_FLOAT_EQ(sb->value(), 0.5f);
}
