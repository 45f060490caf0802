// Trigger and collision callbacks: when they come, who hears them, and that a callback may do
// anything to the objects involved.
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

// Layer numbers, not masks: a mask needs 1 << kPlayer1F. The tests count on the project's
// collision settings letting layer 21 meet layer 8 but not layer 9; LayerChangedAwayAndBack gets
// its exit and second enter from that difference.
constexpr int kPlayer1F = 8, kEnemy1F = 9, kHitToPlayerOnly = 21;

struct Scene {
    GameObject* zone;
    GameObject* mover;
    Rigidbody2D* body;
    BoxCollider2D* box;
};

struct SequenceCase {
    const char* name;
    RigidbodyType2D type;
    float startX;
    float speed;                                         // canvas units per second along x
    std::map<int, std::function<void(Scene&)>> actions;  // run before that frame
    // Frames are parted by one space, "-" is a frame without events, and two events in one frame
    // are written together, as "SX". The number of frames to run comes from this string's length.
    // Without actions the mover must hear the same string.
    const char* expected;                                // what the zone hears, frame by frame from frame 1
};

class PhysicsSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// A static 20 x 20 box on a player-only layer and a 20 x 20 trigger on the player layer. Contacts
// are judged at the poses a step starts from: the mover 10 units further each frame enters when
// it stands 15 units from the zone (the boxes overlap below 20).
TEST_P(PhysicsSequenceTest, ZoneHearsTheMover) {
    const SequenceCase& c = GetParam();
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    Scene s;
    s.zone = Make("Zone", {0, 0}, kHitToPlayerOnly);
    Box(s.zone, {20, 20});
    auto* zoneEars = s.zone->AddComponent<Recorder>();
    s.mover = Make("Mover", {c.startX, 0}, kPlayer1F);
    s.body = Body(s.mover, c.type);
    s.body->SetVelocity({c.speed, 0});
    s.box = Box(s.mover, {20, 20}, true);
    auto* moverEars = s.mover->AddComponent<Recorder>();

    std::string zoneSeen, moverSeen;
    size_t zoneCount = 0, moverCount = 0;
    // Joins the kinds of the events that came since the last call and moves the caller's cursor
    // past them. With "S:Mover" and "X:Mover" new it returns "SX", with nothing new "-". Each
    // recorder needs its own cursor.
    auto frameOf = [](Recorder* r, size_t& from) {
        std::string k;
        for (; from < r->events.size(); ++from) k += r->events[from].substr(0, r->events[from].find(':'));
        return k.empty() ? std::string("-") : k;
    };
    // One-letter frames and their spaces take 2n - 1 characters: "E S X - - E S" has 13, so 7
    // frames. Integer division absorbs one two-letter frame ("E S SX - -" has 10, and 11 / 2 = 5);
    // a row with two of them would run a frame too many.
    int frames = static_cast<int>((std::string(c.expected).size() + 1) / 2);
    for (int f = 1; f <= frames; ++f) {
        // The action runs before the frame, so that frame's step already works with the change: a
        // box disabled before frame 3 gives its exit in frame 3, not 4.
        if (auto it = c.actions.find(f); it != c.actions.end()) it->second(s);
        h.Frames(1);
        const char* gap = f > 1 ? " " : "";
        zoneSeen.append(gap).append(frameOf(zoneEars, zoneCount));
        // The mover's recorder is read just in rows without actions, because an action can destroy
        // the mover and its recorder with it, leaving moverEars dangling.
        if (c.actions.empty()) moverSeen.append(gap).append(frameOf(moverEars, moverCount));
    }
    EXPECT_EQ(zoneSeen, c.expected);
    for (auto& e : zoneEars->events) EXPECT_EQ(e.substr(e.find(':') + 1), "Mover");
    if (c.actions.empty()) {
        EXPECT_EQ(moverSeen, c.expected) << "the moving body hears the same";
    }
}

