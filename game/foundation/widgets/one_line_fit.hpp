#pragma once
// Keeps a label on one line: Fit() gives its text the largest size, from maxSize down to minSize, at
// which the text fits the label's width. Whoever sets the label's text calls it, so a label costs
// nothing on the frames in between.
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

class OneLineFit : public engine::Behaviour {
 public:
  int maxSize = 15;
  int minSize = 10;
  void Fit();
  // Fits `t` to the text just set, if it keeps to one line (has a OneLineFit); else nothing.
  static void Refit(engine::Text* t);
};
