#pragma once
// The shared part of the two layout fitters: each time the object is switched on (and on
// CheckLength) it sizes its object along one axis to fit the children of its layout group, once at
// once and once more 0.5 s later (when the children have been filled in).
//   With a horizontal (vertical) group: the first n children by index, n the number of active
//   children, each child's width (height) plus the spacing.
//   With a grid group (or once isItGrid is set): the children at 0, gridNumber, 2 gridNumber ...
//   below n, each plus the grid's spacing on that axis.
//   Then the group's paddings on that axis; a larger non-zero minimum (mainWidth / mainHeight)
//   wins. The other dimension is kept.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class LengthFitter : public engine::Behaviour {
 public:
  static constexpr double kSecondPassSeconds = 0.5;

  float childLength = 0;  // the last measured sum, while a fitting runs
  bool isItGrid = false;
  int gridNumber = 0;     // 0 means 1

  // Fits now, and once more 0.5 s later.
  void CheckLength();
  // One fitting; false (logged once) when the object has no layout group to measure.
  bool FitOnce();

  void OnEnable() override;

 protected:
  explicit LengthFitter(int axis) : axis_(axis) {}
  virtual float minimumLength() const = 0;

 private:
  engine::Routine SecondPass();
  int axis_;  // 0 width, 1 height
  bool warned_ = false;
};
