// Routing of touches to UI objects: the frontmost raycast target by canvas order and drawing
// order, disabled buttons, raycast filters, masks, an input lock that refuses clicks, the order
// of pointer events, drags taking over from a press, and several fingers at once.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Mask.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using namespace eng;
using namespace uitest;

namespace {
std::vector<std::string> g_clicks;

Button* makeButton(const std::string& name, Transform& parent, Vec2 center, Vec2 size) {
    makeImage(name, parent, center, size);
    auto* b = parent.Find(name)->gameObject().AddComponent<Button>();
    b->onClick.AddListener([name] { g_clicks.push_back(name); });
    return b;
}

/// Accepts only points within half its width of its centre.
struct CircleFilter : Component, ICanvasRaycastFilter {
    bool IsRaycastLocationValid(Vec2 p) override {
        Vec3 c = transform().position();
        return Vec2::Distance(p, {c.x, c.y}) < gameObject().rectTransform()->rect().width / 2;
    }
};

/// A button that refuses clicks while the shared lock is set (as the game's own buttons do).
bool g_locked = false;
struct LockedButton : Button {
    void OnPointerClick(PointerEventData& e) override {
        if (g_locked) return;
        Button::OnPointerClick(e);
    }
};

struct EventLog : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IInitializePotentialDragHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void add(const std::string& what) { log->push_back(id + "." + what); }
    void OnPointerEnter(PointerEventData&) override { add("enter"); }
    void OnPointerExit(PointerEventData&) override { add("exit"); }
    void OnPointerDown(PointerEventData&) override { add("down"); }
    void OnPointerUp(PointerEventData&) override { add("up"); }
    void OnPointerClick(PointerEventData&) override { add("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { add("init"); }
    void OnBeginDrag(PointerEventData&) override { add("begin"); }
    void OnDrag(PointerEventData&) override { add("drag"); }
    void OnEndDrag(PointerEventData&) override { add("end"); }
    void OnDrop(PointerEventData&) override { add("drop"); }
};

/// Takes presses and clicks only (no drag handler).
struct ClickLog : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("button.down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("button.up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("button.click"); }
};
}  // namespace

TEST(UiRouting, TapsReachTheFrontmostTargetThatAcceptsThem) {
    HeadlessHarness h;
    g_clicks.clear();
    // A canvas drawn over the main one although made first.
    Canvas* top = makeCanvas("Top", 5);
    Canvas* main = makeCanvas("Main", 0);
    Transform& m = main->transform();

    makeButton("back", m, {375, 667}, {300, 300});
    makeButton("front", m, {425, 667}, {200, 200});
    makeImage("decor", m, {450, 667}, {40, 40})->raycastTarget = false;

    makeButton("under", m, {375, 1000}, {200, 100});
    makeButton("disabled", m, {375, 1000}, {200, 100})->SetInteractable(false);

    makeButton("behindCircle", m, {375, 300}, {200, 200});
    makeButton("circle", m, {375, 300}, {200, 200})->gameObject().AddComponent<CircleFilter>();

    auto* maskGo = makeImage("mask", m, {100, 100}, {100, 100})->gameObject().AddComponent<Mask>();
    maskGo->gameObject().GetComponent<Image>()->raycastTarget = false;
    makeButton("masked", maskGo->transform(), {150, 100}, {100, 100});

    makeButton("lowCanvas", m, {600, 667}, {100, 100});
    makeButton("highCanvas", top->transform(), {600, 667}, {100, 100});

    auto* lockedGo =
        makeImage("locked", m, {600, 1200}, {100, 100})->gameObject().AddComponent<LockedButton>();
    lockedGo->onClick.AddListener([] { g_clicks.push_back("locked"); });

    struct Case {
        Vec2 point;
        bool lock;
        std::string clicked;  // "" : no click anywhere
    } cases[] = {
        {{260, 667}, false, "back"},          // only the back button is there
        {{425, 667}, false, "front"},         // both: the later sibling is in front
        {{450, 667}, false, "front"},         // a graphic that is no raycast target lets it through
        {{375, 1000}, false, ""},             // a disabled button still takes the tap, and does nothing
        {{375, 300}, false, "circle"},        // inside the circle
        {{290, 215}, false, "behindCircle"},  // in the square, outside the circle: passes behind
        {{120, 100}, false, "masked"},        // inside the mask
        {{180, 100}, false, ""},              // the button sticks out of its mask: not hit there
        {{600, 667}, false, "highCanvas"},    // the canvas with the higher order is in front
        {{600, 1200}, true, ""},              // the lock refuses
        {{600, 1200}, false, "locked"},
        {{700, 50}, false, ""},  // nothing there
    };
    for (auto& c : cases) {
        g_clicks.clear();
        g_locked = c.lock;
        tap(h, c.point);
        std::vector<std::string> expected;
        if (!c.clicked.empty()) expected.push_back(c.clicked);
        EXPECT_EQ(g_clicks, expected) << "tap at (" << c.point.x << ", " << c.point.y << ")";
    }
    g_locked = false;

    auto hits = EventSystem::current()->RaycastAll({425, 667});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name, "front");
    EXPECT_EQ(hits[1].gameObject->name, "back");
    EXPECT_FALSE(EventSystem::current()->Raycast({700, 50}).isValid());

    // Graphics made in this very frame are found at once, on one canvas or across two.
    makeImage("new", m, {700, 50}, {20, 20});
    EXPECT_EQ(EventSystem::current()->Raycast({700, 50}).gameObject->name, "new");
    makeImage("newTop", top->transform(), {700, 50}, {20, 20});
    EXPECT_EQ(EventSystem::current()->Raycast({700, 50}).gameObject->name, "newTop");
    EXPECT_EQ(EventSystem::current()->RaycastAll({700, 50}).size(), 2u);
}

