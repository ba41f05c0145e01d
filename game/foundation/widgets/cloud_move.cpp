/*
 * Moves its object along x by a fixed step each frame.
 */
#include "game/foundation/widgets/cloud_move.hpp"

void cloudMove::Update() {
  engine::Vec3 p = transform()->position();
  // The overshoot is dropped: at speed 0.5 an x of 11.8 would reach 12.3, so it becomes exactly
  // -12.
  p.x = p.x + speed > kWrapX ? -kWrapX : p.x + speed;
  transform()->SetPosition(p);
}
