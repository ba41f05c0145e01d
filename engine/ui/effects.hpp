#pragma once
// Shadow and Outline: extra copies of the graphic on the same object, drawn before it in
// `effectColor`, moved by `effectDistance` local units (a shadow once; an outline at the four
// diagonal offsets). Several effects on one object draw in component order.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Shadow : public Behaviour {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;  // the copy's alpha is also multiplied by the graphic's
  // The offsets at which copies are drawn.
  virtual int copyCount() const { return 1; }
  virtual Vec2 copyOffset(int i) const { (void)i; return effectDistance; }
};

class Outline : public Shadow {
 public:
  int copyCount() const override { return 4; }
  Vec2 copyOffset(int i) const override;
};

}  // namespace engine
