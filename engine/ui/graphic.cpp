/*
 * Gives drawn elements their tint, their rectangle and the quad that covers them. The rectangle is
 * looked up on demand and kept in a handle. A widget draws with its own colour times the renderer
 * colour, and PlaceQuad turns its local rectangle and transform into a centre, size, rotation and
 * flip.
 */
#include "engine/ui/graphic.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  if (RectTransform* r = rect_.get()) return r;
  RectTransform* r = RectTransform::Of(gameObject());
  rect_ = r;
  return r;
}

Canvas* Graphic::canvas() const { return rectTransform()->canvas(); }

void Graphic::Awake() { rectTransform(); }

void Graphic::CrossFadeColor(Color target, float /*duration*/, bool /*ignoreTimeScale*/, bool useAlpha) {
  rendererColor_ = {target.r, target.g, target.b, useAlpha ? target.a : rendererColor_.a};
}

void Graphic::CrossFadeAlpha(float alpha, float /*duration*/, bool /*ignoreTimeScale*/) { rendererColor_.a = alpha; }

Color Graphic::PaintColor(float groupAlpha) const {
  Color c = ui_detail::Multiply(color, rendererColor_);
  c.a *= groupAlpha;
  return c;
}

bool Graphic::Raycast(Vec2 local) const { return rectTransform()->rect().Contains(local); }

namespace ui_detail {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void PlaceQuad(const Affine& m, Rect local, QuadCommand& q) {
  q.center = m.Apply(local.center());
  Vec2 col0{m.a, m.b}, col1{m.c, m.d};
  // A negative determinant means the transform mirrors. With an x scale of -1, col0 is (-1, 0) and
  // turns into (1, 0), giving rotation 0 plus flipX instead of 180 degrees.
  bool flip = m.det() < 0;
  if (flip) col0 = -col0;  // a mirror is drawn as a flip in x plus a rotation
  q.rotation = std::atan2(col0.y, col0.x) * kRad2Deg;
  if (std::fabs(q.rotation) < 1e-4f) q.rotation = 0;
  q.size = {local.width * col0.magnitude(), local.height * col1.magnitude()};
  q.flipX = flip;
  q.flipY = false;
}

}  // namespace ui_detail

}  // namespace engine
