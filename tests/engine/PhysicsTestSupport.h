#pragma once
// Helpers of the physics tests: objects with bodies and colliders, and a component that writes
// down every physics callback it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace physics_test {

/// Writes "E", "S", "X" (trigger) or "CE", "CS", "CX" (collision) and the other object's name.
struct Recorder : eng::Component {
    std::vector<std::string> events;
    std::vector<eng::Collision2D> collisions;  // copies of what collision callbacks got
    /// Also written here as "<own name> <event>": outlives the object when it is destroyed.
    std::vector<std::string>* sink = nullptr;
    void OnTriggerEnter2D(eng::Collider2D& o) override { add("E", o); }
    void OnTriggerStay2D(eng::Collider2D& o) override { add("S", o); }
    void OnTriggerExit2D(eng::Collider2D& o) override { add("X", o); }
    void OnCollisionEnter2D(eng::Collision2D& c) override { addc("CE", c); }
    void OnCollisionStay2D(eng::Collision2D& c) override { addc("CS", c); }
    void OnCollisionExit2D(eng::Collision2D& c) override { addc("CX", c); }
    void add(const char* what, eng::Collider2D& o) { push(std::string(what) + ":" + o.gameObject().name); }
    void addc(const char* what, eng::Collision2D& c) {
        push(std::string(what) + ":" + c.collider->gameObject().name);
        collisions.push_back(c);
    }
    void push(const std::string& e) {
        events.push_back(e);
        if (sink) sink->push_back(gameObject().name + " " + e);
    }
    /// Only the kinds, joined: "E S S X".
    std::string kinds() const {
        std::string s;
        for (auto& e : events) {
            if (!s.empty()) s += ' ';
            s.append(e, 0, e.find(':'));
        }
        return s;
    }
};

inline eng::GameObject* Make(const std::string& name, eng::Vec2 pos, int layer = 0,
                             eng::Transform* parent = nullptr) {
    eng::GameObject* g = eng::GameObject::Create(name, parent);
    g->SetLayer(layer);
    g->transform().SetPosition({pos.x, pos.y, 0});
    return g;
}

inline eng::BoxCollider2D* Box(eng::GameObject* g, eng::Vec2 size, bool trigger = false) {
    auto* b = g->AddComponent<eng::BoxCollider2D>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return b;
}

inline eng::CircleCollider2D* Circle(eng::GameObject* g, float radius, bool trigger = false) {
    auto* c = g->AddComponent<eng::CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
}

inline eng::Rigidbody2D* Body(eng::GameObject* g, eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
    auto* rb = g->AddComponent<eng::Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
}

inline eng::Vec2 Pos(eng::GameObject* g) {
    eng::Vec3 p = g->transform().position();
    return {p.x, p.y};
}

}  // namespace physics_test
