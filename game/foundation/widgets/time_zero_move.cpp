/*
 * Moves its object up or down by a fixed step each frame.
 */
#include "game/foundation/widgets/time_zero_move.hpp"

void timeZeroMove::Start() {
  // Start overwrites a range or speed set beforehand.
  range = 5;
  moveSpd = 0.2f;
  startYpos = transform()->localPosition().y;
  spdVector = {0, moveSpd, 0};
}

void timeZeroMove::Update() {
  engine::Vec3 p = transform()->localPosition();
  // The turn comes only once a limit has been passed; between the limits the direction is kept.
  if (p.y > startYpos + range) moveDown_b = true;
  if (p.y < startYpos - range) moveDown_b = false;
  transform()->SetLocalPosition(moveDown_b ? p - spdVector : p + spdVector);
}
