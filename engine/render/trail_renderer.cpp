/*
 * Records where the transform has been as timestamped points and draws them as a strip of separate
 * line segments. LateUpdate drops expired points and adds new ones at the back, so points_ stays
 * ordered from oldest to newest, which Age relies on.
 */
#include "engine/render/trail_renderer.hpp"

#include <algorithm>

#include "engine/core/world.hpp"

namespace engine {
namespace {
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Points left from an earlier spell would be joined by a line to the new place.
void TrailRenderer::OnEnable() { Clear(); }

void TrailRenderer::Age(double now) {
  const double life = std::max(0.0f, time);
  auto alive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < life; });
  points_.erase(points_.begin(), alive);
}

void TrailRenderer::LateUpdate() {
  const double now = world().time();
  // Runs even when not emitting, so a stopped trail still fades out.
  Age(now);
  if (!emitting) return;
  const Vec2 head = transform()->position().xy();
  if (points_.empty()) {
    points_.push_back({head, now});
    return;
  }
  const Vec2 last = points_.back().position;
  const float dx = head.x - last.x, dy = head.y - last.y;
  if (dx * dx + dy * dy >= minVertexDistance * minVertexDistance) points_.push_back({head, now});
}

void TrailRenderer::Draw(DrawList& list) {
  if (time <= 0) return;
  // The strip runs from the oldest point to the transform's place now.
  std::vector<Point> strip = points_;
  const double now = world().time();
  if (emitting) strip.push_back({transform()->position().xy(), now});
  if (strip.size() < 2) return;
  const SortKey key{layer_.index(sortingLayerName), sortingOrder};
  const float depth = transform()->position().z;
  for (size_t i = 0; i + 1 < strip.size(); ++i) {
    const Point& a = strip[i];
    const Point& b = strip[i + 1];
    // Happens when the transform still stands on its last recorded point.
    if (a.position.x == b.position.x && a.position.y == b.position.y) continue;
    // 0 at the head, 1 at the tail: the segment takes the look of its newer end.
    const float age = std::clamp(static_cast<float>((now - b.born) / time), 0.0f, 1.0f);
    LineCommand l;
    l.points = {a.position, b.position};
    // With time 2, a newer end 0.5 seconds old has age 0.25, so a width going from 1 to 0 is 0.75
    // here.
    l.width = startWidth + (endWidth - startWidth) * age;
    l.color = Mix(startColor, endColor, age);
    if (l.width <= 0 || l.color.a <= 0) continue;
    list.Line(DrawSpace::World, key, std::move(l), depth);
  }
}

}  // namespace engine
