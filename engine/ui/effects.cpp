#include "engine/ui/effects.hpp"

namespace engine {

Vec2 Outline::copyOffset(int i) const {
  Vec2 d = effectDistance;
  switch (i) {
    case 0: return {d.x, d.y};
    case 1: return {d.x, -d.y};
    case 2: return {-d.x, d.y};
    default: return {-d.x, -d.y};
  }
}

}  // namespace engine
