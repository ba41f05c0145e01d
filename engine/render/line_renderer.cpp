/*
 * Bounds-checked access to a polyline's points, and its submission to the draw list as one line
 * command.
 */
#include "engine/render/line_renderer.hpp"

namespace engine {

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::Draw(DrawList& list) {
  if (positions.size() < 2 || color.a <= 0 || width <= 0) return;
  LineCommand l;
  l.points.reserve(positions.size());
  for (const Vec3& p : positions) l.points.push_back(useWorldSpace ? p.xy() : transform()->TransformPoint(p).xy());
  l.width = width;
  l.color = color;
  l.dotted = dotted;
  l.dotSpacing = dotSpacing;
  // The whole line sorts by the transform's z, even with world-space points, because the points'
  // own z is dropped above.
  list.Line(DrawSpace::World, {layer_.index(sortingLayerName), sortingOrder}, std::move(l), transform()->position().z);
}

}  // namespace engine
