#pragma once
// The lobby's player-information panel, hidden until the lobby opens it.
//
//   MyInfo (MyInfo, Image)
//     LeftSideInfo, RightSideInfo   the two columns
//     btmText                       the identifier of this game on this machine
//     Close
#include "engine/core/object.hpp"

engine::GameObject* MyInfoPanel();
