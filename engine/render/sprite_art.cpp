/*
 * Turns a sprite into pixels by handing it to the drawer registered for its family. PaintSprite
 * draws into a caller's cairo context; PaintSpritePicture gives it a surface of its own and adds
 * mirroring and rotation. The two Render functions take that picture at angle 0 and return its
 * pixels alone, premultiplied or converted to straight alpha.
 */
#include "engine/render/sprite_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/render/art/art.hpp"

namespace engine {
namespace {
// Built on the first lookup. The keys are views of string literals, so they outlive the map; a key
// viewing a temporary string would dangle.
const std::unordered_map<std::string_view, art::Drawer>& Drawers() {
  static const std::unordered_map<std::string_view, art::Drawer> m = {
      {"arrow", art::DrawArrow},         {"bow", art::DrawBow},
      {"element", art::DrawElement},     {"projectile", art::DrawProjectile},
      {"enemy", art::DrawEnemy},         {"boss", art::DrawBoss},
      {"boss_icon", art::DrawBossIcon},  {"pet", art::DrawPet},
      {"wraith", art::DrawWraith},       {"ghost", art::DrawGhost},
      {"archer", art::DrawArcher},       {"skin_icon", art::DrawSkinIcon},
      {"costume", art::DrawCostume},     {"champion", art::DrawChampion},
      {"slot", art::DrawSlot},           {"map", art::DrawMap},
      {"battle", art::DrawBattle},       {"effect", art::DrawEffect},
      {"ui", art::DrawUi},               {"icon", art::DrawIcon},
      {"chest", art::DrawChest},         {"tile", art::DrawTile},
      {"disc", art::DrawBuiltin},        {"soft_disc", art::DrawBuiltin},
      {"ring", art::DrawBuiltin},        {"rounded_box", art::DrawBuiltin},
      {"square", art::DrawBuiltin},
  };
  return m;
}
}  // namespace

bool HasSpriteFamily(std::string_view family) { return Drawers().count(family) > 0; }

void PaintSprite(cairo_t* cr, const Sprite& s, double w, double h) {
  // Drawers work in the sprite's own pixels and the context scales the result: a 64x64 sprite
  // painted at 128x32 is drawn as 64x64 under a scale of 2 by 0.5. A sprite without a size takes
  // the target's, so its scale is 1.
  double W = s.width > 0 ? s.width : w, H = s.height > 0 ? s.height : h;
  // UI pieces are painted at the size they are shown, so a stretched panel keeps round corners
  // and even borders; a sliced image asks for its sprite at its border's own scale and stretches
  // the pieces between the corners (see paint::SliceQuad).
  if (s.family == "ui") W = w, H = h;
  cairo_save(cr);
  cairo_scale(cr, w / W, h / H);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto it = Drawers().find(s.family);
  (it != Drawers().end() ? it->second : art::DrawTile)(cr, s, W, H);
  cairo_restore(cr);
}

SpritePicture PaintSpritePicture(const Sprite& s, int w, int h, bool flipX, bool flipY, float degrees) {
  SpritePicture out;
  if (w <= 0 || h <= 0) return out;
  // The box around the turned picture. At 90 degrees a 100x50 picture needs 50x100, but the cosine
  // comes out slightly above 0 and ceil would give 51; the 1e-6 absorbs that.
  const double a = degrees * M_PI / 180, cs = std::fabs(std::cos(a)), sn = std::fabs(std::sin(a));
  out.width = degrees == 0 ? w : static_cast<int>(std::ceil(w * cs + h * sn - 1e-6));
  out.height = degrees == 0 ? h : static_cast<int>(std::ceil(w * sn + h * cs - 1e-6));
  out.width = std::max(out.width, 1);
  out.height = std::max(out.height, 1);
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
  cairo_t* cr = cairo_create(surf);
  // Cairo applies the last transform first: the picture's centre moves to the origin, is turned
  // there, then moves to the middle of the box.
  if (degrees != 0) {
    cairo_translate(cr, out.width / 2.0, out.height / 2.0);
    cairo_rotate(cr, -a);  // cairo turns clockwise on screen
    cairo_translate(cr, -w / 2.0, -h / 2.0);
  }
  // Set after the rotation, so it acts before it: the picture is mirrored in its own axes and then
  // turned. The shift by w brings the negated x range back to 0..w.
  if (flipX || flipY) {
    cairo_translate(cr, flipX ? w : 0, flipY ? h : 0);
    cairo_scale(cr, flipX ? -1 : 1, flipY ? -1 : 1);
  }
  PaintSprite(cr, s, w, h);
  cairo_destroy(cr);
  // Pending drawing must reach the memory before it is read directly.
  cairo_surface_flush(surf);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // Copied row by row because cairo's stride may be wider than the pixels of a row.
  for (int y = 0; y < out.height; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width)], data + static_cast<ptrdiff_t>(y) * stride,
                static_cast<size_t>(out.width) * 4);
  cairo_surface_destroy(surf);
  return out;
}

std::vector<uint32_t> RenderSpritePremultiplied(const Sprite& s, int w, int h, bool flipX, bool flipY) {
  return PaintSpritePicture(s, w, h, flipX, flipY, 0).pixels;
}

std::vector<uint32_t> RenderSpritePixels(const Sprite& s, int w, int h, bool flipX, bool flipY) {
  std::vector<uint32_t> out = RenderSpritePremultiplied(s, w, h, flipX, flipY);
  // Cairo keeps premultiplied alpha; SDL blends straight alpha.
  for (uint32_t& p : out) {
    // Divides the colour by alpha, rounding to nearest: at alpha 128 a stored 64 becomes (64 * 255
    // + 64) / 128 = 128. Alpha 0 is skipped as it would divide by zero, and 255 needs no change.
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) continue;
    const uint32_t r = std::min(255u, (((p >> 16) & 0xFF) * 255 + a / 2) / a);
    const uint32_t g = std::min(255u, (((p >> 8) & 0xFF) * 255 + a / 2) / a);
    const uint32_t b = std::min(255u, ((p & 0xFF) * 255 + a / 2) / a);
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return out;
}

}  // namespace engine
