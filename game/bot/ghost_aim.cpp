#include "game/bot/ghost_aim.hpp"

#include <cmath>

#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"

namespace {
// How near the wisp's path must pass a ghost's middle, in ghost radii (the ghost's collider and
// the wisp's together, with a little room for the ghost's drift).
constexpr float kGhostReach = 0.55f, kWispReach = 0.2f;
constexpr float kPi = 3.14159265f;

float Wrap(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}
}  // namespace

bool GhostAim::Aligned(const Player_Menu& archer, const ArrowManager& board, long long frame) {
  if (!archer.Shotposition || !archer.ShotDir) return false;
  const engine::Vec3 from = archer.Shotposition->position(), ahead = archer.ShotDir->position();
  const float angle = std::atan2(ahead.y - from.y, ahead.x - from.x);
  // The spin's turn per frame, from the last look.
  float turn = 0;
  if (lastFrame_ >= 0 && frame > lastFrame_) turn = Wrap(angle - lastAngle_) / static_cast<float>(frame - lastFrame_);
  lastAngle_ = angle;
  lastFrame_ = frame;
  const float shot = angle + turn * kLeadFrames;
  const engine::Vec2 dir{std::cos(shot), std::sin(shot)};
  for (const auto& h : board.GhostList) {
    if (!h || !h->activeInHierarchy()) continue;
    const engine::Vec3 g = h->transform()->position();
    const engine::Vec2 to{g.x - from.x, g.y - from.y};
    const float along = to.x * dir.x + to.y * dir.y;
    if (along <= 0) continue;
    const float across = std::abs(to.x * dir.y - to.y * dir.x);
    if (across < kGhostReach * h->transform()->lossyScale().x + kWispReach) return true;
  }
  return false;
}