// The moving rows start frame f at x = -55 + 10 * (f - 1): -25 in frame 4 is still apart, -15 in
// frame 5 enters, 15 in frame 8 is the last stay and 25 in frame 9 exits. The resting rows start
// overlapped and so enter in frame 1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PhysicsSequenceTest,
    ::testing::Values(
        SequenceCase{"MovingTrigger", RigidbodyType2D::Dynamic, -55, 300, {}, "- - - - E S S S X -"},
        SequenceCase{"KinematicTriggerPassingAStaticCollider",
                     RigidbodyType2D::Kinematic,
                     -55,
                     300,
                     {},
                     "- - - - E S S S X -"},
        SequenceCase{
            "ColliderDisabledAndEnabled",
            RigidbodyType2D::Dynamic,
            0,
            0,
            {{3, [](Scene& s) { s.box->SetEnabled(false); }}, {6, [](Scene& s) { s.box->SetEnabled(true); }}},
            "E S X - - E S"},
        SequenceCase{"LayerChangedAwayAndBack",
                     RigidbodyType2D::Dynamic,
                     0,
                     0,
                     {{3, [](Scene& s) { s.mover->SetLayer(kEnemy1F); }},
                      {6, [](Scene& s) { s.mover->SetLayer(kPlayer1F); }}},
                     "E S X - - E S"},
        SequenceCase{"ObjectDeactivatedAndActivated",
                     RigidbodyType2D::Dynamic,
                     0,
                     0,
                     {{3, [](Scene& s) { s.mover->SetActive(false); }},
                      {6, [](Scene& s) { s.mover->SetActive(true); }}},
                     "E S X - - E S"},
        SequenceCase{"BodyNotSimulatedForAWhile",
                     RigidbodyType2D::Dynamic,
                     0,
                     0,
                     {{3, [](Scene& s) { s.body->SetSimulated(false); }},
                      {6, [](Scene& s) { s.body->SetSimulated(true); }}},
                     "E S X - - E S"},
        // Destroyed in frame 3: that frame's step still sees it, the end of the frame ends it.
        SequenceCase{"ObjectDestroyed",
                     RigidbodyType2D::Dynamic,
                     0,
                     0,
                     {{3, [](Scene& s) { GameObject::Destroy(s.mover); }}},
                     "E S SX - -"}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider without a body of its own belongs to a body further up its parents: HitArea's circle
// belongs to Enemy, two levels up. On that side the contact is told to two objects, the one with
// the collider and the one with the body.
TEST(PhysicsCallbacks, ReachTheColliderObjectAndTheBodyObject) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {100, 100}, true);
    auto* zoneEars = zone->AddComponent<Recorder>();
    GameObject* root = Make("Enemy", {0, 0});
    Body(root);
    auto* rootEars = root->AddComponent<Recorder>();
    GameObject* holder = Make("Holder", {0, 0}, 0, &root->transform());
    auto* holderEars = holder->AddComponent<Recorder>();
    GameObject* hit = Make("HitArea", {10, 0}, 0, &holder->transform());
    Circle(hit, 20, true);
    auto* hitEars = hit->AddComponent<Recorder>();

    h.Frames(1);
    // The zone hears a single enter, named after the collider's object and not after the body's.
    EXPECT_EQ(zoneEars->events, std::vector<std::string>{"E:HitArea"});
    EXPECT_EQ(hitEars->events, std::vector<std::string>{"E:Zone"});
    EXPECT_EQ(rootEars->events, std::vector<std::string>{"E:Zone"});
    EXPECT_TRUE(holderEars->events.empty()) << "an object between them hears nothing";
    ASSERT_TRUE(hit->GetComponent<CircleCollider2D>()->attachedRigidbody());
    EXPECT_EQ(hit->GetComponent<CircleCollider2D>()->attachedRigidbody()->gameObject().name, "Enemy");
}

