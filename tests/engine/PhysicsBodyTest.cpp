// Bodies and transforms in step both ways, colliders edited and rescaled at run time.
#include <cmath>

#include "engine/physics/PoseCache.h"
#include "engine/resources/Template.h"
#include "tests/engine/PhysicsTestSupport.h"

using namespace eng;
using namespace physics_test;

namespace {

// Checks that physics bodies and transforms agree whichever of the two is moved, and that
// colliders follow edits, scales and changes of parent. A test builds objects with the shared
// helpers, runs whole frames and compares positions in world units with values worked out by hand.
// A frame advances physics by one thirtieth of a second, so a speed of 300 moves a body 10 units
// per frame. Edits made between frames are mostly read back after the next frame, once the physics
// pass has taken them in.
constexpr float kStep = 1.0f / 30;

class PhysicsBodyTest : public ::testing::Test {
protected:
    HeadlessHarness h{ZOMBIE_TEST_ASSETS};
};

TEST_F(PhysicsBodyTest, ATransformMovedByCodeMovesItsBody) {
    GameObject* g = Make("Crate", {0, 0});
    auto* rb = Body(g);
    Box(g, {20, 20});
    // The first frame sets the body up at the origin, so what follows is a move of an existing
    // body and not its starting pose.
    h.Frames(1);
    g->transform().SetPosition({100, 50, 0});
    g->transform().SetLocalEulerAngles({0, 0, 30});
    h.Frames(1);
    EXPECT_NEAR(rb->position().x, 100, 1e-3f);
    EXPECT_NEAR(rb->position().y, 50, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({100, 50})->gameObject().name, "Crate");
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
}

TEST_F(PhysicsBodyTest, ABodysMotionIsWrittenToItsTransform) {
    // A container scaled by 2 and moved: the body moves in the world, its object locally.
    GameObject* stage = Make("Stage", {1000, 0});
    stage->transform().SetLocalScale({2, 2, 1});
    GameObject* g = Make("Runner", {1000, 0}, 0, &stage->transform());
    auto* rb = Body(g);
    Circle(g, 5);
    rb->SetVelocity({300, 0});
    // Without drag the turn is exact: 90 degrees a second over three frames, a tenth of a second,
    // gives 9 degrees.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    h.Frames(3);
    EXPECT_NEAR(Pos(g).x, 1030, 1e-2f);
    // The body went 30 units in the world, which is 15 in the space of a parent scaled by 2.
    EXPECT_NEAR(g->transform().localPosition().x, 15, 1e-2f);
    EXPECT_NEAR(g->transform().eulerAngles().z, 9, 1e-2f);
    // The container scrolls: the body goes with it, keeping its velocity.
    stage->transform().SetPosition({900, 0, 0});
    h.Frames(1);
    // The scroll takes the body from 1030 to 930, and the frame's own motion adds 10.
    EXPECT_NEAR(rb->position().x, 940, 1e-2f);
    EXPECT_NEAR(rb->velocity().x, 300, 1e-2f);
}

TEST_F(PhysicsBodyTest, DragGravityMassAndImpulses) {
    GameObject* g = Make("Ball", {0, 0});
    auto* rb = Body(g);
    Circle(g, 10);
    rb->SetDrag(3);
    rb->SetVelocity({110, 0});
    h.Frames(1);
    // Drag divides the velocity once per step: 110 / (1 + 3 / 30) = 100.
    EXPECT_NEAR(rb->velocity().x, 110 / (1 + kStep * 3), 1e-3f);

    rb->SetDrag(0);
    rb->SetVelocity({0, 0});
    rb->SetMass(5);
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    rb->AddForce({500, 0}, ForceMode2D::Impulse);
    // An impulse acts at once, with no frame in between: 500 / 5 = 100.
    EXPECT_NEAR(rb->velocity().x, 100, 1e-3f);

    rb->SetVelocity({0, 0});
    Physics2D::SetGravity({0, -900});
    rb->SetGravityScale(0.5f);
    h.Frames(1);
    // Half of -900 over one thirtieth of a second is -15. Drag and velocity were set to zero
    // before, so nothing else enters the result.
    EXPECT_NEAR(rb->velocity().y, -450 * kStep, 1e-3f);
    EXPECT_EQ(Physics2D::gravity(), (Vec2{0, -900}));
}

TEST_F(PhysicsBodyTest, RotationFreezesAndKinematicBodiesSweepToTheirTarget) {
    GameObject* g = Make("Spinner", {0, 0});
    auto* rb = Body(g);
    Box(g, {20, 20});
    rb->SetFreezeRotation(true);
    rb->SetAngularVelocity(90);
    // Freezing has to win over both a velocity set directly and a torque.
    rb->AddTorque(1e6f);
    h.Frames(2);
    EXPECT_NEAR(g->transform().eulerAngles().z, 0, 1e-4f);

    GameObject* k = Make("Lift", {0, 0});
    auto* kb = Body(k, RigidbodyType2D::Kinematic);
    Box(k, {20, 20});
    // The target is reached within one step, which takes a speed of 1200 along x; that speed must
    // be gone afterwards or the lift would drift on.
    kb->MovePosition({40, 10});
    h.Frames(1);
    EXPECT_NEAR(Pos(k).x, 40, 1e-2f);
    EXPECT_NEAR(Pos(k).y, 10, 1e-2f);
    EXPECT_NEAR(kb->velocity().x, 0, 1e-4f) << "the sweep's velocity lasts one step";
}

TEST_F(PhysicsBodyTest, ASolidBodyStopsAtWallsAndEdges) {
    GameObject* wall = Make("Wall", {100, 0});
    Box(wall, {20, 200});
    GameObject* g = Make("Runner", {0, 0});
    auto* rb = Body(g);
    Box(g, {20, 20});
    rb->SetVelocity({600, 0});
    h.Frames(20);
    // The wall's face is at 90 and the runner is 10 wide on each side, so it rests at 80.
    // Unstopped, it would have covered 400 units; the tolerance leaves room for the solver's
    // contact margin.
    EXPECT_NEAR(Pos(g).x, 80, 1.5f) << "against the wall's face";

    GameObject* floor = Make("Floor", {0, -300});
    auto* edge = floor->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-100, 0}, {100, 0}});
    GameObject* ball = Make("Ball", {0, -200});
    auto* bb = Body(ball);
    Circle(ball, 10);
    // Twice its radius a step against a line with no thickness: only a sweeping body stops there.
    bb->SetContinuous(true);
    bb->SetVelocity({0, -600});
    h.Frames(20);
    // The line lies at -300 and the ball's radius is 10, so it comes to rest at -290.
    EXPECT_NEAR(Pos(ball).y, -290, 1.5f);
}