TEST(UiRouting, RotatedScaledAndCameraCanvases) {
    HeadlessHarness h;
    g_clicks.clear();
    // A diamond: a 100 x 100 button turned 45 degrees and scaled 2 on an overlay canvas.
    Canvas* overlay = makeCanvas("Overlay", 1);
    Button* diamond = makeButton("diamond", overlay->transform(), {375, 1000}, {100, 100});
    diamond->transform().SetLocalEulerAngles({0, 0, 45});
    diamond->transform().SetLocalScale({2, 2, 1});
    // A canvas drawn through a camera that shows twice the area (zoomed out) covers the camera's
    // view: in the world it is twice as large, on the screen its units are still screen units.
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->zoom = 0.5f;
    camGo->transform().SetPosition({375, 667, -10});
    Canvas* world = makeCanvas("World", 0);
    world->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    world->worldCamera = cam;
    world->UpdatePlacement();
    auto* wb = GameObject::Create("far", &world->transform(), true);
    wb->rectTransform()->sizeDelta = {40, 40};
    wb->rectTransform()->anchoredPosition = {100, 0};
    wb->AddComponent<Image>();
    wb->AddComponent<Button>()->onClick.AddListener([] { g_clicks.push_back("far"); });
    h.Frames(1);
    EXPECT_NEAR(wb->transform().position().x, 375 + 200, 0.01f);

    struct Case {
        Vec2 point;
        std::string clicked;
    } cases[] = {
        {{375, 1130}, "diamond"},  // the top corner reaches 141 above the centre
        {{375 + 130, 1000}, "diamond"},
        {{375 + 90, 1000 + 90}, ""},  // inside the unturned square, outside the diamond
        {{475, 667}, "far"},
        {{425, 667}, ""},
    };
    for (auto& c : cases) {
        g_clicks.clear();
        tap(h, c.point);
        std::vector<std::string> expected;
        if (!c.clicked.empty()) expected.push_back(c.clicked);
        EXPECT_EQ(g_clicks, expected) << "tap at (" << c.point.x << ", " << c.point.y << ")";
    }
}

