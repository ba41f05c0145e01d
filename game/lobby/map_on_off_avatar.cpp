/*
 * Puts _obj at onPos on enabling and at offPos on disabling, skipping moves with missing links.
 */
#include "game/lobby/map_on_off_avatar.hpp"

void MapOnOff_Avatar::OnEnable() {
  if (_obj && onPos) _obj->transform()->SetPosition(onPos->transform()->position());
}

void MapOnOff_Avatar::OnDisable() {
  if (_obj && offPos) _obj->transform()->SetPosition(offPos->transform()->position());
}
