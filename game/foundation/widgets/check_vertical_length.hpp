#pragma once
// Sizes its object's height to the children of its vertical (or grid) layout group; see
// length_fitter.hpp. Lists call CheckLength after filling themselves.
#include "game/foundation/widgets/length_fitter.hpp"

class CheckVerticalLength : public LengthFitter {
 public:
  CheckVerticalLength() : LengthFitter(1) {}
  float mainHeight = 0;  // a minimum height (0: none)

 protected:
  float minimumLength() const override { return mainHeight; }
};
