/*
 * Holds the process-wide sprite library pointer, borrowed from the caller, and answers with the
 * generated library while it is null.
 */
#include "engine/render/sprite.hpp"

#include "engine/render/generated_sprites.hpp"

namespace engine {
namespace {
SpriteLibrary* g_sprites = nullptr;
}
SpriteLibrary* Sprites() { return g_sprites ? g_sprites : &DefaultGeneratedSprites(); }
void SetSprites(SpriteLibrary* lib) { g_sprites = lib; }
}  // namespace engine