TEST_F(PhysicsBodyTest, CollidersEditedAtRunTimeTouchAsTheyNowStand) {
    GameObject* sensor = Make("Sensor", {0, 0});
    Circle(sensor, 10, true);
    auto* ears = sensor->AddComponent<Recorder>();
    GameObject* g = Make("Crate", {100, 0});
    Body(g, RigidbodyType2D::Kinematic);
    auto* box = Box(g, {20, 20});
    auto* circle = sensor->GetComponent<CircleCollider2D>();
    struct Step {
        std::function<void()> edit;
        const char* heard;  // after one frame
    };
    // The steps build on each other, so their order matters. The sensor covers -10 to 10 at first
    // and the crate 90 to 110, which is why the first step, with no edit, hears nothing.
    Step steps[] = {
        {[] {}, ""},
        {[&] {
             box->SetSize({200, 20});
         },
         "E"},  // reaches from 0 to 200
        {[&] {
             box->SetOffset({50, 0});
         },
         "X"},                                  // now from 50 to 250
        {[&] { circle->SetRadius(60); }, "E"},  // the sensor grows to meet it
        {[&] {
             // Scale acts on offset and size alike: the centre moves to 105 and the half width
             // shrinks to 10, so the left edge at 95 is out of reach of the sensor's radius of 60.
             g->transform().SetLocalScale({0.1f, 1, 1});
         },
         "X"},  // 95..105 by the object's scale
        {[&] {
             g->transform().SetLocalScale({1, 1, 1});
         },
         "E"},
        {[&] { circle->SetIsTrigger(false); }, "X"},  // two solid non-dynamic bodies: no contact
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        size_t before = ears->events.size();
        steps[i].edit();
        h.Frames(1);
        std::string heard;
        for (size_t k = before; k < ears->events.size(); ++k) heard += ears->events[k].substr(0, 1);
        // Events are cut to their first letter, and the S of a contact that merely goes on is
        // dropped, leaving only the beginnings and ends that the edit caused.
        if (heard.find('S') != std::string::npos) heard.erase(heard.find('S'), 1);
        EXPECT_EQ(heard, steps[i].heard) << "step " << i;
    }
    EXPECT_NEAR(box->bounds().size.x, 200, 1e-3f);
    // The crate stands at 100 and the offset of 50 is back at full scale.
    EXPECT_NEAR(box->bounds().center.x, 150, 1e-3f);
}

