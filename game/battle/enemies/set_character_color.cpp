/*
 * Paints an enemy's eyes and skin sprites each time its model is enabled.
 */
#include "game/battle/enemies/set_character_color.hpp"

#include "game/foundation/useful_manager.hpp"

namespace {
// Rounds a channel through its byte form, so mycolor holds n / 255 steps.
float Byte(float c) { return static_cast<float>(UsefulManager::ToByte(c)) / 255.0f; }
}  // namespace

void SetCharacterColor::OnEnable() {
  if (eyeSpr) eyeSpr->color = engine::Color::red();
  const engine::Color c = UsefulManager::ElementColor_Monster(elementType);
  mycolor = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  for (const auto& s : skin)
    if (s) s->color = mycolor;
}
