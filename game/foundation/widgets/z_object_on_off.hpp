#pragma once
// Switches other objects when its own object is switched on or off.
//   on  (whenOn):  hides on_DeActives, then on_DeActives_extra, then shows on_Actives;
//   off (whenOff): shows off_Actives, then hides off_DeActives.
// Empty entries and its own object are skipped.
#include <vector>

#include "engine/core/object.hpp"

class Z_OBJECT_ON_OFF : public engine::Behaviour {
 public:
  using Objects = std::vector<engine::Handle<engine::GameObject>>;
  bool whenOn = false;
  Objects on_Actives, on_DeActives, on_DeActives_extra;
  bool whenOff = false;
  Objects off_Actives, off_DeActives;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(const Objects& objects, bool on);
};