TEST_F(PhysicsBodyTest, AHolderScaledToZeroSwitchesItsAreasOff) {
    // An attack area under a holder whose scale says whether it is armed.
    GameObject* target = Make("Target", {0, 0});
    Body(target);
    Circle(target, 10);
    GameObject* enemy = Make("Enemy", {50, 0});
    Body(enemy, RigidbodyType2D::Kinematic);
    GameObject* holder = Make("Holder", {50, 0}, 0, &enemy->transform());
    GameObject* area = Make("Attack", {50, 0}, 0, &holder->transform());
    Circle(area, 50, true);
    auto* ears = area->AddComponent<Recorder>();
    h.Frames(2);
    EXPECT_EQ(ears->kinds(), "E S");
    // A scale of zero leaves the circle no area. The contact ends once, and the second frame adds
    // no further event.
    holder->transform().SetLocalScale({0, 0, 0});
    h.Frames(2);
    EXPECT_EQ(ears->kinds(), "E S X");
    holder->transform().SetLocalScale({1, 1, 1});
    h.Frames(1);
    EXPECT_EQ(ears->kinds(), "E S X E") << "a human still inside is offered again";
}

TEST_F(PhysicsBodyTest, CollidersFollowTheBodiesAboveThem) {
    GameObject* crate = Make("Crate", {0, 0});
    auto* part = Box(crate, {20, 20});
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    auto* rb = Body(crate);
    rb->SetVelocity({300, 0});
    h.Frames(2);
    EXPECT_EQ(part->attachedRigidbody(), rb);
    // The box now spans 10 to 30, so a collider left at its old place, -10 to 10, would not cover
    // this point.
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), part) << "the box moved with its new body";

    // Re-parented under another body, a loose collider goes with that one.
    GameObject* cart = Make("Cart", {500, 0});
    auto* cartBody = Body(cart);
    cartBody->SetVelocity({0, 300});
    GameObject* loose = Make("Loose", {500, 100});
    auto* looseBox = Box(loose, {10, 10});
    h.Frames(1);
    // The cart has risen 10 by now and the loose box still stands at 100, so keeping its world
    // position puts it 90 above the cart. Two more frames bring the cart to 30 and the box to 120.
    loose->transform().SetParent(&cart->transform());
    h.Frames(2);
    EXPECT_EQ(looseBox->attachedRigidbody(), cartBody);
    EXPECT_NEAR(Pos(loose).y, 120, 1e-2f) << "90 above the cart, which rose 30";
    EXPECT_EQ(Physics2D::OverlapPoint({500, 120}), looseBox);

    // Without its body the collider stays where it is, static.
    GameObject::Destroy(rb);
    h.Frames(2);
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    // Read only after the body is gone, since a destroy takes effect at the end of a frame. The
    // next two frames must then leave the crate exactly here.
    Vec2 at = Pos(crate);
    EXPECT_EQ(Physics2D::OverlapPoint(at), part);
    h.Frames(2);
    EXPECT_EQ(Pos(crate), at);
}

TEST_F(PhysicsBodyTest, PosesAgreeWithTransformsThroughAnchoredRectangles) {
    // The physics pass computes world poses itself, once per parent; they must be the ones
    // Transform gives, for anchors, pivots, sizes, turns, card flips and scales.
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    auto* c = canvas->rectTransform();
    c->sizeDelta = {750, 1334};
    c->SetLocalPosition({375, 667, 0});
    GameObject* stage = GameObject::Create("Stage", &canvas->transform(), true);
    auto* s = stage->rectTransform();
    s->anchorMin = {0, 0};
    s->anchorMax = {1, 0.5f};
    s->pivot = {0.2f, 0.7f};
    s->sizeDelta = {-40, 10};
    s->anchoredPosition = {12, -30};
    s->SetLocalEulerAngles({0, 30, 15});
    s->SetLocalScale({1.5f, 0.5f, 1});
    // The one object without a rectangle, placed between two that have one, so the anchors of the
    // leaf below it must be resolved against a parent that has no rectangle.
    GameObject* plain = GameObject::Create("Plain", &stage->transform());
    plain->transform().SetLocalPosition({40, 20, 3});
    plain->transform().SetLocalEulerAngles({20, 0, -40});
    GameObject* leaf = GameObject::Create("Leaf", &plain->transform(), true);
    auto* l = leaf->rectTransform();
    l->anchorMin = {0.5f, 0.5f};
    l->anchorMax = {0.5f, 0.5f};
    l->anchoredPosition = {7, 9};
    // The negative scale mirrors the leaf, so the object below it also tests poses under a flipped
    // parent.
    l->SetLocalScale({-1, 2, 1});
    GameObject* deep = GameObject::Create("Deep", &leaf->transform(), true);
    auto* d = deep->rectTransform();
    d->anchorMin = {0, 1};
    d->anchorMax = {1, 1};
    d->pivot = {1, 0};
    d->anchoredPosition = {-5, 3};
    d->SetLocalEulerAngles({0, 0, 90});

    // One cache serves the whole chain, visited from the top down, so a deeper pose can build on
    // those already computed for its parents.
    PoseCache cache;
    for (GameObject* g : {canvas, stage, plain, leaf, deep}) {
        SCOPED_TRACE(g->name);
        const WorldPose& p = cache.Get(g->transform());
        Vec3 pos = g->transform().position();
        EXPECT_NEAR(p.position.x, pos.x, 1e-3f);
        EXPECT_NEAR(p.position.y, pos.y, 1e-3f);
        EXPECT_NEAR(p.angle, g->transform().eulerAngles().z, 1e-4f);
        EXPECT_NEAR(p.scale.x, g->transform().lossyScale().x, 1e-5f);
        EXPECT_NEAR(p.scale.y, g->transform().lossyScale().y, 1e-5f);
        if (auto* rt = g->rectTransform()) {
            EXPECT_EQ(p.rect, rt->rect());
        }
    }
}

