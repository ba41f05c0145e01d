#include "game/foundation/reward_move.hpp"

#include "engine/core/world.hpp"

void RewardMoveBase::Awake() {
  if (engine::GameObject* layer = flyLayer.get()) transform()->SetParent(layer->transform(), false);
}

void RewardMoveBase::OnEnable() {
  if (move_.valid()) StopCoroutine(move_);
  move_ = StartCoroutine(Move());
  CancelInvoke("Hide");
  Invoke("Hide", kLifetime, [this] { gameObject()->SetActive(false); });
}

void RewardMoveBase::OnDisable() { CancelInvoke("Hide"); }

engine::Routine RewardMoveBase::Move() {
  while (true) {
    // The caller places the object after switching it on: the first step waits for the next frame.
    co_await engine::NextFrame();
    const engine::Vec3 p = transform()->position();
    const engine::Vec2 at{p.x + (denstination.x - p.x) * kFactor, p.y + (denstination.y - p.y) * kFactor};
    transform()->SetPosition({at.x, at.y, 0});
  }
}
