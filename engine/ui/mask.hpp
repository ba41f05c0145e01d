#pragma once
// Clipping: the graphics below a Mask or a RectMask2D are drawn and hit only inside its rectangle
// (the axis-aligned bounds of its corners). A ScrollRect clips to its viewport the same way.
#include "engine/core/object.hpp"

namespace engine {

class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;  // false: the mask's own graphic is not drawn (it still takes hits)
};

class RectMask2D : public Behaviour {};

}  // namespace engine
