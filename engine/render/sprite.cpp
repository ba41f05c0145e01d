#include "engine/render/sprite.hpp"

namespace engine {
namespace {
SpriteLibrary* g_sprites = nullptr;
}
SpriteLibrary* Sprites() { return g_sprites; }
void SetSprites(SpriteLibrary* lib) { g_sprites = lib; }
}  // namespace engine
