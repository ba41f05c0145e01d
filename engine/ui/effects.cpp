/*
 * Turns a copy index into an outline copy's offset; indices from 8 up use half the distance, so 12
 * gives {d.x / 2, 0}.
 */
#include "engine/ui/effects.hpp"

namespace engine {

Vec2 Outline::copyOffset(int i) const {
  Vec2 d = effectDistance;
  if (i >= 8) {  // the inner ring of a contrasting rim
    d = {d.x / 2, d.y / 2};
    i -= 8;
  }
  switch (i) {
    case 0: return {d.x, d.y};
    case 1: return {d.x, -d.y};
    case 2: return {-d.x, d.y};
    case 3: return {-d.x, -d.y};
    case 4: return {d.x, 0};
    case 5: return {-d.x, 0};
    case 6: return {0, d.y};
    default: return {0, -d.y};
  }
}

}  // namespace engine
