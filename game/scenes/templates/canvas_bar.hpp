#pragma once
// The HP-bar canvas "Canvas_Bar" that enemies and allies make for themselves: a world-space canvas
// with the bar (background, trailing effect fill, fill) and the anchor of floating texts.
//
//   Canvas_Bar (Canvas WorldSpace, CanvasSetting)
//     HpBar       (Image: background)
//       EffectFill  (Image, filled: the trailing bar)
//       Fill        (Image, filled: the HP)
//     FloatingTf  (anchor of floating texts)
#include "engine/core/object.hpp"

engine::GameObject* Canvas_Bar();
