#pragma once
// A text in the world (damage numbers, labels over fighters): drawn at the transform's position,
// its size following the transform's scale. fontSize is in hundredths of a world unit, so a size
// of 50 gives lines about half a unit high.
#include <string>

#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sorting.hpp"

namespace engine {

class TextMesh : public Behaviour, public Drawable {
 public:
  std::string text;
  float fontSize = 50;
  Color color = Color::white();
  TextAlign alignment = TextAlign::MiddleCenter;
  bool richText = true;
  bool bold = false;
  float outlineWidth = 0;  // hundredths of a world unit, like fontSize
  Color outlineColor = Color::black();
  Vec2 boxSize;            // world units; zero: no wrapping, aligned about the position
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Draw(DrawList& list) override;

 private:
  SortingLayerRef layer_;
};

}  // namespace engine
