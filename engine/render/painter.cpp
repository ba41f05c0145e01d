/*
 * Works out the canvas-independent outline of a filled quad and the canvas pieces of a nine-slice
 * quad, without drawing either. QuadFan returns a triangle fan in a unit square around the origin.
 * SliceQuad sizes the sprite's picture, scales its borders to that picture, and cuts each axis
 * into three spans whose combinations form the pieces.
 */
#include "engine/render/painter.hpp"

#include <algorithm>

#include "engine/render/sprite.hpp"

namespace engine::paint {

std::vector<Vec2> QuadFan(const QuadCommand& q) {
  const float fill = q.fill == FillMethod::None ? 1.f : std::clamp(q.fillAmount, 0.f, 1.f);
  std::vector<Vec2> poly;
  // A full radial fill takes the rectangle path below, which needs only the four corners.
  if (q.fill == FillMethod::Radial360 && fill < 1) {
    poly.push_back({0, 0});
    const float total = fill * 2 * kPi;
    // A quarter fill gets 16 steps, about 5.6 degrees each.
    const int steps = std::max(2, static_cast<int>(std::ceil(fill * 64)));
    for (int i = 0; i <= steps; ++i) {
      const float a = total * static_cast<float>(i) / static_cast<float>(steps) * (q.fillFromEnd ? -1.f : 1.f);
      const Vec2 d{std::sin(a), std::cos(a)};
      // Stretches the unit direction to the square's edge: at 45 degrees both parts are about
      // 0.707, so t is about 0.707 and the point is (0.5, 0.5). The larger part of a unit vector
      // is never zero, so the division holds.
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

namespace {

// The edges of one axis: `size` canvas pixels from `origin`, borders of `lo` and `hi` picture
// pixels (shrunk alike when they do not fit) over a picture `span` pixels long.
struct Axis {
  float at[4];  // canvas, from the quad's edge
  float src[4];  // picture
};
Axis SliceAxis(float origin, float size, int lo, int hi, int span, bool snap) {
  float a = static_cast<float>(lo), b = static_cast<float>(hi);
  // Borders of 20 and 30 on a size of 25 are halved to 10 and 15, leaving no middle. Only the
  // canvas edges shrink; the picture edges keep the full borders.
  if (a + b > size && a + b > 0) {
    const float f = size / (a + b);
    a *= f;
    b *= f;
  }
  Axis x{{0, a, size - b, size}, {0, static_cast<float>(lo), static_cast<float>(span - hi), static_cast<float>(span)}};
  if (snap) {  // whole canvas pixels, as an unsliced quad of this size is placed
    const float p0 = std::round(origin), p3 = p0 + std::round(size);
    // The limits keep the inner edges in order after rounding, so neither border runs past the far
    // edge or overlaps the other.
    const float p1 = std::min(p0 + std::round(a), p3), p2 = std::max(p3 - std::round(b), p1);
    x.at[0] = p0 - origin, x.at[1] = p1 - origin, x.at[2] = p2 - origin, x.at[3] = p3 - origin;
  }
  return x;
}

}  // namespace

// Returns false with no pieces when slicing doesn't apply: no sprite, border or usable size, or a
// slicePixel that isn't positive on both axes.
bool SliceQuad(const QuadCommand& q, Vec2 ctr, float w, float h, float k, SliceLayout& out) {
  out.count = 0;
  const Sprite* s = q.sprite;
  if (!s || !s->border.any() || s->width <= 0 || s->height <= 0) return false;
  const float px = q.slicePixel.x * k, py = q.slicePixel.y * k;  // canvas pixels per sprite pixel
  if (!(px > 0) || !(py > 0)) return false;
  out.pictureW = std::clamp(static_cast<int>(std::lround(static_cast<float>(s->width) * px)), 1, kMaxTexture);
  out.pictureH = std::clamp(static_cast<int>(std::lround(static_cast<float>(s->height) * py)), 1, kMaxTexture);
  // The scale is taken again from the rounded picture size so the borders match the actual
  // picture: 33 pixels at 1.5 round to 50, giving about 1.515.
  const float ax = static_cast<float>(out.pictureW) / static_cast<float>(s->width);
  const float ay = static_cast<float>(out.pictureH) / static_cast<float>(s->height);
  // A mirrored picture has its borders mirrored too.
  float left = s->border.left, right = s->border.right, top = s->border.top, bottom = s->border.bottom;
  if (q.flipX) std::swap(left, right);
  if (q.flipY) std::swap(top, bottom);
  auto pixels = [](float v, float scale, int limit) { return std::clamp(static_cast<int>(std::lround(v * scale)), 0, limit); };
  const int l = pixels(left, ax, out.pictureW), r = pixels(right, ax, out.pictureW - l);
  const int t = pixels(top, ay, out.pictureH), b = pixels(bottom, ay, out.pictureH - t);
  // Only an unrotated quad has edges parallel to the pixel grid, so only there does snapping make
  // sense.
  const bool snap = q.rotation == 0;
  const Axis xs = SliceAxis(ctr.x - w / 2, w, l, r, out.pictureW, snap);
  // The top border is the low end of this axis, so row 0 is the top row and y grows downwards
  // here.
  const Axis ys = SliceAxis(ctr.y - h / 2, h, t, b, out.pictureH, snap);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !q.sliceCenter) continue;
      const SlicePiece p{xs.at[i], ys.at[j], xs.at[i + 1], ys.at[j + 1], xs.src[i], ys.src[j], xs.src[i + 1], ys.src[j + 1]};
      // A zero border or a squeezed-out middle gives an empty span, and its pieces are left out,
      // so count can be below nine.
      if (p.x1 - p.x0 <= 0 || p.y1 - p.y0 <= 0 || p.u1 - p.u0 <= 0 || p.v1 - p.v0 <= 0) continue;
      out.pieces[out.count++] = p;
    }
  return true;
}

}  // namespace engine::paint
