#pragma once
// The cannon demo: screen buttons that pick which ball the cannon fires (GameManager), and a ball
// that blows up 2 s after it first touches something, pushing the bodies around it (Explosion).
// Kept for scene data that attaches them; the battle uses neither.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"

class CannonController;

class GameManager : public engine::Behaviour {
 public:
  static constexpr const char* kDemoScene = "Demo";
  static constexpr int kResetLabelSize = 28, kBallLabelSize = 14;

  engine::Vec2 screenSize;
  CannonController* controller = nullptr;
  // The three screen buttons (made at start).
  engine::Handle<engine::Button> resetButton, normalBallButton, exploBallButton;

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::GameObject> gui_;
};

class Explosion : public engine::Behaviour {
 public:
  float explosionDelay = 2;
  float explosionForce = 300;
  float explosionRadius = 10;
  std::function<engine::GameObject*()> explo;  // the blast effect
  engine::Transform* myTransform = nullptr;

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

  // The push a body at `to` gets from a blast at `from`: force x (1 - distance / radius) along the
  // line from the blast to the body; nothing beyond the radius or at the blast's very centre.
  static engine::Vec2 ExplosionForce(engine::Vec2 from, engine::Vec2 to, float force, float radius);

 private:
  engine::Routine DestroyObject();
  bool armed_ = false;
};
