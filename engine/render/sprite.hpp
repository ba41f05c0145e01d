#pragma once
// Sprites: named images generated from their names (there is no art on disk). A packaged folder
// ("ArrowImage", "BowImage" ...) holds the names its manifest lists; any other name resolves to
// nothing, as a missing asset would.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// A sprite's nine-slice border: margins in sprite pixels that a sliced image keeps at their own
// size (corners unscaled, edges stretched along their length) while the middle stretches.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  std::string name;
  std::string folder;
  int width = 0, height = 0;     // pixels
  float pixelsPerUnit = 100;     // world size = pixels / pixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};
  int textureId = -1;            // the renderer's handle to the pixels (-1 before they exist)
  std::string family;            // the drawer that paints it from its name (data/sprites/families.csv)
  SpriteBorder border;           // none unless its family rule gives one
  Vec2 sizeInUnits() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

// Looks sprites up by folder and name; implemented by the render module.
class SpriteLibrary {
 public:
  virtual ~SpriteLibrary() = default;
  // Every sprite of a folder, in the manifest's order.
  virtual std::vector<const Sprite*> LoadAll(const std::string& folder) = 0;
  // One sprite, or null for a name the folder does not hold.
  virtual const Sprite* Load(const std::string& folder, const std::string& name) = 0;
};

// The library the running game uses. Until one is set, the generated library read from
// data/sprites (see generated_sprites.hpp) is used.
SpriteLibrary* Sprites();
void SetSprites(SpriteLibrary* lib);

}  // namespace engine