TEST(PhysicsCallbacks, CollisionReportsPointsNormalsAndBothColliders) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* ground = Make("Ground", {0, 0});
    Box(ground, {400, 40});
    auto* groundEars = ground->AddComponent<Recorder>();
    GameObject* ball = Make("Ball", {0, 100});
    auto* rb = Body(ball);
    // The ground's top is at y = 20 and the ball's lowest point starts at 80. At 600 units a
    // second the gap of 60 closes in about a tenth of a second, well within the 30 frames allowed.
    rb->SetVelocity({0, -600});
    Circle(ball, 20);
    auto* ballEars = ball->AddComponent<Recorder>();

    ASSERT_TRUE(h.RunUntil([&] { return !ballEars->events.empty(); }, 30));
    ASSERT_EQ(ballEars->events.front(), "CE:Ground");
    ASSERT_EQ(groundEars->events.front(), "CE:Ball");
    const Collision2D& seenByBall = ballEars->collisions.front();
    // Each listener gets the collision from its own side: collider and rigidbody are the other
    // object's, otherCollider and otherRigidbody its own. The ground has no body, so rigidbody is
    // null here while gameObject() still gives the ground.
    EXPECT_EQ(seenByBall.collider, ground->GetComponent<BoxCollider2D>());
    EXPECT_EQ(seenByBall.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(seenByBall.otherRigidbody, rb);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.gameObject(), ground);
    ASSERT_GE(seenByBall.contactCount(), 1);
    // The ground's surface faces the ball; the ball's faces the ground.
    EXPECT_NEAR(seenByBall.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(groundEars->collisions.front().contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 20.0f, 2.5f);
    EXPECT_GT(seenByBall.relativeVelocity.y, 0) << "the ground comes up at the ball";

    h.Frames(3);
    EXPECT_EQ(ballEars->events.back(), "CS:Ground") << "resting on it";
    EXPECT_NEAR(Pos(ball).y, 40.0f, 2.5f);
    rb->SetVelocity({0, 600});
    h.Frames(3);
    EXPECT_EQ(ballEars->events.back(), "CX:Ground");
    // After an exit nothing touches any more, so the contact list is empty and a listener must not
    // read contacts[0] there.
    EXPECT_TRUE(ballEars->collisions.back().contacts.empty());
}

// Destroys the other object, disables itself and moves a third object's layer, all inside its
// own enter callback.
struct Rampage : Component {
    GameObject* bystander = nullptr;
    int enters = 0;
    // Destroy leaves the other object in place until the end of the frame, so the callback can go
    // on. Its own collider goes off at once, which holds enters at 1 although three victims
    // overlap the bomb in the same step.
    void OnTriggerEnter2D(Collider2D& other) override {
        ++enters;
        GameObject::Destroy(&other.gameObject());
        if (auto* own = gameObject().GetComponent<BoxCollider2D>()) own->SetEnabled(false);
        if (bystander) bystander->SetLayer(5);
    }
};

TEST(PhysicsCallbacks, ACallbackMayDestroyDisableAndRelayer) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* bomb = Make("Bomb", {0, 0});
    Box(bomb, {100, 100}, true);
    auto* rampage = bomb->AddComponent<Rampage>();
    std::vector<std::string> heard;
    // The victims stand at x = -30, 0 and 30, each 20 wide: wholly inside the bomb's -50..50, yet
    // 10 units apart from one another, so they can hear nothing but the bomb.
    for (int i = 0; i < 3; ++i) {
        GameObject* v = Make("Victim" + std::to_string(i), {static_cast<float>(i * 30 - 30), 0});
        Body(v);
        Box(v, {20, 20});
        v->AddComponent<Recorder>()->sink = &heard;
    }
    GameObject* bystander = Make("Bystander", {0, 300});
    Body(bystander);
    Circle(bystander, 10, true);
    bystander->AddComponent<Recorder>()->sink = &heard;
    rampage->bystander = bystander;

    int errors = Log::ErrorCount();
    h.Frames(3);
    EXPECT_EQ(rampage->enters, 1) << "its collider went off inside the first callback";
    EXPECT_EQ(bystander->layer(), 5);
    // Whichever victim's enter came first may have heard it, and then the exit the disabled
    // bomb owed it; no victim hears an exit without its enter.
    if (!heard.empty()) {
        ASSERT_EQ(heard.size(), 2u);
        std::string who = heard[0].substr(0, heard[0].find(' '));
        EXPECT_EQ(heard[0], who + " E:Bomb");
        EXPECT_EQ(heard[1], who + " X:Bomb");
    }
    EXPECT_EQ(Log::ErrorCount(), errors);
    EXPECT_EQ(h.engine().GetSystem<PhysicsWorld>()->touchingPairCount(), 0u);
}

struct Thrower : Component {
    void OnTriggerStay2D(Collider2D&) override { throw std::runtime_error("boom"); }
};

