#pragma once
// Scene helpers for the physics tests: objects with colliders, and a behaviour that writes
// down every contact message it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/testing/harness.hpp"

namespace physics_test {

using namespace engine;

// One frame is one physics step in these tests.
inline constexpr double kStep = 0.02;
inline testkit::HarnessOptions OneStepPerFrame() {
  testkit::HarnessOptions o;
  o.frameTime = kStep;
  return o;
}

// Writes "<own object>:<message>:<other collider's object>" for every message.
class ContactLog : public Behaviour {
 public:
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  std::function<void(Collider2D*)> onTriggerEnter;
  std::function<void(const Collision2D&)> onCollisionEnter;
  std::vector<Collision2D> collisions;  // every collision record received

  void OnTriggerEnter2D(Collider2D* other) override {
    Add("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D* other) override { Add("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Add("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Add("CollisionEnter", c.collider);
    collisions.push_back(c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const Collision2D& c) override {
    Add("CollisionStay", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override {
    Add("CollisionExit", c.collider);
    collisions.push_back(c);
  }

 private:
  void Add(const char* what, Collider2D* other) {
    log_->push_back(gameObject()->name + ":" + what + ":" + (other ? other->gameObject()->name : "?"));
  }
  std::vector<std::string>* log_;
};

inline GameObject* MakeObject(const std::string& name, Vec2 position, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(Vec3(position.x, position.y, 0));
  return go;
}

inline BoxCollider2D* AddBox(GameObject* go, Vec2 size, bool trigger = false) {
  auto* c = go->AddComponent<BoxCollider2D>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return c;
}

inline CircleCollider2D* AddCircle(GameObject* go, float radius, bool trigger = false) {
  auto* c = go->AddComponent<CircleCollider2D>();
  c->SetRadius(radius);
  c->SetIsTrigger(trigger);
  return c;
}

inline Rigidbody2D* AddBody(GameObject* go, float gravityScale = 1, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  auto* rb = go->AddComponent<Rigidbody2D>();
  rb->SetBodyType(type);
  rb->SetGravityScale(gravityScale);
  return rb;
}

// Counts the physics steps that have run (FixedUpdate runs once before each).
class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

}  // namespace physics_test
