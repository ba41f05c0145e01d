/*
 * Builds the cannon demo's three screen buttons and runs the delayed blast of a ball. The buttons
 * share the cannon controller found at start: two of them write its projectile field, and the
 * third reloads the demo scene. A ball's first contact arms it and starts a coroutine, which
 * waits, pushes nearby bodies with a force that fades with distance, spawns the effect and removes
 * the ball.
 */
#include "game/battle/archer/prototype_cannon_demo.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/archer/cannon_controller.hpp"
#include "game/scenes/ui_kit.hpp"

// ---------------------------------------------------------------- GameManager

namespace {

// A rectangle given from the screen's top-left corner, as an offset of its centre from the
// screen's centre (what the UI kit places by).
engine::Vec2 FromTopLeft(engine::Vec2 screen, float x, float y, float w, float h) {
  // The y axis flips, because UI offsets grow upwards while y here grows downwards. On an 800 x
  // 600 screen the Reset rectangle (10, 10, 120, 80) has its centre at (70, 50), which gives
  // (-330, 250).
  return {x + w / 2 - screen.x / 2, screen.y / 2 - (y + h / 2)};
}

}  // namespace

void GameManager::Start() {
  screenSize = {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  controller = engine::FindObjectOfType<CannonController>();
  if (controller) {
    controller->projectile = controller->motor.cannonBall.normalBall;
  } else {
    engine::LogWarn("GameManager: no cannon in the scene; the ball buttons choose nothing");
  }

  engine::GameObject* gui = ui_kit::Canvas("CannonDemoButtons", 50);
  gui_ = gui;
  const float h = screenSize.y;
  resetButton = ui_kit::Button(gui, "Reset", "Reset", {120, 80}, FromTopLeft(screenSize, 10, 10, 120, 80),
                               [] { engine::SceneManager::LoadScene(kDemoScene); });
  // A top edge at h - 90 with a height of 80 leaves a margin of 10 at the bottom, and the second
  // ball button starts at x = 100, 10 past the end of this one.
  normalBallButton = ui_kit::Button(gui, "NormalBall", "NormalBall", {80, 80},
                                    FromTopLeft(screenSize, 10, h - 90, 80, 80), [this] {
                                      if (controller) controller->projectile = controller->motor.cannonBall.normalBall;
                                    });
  exploBallButton = ui_kit::Button(gui, "ExploBall", "ExploBall", {80, 80}, FromTopLeft(screenSize, 100, h - 90, 80, 80),
                                   [this] {
                                     if (controller) controller->projectile = controller->motor.cannonBall.exploBall;
                                   });
  // The labels fit their buttons: the ball buttons are narrow for their names.
  auto fit = [](engine::Button* b, int size) {
    if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>()) t->fontSize = size;
  };
  fit(resetButton.get(), kResetLabelSize);
  fit(normalBallButton.get(), kBallLabelSize);
  fit(exploBallButton.get(), kBallLabelSize);
}

void GameManager::OnDestroy() {
  // The ball buttons' callbacks capture this manager, so their canvas must go when it does.
  if (engine::GameObject* gui = gui_.get()) engine::Destroy(gui);
}

// ---------------------------------------------------------------- Explosion

void Explosion::Awake() { myTransform = transform(); }

void Explosion::OnCollisionEnter2D(const engine::Collision2D&) {
  // One blast per ball, however many contacts it makes before it goes.
  if (armed_) return;
  armed_ = true;
  StartCoroutine(DestroyObject());
}

engine::Vec2 Explosion::ExplosionForce(engine::Vec2 from, engine::Vec2 to, float force, float radius) {
  const engine::Vec2 d = to - from;
  const float dist = d.magnitude();
  // The tests also guard the two divisions below, by radius and by dist.
  if (radius <= 0 || dist > radius || dist <= 0) return {0, 0};
  // Dividing by dist turns d into a unit direction. With force 300, radius 10 and a body 4 away,
  // the push is 300 x 0.6 = 180; at the radius itself it is 0.
  return d * (force * (1 - dist / radius) / dist);
}

engine::Routine Explosion::DestroyObject() {
  co_await engine::WaitForSeconds(explosionDelay);
  // Read after the wait, so the blast happens where the ball has got to, not where it first
  // touched.
  const engine::Vec3 at = transform()->position();
  std::set<engine::Rigidbody2D*> pushed;  // a body with several colliders is pushed once
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, explosionRadius, ~0)) {
    engine::Rigidbody2D* rb = c->attachedRigidbody();
    if (!rb || !pushed.insert(rb).second) continue;
    const engine::Vec3 p = rb->transform()->position();
    // Distance runs to the body's position, so a body whose collider reaches into the circle but
    // whose position lies outside gets no push.
    const engine::Vec2 f = ExplosionForce({at.x, at.y}, {p.x, p.y}, explosionForce, explosionRadius);
    if (f.x != 0 || f.y != 0) rb->AddForce(f);
  }
  if (explo) {
    engine::GameObject* fx = engine::Instantiate(explo);
    fx->transform()->SetPosition(at + engine::Vec3{0, 0, 1});
    fx->transform()->SetRotation(0);
  }
  engine::Destroy(gameObject());
}
