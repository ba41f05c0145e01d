// Enemies by kind (light, so that the element tint shows), bosses, pets, spirits, the archer and
// the pieces of the skins.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/art/art.hpp"

namespace engine::art {
namespace {

const RGB kInk = Hex(0x2F3A42);
const RGB kBodyLight = Hex(0xEEF2F5);
const RGB kBodyShade = Hex(0xB4BFC7);

enum class Shape { Slime, Goblin, Skeleton, Orc, Mushroom, Imp, Golem, Flyer };

Shape ShapeOf(int kind) {
  if (kind == 22) return Shape::Flyer;  // the flying kind
  static const Shape kOrder[] = {Shape::Slime, Shape::Goblin, Shape::Skeleton, Shape::Orc,
                                 Shape::Mushroom, Shape::Imp, Shape::Golem};
  return kOrder[static_cast<size_t>((std::max(kind, 1) - 1) % 7)];
}

void Shaded(cairo_t* cr, double y0, double y1, double line = 3) {
  FillGradientOutline(cr, y0, y1, kBodyLight, kBodyShade, kInk, line);
}

// Eyes looking right; `gap` between their centres.
void Eyes(cairo_t* cr, double cx, double cy, double r, double gap) {
  for (double dx : {-gap / 2, gap / 2}) {
    Ellipse(cr, cx + dx, cy, r, r * 1.15);
    FillOutline(cr, {1, 1, 1, 1}, kInk, std::max(1.2, r * 0.22));
    Circle(cr, cx + dx + r * 0.35, cy + r * 0.1, r * 0.5);
    Set(cr, Hex(0x1B1B1B));
    cairo_fill(cr);
    Circle(cr, cx + dx + r * 0.5, cy - r * 0.2, r * 0.16);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  }
}

void EnemyBody(cairo_t* cr, Shape shape, int kind) {
  const int tier = (std::max(kind, 1) - 1) / 7;  // later kinds wear more
  switch (shape) {
    case Shape::Slime:
      cairo_move_to(cr, 28, 140);
      cairo_curve_to(cr, 22, 96, 52, 74, 80, 74);
      cairo_curve_to(cr, 108, 74, 138, 96, 132, 140);
      cairo_curve_to(cr, 112, 146, 98, 136, 80, 142);
      cairo_curve_to(cr, 62, 136, 48, 146, 28, 140);
      cairo_close_path(cr);
      Shaded(cr, 74, 146);
      Ellipse(cr, 60, 98, 9, 6);
      Set(cr, {1, 1, 1, 0.7});
      cairo_fill(cr);
      break;
    case Shape::Goblin:
    case Shape::Imp:
    case Shape::Skeleton: {
      const bool bones = shape == Shape::Skeleton;
      for (double lx : {64.0, 88.0}) {  // legs
        RoundRect(cr, lx, 124, 12, 24, 5);
        Shaded(cr, 124, 148, 2.5);
      }
      if (shape == Shape::Imp) {  // tail
        cairo_move_to(cr, 60, 122);
        cairo_curve_to(cr, 30, 130, 26, 100, 40, 96);
        Set(cr, kInk);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        Set(cr, kBodyShade);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        Polygon(cr, {34.0, 90.0, 48.0, 92.0, 38.0, 102.0});
        FillOutline(cr, kBodyShade, kInk, 2);
      }
      RoundRect(cr, 56, 84, 50, 46, bones ? 10 : 16);
      if (bones) {
        FillOutline(cr, {0, 0, 0, 0}, kInk, 0);
        cairo_new_path(cr);
        RoundRect(cr, 56, 84, 50, 46, 10);
        Shaded(cr, 84, 130, 3);
        cairo_set_line_width(cr, 3);
        Set(cr, Alpha(kInk, 0.7));
        for (double y = 94; y < 124; y += 9) {
          cairo_move_to(cr, 62, y);
          cairo_line_to(cr, 100, y);
        }
        cairo_move_to(cr, 81, 86);
        cairo_line_to(cr, 81, 128);
        cairo_stroke(cr);
      } else {
        Shaded(cr, 84, 130);
        RoundRect(cr, 56, 112, 50, 7, 2);  // belt
        Set(cr, Alpha(kInk, 0.55));
        cairo_fill(cr);
      }
      // Arms.
      Ellipse(cr, 54, 104, 8, 15);
      Shaded(cr, 89, 119, 2.5);
      Ellipse(cr, 110, 102, 8, 15);
      Shaded(cr, 87, 117, 2.5);
      if (tier >= 1 && !bones) {  // a club in the front hand
        RoundRect(cr, 112, 70, 10, 44, 5);
        FillOutline(cr, Hex(0x9E8A78), kInk, 2.5);
      }
      break;
    }
    case Shape::Orc:
      for (double lx : {58.0, 90.0}) {
        RoundRect(cr, lx, 126, 16, 22, 6);
        Shaded(cr, 126, 148, 2.5);
      }
      RoundRect(cr, 44, 80, 76, 54, 22);
      Shaded(cr, 80, 134);
      for (double sx : {48.0, 116.0}) {  // shoulder pads
        Ellipse(cr, sx, 86, 14, 10);
        FillOutline(cr, Hex(0xA0A8AE), kInk, 2.5);
      }
      Ellipse(cr, 124, 108, 10, 16);
      Shaded(cr, 92, 124, 2.5);
      break;
    case Shape::Mushroom:
      RoundRect(cr, 62, 90, 38, 50, 14);
      Shaded(cr, 90, 140);
      for (double fx : {60.0, 86.0}) {
        Ellipse(cr, fx + 8, 142, 12, 6);
        Shaded(cr, 136, 148, 2.5);
      }
      break;
    case Shape::Golem:
      RoundRect(cr, 40, 78, 80, 62, 12);
      Shaded(cr, 78, 140);
      for (double ax : {26.0, 118.0}) {
        RoundRect(cr, ax, 86, 20, 40, 7);
        Shaded(cr, 86, 126, 2.5);
      }
      cairo_set_line_width(cr, 2.5);
      Set(cr, Alpha(kInk, 0.55));
      cairo_move_to(cr, 62, 84);
      cairo_line_to(cr, 70, 100);
      cairo_line_to(cr, 64, 112);
      cairo_move_to(cr, 98, 118);
      cairo_line_to(cr, 106, 130);
      cairo_stroke(cr);
      break;
    case Shape::Flyer: {
      for (int side : {-1, 1}) {  // bat wings
        const double x0 = 80, s = side;
        cairo_move_to(cr, x0 + s * 8, 84);
        cairo_curve_to(cr, x0 + s * 40, 56, x0 + s * 64, 60, x0 + s * 74, 70);
        cairo_curve_to(cr, x0 + s * 66, 84, x0 + s * 62, 96, x0 + s * 64, 106);
        cairo_curve_to(cr, x0 + s * 52, 96, x0 + s * 44, 100, x0 + s * 40, 110);
        cairo_curve_to(cr, x0 + s * 30, 100, x0 + s * 22, 102, x0 + s * 10, 108);
        cairo_close_path(cr);
        Shaded(cr, 56, 110, 2.8);
      }
      Ellipse(cr, 80, 96, 20, 24);
      Shaded(cr, 72, 120);
      break;
    }
  }
}

void EnemyHead(cairo_t* cr, Shape shape, int kind, bool eyes) {
  const int tier = (std::max(kind, 1) - 1) / 7;
  switch (shape) {
    case Shape::Slime:
      Ellipse(cr, 84, 60, 28, 22);
      Shaded(cr, 38, 82);
      cairo_move_to(cr, 84, 38);
      cairo_curve_to(cr, 82, 26, 92, 22, 96, 18);
      Set(cr, kInk);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      Circle(cr, 97, 17, 5);
      FillOutline(cr, kBodyLight, kInk, 2.5);
      if (eyes) Eyes(cr, 90, 60, 7, 18);
      break;
    case Shape::Goblin:
      Polygon(cr, {62.0, 54.0, 34.0, 40.0, 62.0, 70.0});
      Shaded(cr, 40, 70, 2.5);
      Polygon(cr, {110.0, 52.0, 132.0, 34.0, 110.0, 70.0});
      Shaded(cr, 34, 70, 2.5);
      Circle(cr, 86, 58, 27);
      Shaded(cr, 31, 85);
      Polygon(cr, {108.0, 62.0, 122.0, 68.0, 106.0, 72.0});
      FillOutline(cr, kBodyShade, kInk, 2.5);
      if (eyes) Eyes(cr, 92, 54, 6.5, 18);
      break;
    case Shape::Skeleton:
      Circle(cr, 86, 54, 28);
      Shaded(cr, 26, 82);
      RoundRect(cr, 70, 72, 34, 16, 6);
      Shaded(cr, 72, 88, 2.5);
      Set(cr, Alpha(kInk, 0.7));
      cairo_set_line_width(cr, 2);
      for (double x = 78; x < 100; x += 6) {
        cairo_move_to(cr, x, 76);
        cairo_line_to(cr, x, 86);
      }
      cairo_stroke(cr);
      for (double ex : {80.0, 100.0}) {  // sockets
        Ellipse(cr, ex, 52, 9, 10);
        Set(cr, Hex(0x37474F));
        cairo_fill(cr);
      }
      if (eyes) {
        for (double ex : {82.0, 102.0}) {
          Circle(cr, ex, 53, 3.5);
          Set(cr, {1, 1, 1, 1});
          cairo_fill(cr);
        }
      }
      break;
    case Shape::Orc:
      RoundRect(cr, 58, 26, 58, 56, 20);
      Shaded(cr, 26, 82);
      for (double tx : {76.0, 104.0}) {  // tusks
        Polygon(cr, {tx - 4, 74.0, tx + 4, 74.0, tx + 1, 60.0});
        FillOutline(cr, Hex(0xFFFDF5), kInk, 2);
      }
      RoundRect(cr, 70, 38, 44, 6, 3);  // brow
      Set(cr, Alpha(kInk, 0.6));
      cairo_fill(cr);
      if (eyes) Eyes(cr, 94, 52, 6, 20);
      break;
    case Shape::Mushroom:
      cairo_move_to(cr, 36, 88);
      cairo_curve_to(cr, 34, 40, 62, 28, 82, 28);
      cairo_curve_to(cr, 104, 28, 132, 40, 128, 88);
      cairo_curve_to(cr, 100, 94, 64, 94, 36, 88);
      cairo_close_path(cr);
      Shaded(cr, 28, 94);
      for (auto [sx, sy, sr] : {std::tuple{62.0, 52.0, 8.0}, {92.0, 42.0, 7.0}, {108.0, 66.0, 6.0}, {74.0, 74.0, 5.0}}) {
        Circle(cr, sx, sy, sr);
        Set(cr, Alpha(kInk, 0.25));
        cairo_fill(cr);
      }
      if (eyes) Eyes(cr, 88, 80, 5.5, 16);
      break;
    case Shape::Imp:
      for (int side : {-1, 1}) {  // horns
        const double hx = 86 + side * 16;
        cairo_move_to(cr, hx - 6, 40);
        cairo_curve_to(cr, hx - 4 + side * 6, 24, hx + side * 10, 16, hx + side * 16, 12);
        cairo_curve_to(cr, hx + side * 8, 24, hx + 6, 32, hx + 6, 42);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0xA0A8AE), kInk, 2.5);
      }
      Circle(cr, 86, 58, 25);
      Shaded(cr, 33, 83);
      if (eyes) Eyes(cr, 92, 56, 6, 17);
      break;
    case Shape::Golem:
      RoundRect(cr, 62, 34, 46, 42, 10);
      Shaded(cr, 34, 76);
      RoundRect(cr, 70, 48, 34, 9, 4);
      Set(cr, Hex(0x37474F));
      cairo_fill(cr);
      if (eyes) {
        RoundRect(cr, 84, 50, 16, 5, 2.5);
        Set(cr, {1, 1, 1, 1});
        cairo_fill(cr);
      }
      break;
    case Shape::Flyer:
      Polygon(cr, {74.0, 56.0, 70.0, 34.0, 86.0, 48.0});
      Shaded(cr, 34, 56, 2.5);
      Polygon(cr, {98.0, 48.0, 112.0, 32.0, 110.0, 56.0});
      Shaded(cr, 32, 56, 2.5);
      Circle(cr, 92, 62, 21);
      Shaded(cr, 41, 83);
      if (eyes) Eyes(cr, 96, 60, 5.5, 14);
      break;
  }
  if (tier >= 2 && shape != Shape::Imp && shape != Shape::Mushroom && shape != Shape::Flyer) {  // a helmet band on the strongest kinds
    cairo_save(cr);
    RoundRect(cr, 66, shape == Shape::Orc ? 24 : 28, 40, 8, 4);
    FillOutline(cr, Hex(0x9AA5AD), kInk, 2);
    cairo_restore(cr);
  }
}

}  // namespace

