/*
 * Turns a sprite or plain rectangle into one quad command and reports the size a layout should
 * give it. Paint starts from the rectangle, shrinks it to the sprite's aspect if asked, places it
 * under the transform, and then adds the slicing or fill settings that the type calls for. Layout
 * sizes and slice borders share one conversion from sprite pixels to canvas units.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.f : mathf::Clamp01(v); }

void Image::SetNativeSize() {
  if (!sprite) return;
  RectTransform* rt = rectTransform();
  // With both anchors at one point, the size delta is the whole size, so the anchors collapse
  // first.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({LayoutPreferred(0), LayoutPreferred(1)});
}

namespace {
// Canvas units per sprite pixel: 100 per world unit of the sprite.
float CanvasPerPixel(const Sprite& s, float multiplier) {
  const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.f;
  const float m = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 1.f;
  // A sprite at 50 pixels per unit gives 100 / 50 = 2 canvas units per pixel; a multiplier of 2
  // halves that to 1.
  return 100.f / ppu / m;
}
}  // namespace

float Image::LayoutMin(int axis) const {
  // A sliced image needs room for its borders.
  if (type != Type::Sliced || !hasBorder()) return 0;
  const SpriteBorder& b = sprite->border;
  return (axis == 0 ? b.left + b.right : b.bottom + b.top) * CanvasPerPixel(*sprite, pixelsPerUnitMultiplier);
}

float Image::LayoutPreferred(int axis) const {
  if (!sprite) return 0;
  return static_cast<float>(axis == 0 ? sprite->width : sprite->height) * CanvasPerPixel(*sprite, 1);
}

void Image::Paint(const GraphicPaint& p, Vec2 offset, const Color* effectColor) const {
  Rect r = rectTransform()->rect();
  r.x += offset.x;
  r.y += offset.y;
  const bool sliced = type == Type::Sliced && hasBorder();
  if (preserveAspect && !sliced && sprite && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    Vec2 c = r.center();
    // A 200 x 100 rectangle with a square sprite is too wide (2 > 1), so the width drops to 100
    // and the centre stays put.
    if (r.width / r.height > aspect) {
      r.width = r.height * aspect;
    } else {
      r.height = r.width / aspect;
    }
    r.x = c.x - r.width / 2;
    r.y = c.y - r.height / 2;
  }
  QuadCommand q;
  q.sprite = sprite;
  ui_detail::PlaceQuad(p.m, r, q);
  q.color = effectColor ? *effectColor : PaintColor(p.alpha);
  if (sliced) {
    const float unit = CanvasPerPixel(*sprite, pixelsPerUnitMultiplier);
    // Border pixels scale with the transform on each axis, since the quad's size is already in
    // draw space.
    q.slicePixel = {unit * Vec2{p.m.a, p.m.b}.magnitude(), unit * Vec2{p.m.c, p.m.d}.magnitude()};
    q.sliceCenter = fillCenter;
  }
  if (type == Type::Filled) {
    q.fillAmount = fillAmount_;
    switch (fillMethod) {
      case FillMethod::Horizontal:
        q.fill = engine::FillMethod::Horizontal;
        // In the quad's own frame; a mirrored quad fills from its other side.
        q.fillFromEnd = (fillOrigin == Right) != q.flipX;
        break;
      case FillMethod::Vertical:
        q.fill = engine::FillMethod::Vertical;
        q.fillFromEnd = fillOrigin == Top;
        break;
      default:
        q.fill = engine::FillMethod::Radial360;
        break;
    }
  }
  q.clip = p.clip;
  q.clipRect = p.clipRect;
  p.list->Quad(p.space, p.sort, std::move(q), p.depth);
}

}  // namespace engine
