#pragma once
// MapOnOff_Avatar: moves an object to one place while its own object is on and to another when it
// goes off (a panel that takes the lobby archer along while it is open).
#include "engine/core/object.hpp"

class MapOnOff_Avatar : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> _obj, onPos, offPos;

  void OnEnable() override;
  void OnDisable() override;
};
