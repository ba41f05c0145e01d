/*
 * Supplies the building blocks of the sprite drawers: colour arithmetic, cairo paths, painting,
 * and reading numbers out of sprite names. The shape functions only append a closed subpath to the
 * current path; FillOutline, FillGradientOutline or a plain cairo call then paints it. Both of
 * those helpers use the path up, so a shape needed twice has to be built twice. The gradient
 * functions replace the context's source and take absolute coordinates, so their ends must be
 * matched to the shape by the caller.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/art/art.hpp"

namespace engine::art {

RGB Hex(uint32_t rgb, double a) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}

// Blends alpha as well, and t is not clamped. Lighten and Darken pass the colour's own alpha as
// the target, which keeps it unchanged.
RGB Mix(RGB a, RGB b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

RGB Hsv(double h, double s, double v) {
  // The double fmod brings negative hues into range: -30 becomes 330, then 5.5, so the default
  // sector gives r = c and b = c / 2.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

void Set(cairo_t* cr, RGB c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limiting the radius to half the shorter side keeps the corner arcs from overlapping; cairo
  // joins the arcs with the straight edges.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the cairo context into an error state, so a flat ellipse adds nothing
  // to the path.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path survives the restore, but the stretched scale does not, so a later outline has the
  // same width all round.
  cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Corners alternate between the two radii. Five points give ten corners 36 degrees apart, and
    // the default -90 puts the first straight up, as y grows downwards.
    const double a = (rot + i * 180.0 / points) * M_PI / 180.0;
    const double r = i % 2 == 0 ? outer : inner;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<double> xy) {
  const double* p = xy.begin();
  // Coordinates are taken in pairs; an odd one at the end is ignored.
  const size_t n = xy.size() / 2;
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    if (i == 0) cairo_move_to(cr, p[0], p[1]);
    else cairo_line_to(cr, p[2 * i], p[2 * i + 1]);
  }
  cairo_close_path(cr);
}

void FillOutline(cairo_t* cr, RGB fill, RGB line, double width) {
  Set(cr, fill);
  if (width > 0) {
    cairo_fill_preserve(cr);
    Set(cr, line);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
}

namespace {
void UsePattern(cairo_t* cr, cairo_pattern_t* p) {
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so the creator's reference is dropped here
  // and callers must not use p again.
  cairo_pattern_destroy(p);
}
void Stop(cairo_pattern_t* p, double at, RGB c) { cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a); }
}  // namespace

void VGradient(cairo_t* cr, double y0, double y1, RGB top, RGB bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  Stop(p, 0, top);
  Stop(p, 1, bottom);
  UsePattern(cr, p);
}

void LGradient(cairo_t* cr, double x0, double y0, double x1, double y1, RGB from, RGB to) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  Stop(p, 0, from);
  Stop(p, 1, to);
  UsePattern(cr, p);
}

void RGradient(cairo_t* cr, double cx, double cy, double r, RGB inner, RGB outer) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  Stop(p, 0, inner);
  Stop(p, 1, outer);
  UsePattern(cr, p);
}

void FillGradientOutline(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, RGB line, double width) {
  VGradient(cr, y0, y1, top, bottom);
  cairo_fill_preserve(cr);
  Set(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The fill kept the path, so without an outline it must be cleared or it would join the next
  // shape.
  if (width > 0) cairo_stroke(cr);
  else cairo_new_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, RGB c) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  Stop(p, 0, c);
  // With c.a = 0.8 the alpha falls to 0.36 at 45% of the radius and to 0 at the rim.
  Stop(p, 0.45, Alpha(c, c.a * 0.45));
  Stop(p, 1, Alpha(c, 0));
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
  Circle(cr, cx, cy, r);
  cairo_fill(cr);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
  cairo_save(cr);
  Ellipse(cr, cx, cy - ry * 0.45, rx * 0.72, ry * 0.42);
  VGradient(cr, cy - ry * 0.9, cy, {1, 1, 1, alpha}, {1, 1, 1, 0});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Label(cairo_t* cr, std::string_view text, double cx, double cy, double size, RGB fill, RGB outline) {
  if (text.empty()) return;
  cairo_save(cr);
  cairo_select_font_face(cr, "NanumGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  std::string s(text);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  // The text is centred by its inked box: the bearings are the offsets from the pen position to
  // that box, so they are subtracted too.
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, s.c_str());
  if (outline.a > 0) {
    Set(cr, outline);
    cairo_set_line_width(cr, std::max(1.5, size * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked first, and the fill then covers its inner half, leaving the letters
    // at full weight.
    cairo_stroke_preserve(cr);
  }
  Set(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Tile(cairo_t* cr, double W, double H, RGB base) {
  // A 100 by 100 tile gets a margin of 5 and corners of radius 18.
  const double m = std::min(W, H) * 0.05, r = std::min(W, H) * 0.18;
  RoundRect(cr, m, m, W - 2 * m, H - 2 * m, r);
  FillGradientOutline(cr, m, H - m, Lighten(base, 0.25), Darken(base, 0.2), Darken(base, 0.55), std::max(1.5, W * 0.035));
  // Inner rim light.
  RoundRect(cr, m * 2.2, m * 2.2, W - 4.4 * m, H - 4.4 * m, r * 0.8);
  Set(cr, {1, 1, 1, 0.18});
  cairo_set_line_width(cr, std::max(1.0, W * 0.015));
  cairo_stroke(cr);
}

std::vector<int> Numbers(std::string_view name) {
  std::vector<int> out;
  for (size_t i = 0; i < name.size();) {
    if (std::isdigit(static_cast<unsigned char>(name[i]))) {
      long v = 0;
      while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
        // Capping after each digit keeps long digit runs from overflowing; the limit also fits an
        // int.
        v = std::min(v * 10 + (name[i] - '0'), 100000000L);
        ++i;
      }
      out.push_back(static_cast<int>(v));
    } else {
      ++i;
    }
  }
  return out;
}

int LastNumber(std::string_view name, int fallback) {
  auto n = Numbers(name);
  return n.empty() ? fallback : n.back();
}

uint32_t Hash(std::string_view s) {
  // 32-bit FNV-1a over the bytes, so a name gives the same value on each run and platform.
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

RGB GradeColor(int grade) {
  // The game's grade colours (Normal, Rare, Unique, Epic, Legend, Mythic), then GOD in gold.
  static const uint32_t kColors[] = {0x5050AB, 0xB3640B, 0xB200FF, 0x008CFF, 0x4EFFA7, 0xFF3C00, 0xFFC928};
  return Hex(kColors[std::clamp(grade, 0, 6)]);
}

RGB ElementColor(int element) {
  static const uint32_t kColors[] = {0xFF4A1C, 0x43B35E, 0x9C7550, 0xFFC337, 0x27A9FF, 0x11D9B3, 0x9EA7AD};
  // Numbers outside the table take the nearest end: -1 the first colour, 9 the last.
  return Hex(kColors[std::clamp(element, 0, 6)]);
}

}  // namespace engine::art
