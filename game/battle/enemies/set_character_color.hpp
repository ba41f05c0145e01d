#pragma once
// SetCharacterColor: the element tint of an enemy's model. The spawner writes elementType before it
// switches the enemy on; on enable the eyes turn red and every body sprite takes the element's tint.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/foundation/enums.hpp"

class SetCharacterColor : public engine::Behaviour {
 public:
  engine::Color mycolor = engine::Color::white();  // 8-bit channels
  ElementType elementType = ElementType::None;
  engine::Handle<engine::SpriteRenderer> eyeSpr;
  std::vector<engine::Handle<engine::SpriteRenderer>> skin;

  void OnEnable() override;
};
