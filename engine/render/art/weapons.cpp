// Arrows by level, bows by grade, element badges and projectiles.
#include <algorithm>
#include <cmath>

#include "engine/render/art/art.hpp"

namespace engine::art {
namespace {

// Feather colours of the eight levels of a tier; tiers add a finer head and shaft.
RGB FeatherColor(int level) {
  // Levels wrap every eight: level 8 gives index 7, level 9 gives index 0 again. Raising the level
  // to at least 1 first keeps the index from going negative for zero or less.
  static const uint32_t kHues[] = {0xECEFF1, 0x66BB6A, 0x26C6DA, 0x42A5F5, 0xAB47BC, 0xEC407A, 0xFFA726, 0xEF5350};
  return Hex(kHues[(std::max(level, 1) - 1) % 8]);
}

}  // namespace

// The arrow is laid out once in its own space, pointing along +x, and the cairo matrix then
// places, turns and sizes it. Later parts are painted over earlier ones, so the order glow, vanes,
// shaft, nock, head matters.
void ArrowShape(cairo_t* cr, int level, double cx, double cy, double length, double angleDeg) {
  // The clamp keeps tier within 0 to 2, which the colour and head choices below rely on. Level 16
  // gives 15 / 8 = 1 and level 17 gives 16 / 8 = 2.
  level = std::clamp(level, 1, 24);
  const int tier = (level - 1) / 8;
  const RGB feather = FeatherColor(level);
  const RGB ink = Hex(0x263238);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Cairo's y axis points down, so positive angles turn clockwise on screen. The minus makes a
  // positive angleDeg turn the arrow counter-clockwise, and 45 points it up and right.
  cairo_rotate(cr, -angleDeg * M_PI / 180);
  // The length is nominal. The vanes reach back to -61 and the finest head forward to 64, so that
  // arrow covers 125 units, about 1.12 times the length asked for. Line widths scale with k as
  // well.
  const double k = length / 112.0;  // drawn along x from -56 (nock) to +56 (tip)
  cairo_scale(cr, k, k);
  const double lw = 1.6;

  // Painted before everything else so that the light lies behind the head and does not wash over
  // it.
  if (tier == 2) Glow(cr, 40, 0, 30, Alpha(Lighten(feather, 0.3), 0.75));

  // Fletching: two vanes (three on finer arrows), a stripe from the second tier.
  for (int side : {-1, 1}) {
    // Multiplying each y by the side mirrors one vane into the other across the shaft.
    const double sd = side;
    cairo_move_to(cr, -28, -2 * sd);
    cairo_curve_to(cr, -34, -4 * sd, -40, -11 * sd, -47, -14 * sd);
    cairo_line_to(cr, -61, -14 * sd);
    cairo_curve_to(cr, -58, -9 * sd, -56, -5 * sd, -55, -2 * sd);
    cairo_close_path(cr);
    // Both vanes use the same span of -14 to 14, so the shading runs on from the upper vane to the
    // lower one instead of starting afresh in each.
    FillGradientOutline(cr, -14, 14, Lighten(feather, 0.15), Darken(feather, 0.15), Darken(feather, 0.6), lw);
    if (tier >= 1) {
      // The stripe leans back like the vane and is painted after it, so it lies on top of the
      // vane's fill.
      Polygon(cr, {-50.0, -2.0 * sd, -46.0, -2.0 * sd, -51.0, -13.0 * sd, -55.0, -13.0 * sd});
      Set(cr, tier == 2 ? Hex(0xFFF59D) : Alpha(Lighten(feather, 0.6), 0.9));
      cairo_fill(cr);
    }
  }
  if (tier >= 1) {
    Polygon(cr, {-54.0, -1.5, -33.0, -1.5, -35.0, 1.5, -54.0, 1.5});
    Set(cr, Darken(feather, 0.25));
    cairo_fill(cr);
  }

  // Shaft.
  const RGB shaft = tier == 0 ? Hex(0xA47551) : tier == 1 ? Hex(0x607D8B) : Hex(0xFFC940);
  // The shaft runs from -52 to 34. The nock comes afterwards and covers -58 to -51, hiding the
  // rounded rear end.
  RoundRect(cr, -52, -2.8, 86, 5.6, 2.8);
  FillGradientOutline(cr, -2.8, 2.8, Lighten(shaft, 0.3), Darken(shaft, 0.2), Darken(shaft, 0.6), 1.2);
  // Nock.
  RoundRect(cr, -58, -3.6, 7, 7.2, 2);
  FillOutline(cr, Darken(shaft, 0.35), Darken(shaft, 0.7), 1);

  // Head.
  if (tier == 0) {
    // The back edge is notched to x = 36 between two barbs at 31. The white triangle that follows
    // stays on the upper half, so the light seems to come from above.
    Polygon(cr, {58.0, 0.0, 31.0, -10.5, 36.0, 0.0, 31.0, 10.5});
    FillGradientOutline(cr, -10.5, 10.5, Hex(0xECEFF1), Hex(0x90A4AE), ink, lw);
    Polygon(cr, {56.0, 0.0, 33.0, -8.0, 36.0, 0.0});
    Set(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
  } else if (tier == 1) {
    Polygon(cr, {60.0, 0.0, 38.0, -8.0, 29.0, -15.0, 34.0, -4.0, 33.0, 0.0, 34.0, 4.0, 29.0, 15.0, 38.0, 8.0});
    FillGradientOutline(cr, -15, 15, Lighten(feather, 0.45), Darken(feather, 0.25), Darken(feather, 0.7), lw);
    Polygon(cr, {58.0, 0.0, 38.0, -6.0, 36.0, 0.0});
    Set(cr, {1, 1, 1, 0.5});
    cairo_fill(cr);
  } else {
    Polygon(cr, {64.0, 0.0, 44.0, -12.0, 30.0, 0.0, 44.0, 12.0});
    FillGradientOutline(cr, -12, 12, Lighten(feather, 0.7), Lighten(feather, 0.05), Darken(feather, 0.55), lw);
    cairo_set_line_width(cr, 1);
    Set(cr, {1, 1, 1, 0.8});
    // Both facet lines go into one path and one stroke, so the translucent white is no brighter
    // where they cross at x = 44.
    cairo_move_to(cr, 30, 0);
    cairo_line_to(cr, 64, 0);
    cairo_move_to(cr, 44, -12);
    cairo_line_to(cr, 44, 12);
    cairo_stroke(cr);
    Star(cr, 52, -8, 5, 1.4, 4, 0);
    Set(cr, {1, 1, 1, 0.95});
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// For a 128 by 128 sprite the length is 0.7 * 181, about 127, which covers about 90 units along
// each axis. The rest is room for the vanes, the head and the glow that reach past the nominal
// length.
void DrawArrow(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Arrows<sheet>_<index>": sheet 0 holds levels 1 to 16, sheet 1 levels 17 to 24.
  auto n = Numbers(s.name);
  int level = 1;
  // Sheet 0 index 15 gives level 16, and sheet 1 index 0 gives 17. A single number is taken as the
  // level itself, and a name with no number stays at level 1. ArrowShape clamps whatever comes
  // out.
  if (n.size() >= 2) level = n[0] * 16 + n[1] + 1;
  else if (!n.empty()) level = n[0];
  // Drawn at 45°, pointing up and right, filling the diagonal.
  ArrowShape(cr, level, W / 2, H / 2, std::hypot(W, H) * 0.7, 45);
}

// The bow is built in a 128 by 128 space with the string on the left and the limbs bulging right.
// The grade sets colour, thickness, glow, gem and stars, while the variant changes the curve, the
// thickness and the tips.
void BowShape(cairo_t* cr, int grade, int variant, double x, double y, double w, double h) {
  const RGB c = GradeColor(grade);
  const RGB ink = Darken(c, 0.65);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The two axes scale separately, so a frame that is not square stretches the bow and its line
  // widths with it.
  cairo_scale(cr, w / 128.0, h / 128.0);
  cairo_translate(cr, -14, 0);  // centre the bow in its frame
  const double tx = 44, top = 14, bot = 114;  // the limb tips
  // The variant is reduced before it is multiplied. Variant 5 at grade 6 gives a bulge of 116 - 2
  // * 4 = 108 and, below, a thickness of 10 + 3 + 3.6 = 16.6.
  const double bulge = 116 - variant % 3 * 4;
  const double thick = 10 + variant % 2 * 3 + grade * 0.6;

  // The two glows exclude each other: grade 5 gets a faint one in its own colour, and grade 6 or
  // more a stronger pale yellow one.
  if (grade >= 6) Glow(cr, 84, 64, 58, Hex(0xFFF3B0, 0.7));
  if (grade == 5) Glow(cr, 84, 64, 52, Alpha(c, 0.35));

  // String first, behind the limbs.
  cairo_set_line_width(cr, 1.8);
  Set(cr, Hex(0xF5F5F5));
  cairo_move_to(cr, tx + 2, top + 3);
  cairo_line_to(cr, tx + 2, bot - 3);
  cairo_stroke(cr);

  // The limbs: an outer and an inner curve make a limb that tapers to the tips.
  cairo_new_path(cr);
  cairo_move_to(cr, tx, top);
  // The outer curve runs down and the inner one back up to the same tip, so the limb narrows to
  // nothing at both ends. A cubic's midpoint takes three quarters of its weight from the control
  // points, so the middle is 0.75 * 1.6 = 1.2 times thick across.
  cairo_curve_to(cr, bulge, top + 20, bulge, bot - 20, tx, bot);
  cairo_curve_to(cr, bulge - thick * 1.6, bot - 26, bulge - thick * 1.6, top + 26, tx, top);
  cairo_close_path(cr);
  LGradient(cr, 50, 0, bulge, 0, Lighten(c, 0.35), Darken(c, 0.15));
  // The path is kept so that the stroke below can outline the same shape; a plain fill would clear
  // it.
  cairo_fill_preserve(cr);
  Set(cr, ink);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  // A light edge along the back of the limb.
  cairo_move_to(cr, tx + 6, top + 6);
  cairo_curve_to(cr, bulge - 6, top + 24, bulge - 6, bot - 24, tx + 6, bot - 6);
  Set(cr, {1, 1, 1, 0.35});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Tips.
  for (double ty : {top, bot}) {
    // -1 at the upper tip and 1 at the lower one, so that the ornaments can be mirrored about the
    // middle of the bow.
    const double dir = ty < 64 ? -1 : 1;
    switch (variant) {
      case 1: Circle(cr, tx, ty, 5); FillOutline(cr, Lighten(c, 0.5), ink, 1.6); break;
      case 2: Polygon(cr, {tx - 4, ty, tx + 4, ty, tx - 2, ty + dir * 11}); FillOutline(cr, Hex(0xCFD8DC), ink, 1.4); break;
      case 3:
        // With y pointing down, 0 to pi passes through the bottom of the circle and pi to 2 pi
        // through the top. Both hooks therefore curve towards the middle of the bow.
        cairo_arc(cr, tx - 4, ty, 7, dir < 0 ? 0 : M_PI, dir < 0 ? M_PI : 2 * M_PI);
        Set(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        break;
      case 4: Star(cr, tx, ty, 7, 3, 4, 0); FillOutline(cr, Hex(0xFFFFFF), ink, 1.2); break;
      case 5:
        Polygon(cr, {tx, ty, tx - 14, ty + dir * 2, tx - 10, ty - dir * 8});
        FillOutline(cr, Lighten(c, 0.6), ink, 1.4);
        break;
      // Variant 0 ends up here, as does a value above 5.
      default: Circle(cr, tx, ty, 3.2); FillOutline(cr, Darken(c, 0.3), ink, 1.2); break;
    }
  }

  // The grip, wrapped, with a gem from the Epic grade on.
  const double gx = (tx + 3 * bulge) / 4 - thick * 0.55;
  // gx starts from the midpoint of the outer curve, (tx + 3 * bulge) / 4, and steps in by about
  // half the limb. With bulge 116 and thick 10 that is 98 - 5.5 = 92.5, so the grip follows the
  // limb when either changes.
  RoundRect(cr, gx - 7, 48, 14, 32, 4);
  FillGradientOutline(cr, 48, 80, Hex(0x8D6E63), Hex(0x4E342E), Hex(0x2E1B12), 1.6);
  cairo_set_line_width(cr, 1.2);
  Set(cr, {1, 1, 1, 0.25});
  // Five slanted wraps, at 53, 58, 63, 68 and 73, gathered in one path and stroked together after
  // the loop.
  for (double yy = 53; yy < 78; yy += 5) {
    cairo_move_to(cr, gx - 6, yy);
    cairo_line_to(cr, gx + 6, yy + 2);
  }
  cairo_stroke(cr);
  if (grade >= 3) {
    Polygon(cr, {gx, 56.0, gx + 6, 64.0, gx, 72.0, gx - 6, 64.0});
    FillOutline(cr, Lighten(c, 0.55), ink, 1.3);
    Polygon(cr, {gx, 57.5, gx + 3, 62.0, gx - 2, 62.0});
    Set(cr, {1, 1, 1, 0.9});
    cairo_fill(cr);
  }
  if (grade >= 6) {
    // The first entry names its type because the element type of the list is deduced from it; the
    // bare braces after it cannot supply one.
    for (auto [sx, sy] : {std::pair{100.0, 22.0}, {112.0, 70.0}, {96.0, 108.0}}) {
      Star(cr, sx, sy, 6, 1.6, 4, 0);
      Set(cr, Hex(0xFFFDE7));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void DrawBow(cairo_t* cr, const Sprite& s, double W, double H) {
  // "WeaponBow0_<k>": six bows per grade, in grade order.
  const int k = LastNumber(s.name);
  // k = 20 gives grade 3, variant 2. From 42 on the grade stays at 6 while the variant goes on
  // cycling through 0 to 5.
  BowShape(cr, std::min(k / 6, 6), k % 6, 0, 0, W, H);
}

// Each symbol is drawn around the origin at a nominal radius of 24 and scaled to r, outlines
// included. Some points go slightly past that radius, such as the flame's tip at -26, so callers
// pass an r smaller than the space they have.
void ElementSymbol(cairo_t* cr, int element, double cx, double cy, double r, RGB color) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, r / 24.0, r / 24.0);
  // The edge and the highlights multiply their opacity by that of the colour, so a translucent
  // symbol fades as a whole. At an alpha of 0.9 the edge has 0.252.
  const RGB edge = {0, 0, 0, 0.28 * color.a};
  auto fill = [&] { FillOutline(cr, color, edge, 2.2); };
  switch (element) {
    case 0:  // Fire: a flame with a lighter core
      cairo_move_to(cr, 0, 24);
      cairo_curve_to(cr, -20, 22, -20, 0, -9, -10);
      cairo_curve_to(cr, -8, -3, -4, -2, -2, -6);
      cairo_curve_to(cr, 0, -14, 4, -19, 2, -26);
      cairo_curve_to(cr, 18, -16, 21, 6, 15, 15);
      cairo_curve_to(cr, 11, 21, 6, 24, 0, 24);
      cairo_close_path(cr);
      fill();
      cairo_move_to(cr, 0, 21);
      cairo_curve_to(cr, -9, 20, -9, 9, -3, 3);
      cairo_curve_to(cr, -1, 7, 3, 5, 4, 0);
      cairo_curve_to(cr, 10, 6, 10, 19, 0, 21);
      cairo_close_path(cr);
      // Translucent white lightens whatever colour the flame was given, so the core needs no
      // colour of its own.
      Set(cr, {1, 1, 1, 0.45 * color.a});
      cairo_fill(cr);
      break;
    case 1:  // Wood: a leaf and its vein
      cairo_move_to(cr, -18, 19);
      cairo_curve_to(cr, -22, -6, -2, -21, 21, -21);
      cairo_curve_to(cr, 21, 2, 6, 21, -18, 19);
      cairo_close_path(cr);
      fill();
      // The vein starts at the leaf's own stem point, (-18, 19), and stops short of its tip.
      cairo_move_to(cr, -18, 19);
      cairo_curve_to(cr, -6, 6, 4, -4, 13, -13);
      Set(cr, {0, 0, 0, 0.3 * color.a});
      cairo_set_line_width(cr, 2.4);
      cairo_stroke(cr);
      break;
    case 2:  // Earth: rock peaks
      Polygon(cr, {-23.0, 18.0, -9.0, -9.0, -2.0, 1.0, 7.0, -19.0, 23.0, 18.0});
      fill();
      Polygon(cr, {7.0, -19.0, 12.0, -8.0, 7.0, -10.0, 3.0, -6.0});
      Set(cr, {1, 1, 1, 0.5 * color.a});
      cairo_fill(cr);
      break;
    case 3:  // Thunder: a bolt
      Polygon(cr, {5.0, -25.0, -13.0, 3.0, -1.0, 3.0, -7.0, 25.0, 14.0, -5.0, 2.0, -5.0, 10.0, -25.0});
      fill();
      break;
    case 4: {  // Ice: a snowflake
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // The outline is made by stroking the same lines twice, first wide in the edge colour, then
      // narrower in the main one, which leaves 1.25 units showing on each side. The path is
      // rebuilt for each pass because a stroke clears it.
      for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 6; ++i) {
          // The first arm points straight up, since -90 degrees is up when y points down, and the
          // others follow every 60 degrees.
          const double a = i * M_PI / 3 - M_PI / 2;
          const double ex = std::cos(a) * 22, ey = std::sin(a) * 22;
          cairo_move_to(cr, 0, 0);
          cairo_line_to(cr, ex, ey);
          const double bx = std::cos(a) * 13, by = std::sin(a) * 13;
          for (int sgn : {-1, 1}) {
            // Two twigs leave the arm 13 units out, each 8 long and turned 0.7 radians, about 40
            // degrees, to either side of it.
            const double b = a + sgn * 0.7;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(b) * 8, by + std::sin(b) * 8);
          }
        }
        if (pass == 0) {
          Set(cr, edge);
          cairo_set_line_width(cr, 6.5);
        } else {
          Set(cr, color);
          cairo_set_line_width(cr, 4);
        }
        cairo_stroke(cr);
      }
      break;
    }
    case 5: {  // Wind: three swirling strokes
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // As with the snowflake, a wide pass in the edge colour goes under a narrower one in the
      // main colour. All three strokes share a path, so no edge is painted over a coloured line.
      for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, -21, -10);
        cairo_curve_to(cr, -6, -10, 8, -10, 12, -14);
        cairo_curve_to(cr, 18, -20, 8, -26, 4, -19);
        cairo_move_to(cr, -21, 1);
        cairo_curve_to(cr, -4, 1, 14, 1, 19, -3);
        cairo_move_to(cr, -16, 12);
        cairo_curve_to(cr, -2, 12, 8, 12, 11, 17);
        cairo_curve_to(cr, 13, 23, 5, 25, 3, 20);
        Set(cr, pass == 0 ? edge : color);
        cairo_set_line_width(cr, pass == 0 ? 7 : 4.5);
        cairo_stroke(cr);
      }
      break;
    }
    // Any index outside 0 to 5 gets the ring; DrawElement passes 6 for it. The edge band covers
    // radii 9 to 17 and the colour 10.5 to 15.5, leaving a rim on both sides.
    default:  // None: a plain ring
      Circle(cr, 0, 0, 13);
      Set(cr, edge);
      cairo_set_line_width(cr, 8);
      cairo_stroke_preserve(cr);
      Set(cr, color);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
  }
  cairo_restore(cr);
}

void DrawElement(cairo_t* cr, const Sprite& s, double W, double H) {
  // "qqqSkillBtns_<n>": 0..5 the dim skill buttons of Fire..Wind, 6..11 the bright element
  // badges, 12 the badge of no element.
  const int n = LastNumber(s.name);
  const bool dim = n < 6;
  // n = 3 and n = 9 both mean element 3, dim and bright. From 12 on the element is held at 6,
  // which ElementSymbol draws as the plain ring.
  const int element = dim ? n : std::min(n - 6, 6);
  // 0.44 leaves 6% of the shorter side free around the disc, because the rim stroke is centred on
  // the circle and adds half its width outside it.
  const double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.44;
  const RGB c = ElementColor(element);
  Circle(cr, cx, cy, r);
  if (dim) {
    RGradient(cr, cx, cy - r * 0.3, r * 1.2, Hex(0x4A5A63), Hex(0x1F2A30));
    cairo_fill_preserve(cr);
    Set(cr, Alpha(c, 0.8));
    cairo_set_line_width(cr, std::max(2.0, W * 0.035));
    cairo_stroke(cr);
    // The symbol's colour is mixed with grey to keep the dim button muted, whereas the bright
    // badge uses pure white.
    ElementSymbol(cr, element, cx, cy, r * 0.62, Mix(c, Hex(0x808080), 0.35));
  } else {
    RGradient(cr, cx - r * 0.25, cy - r * 0.35, r * 1.35, Lighten(c, 0.45), Darken(c, 0.25));
    cairo_fill_preserve(cr);
    Set(cr, Darken(c, 0.6));
    cairo_set_line_width(cr, std::max(2.0, W * 0.04));
    cairo_stroke(cr);
    Circle(cr, cx, cy, r * 0.86);
    Set(cr, {1, 1, 1, 0.3});
    cairo_set_line_width(cr, std::max(1.0, W * 0.02));
    cairo_stroke(cr);
    ElementSymbol(cr, element, cx, cy, r * 0.62, {1, 1, 1, 1});
    // The gloss goes on last so that its shine lies over the symbol as well as the disc.
    Gloss(cr, cx, cy, r, r, 0.3);
  }
}

// The look is chosen by the exact sprite name, and a name that matches nothing falls through to
// the small arrow at the end.
void DrawProjectile(cairo_t* cr, const Sprite& s, double W, double H) {
  const std::string_view n = s.name;
  const double cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.3;
  // The tail, the glow and the ball are painted in that order, so the ball hides the flat end of
  // the tail at cx. The tail reaches 2.6 r to the left; when the height is the shorter side that
  // is 0.78 H, so the width must be at least 1.56 H to hold it.
  auto orb = [&](RGB core, RGB rim) {
    // A glowing ball with a short tail to the left (projectiles fly along +x).
    cairo_move_to(cr, cx - r * 2.6, cy);
    cairo_curve_to(cr, cx - r, cy - r * 1.1, cx, cy - r, cx, cy - r);
    cairo_line_to(cr, cx, cy + r);
    cairo_curve_to(cr, cx, cy + r, cx - r, cy + r * 1.1, cx - r * 2.6, cy);
    cairo_close_path(cr);
    // The tail is fully clear at its point and reaches 0.7 opacity under the ball.
    LGradient(cr, cx - r * 2.6, 0, cx, 0, Alpha(rim, 0), Alpha(rim, 0.7));
    cairo_fill(cr);
    Glow(cr, cx, cy, r * 1.6, Alpha(rim, 0.6));
    Circle(cr, cx, cy, r);
    RGradient(cr, cx - r * 0.3, cy - r * 0.3, r * 1.1, Lighten(core, 0.7), core);
    cairo_fill_preserve(cr);
    Set(cr, Darken(rim, 0.4));
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    cairo_stroke(cr);
  };
  if (n == "EnemyShot") orb(Hex(0xE040FB), Hex(0x7B1FA2));
  else if (n == "AllyShot") orb(Hex(0xB2FF59), Hex(0x33691E));
  else if (n == "BossLob") orb(Hex(0xFF8A65), Hex(0xBF360C));
  else if (n == "OrcFire") {
    orb(Hex(0x76FF03), Hex(0x1B5E20));
    ElementSymbol(cr, 0, cx, cy, r * 0.7, Hex(0xF1F8E9, 0.9));
  }
  else if (n == "FireBall") {
    orb(Hex(0xFFB300), Hex(0xE65100));
    ElementSymbol(cr, 0, cx, cy, r * 0.7, Hex(0xFFF3E0, 0.9));
  } else if (n == "IceShard") {
    // A long diamond, 4 r from point to point and 1.6 r across, with its widest part behind the
    // centre so that it seems to fly along +x.
    Polygon(cr, {cx + r * 2, cy, cx - r * 0.5, cy - r * 0.8, cx - r * 2, cy, cx - r * 0.5, cy + r * 0.8});
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xE1F5FE), Hex(0x4FC3F7), Hex(0x01579B), 1.5);
  } else if (n == "Wisp") {
    // A wide blue halo first, then a white one half its size on top as the bright heart.
    Glow(cr, cx, cy, r * 2.2, Hex(0x80D8FF, 0.8));
    Glow(cr, cx, cy, r * 1.1, Hex(0xFFFFFF, 1));
  } else if (n == "ThunderBolt") {
    Glow(cr, cx, cy, r * 2, Hex(0xFFF176, 0.6));
    ElementSymbol(cr, 3, cx, cy, r * 1.4, Hex(0xFFEB3B));
  } else {
    // AssistantArrow and any other: a small arrow flying along +x.
    ArrowShape(cr, 2, cx, cy, W * 0.95, 0);
  }
}

}  // namespace engine::art
