#pragma once
// Sizes its object's width to the children of its horizontal (or grid) layout group; see
// length_fitter.hpp.
#include "game/foundation/widgets/length_fitter.hpp"

class CheckHorizontallLength : public LengthFitter {
 public:
  CheckHorizontallLength() : LengthFitter(0) {}
  float mainWidth = 0;  // a minimum width (0: none)

 protected:
  float minimumLength() const override { return mainWidth; }
};
