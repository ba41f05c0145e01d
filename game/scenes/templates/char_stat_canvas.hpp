#pragma once
// The stat canvases of the roaming fighters (CharacterFSM), one per species, by packaged path:
// "Canvases/Char_StatCanvas_0" to "Canvases/Char_StatCanvas_4".
//
//   Char_StatCanvas_N   (the canvas's root; its x scale is mirrored with the fighter's)
//     Plate             (a small coloured plate above the fighter)
#include <functional>
#include <string>

#include "engine/core/object.hpp"

inline constexpr int kStatCanvasSpecies = 5;

// The template at `path`, or an empty function for a path no template has.
std::function<engine::GameObject*()> StatCanvasTemplate(const std::string& path);
