#pragma once
// Culls a long scroll list: at creation every entry under GridsParentTf is hidden; the followers
// that overlap the viewing area (a collider tagged "UIcheck" carrying this culler) show the entries
// around themselves, from number - CycleLength to number + CycleLength - 1. Numbers out of the list
// are skipped.
#include <vector>

#include "engine/core/object.hpp"

class ScrollOnOff_Mgr : public engine::Behaviour {
 public:
  bool vertical = false;
  int CycleLength = 0;
  engine::Handle<engine::GameObject> GridsParentTf;
  std::vector<engine::Handle<engine::GameObject>> Grids;

  void GetNumberOn(int i);
  void GetNumberOff(int i);

  void Awake() override;

 private:
  void SetRange(int i, bool on);
};