TEST(UiRouting, PressesOutsideReleasesElsewhereAndInactiveObjects) {
    HeadlessHarness h;
    g_clicks.clear();
    Canvas* c = makeCanvas();
    Button* a = makeButton("a", c->transform(), {200, 600}, {100, 100});
    makeButton("b", c->transform(), {500, 600}, {100, 100});
    // Pressed on a, released on b: neither clicks (a gets its up).
    Input::FeedPointer(0, TouchPhase::Began, {200, 600});
    h.Frames(1);
    EXPECT_TRUE(a->isPointerDown());
    Input::FeedPointer(0, TouchPhase::Moved, {500, 600});
    h.Frames(1);
    Input::FeedPointer(0, TouchPhase::Ended, {500, 600});
    h.Frames(1);
    EXPECT_FALSE(a->isPointerDown());
    EXPECT_TRUE(g_clicks.empty());
    // A cancelled touch does not click.
    Input::FeedPointer(0, TouchPhase::Began, {200, 600});
    h.Frames(1);
    Input::FeedPointer(0, TouchPhase::Canceled, {200, 600});
    h.Frames(1);
    EXPECT_TRUE(g_clicks.empty());
    // Inactive or disabled buttons take nothing; a disabled button component lets its image block.
    a->gameObject().SetActive(false);
    tap(h, {200, 600});
    EXPECT_TRUE(g_clicks.empty());
    a->gameObject().SetActive(true);
    a->SetEnabled(false);
    tap(h, {200, 600});
    EXPECT_TRUE(g_clicks.empty());
    a->SetEnabled(true);
    tap(h, {200, 600});
    EXPECT_EQ(g_clicks, std::vector<std::string>{"a"});
    // Two fingers on two buttons at once: each clicks its own.
    g_clicks.clear();
    Input::FeedPointer(0, TouchPhase::Began, {200, 600});
    Input::FeedPointer(1, TouchPhase::Began, {500, 600});
    h.Frames(1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(1));
    Input::FeedPointer(1, TouchPhase::Ended, {500, 600});
    h.Frames(1);
    Input::FeedPointer(0, TouchPhase::Ended, {200, 600});
    h.Frames(1);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST(UiRouting, AWindowScaledToZeroTakesNoTaps) {
    // A closed window (its scale 0, as a text window between its rows) over a button: every tap,
    // wherever the window would stand at full size, reaches the button.
    HeadlessHarness h;
    g_clicks.clear();
    Canvas* c = makeCanvas();
    makeButton("under", c->transform(), {375, 150}, {750, 300});
    Button* closed = makeButton("closed", c->transform(), {375, 150}, {720, 190});
    closed->transform().SetLocalScale({0, 0, 1});
    for (Vec2 p : {Vec2{20, 20}, Vec2{375, 150}, Vec2{700, 40}}) tap(h, p);
    EXPECT_EQ(g_clicks, (std::vector<std::string>{"under", "under", "under"}));
    closed->transform().SetLocalScale({1, 1, 1});
    g_clicks.clear();
    tap(h, {375, 150});
    EXPECT_EQ(g_clicks, std::vector<std::string>{"closed"});
}

TEST(UiRouting, OrderOfPointerEvents) {
    HeadlessHarness h;
    std::vector<std::string> log;
    Canvas* c = makeCanvas();
    // A draggable panel holding a button that only takes clicks; the panel's events bubble from
    // the button for down and drag, while enter and exit reach every object on the way.
    auto* panelImg = makeImage("panel", c->transform(), {375, 667}, {600, 600});
    auto* panel = panelImg->gameObject().AddComponent<EventLog>();
    panel->log = &log;
    panel->id = "panel";
    auto* btn = makeImage("button", panel->transform(), {375, 667}, {100, 100})
                    ->gameObject()
                    .AddComponent<ClickLog>();
    btn->log = &log;
    auto* other =
        makeImage("other", c->transform(), {375, 1200}, {100, 100})->gameObject().AddComponent<EventLog>();
    other->log = &log;
    other->id = "other";

    // A tap on the button: the panel is entered (the button has no enter handler), the button
    // takes the press and the click; the panel may be dragged, so it is told at the press.
    tap(h, {375, 667});
    EXPECT_EQ(log, (std::vector<std::string>{"panel.enter", "button.down", "panel.init", "button.up",
                                             "button.click", "panel.exit"}));
    log.clear();

    // A drag starting on the button: past the threshold the panel takes over, the button gets
    // its up and no click.
    drag(h, {375, 667}, {375, 700}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.enter", "button.down", "panel.init", "panel.begin",
                                             "button.up", "panel.drag", "panel.drag", "panel.drag",
                                             "panel.drop", "panel.end", "panel.exit"}));
    log.clear();

    // Small moves stay below the threshold: still a click.
    drag(h, {375, 667}, {380, 670}, 2);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log[4], "button.click");
    log.clear();

    // Dragging the panel itself onto another object: the finger leaves the panel and enters the
    // other object, which gets the drop (and no click: it was not pressed).
    drag(h, {600, 900}, {375, 1200}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.enter", "panel.down", "panel.init", "panel.exit",
                                             "panel.begin", "panel.drag", "other.enter", "panel.drag",
                                             "panel.up", "other.drop", "panel.end", "other.exit"}));
}
