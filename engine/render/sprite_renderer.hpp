#pragma once
// Draws a sprite at its transform: world position, rotation and lossy scale (a negative scale
// mirrors it), tinted by `color`, on a sorting layer at an order.
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Behaviour, public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(const Sprite* s) : sprite(s) {}

  const Sprite* sprite = nullptr;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  int sortingLayerID() const { return layer_.index(sortingLayerName); }
  // World size: the sprite's size in units times the absolute lossy scale.
  Vec2 size() const;
  // The axis-aligned world rectangle it covers (ignoring rotation).
  Rect bounds() const;

  void Draw(DrawList& list) override;

 private:
  SortingLayerRef layer_;
};

}  // namespace engine
