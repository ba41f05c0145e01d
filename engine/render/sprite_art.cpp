#include "engine/render/sprite_art.hpp"

#include <string>
#include <unordered_map>

#include "engine/render/art/art.hpp"

namespace engine {
namespace {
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
  double W = s.width > 0 ? s.width : w, H = s.height > 0 ? s.height : h;
  // UI pieces are painted at the size they are shown, so a stretched panel keeps round corners
  // and even borders (what nine-slicing does for bitmap art).
  if (s.family == "ui") W = w, H = h;
  cairo_save(cr);
  cairo_scale(cr, w / W, h / H);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto it = Drawers().find(s.family);
  (it != Drawers().end() ? it->second : art::DrawTile)(cr, s, W, H);
  cairo_restore(cr);
}

std::vector<uint32_t> RenderSpritePixels(const Sprite& s, int w, int h, bool flipX, bool flipY) {
  std::vector<uint32_t> out;
  if (w <= 0 || h <= 0) return out;
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surf);
  if (flipX || flipY) {
    cairo_translate(cr, flipX ? w : 0, flipY ? h : 0);
    cairo_scale(cr, flipX ? -1 : 1, flipY ? -1 : 1);
  }
  PaintSprite(cr, s, w, h);
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // Cairo keeps premultiplied alpha; SDL blends straight alpha.
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint32_t q = 0;
      if (a == 255) {
        q = p;
      } else if (a > 0) {
        const uint32_t r = std::min(255u, (((p >> 16) & 0xFF) * 255 + a / 2) / a);
        const uint32_t g = std::min(255u, (((p >> 8) & 0xFF) * 255 + a / 2) / a);
        const uint32_t b = std::min(255u, ((p & 0xFF) * 255 + a / 2) / a);
        q = (a << 24) | (r << 16) | (g << 8) | b;
      }
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = q;
    }
  }
  cairo_surface_destroy(surf);
  return out;
}

}  // namespace engine
