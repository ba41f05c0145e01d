#include "engine/render/painter.hpp"

#include <algorithm>

namespace engine::paint {

std::vector<Vec2> QuadFan(const QuadCommand& q) {
  const float fill = q.fill == FillMethod::None ? 1.f : std::clamp(q.fillAmount, 0.f, 1.f);
  std::vector<Vec2> poly;
  if (q.fill == FillMethod::Radial360 && fill < 1) {
    poly.push_back({0, 0});
    const float total = fill * 2 * kPi;
    const int steps = std::max(2, static_cast<int>(std::ceil(fill * 64)));
    for (int i = 0; i <= steps; ++i) {
      const float a = total * static_cast<float>(i) / static_cast<float>(steps) * (q.fillFromEnd ? -1.f : 1.f);
      const Vec2 d{std::sin(a), std::cos(a)};
      const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
      poly.push_back(d * t);
    }
  } else {
    float x0 = -0.5f, x1 = 0.5f, y0 = -0.5f, y1 = 0.5f;
    if (q.fill == FillMethod::Horizontal) {
      if (q.fillFromEnd) x0 = 0.5f - fill;
      else x1 = -0.5f + fill;
    } else if (q.fill == FillMethod::Vertical) {
      if (q.fillFromEnd) y0 = 0.5f - fill;
      else y1 = -0.5f + fill;
    }
    poly = {{(x0 + x1) / 2, (y0 + y1) / 2}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  }
  for (Vec2& p : poly) {  // into the mirrored frame the (already mirrored) picture is in
    if (q.flipX) p.x = -p.x;
    if (q.flipY) p.y = -p.y;
  }
  return poly;
}

}  // namespace engine::paint