void DrawEnemy(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Enemy_<kind>" whole; "Enemy_<kind>_Body" and "_Head" as parts; "Enemy_Eye" the eyes alone
  // (white, for a tint). Every part faces right and is drawn in a 160×160 frame.
  const std::string_view n = s.name;
  cairo_save(cr);
  cairo_scale(cr, W / 160.0, H / 160.0);
  if (n.find("Eye") != std::string_view::npos) {
    cairo_translate(cr, 0, 0);
    Eyes(cr, 80, 80, 30, 72);
  } else {
    const int kind = std::max(1, Numbers(n).empty() ? 1 : Numbers(n)[0]);
    const Shape shape = ShapeOf(kind);
    const bool body = n.find("_Body") != std::string_view::npos;
    const bool head = n.find("_Head") != std::string_view::npos;
    if (head) cairo_translate(cr, -6, 22);
    if (!head) EnemyBody(cr, shape, kind);
    if (!body) EnemyHead(cr, shape, kind, !head);
    if (!body && !head) {
      // A soft ground shadow under the whole figure.
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
      Ellipse(cr, 80, 148, 44, 7);
      Set(cr, {0, 0, 0, 0.18});
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  cairo_restore(cr);
}

namespace {
RGB BossColor(int n) {
  static const uint32_t kColors[] = {0x8E24AA, 0xC62828, 0x2E7D32, 0x1565C0, 0xEF6C00,
                                     0x455A64, 0xF9A825, 0x00838F, 0x6D4C41, 0xAD1457};
  return Hex(kColors[static_cast<size_t>(std::abs(n)) % 10]);
}

// A horned boss in a 256×256 frame, facing right.
void BossFigure(cairo_t* cr, int n) {
  const RGB c = BossColor(n);
  const RGB ink = Darken(c, 0.7);
  auto shaded = [&](double y0, double y1, double lw = 4) {
    FillGradientOutline(cr, y0, y1, Lighten(c, 0.3), Darken(c, 0.25), ink, lw);
  };
  // Cape behind.
  cairo_move_to(cr, 84, 120);
  cairo_curve_to(cr, 50, 170, 40, 220, 52, 240);
  cairo_line_to(cr, 200, 240);
  cairo_curve_to(cr, 210, 210, 196, 160, 172, 120);
  cairo_close_path(cr);
  FillGradientOutline(cr, 120, 240, Hex(0x37203F), Hex(0x1A0F1F), Hex(0x0D070F), 3);
  // Legs and body.
  for (double lx : {92.0, 140.0}) {
    RoundRect(cr, lx, 200, 26, 40, 10);
    shaded(200, 240);
  }
  RoundRect(cr, 70, 118, 116, 96, 34);
  shaded(118, 214);
  Ellipse(cr, 128, 170, 30, 26);  // belly plate
  Set(cr, Alpha(Lighten(c, 0.55), 0.6));
  cairo_fill(cr);
  // Arms with claws.
  for (int side : {-1, 1}) {
    const double ax = 128 + side * 66;
    Ellipse(cr, ax, 160, 18, 34);
    shaded(126, 194);
    for (int k = -1; k <= 1; ++k) {
      Polygon(cr, {ax + k * 8 - 3, 190.0, ax + k * 8 + 3, 190.0, ax + k * 9, 204.0});
      FillOutline(cr, Hex(0xFAFAFA), ink, 2);
    }
  }
  // Head and horns or crown.
  const int style = std::abs(n) % 4;
  const double hx = 134, hy = 86;
  if (style == 0 || style == 1 || style == 2) {
    for (int side : {-1, 1}) {
      const double bx = hx + side * 30;
      if (style == 0) {
        cairo_move_to(cr, bx - 8, hy - 22);
        cairo_curve_to(cr, bx + side * 10, hy - 50, bx + side * 34, hy - 56, bx + side * 44, hy - 40);
        cairo_curve_to(cr, bx + side * 24, hy - 42, bx + side * 14, hy - 30, bx + 10, hy - 16);
        cairo_close_path(cr);
      } else if (style == 1) {
        Polygon(cr, {bx - 9, hy - 20, bx + side * 6, hy - 68, bx + 9, hy - 18});
      } else {
        cairo_move_to(cr, bx, hy - 20);
        cairo_line_to(cr, bx + side * 8, hy - 52);
        cairo_line_to(cr, bx + side * 26, hy - 66);
        cairo_move_to(cr, bx + side * 8, hy - 52);
        cairo_line_to(cr, bx - side * 6, hy - 70);
        cairo_move_to(cr, bx + side * 4, hy - 38);
        cairo_line_to(cr, bx + side * 22, hy - 44);
        Set(cr, Hex(0xE8DCC8));
        cairo_set_line_width(cr, 8);
        cairo_stroke_preserve(cr);
        Set(cr, ink);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        continue;
      }
      FillGradientOutline(cr, hy - 70, hy - 16, Hex(0xFFF8E1), Hex(0xBCAAA4), ink, 3);
    }
  }
  Circle(cr, hx, hy, 42);
  shaded(hy - 42, hy + 42);
  if (style == 3) {  // crown
    Polygon(cr, {hx - 34, hy - 30, hx - 38, hy - 66, hx - 18, hy - 48, hx, hy - 74, hx + 18, hy - 48, hx + 38, hy - 66, hx + 34, hy - 30});
    FillGradientOutline(cr, hy - 74, hy - 30, Hex(0xFFF176), Hex(0xF9A825), Hex(0x8D6E00), 3);
    Circle(cr, hx, hy - 44, 6);
    FillOutline(cr, Hex(0xE53935), Hex(0x7F0000), 2);
  }
  // Glowing eyes, a brow and a toothy mouth.
  for (double ex : {hx - 4, hx + 26}) {
    Glow(cr, ex, hy - 4, 16, Hex(0xFFEB3B, 0.7));
    Ellipse(cr, ex, hy - 4, 8, 6);
    FillOutline(cr, Hex(0xFFF59D), ink, 2);
    Circle(cr, ex + 2, hy - 4, 3);
    Set(cr, Hex(0xBF360C));
    cairo_fill(cr);
  }
  cairo_move_to(cr, hx - 16, hy - 16);
  cairo_line_to(cr, hx + 40, hy - 20);
  Set(cr, ink);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  RoundRect(cr, hx - 6, hy + 14, 40, 14, 6);
  FillOutline(cr, Hex(0x3E0A0A), ink, 2.5);
  for (double tx = hx - 2; tx < hx + 32; tx += 8) {
    Polygon(cr, {tx, hy + 14, tx + 6, hy + 14, tx + 3, hy + 21});
    Set(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
  }
}
}  // namespace

void DrawBoss(cairo_t* cr, const Sprite& s, double W, double H) {
  cairo_save(cr);
  cairo_scale(cr, W / 256.0, H / 256.0);
  BossFigure(cr, LastNumber(s.name));
  cairo_restore(cr);
}

void DrawBossIcon(cairo_t* cr, const Sprite& s, double W, double H) {
  const int n = LastNumber(s.name);
  Tile(cr, W, H, Darken(BossColor(n), 0.45));
  cairo_save(cr);
  const double m = std::min(W, H) * 0.08;
  RoundRect(cr, m, m, W - 2 * m, H - 2 * m, std::min(W, H) * 0.14);
  cairo_clip(cr);
  cairo_scale(cr, W / 256.0, H / 256.0);
  cairo_translate(cr, 128, 150);
  cairo_scale(cr, 1.25, 1.25);
  cairo_translate(cr, -134, -110);
  BossFigure(cr, n);
  cairo_restore(cr);
}

void DrawPet(cairo_t* cr, const Sprite& s, double W, double H) {
  // "pet_<k>": six round companions.
  const int k = LastNumber(s.name) % 6;
  static const uint32_t kFur[] = {0xFFB74D, 0xF8E1EA, 0xA1887F, 0xFFEE58, 0xFF8A65, 0x81C784};
  const RGB fur = Hex(kFur[k]);
  const RGB ink = Darken(fur, 0.7);
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  auto shaded = [&](double y0, double y1, double lw = 2.8) {
    FillGradientOutline(cr, y0, y1, Lighten(fur, 0.35), Darken(fur, 0.12), ink, lw);
  };
  Ellipse(cr, 64, 118, 30, 5);
  Set(cr, {0, 0, 0, 0.15});
  cairo_fill(cr);
  if (k == 4) {  // fox tail
    cairo_move_to(cr, 40, 100);
    cairo_curve_to(cr, 10, 100, 8, 70, 20, 62);
    cairo_curve_to(cr, 26, 80, 36, 86, 48, 88);
    cairo_close_path(cr);
    shaded(62, 100);
  }
  if (k == 5) {  // dragon wings
    for (int side : {-1, 1}) {
      Polygon(cr, {64 + side * 20.0, 84.0, 64 + side * 54.0, 58.0, 64 + side * 50.0, 82.0, 64 + side * 40.0, 96.0});
      FillOutline(cr, Darken(fur, 0.15), ink, 2.5);
    }
  }
  Ellipse(cr, 64, 94, 30, 24);  // body
  shaded(70, 118);
  Ellipse(cr, 64, 98, 16, 13);
  Set(cr, Alpha(Lighten(fur, 0.6), 0.8));
  cairo_fill(cr);
  // Ears.
  for (int side : {-1, 1}) {
    const double ex = 64 + side * 20;
    switch (k) {
      case 1: Ellipse(cr, ex - side * 4, 22, 8, 22); shaded(0, 44); break;   // bunny
      case 2: Circle(cr, ex + side * 4, 32, 11); shaded(21, 43); break;      // bear
      case 3: break;                                                          // chick: none
      case 5:                                                                 // dragon horns
        Polygon(cr, {ex - 5, 34.0, ex + side * 8, 10.0, ex + 5, 34.0});
        FillOutline(cr, Hex(0xFFF8E1), ink, 2);
        break;
      default: Polygon(cr, {ex - side * 12, 34.0, ex + side * 8, 8.0, ex + side * 12, 38.0}); shaded(8, 38); break;
    }
  }
  Circle(cr, 64, 52, 30);  // head
  shaded(22, 82);
  if (k == 3) {  // chick tuft and beak
    cairo_move_to(cr, 60, 24);
    cairo_curve_to(cr, 58, 12, 70, 12, 66, 22);
    Set(cr, ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Polygon(cr, {58.0, 60.0, 70.0, 60.0, 64.0, 68.0});
    FillOutline(cr, Hex(0xFF9800), Hex(0xB26A00), 1.8);
  } else {
    Ellipse(cr, 64, 62, 9, 6);  // muzzle
    Set(cr, Alpha(Lighten(fur, 0.65), 0.9));
    cairo_fill(cr);
    Ellipse(cr, 64, 59, 3.5, 2.5);
    Set(cr, Hex(0x3E2723));
    cairo_fill(cr);
  }
  for (double ex : {52.0, 76.0}) {
    Ellipse(cr, ex, 50, 5, 6.5);
    Set(cr, Hex(0x212121));
    cairo_fill(cr);
    Circle(cr, ex + 1.5, 47.5, 1.8);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    Ellipse(cr, ex + (ex < 64 ? -6 : 6), 62, 5, 3);
    Set(cr, Hex(0xFF8A80, 0.6));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

namespace {
void GhostShape(cairo_t* cr, RGB c, double W, double H, bool arms) {
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  Glow(cr, 64, 60, 60, Alpha(Lighten(c, 0.4), 0.45));
  cairo_move_to(cr, 30, 60);
  cairo_arc(cr, 64, 54, 34, M_PI, 2 * M_PI);
  cairo_line_to(cr, 98, 60);
  cairo_curve_to(cr, 100, 90, 104, 104, 110, 116);
  for (int i = 0; i < 4; ++i) {
    const double x0 = 110 - i * 20;
    cairo_curve_to(cr, x0 - 6, 106, x0 - 14, 106, x0 - 20, 116 - (i % 2) * 4);
  }
  cairo_curve_to(cr, 26, 104, 28, 90, 30, 60);
  cairo_close_path(cr);
  VGradient(cr, 20, 118, Alpha(Lighten(c, 0.45), 0.97), Alpha(c, 0.55));
  cairo_fill_preserve(cr);
  Set(cr, Alpha(Darken(c, 0.55), 0.9));
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  if (arms) {
    for (int side : {-1, 1}) {
      Ellipse(cr, 64 + side * 38, 76, 7, 11);
      FillOutline(cr, Alpha(Lighten(c, 0.3), 0.95), Alpha(Darken(c, 0.55), 0.9), 2);
    }
  }
  for (double ex : {52.0, 76.0}) {
    Ellipse(cr, ex, 52, 6, 8);
    Set(cr, Hex(0x1A237E, 0.9));
    cairo_fill(cr);
    Circle(cr, ex + 2, 49, 2);
    Set(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
  cairo_arc(cr, 64, 66, 7, 0.2 * M_PI, 0.8 * M_PI);
  Set(cr, Hex(0x1A237E, 0.8));
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  Gloss(cr, 64, 50, 30, 30, 0.35);
  cairo_restore(cr);
}
}  // namespace

void DrawWraith(cairo_t* cr, const Sprite& s, double W, double H) {
  // The summoned spirits, by number.
  const int n = LastNumber(s.name, static_cast<int>(Hash(s.name) % 97));
  GhostShape(cr, Hsv(190 + n * 37.0, 0.5, 0.95), W, H, true);
}

void DrawGhost(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Ghost_<level>": the lobby ghosts, in the grade colour of their level.
  const int level = std::clamp(LastNumber(s.name, 1), 1, 7);
  GhostShape(cr, Lighten(GradeColor(level - 1), 0.1), W, H, false);
}

namespace {
const uint32_t kHair[] = {0x6D4C41, 0x263238, 0xFFD54F, 0xE53935, 0x7E57C2, 0x26C6DA, 0xF06292, 0xECEFF1};
const uint32_t kCloth[] = {0x43A047, 0x1E88E5, 0x8E24AA, 0xF4511E, 0x546E7A, 0xFDD835, 0x00897B, 0xC62828};
const RGB kSkin = Hex(0xFFD2A8);
const RGB kSkinInk = Hex(0x8D5A3B);

void HairCap(cairo_t* cr, double cx, double cy, double r, RGB hair, int style) {
  const RGB ink = Darken(hair, 0.6);
  cairo_move_to(cr, cx - r * 1.05, cy + r * 0.1);
  cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.2, cx + r * 1.1, cy - r * 1.3, cx + r * 1.05, cy - r * 0.1);
  if (style == 1) {  // spiky
    for (int i = 0; i < 4; ++i) cairo_line_to(cr, cx + r * (0.7 - i * 0.45), cy - r * (i % 2 ? 0.45 : 0.15));
  } else {
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.55, cx - r * 0.3, cy - r * 0.5, cx - r * 1.05, cy + r * 0.1);
  }
  cairo_close_path(cr);
  FillGradientOutline(cr, cy - r * 1.2, cy, Lighten(hair, 0.25), Darken(hair, 0.1), ink, std::max(1.5, r * 0.1));
  if (style == 2) {  // long at the back
    RoundRect(cr, cx - r * 1.1, cy - r * 0.2, r * 0.45, r * 1.4, r * 0.2);
    FillOutline(cr, hair, ink, std::max(1.5, r * 0.1));
  } else if (style == 3) {  // ponytail
    Ellipse(cr, cx - r * 1.25, cy - r * 0.1, r * 0.35, r * 0.6);
    FillOutline(cr, hair, ink, std::max(1.5, r * 0.1));
  }
}

void Face(cairo_t* cr, double cx, double cy, double r, int style) {
  Circle(cr, cx, cy, r);
  FillGradientOutline(cr, cy - r, cy + r, Lighten(kSkin, 0.25), kSkin, kSkinInk, std::max(1.5, r * 0.09));
  const RGB dark = Hex(0x3E2723);
  Set(cr, dark);
  cairo_set_line_width(cr, std::max(1.2, r * 0.09));
  for (double ex : {cx - r * 0.1, cx + r * 0.42}) {
    switch (style) {
      case 1: cairo_arc(cr, ex, cy, r * 0.13, M_PI, 2 * M_PI); cairo_stroke(cr); break;  // happy
      case 2:
        Circle(cr, ex, cy + r * 0.02, r * 0.1);
        cairo_fill(cr);
        cairo_move_to(cr, ex - r * 0.16, cy - r * 0.26);
        cairo_line_to(cr, ex + r * 0.14, cy - r * 0.16);
        cairo_stroke(cr);
        break;
      default: Ellipse(cr, ex, cy, r * 0.09, r * 0.13); cairo_fill(cr); break;
    }
  }
  cairo_arc(cr, cx + r * 0.2, cy + r * 0.3, r * 0.2, 0.15 * M_PI, 0.85 * M_PI);
  cairo_stroke(cr);
}

void Tunic(cairo_t* cr, double cx, double top, double w, double h, RGB cloth) {
  const RGB ink = Darken(cloth, 0.6);
  cairo_move_to(cr, cx - w * 0.32, top);
  cairo_line_to(cr, cx + w * 0.32, top);
  cairo_line_to(cr, cx + w * 0.5, top + h * 0.3);
  cairo_line_to(cr, cx + w * 0.38, top + h * 0.38);
  cairo_line_to(cr, cx + w * 0.36, top + h);
  cairo_line_to(cr, cx - w * 0.36, top + h);
  cairo_line_to(cr, cx - w * 0.38, top + h * 0.38);
  cairo_line_to(cr, cx - w * 0.5, top + h * 0.3);
  cairo_close_path(cr);
  FillGradientOutline(cr, top, top + h, Lighten(cloth, 0.25), Darken(cloth, 0.15), ink, std::max(1.5, w * 0.035));
  RoundRect(cr, cx - w * 0.36, top + h * 0.66, w * 0.72, h * 0.1, 2);
  Set(cr, Hex(0x5D4037));
  cairo_fill(cr);
  Polygon(cr, {cx - w * 0.14, top, cx, top + h * 0.18, cx + w * 0.14, top});
  Set(cr, Lighten(cloth, 0.5));
  cairo_fill(cr);
}

void Limb(cairo_t* cr, double cx, double cy, double w, double h, RGB fill) {
  RoundRect(cr, cx - w / 2, cy - h / 2, w, h, w / 2);
  FillGradientOutline(cr, cy - h / 2, cy + h / 2, Lighten(fill, 0.25), Darken(fill, 0.1), Darken(fill, 0.6), std::max(1.5, w * 0.08));
}
}  // namespace

void DrawArcher(cairo_t* cr, const Sprite& s, double W, double H) {
  // The archer (or an ally archer), facing right, bow in the front hand.
  const bool ally = s.name.find("Ally") != std::string::npos;
  const RGB cloth = ally ? Hex(0x1E88E5) : Hex(0x43A047);
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 160.0);
  Ellipse(cr, 62, 152, 30, 5);
  Set(cr, {0, 0, 0, 0.18});
  cairo_fill(cr);
  // Quiver on the back.
  cairo_save(cr);
  cairo_translate(cr, 40, 78);
  cairo_rotate(cr, -0.35);
  for (int i = 0; i < 3; ++i) {
    Polygon(cr, {-6.0 + i * 6, -30.0, -2.0 + i * 6, -40.0, 2.0 + i * 6, -30.0});
    Set(cr, Hex(0xECEFF1));
    cairo_fill(cr);
  }
  RoundRect(cr, -9, -30, 18, 46, 5);
  FillOutline(cr, Hex(0x8D6E63), Hex(0x3E2723), 2);
  cairo_restore(cr);
  Limb(cr, 54, 134, 13, 30, Hex(0x5D4037));
  Limb(cr, 72, 134, 13, 30, Hex(0x4E342E));
  Tunic(cr, 62, 70, 52, 56, cloth);
  Face(cr, 64, 48, 20, 0);
  HairCap(cr, 62, 44, 21, ally ? Hex(0x263238) : Hex(0x6D4C41), 0);
  // Arms reaching to the bow.
  Limb(cr, 84, 88, 10, 26, kSkin);
  BowShape(cr, 0, 0, 70, 38, 52, 96);
  cairo_restore(cr);
}

void DrawSkinIcon(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Hair0_<k>", "Face0_<k>", "Body0_<k>": the shop icons of the skins.
  const int k = LastNumber(s.name);
  const std::string_view n = s.name;
  const bool hair = StartsWith(n, "Hair"), face = StartsWith(n, "Face");
  Tile(cr, W, H, hair ? Hex(0x5C6BC0) : face ? Hex(0x26A69A) : Hex(0xFFA726));
  cairo_save(cr);
  cairo_scale(cr, W / 96.0, H / 96.0);
  if (hair || face) {
    Face(cr, 48, 52, 24, face ? k % 3 : 0);
    if (hair) HairCap(cr, 46, 46, 26, Hex(kHair[k % 8]), k % 4);
  } else {
    Tunic(cr, 48, 20, 56, 58, Hex(kCloth[k % 8]));
  }
  cairo_restore(cr);
}

void DrawCostume(cairo_t* cr, const Sprite& s, double W, double H) {
  // "costume_<skin>_<piece>": 0 hair, 1 face, 2 torso, 3 hips, 4 and 5 the back arm (upper,
  // lower), 6 and 7 the front arm, 8 and 9 the legs, 10 the cloak.
  auto num = Numbers(s.name);
  const int skin = num.size() >= 1 ? num[0] : 0;
  const int piece = num.size() >= 2 ? num[1] : 0;
  const int v = std::abs(skin - 10001);
  const RGB cloth = Hex(kCloth[v % 8]), hair = Hex(kHair[v % 8]);
  cairo_save(cr);
  cairo_scale(cr, W / 96.0, H / 96.0);
  switch (piece) {
    case 0: HairCap(cr, 48, 60, 34, hair, v % 4); break;
    case 1: Face(cr, 48, 48, 32, v % 3); break;
    case 2: Tunic(cr, 48, 12, 64, 72, cloth); break;
    case 3:
      Polygon(cr, {22.0, 22.0, 74.0, 22.0, 82.0, 72.0, 52.0, 72.0, 48.0, 50.0, 44.0, 72.0, 14.0, 72.0});
      FillGradientOutline(cr, 22, 72, Darken(cloth, 0.15), Darken(cloth, 0.4), Darken(cloth, 0.7), 2.5);
      break;
    case 4: case 6: Limb(cr, 48, 48, 24, 60, piece == 4 ? Darken(cloth, 0.15) : cloth); break;
    case 5: case 7:
      Limb(cr, 48, 44, 20, 56, kSkin);
      Circle(cr, 48, 74, 11);
      FillOutline(cr, Hex(0x795548), Hex(0x3E2723), 2);
      break;
    case 8: case 9:
      Limb(cr, 48, 40, 24, 60, Hex(piece == 8 ? 0x4E342E : 0x5D4037));
      RoundRect(cr, 34, 66, 34, 18, 7);
      FillOutline(cr, Hex(0x3E2723), Hex(0x1B0F0A), 2);
      break;
    default:
      cairo_move_to(cr, 30, 10);
      cairo_line_to(cr, 66, 10);
      cairo_curve_to(cr, 78, 40, 84, 70, 86, 88);
      cairo_curve_to(cr, 60, 82, 36, 82, 10, 88);
      cairo_curve_to(cr, 12, 70, 18, 40, 30, 10);
      cairo_close_path(cr);
      FillGradientOutline(cr, 10, 88, Darken(cloth, 0.1), Darken(cloth, 0.45), Darken(cloth, 0.75), 2.5);
      break;
  }
  cairo_restore(cr);
}

void DrawChampion(cairo_t* cr, const Sprite& s, double W, double H) {
  Tile(cr, W, H, Hex(0x8D6E63));
  cairo_save(cr);
  cairo_scale(cr, W / 96.0, H / 96.0);
  // A knight's helmet with a plume.
  cairo_move_to(cr, 48, 22);
  cairo_curve_to(cr, 62, 6, 76, 14, 80, 24);
  cairo_curve_to(cr, 68, 20, 60, 22, 52, 28);
  cairo_close_path(cr);
  FillOutline(cr, Hex(0xE53935), Hex(0x7F0000), 2);
  cairo_move_to(cr, 24, 70);
  cairo_curve_to(cr, 22, 36, 34, 24, 48, 24);
  cairo_curve_to(cr, 62, 24, 74, 36, 72, 70);
  cairo_close_path(cr);
  FillGradientOutline(cr, 24, 70, Hex(0xECEFF1), Hex(0x90A4AE), Hex(0x37474F), 2.5);
  RoundRect(cr, 32, 44, 32, 6, 3);
  Set(cr, Hex(0x263238));
  cairo_fill(cr);
  cairo_restore(cr);
  Label(cr, std::to_string(LastNumber(s.name) % 100), W * 0.78, H * 0.8, H * 0.2, {1, 1, 1, 1}, Hex(0x3E2723));
}

void DrawSlot(cairo_t* cr, const Sprite& s, double W, double H) {
  // "qqqUIs05_<n>": the icons of the ally-upgrade slots, a symbol each.
  static const char* kSymbols[] = {"Sword", "Shield", "Heart", "Bolt", "Timer", "Star",
                                   "Skull", "Bow", "Arrow", "Wing", "Gem", "Crown"};
  const int n = LastNumber(s.name);
  const int i = std::abs(n - 6) % 12;
  Tile(cr, W, H, Hsv(200 + i * 30.0, 0.45, 0.75));
  IconSymbol(cr, kSymbols[i], W / 2, H / 2, std::min(W, H) * 0.62);
}

}  // namespace engine::art