TEST_F(PhysicsBodyTest, NestedBodiesKeepTheirOwnMotion) {
    // A moving body carrying another moving body: each ends where its own motion takes it.
    GameObject* stage = GameObject::Create("Stage", nullptr, true);
    GameObject* cart = GameObject::Create("Cart", &stage->transform(), true);
    cart->transform().SetPosition({0, 0, 0});
    auto* cartBody = Body(cart, RigidbodyType2D::Kinematic);
    cartBody->SetVelocity({300, 0});
    GameObject* rider = GameObject::Create("Rider", &cart->transform(), true);
    rider->transform().SetPosition({0, 100, 0});
    auto* riderBody = Body(rider, RigidbodyType2D::Kinematic);
    riderBody->SetVelocity({0, 150});
    Circle(rider, 5);
    GameObject* pebble = GameObject::Create("Pebble", &stage->transform(), true);  // not nested, same depth
    auto* pebbleBody = Body(pebble, RigidbodyType2D::Kinematic);
    pebbleBody->SetVelocity({0, -300});
    h.Frames(6);
    // Six frames are a fifth of a second: 300 gives 60 for the cart, 150 lifts the rider from 100
    // to 130, and -300 takes the pebble to -60.
    EXPECT_NEAR(Pos(cart).x, 60, 1e-2f);
    // The parent has moved 60 to the right, so the rider's local x must be set back by as much for
    // its world x to stay 0.
    EXPECT_NEAR(Pos(rider).x, 0, 1e-2f) << "its own body does not move sideways";
    EXPECT_NEAR(Pos(rider).y, 130, 1e-2f);
    EXPECT_NEAR(riderBody->position().y, 130, 1e-2f);
    EXPECT_NEAR(Pos(pebble).y, -60, 1e-2f);
}

TEST_F(PhysicsBodyTest, FieldsFromATemplate) {
    auto tpl = Template::Parse(R"({
        "name": "Bullet", "layer": 10,
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "velocity": [0, 300]},
            {"type": "BoxCollider2D", "size": [10, 30], "offset": [0, 5], "isTrigger": true}
        ],
        "children": [
            {"name": "Tip", "components": [{"type": "CircleCollider2D", "radius": 4, "offset": [0, 20]}]},
            {"name": "Shell", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [10, 0], [5, 8]]}]},
            {"name": "Trail", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [0, -40]]}]}
        ]})",
                               "test");
    GameObject* b = tpl->Instantiate();
    auto* rb = b->GetComponent<Rigidbody2D>();
    // Stops the test here if the template produced no body, because the lines below use the
    // pointer.
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    // No frame has run yet: the body's and colliders' fields can already be read right after the
    // template is instantiated.
    EXPECT_NEAR(rb->velocity().y, 300, 1e-3f);
    auto* box = b->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->bounds().size, (Vec2{10, 30}));
    EXPECT_EQ(box->bounds().center, (Vec2{0, 5}));
    EXPECT_EQ(b->transform().Find("Tip")->gameObject().GetComponent<CircleCollider2D>()->radius(), 4);
    EXPECT_EQ(b->transform().Find("Shell")->gameObject().GetComponent<PolygonCollider2D>()->points().size(),
              3u);
    EXPECT_EQ(b->transform().Find("Trail")->gameObject().GetComponent<EdgeCollider2D>()->pointCount(), 2);
    h.Frames(1);
    EXPECT_NEAR(Pos(b).y, 10, 1e-3f);
    // The child has no body of its own, so its circle belongs to the one on the root.
    EXPECT_EQ(b->transform().Find("Tip")->gameObject().GetComponent<CircleCollider2D>()->attachedRigidbody(),
              rb);
}

}  // namespace
