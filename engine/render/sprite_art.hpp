#pragma once
// Painting sprites from their names with cairo (engine-internal: includes cairo).
#include <cairo.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/sprite.hpp"

namespace engine {

// Paints a sprite's picture over (0,0)-(w,h) of a cairo context (y down). Families without a
// drawer are painted as labelled tiles.
void PaintSprite(cairo_t* cr, const Sprite& sprite, double w, double h);

// The picture as w×h straight-alpha ARGB8888 pixels (SDL's packed layout), optionally mirrored.
std::vector<uint32_t> RenderSpritePixels(const Sprite& sprite, int w, int h, bool flipX = false, bool flipY = false);
// The same with premultiplied alpha (cairo's and pixman's layout).
std::vector<uint32_t> RenderSpritePremultiplied(const Sprite& sprite, int w, int h, bool flipX = false, bool flipY = false);

// A w×h picture mirrored, then turned by `degrees` (counter-clockwise on screen) inside the box
// that holds it; premultiplied.
struct SpritePicture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
};
SpritePicture PaintSpritePicture(const Sprite& sprite, int w, int h, bool flipX, bool flipY, float degrees);

bool HasSpriteFamily(std::string_view family);

}  // namespace engine
