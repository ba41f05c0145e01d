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
  // On a text: each run of the copy is black or white, whichever differs more from that run's own
  // colour (a colour tag's, or the text's), in the effect's alpha: every coloured word keeps its
  // contrast whatever lies behind the text.
  bool contrastRim = false;
  // The offsets at which copies are drawn.
  virtual int copyCount() const { return 1; }
  virtual Vec2 copyOffset(int i) const { (void)i; return effectDistance; }
};

class Outline : public Shadow {
 public:
  // A contrasting rim is solid all round the glyphs: copies along the diagonals and the axes, at
  // the full distance and at half of it.
  int copyCount() const override { return contrastRim ? 16 : 4; }
  Vec2 copyOffset(int i) const override;
};

}  // namespace engine
