/*
 * Turns a sprite and its transform into one world-space quad per Draw call. Size is taken from the
 * absolute scale, so mirroring travels separately in the quad's flip flags.
 */
#include "engine/render/sprite_renderer.hpp"

#include <cmath>

namespace engine {

Vec2 SpriteRenderer::size() const {
  if (!sprite) return {};
  const Vec3 s = transform()->lossyScale();
  const Vec2 u = sprite->sizeInUnits();
  return {u.x * std::fabs(s.x), u.y * std::fabs(s.y)};
}

Rect SpriteRenderer::bounds() const {
  const Vec2 sz = size();
  const Vec3 p = transform()->position();
  return {p.x - sz.x / 2, p.y - sz.y / 2, sz.x, sz.y};
}

void SpriteRenderer::Draw(DrawList& list) {
  if (!sprite || color.a <= 0) return;
  const Transform* t = transform();
  const Vec3 pos = t->position();
  const Vec3 scale = t->lossyScale();
  const float rot = t->rotation();
  const Vec2 units = sprite->sizeInUnits();

  QuadCommand q;
  q.sprite = sprite;
  q.size = {units.x * std::fabs(scale.x), units.y * std::fabs(scale.y)};
  q.rotation = rot;
  q.color = color;
  // A negative scale toggles the flag, so a flipped sprite under a negative scale shows
  // unmirrored.
  q.flipX = flipX != (scale.x < 0);
  q.flipY = flipY != (scale.y < 0);
  // The pivot is where the transform sits; the quad is drawn about its centre.
  Vec2 off{(0.5f - sprite->pivot.x) * units.x * scale.x, (0.5f - sprite->pivot.y) * units.y * scale.y};
  // The offset turns with the sprite: with pivot (0.5, 0), height 2 and scale 1 it is (0, 1), and
  // at 90 degrees it becomes (-1, 0).
  if (off.x != 0 || off.y != 0) {
    const float c = std::cos(rot * kDeg2Rad), s = std::sin(rot * kDeg2Rad);
    off = {off.x * c - off.y * s, off.x * s + off.y * c};
  }
  q.center = Vec2{pos.x, pos.y} + off;
  list.Quad(DrawSpace::World, {sortingLayerID(), sortingOrder}, std::move(q), pos.z);
}

}  // namespace engine
