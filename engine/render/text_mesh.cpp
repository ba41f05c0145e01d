/*
 * Turns the text and its transform into one world-space text command per Draw call, with the box
 * centred on the position.
 */
#include "engine/render/text_mesh.hpp"

#include <cmath>

namespace engine {

void TextMesh::Draw(DrawList& list) {
  if (text.empty() || color.a <= 0) return;
  const Vec3 pos = transform()->position();
  const Vec3 sc = transform()->lossyScale();
  // A negative scale does not mirror the text. Font size and outline follow the vertical scale:
  // size 50 at scale 2 becomes 100.
  const float sx = std::fabs(sc.x), sy = std::fabs(sc.y);
  if (sx <= 0 || sy <= 0) return;
  TextCommand t;
  t.text = text;
  t.fontSize = fontSize * sy;
  t.color = color;
  t.align = alignment;
  t.richText = richText;
  t.bold = bold;
  t.wrap = boxSize.x > 0;
  t.outlineWidth = outlineWidth * sy;
  t.outlineColor = outlineColor;
  const float w = boxSize.x * sx, h = boxSize.y * sy;
  t.box = {pos.x - w / 2, pos.y - h / 2, w, h};
  t.rotation = transform()->rotation();
  list.Text(DrawSpace::World, {layer_.index(sortingLayerName), sortingOrder}, std::move(t), pos.z);
}

}  // namespace engine