TEST(PhysicsCallbacks, AnExceptionIsLoggedAndTheOthersStillHear) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* a = Make("A", {0, 0});
    Box(a, {50, 50}, true);
    // Added before the recorder on the same object, so the recorder's full sequence shows that a
    // throwing neighbour does not cost it its own stays.
    a->AddComponent<Thrower>();
    auto* aEars = a->AddComponent<Recorder>();
    GameObject* b = Make("B", {0, 0});
    Body(b);
    Box(b, {50, 50});
    int errors = Log::ErrorCount();
    h.Frames(3);
    EXPECT_EQ(aEars->kinds(), "E S S");
    // Three frames give one enter and two stays, and the thrower fails once in each stay: two
    // logged errors.
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
}

// Each kind of callback goes to the types that override it, whatever else the object carries: one listener
// type per callback beside a type that listens to none (which the physics world stops calling).
struct Deaf : Component {};
struct Tally : Component {
    int heard = 0;
};
struct HearsTriggerEnter : Tally {
    void OnTriggerEnter2D(Collider2D&) override { ++heard; }
};
struct HearsTriggerStay : Tally {
    void OnTriggerStay2D(Collider2D&) override { ++heard; }
};
struct HearsTriggerExit : Tally {
    void OnTriggerExit2D(Collider2D&) override { ++heard; }
};
struct HearsCollisionEnter : Tally {
    void OnCollisionEnter2D(Collision2D&) override { ++heard; }
};
struct HearsCollisionStay : Tally {
    void OnCollisionStay2D(Collision2D&) override { ++heard; }
};
struct HearsCollisionExit : Tally {
    void OnCollisionExit2D(Collision2D&) override { ++heard; }
};

// The mover spans -10..10 and overlaps both the zone (-25..25) and the wall (7..37). Zone and wall
// overlap each other too, but neither has a body, so they make no pair and the wall's trigger
// counts stay at 0.
TEST(PhysicsCallbacks, EachCallbackReachesTheTypesThatOverrideIt) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {50, 50}, true);
    GameObject* wall = Make("Wall", {22, 0});
    Box(wall, {30, 30});
    GameObject* mover = Make("Mover", {0, 0});
    Body(mover);
    Box(mover, {20, 20});
    std::vector<std::pair<const char*, Tally*>> ears;
    // The order of these six is the order of expected[] below: entries 0 to 5 belong to the zone,
    // 6 to 11 to the wall. A listener added here needs its place there too.
    for (GameObject* g : {zone, wall}) {
        g->AddComponent<Deaf>();
        ears.push_back({"trigger enter", g->AddComponent<HearsTriggerEnter>()});
        ears.push_back({"trigger stay", g->AddComponent<HearsTriggerStay>()});
        ears.push_back({"trigger exit", g->AddComponent<HearsTriggerExit>()});
        ears.push_back({"collision enter", g->AddComponent<HearsCollisionEnter>()});
        ears.push_back({"collision stay", g->AddComponent<HearsCollisionStay>()});
        ears.push_back({"collision exit", g->AddComponent<HearsCollisionExit>()});
    }
    h.Frames(2);
    mover->transform().SetPosition({500, 0, 0});
    h.Frames(2);
    // The zone hears the trigger pair, the wall the solid one.
    const int expected[] = {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    // Counts are cut to 1 because the question is whether a listener was reached, not how often; a
    // stay may come more than once.
    for (size_t i = 0; i < ears.size(); ++i)
        EXPECT_EQ(std::min(ears[i].second->heard, 1), expected[i])
            << (i < 6 ? "zone, " : "wall, ") << ears[i].first;
}

TEST(PhysicsCallbacks, IsTouchingFollowsTheLastStep) {
    HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    GameObject* a = Make("A", {0, 0}, kHitToPlayerOnly);
    auto* ca = Box(a, {50, 50}, true);
    GameObject* b = Make("B", {30, 0}, kPlayer1F);
    Body(b);
    // The circle spans 20..40 and reaches 5 units into the box, which ends at 25.
    auto* cb = Circle(b, 10);
    EXPECT_FALSE(ca->IsTouching(*cb)) << "nothing before the first step";
    h.Frames(1);
    EXPECT_TRUE(ca->IsTouching(*cb));
    EXPECT_TRUE(cb->IsTouching(*ca));
    EXPECT_TRUE(ca->IsTouchingLayers(1 << kPlayer1F));
    EXPECT_FALSE(ca->IsTouchingLayers(1 << kEnemy1F));
    cb->SetEnabled(false);
    EXPECT_FALSE(ca->IsTouching(*cb)) << "a disabled collider touches nothing at once";
}

}  // namespace
