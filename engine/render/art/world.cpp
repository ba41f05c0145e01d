// Battlefield layers, battle objects and effects.
#include <algorithm>
#include <cmath>

#include "engine/render/art/art.hpp"

namespace engine::art {
namespace {

// Colours are 0xRRGGBB values turned into RGB by Hex where they are used. The accent colours the
// clouds by day and the moon by night. The table below fills the fields by position, so a change
// in their order must be made in both places.
struct Theme {
  uint32_t skyTop, skyBottom, far, mid, ground, grass, accent;
  bool night;
};

Theme ThemeOf(int map) {
  static const Theme kThemes[] = {
      {0x6EC6FF, 0xE1F5FE, 0xA5C8D8, 0x6FAE5A, 0x8D6E4C, 0x7CC158, 0xFFFFFF, false},  // meadow
      {0xFFB74D, 0xFFF3E0, 0xE0B98A, 0xC9955B, 0xB7834F, 0xE6BE7A, 0xFFF8E1, false},  // desert
      {0x90CAF9, 0xF5FBFF, 0xCFDDE8, 0xB8CCD9, 0xDDE7EE, 0xFFFFFF, 0xFFFFFF, false},  // snow
      {0x5D2B2B, 0xFF8A65, 0x6D3B3B, 0x4E2A2A, 0x3E2723, 0x6D4C41, 0xFF7043, false},  // volcano
      {0x1A237E, 0x5C6BC0, 0x303F9F, 0x1B5E20, 0x2E3B2A, 0x33691E, 0xFFF9C4, true},   // night forest
  };
  // Maps 1 to 5 take the themes in order and map 6 starts again at the meadow. The absolute value
  // keeps the index valid below 1, so map 0 gives index 1, the desert.
  return kThemes[static_cast<size_t>(std::abs(map - 1)) % 5];
}

// A rolling ridge across the width: baseline y, amplitude, waves.
void Ridge(cairo_t* cr, double W, double H, double y, double amp, double waves, double phase) {
  // Ridge just builds the closed outline, down to the bottom edge; the caller sets the colour and
  // fills it.
  cairo_move_to(cr, 0, H);
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const double x = W * i / steps;
    const double t = static_cast<double>(i) / steps * waves * 2 * M_PI + phase;
    // The weights 0.6 and 0.4 add up to 1, so the line stays within amp of y. The second wave runs
    // at 2.3 times the first, which keeps the hills from looking evenly repeated.
    cairo_line_to(cr, x, y - amp * (0.6 * std::sin(t) + 0.4 * std::sin(2.3 * t + 1.1)));
  }
  cairo_line_to(cr, W, H);
  cairo_close_path(cr);
}

void Cloud(cairo_t* cr, double x, double y, double s, RGB c) {
  // The four shapes are filled once together, so a translucent colour stays even where they
  // overlap. Separate fills would show darker patches.
  Circle(cr, x, y, 26 * s);
  Circle(cr, x + 30 * s, y - 12 * s, 32 * s);
  Circle(cr, x + 64 * s, y, 24 * s);
  RoundRect(cr, x - 10 * s, y - 6 * s, 90 * s, 30 * s, 15 * s);
  Set(cr, c);
  cairo_fill(cr);
}

void Tree(cairo_t* cr, double x, double base, double s, RGB leaf, RGB trunk) {
  // base is the y of the ground, and the tree grows up from it to 102 * s. The trunk is painted
  // first so that the crown covers its upper end.
  RoundRect(cr, x - 6 * s, base - 50 * s, 12 * s, 50 * s, 3 * s);
  Set(cr, trunk);
  cairo_fill(cr);
  Circle(cr, x, base - 70 * s, 32 * s);
  Circle(cr, x - 22 * s, base - 52 * s, 22 * s);
  Circle(cr, x + 22 * s, base - 52 * s, 22 * s);
  Set(cr, leaf);
  cairo_fill(cr);
}

}  // namespace

void DrawMap(cairo_t* cr, const Sprite& s, double W, double H) {
  // "map<NN>_<layer>": five themes; layer 0 the sky and far hills, 1 the middle hills, 2 the
  // ground at the front (the upper part of layers 1 and 2 is clear).
  auto n = Numbers(s.name);
  // A missing number falls back to map 1 or layer 0. Any layer other than 0 and 1 is drawn as the
  // front ground.
  const int map = n.size() >= 1 ? n[0] : 1, layer = n.size() >= 2 ? n[1] : 0;
  const Theme t = ThemeOf(map);
  if (layer == 0) {
    cairo_rectangle(cr, 0, 0, W, H);
    VGradient(cr, 0, H * 0.8, Hex(t.skyTop), Hex(t.skyBottom));
    cairo_fill(cr);
    if (t.night) {
      for (int i = 0; i < 60; ++i) {
        // Hashing the star's index instead of using a random source gives the same sky each time
        // the layer is drawn.
        const uint32_t h = Hash(std::to_string(i));
        // The low three digits place the star across and the next three place it down the upper
        // half. A hash of 123456 gives x = 0.456 W, y = 0.0615 H and radius 1.5.
        Circle(cr, (h % 1000) / 1000.0 * W, ((h / 1000) % 1000) / 1000.0 * H * 0.5, 1.5 + (h % 3));
        Set(cr, {1, 1, 1, 0.7});
        cairo_fill(cr);
      }
      Glow(cr, W * 0.78, H * 0.18, H * 0.16, Hex(t.accent, 0.5));
      Circle(cr, W * 0.78, H * 0.18, H * 0.06);
      Set(cr, Hex(t.accent));
      cairo_fill(cr);
    } else {
      Glow(cr, W * 0.8, H * 0.16, H * 0.2, Hex(0xFFFDE7, 0.8));
      Circle(cr, W * 0.8, H * 0.16, H * 0.065);
      Set(cr, Hex(0xFFFDE7));
      cairo_fill(cr);
      // Clouds are sized from the height alone, at 1.6 for a layer 1080 high, so a wider layer
      // spreads them apart without enlarging them.
      const double cs = H / 1080.0 * 1.6;
      Cloud(cr, W * 0.12, H * 0.2, cs, Hex(t.accent, 0.85));
      Cloud(cr, W * 0.48, H * 0.12, cs * 0.8, Hex(t.accent, 0.7));
      Cloud(cr, W * 0.62, H * 0.3, cs * 0.6, Hex(t.accent, 0.6));
    }
    // The map number shifts the phase, so maps 1 and 6 share colours but not the same skyline. The
    // crest stays between 0.54 H and 0.70 H.
    Ridge(cr, W, H, H * 0.62, H * 0.08, 2.5, map * 0.7);
    Set(cr, Hex(t.far));
    cairo_fill(cr);
  } else if (layer == 1) {
    // Nearer hills sit lower, between 0.66 H and 0.78 H, with more waves and a different phase
    // step, so they do not run parallel to the far ones.
    Ridge(cr, W, H, H * 0.72, H * 0.06, 3.5, map * 1.3);
    VGradient(cr, H * 0.6, H, Hex(t.mid), Darken(Hex(t.mid), 0.25));
    cairo_fill(cr);
    const RGB leaf = Darken(Hex(t.mid), 0.25), trunk = Darken(Hex(t.ground), 0.3);
    const double ts = H / 1080.0 * 1.4;
    // This has to agree with the order of the themes in ThemeOf: maps 2, 7 and 12 give index 1
    // there and remainder 2 here. Moving the desert in the table means changing this test.
    if (map % 5 != 2) {  // no trees in the desert
      for (int i = 0; i < 7; ++i) {
        // Trees stand 0.145 W apart and sway by up to 0.03 W, which keeps all seven trunks between
        // 0.03 W and 0.96 W. Sines of the index make the spacing look uneven yet repeatable.
        const double x = W * (0.06 + i * 0.145 + 0.03 * std::sin(i * 2.1 + map));
        // The absolute sine varies the size between 0.8 and 1.1 times ts, and the foot moves
        // between 0.71 H and 0.75 H.
        Tree(cr, x, H * (0.73 + 0.02 * std::sin(i * 1.7)), ts * (0.8 + 0.3 * std::fabs(std::sin(i * 3.3))), leaf, trunk);
      }
    }
  } else {
    // The ground takes the bottom fifth, and the area above it is left unpainted so that the
    // layers behind show through.
    const double top = H * 0.8;
    cairo_rectangle(cr, 0, top, W, H - top);
    VGradient(cr, top, H, Hex(t.ground), Darken(Hex(t.ground), 0.35));
    cairo_fill(cr);
    // The grass edge.
    cairo_move_to(cr, 0, top + 14);
    // Odd points rise by 10 units at a height of 1080 and even ones stay level, giving 48 pointed
    // tufts. Both ends are even, so the edge meets the sides at ground level.
    for (int i = 0; i <= 96; ++i) cairo_line_to(cr, W * i / 96.0, top - (i % 2 ? 10 : 0) * (H / 1080.0));
    cairo_line_to(cr, W, top + 18);
    cairo_line_to(cr, 0, top + 18);
    cairo_close_path(cr);
    Set(cr, Hex(t.grass));
    cairo_fill(cr);
    // Pebbles.
    for (int i = 0; i < 24; ++i) {
      // Each map uses 24 keys out of a step of 31, so neighbouring maps share none: map 1 has 31
      // to 54, map 2 has 62 to 85. The "p" keeps them apart from the keys of the stars.
      const uint32_t h = Hash("p" + std::to_string(i + map * 31));
      // At H = 1080 the ground starts at 864 and pebble centres fall from 904 to just under 1060,
      // clear of the grass and the bottom edge. The height must be above 300 for this range to be
      // positive.
      Ellipse(cr, (h % 1000) / 1000.0 * W, top + 40 + ((h / 1000) % 100) / 100.0 * (H - top - 60), 6 + h % 8, 4 + h % 4);
      Set(cr, Darken(Hex(t.ground), 0.2 + (h % 3) * 0.1));
      cairo_fill(cr);
    }
  }
}

// Every object is drawn in a 128 by 128 space stretched to the sprite. The branches share the save
// above and the restore at the end, so one that returned early would leave the scale in force for
// the caller.
void DrawBattle(cairo_t* cr, const Sprite& s, double W, double H) {
  const std::string_view n = s.name;
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  if (n == "WaveBase") {
    // A dark stone gate with a crystal: where the waves come from.
    Ellipse(cr, 64, 122, 46, 5);
    Set(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    cairo_move_to(cr, 22, 122);
    cairo_line_to(cr, 22, 50);
    cairo_curve_to(cr, 22, 16, 106, 16, 106, 50);
    cairo_line_to(cr, 106, 122);
    cairo_close_path(cr);
    FillGradientOutline(cr, 16, 122, Hex(0x6D6A75), Hex(0x3C3942), Hex(0x1E1C22), 3);
    // The opening is painted over the stone, not cut out of it, and leaves posts 18 units wide on
    // both sides. The glow and the crystal follow so that they lie on top.
    cairo_move_to(cr, 40, 122);
    cairo_line_to(cr, 40, 60);
    cairo_curve_to(cr, 40, 36, 88, 36, 88, 60);
    cairo_line_to(cr, 88, 122);
    cairo_close_path(cr);
    RGradient(cr, 64, 80, 50, Hex(0xE040FB), Hex(0x311B92));
    cairo_fill(cr);
    Glow(cr, 64, 78, 30, Hex(0xEA80FC, 0.7));
    Polygon(cr, {64.0, 22.0, 72.0, 34.0, 64.0, 46.0, 56.0, 34.0});
    FillOutline(cr, Hex(0xB388FF), Hex(0x4527A0), 2);
  } else if (n == "Target") {
    RoundRect(cr, 60, 70, 8, 56, 3);
    FillOutline(cr, Hex(0x8D6E63), Hex(0x3E2723), 2);
    const uint32_t rings[] = {0xFFFFFF, 0xE53935, 0xFFFFFF, 0xE53935, 0xFFD54F};
    for (int i = 0; i < 5; ++i) {
      // Discs are painted from the largest to the smallest, with radii 46, 36.5, 27, 17.5 and 8.
      // Each covers the middle of the one before, so the reverse order would leave just the
      // outermost visible.
      Circle(cr, 64, 54, 46 - i * 9.5);
      FillOutline(cr, Hex(rings[i]), Hex(0x5D4037), i == 0 ? 3 : 0.8);
    }
  } else if (n == "Wall" || n == "IceWall") {
    const bool ice = n == "IceWall";
    for (int i = 0; i < 4; ++i) {
      // Four stakes 24 wide start at 12, 39, 66 and 93, with a gap of 3 between them. For ice, i %
      // 2 makes the tops alternate in height.
      const double x = 12 + i * 27;
      if (ice) {
        Polygon(cr, {x, 124.0, x + 2, 30.0 + (i % 2) * 10, x + 12, 14.0 + (i % 2) * 12, x + 24, 30.0, x + 24, 124.0});
        FillGradientOutline(cr, 14, 124, Hex(0xE1F5FE, 0.95), Hex(0x4FC3F7, 0.85), Hex(0x0277BD), 2.5);
      } else {
        Polygon(cr, {x, 124.0, x, 28.0, x + 12, 12.0, x + 24, 28.0, x + 24, 124.0});
        FillGradientOutline(cr, 12, 124, Hex(0xBC8A5F), Hex(0x7B5133), Hex(0x3E2716), 2.5);
      }
    }
    if (!ice) {
      // The two rails are painted after all the stakes so that they run across the front and tie
      // them together.
      for (double y : {52.0, 96.0}) {
        RoundRect(cr, 6, y, 116, 10, 3);
        FillOutline(cr, Hex(0x8D6E63), Hex(0x3E2716), 2);
      }
    }
  } else if (n == "Joystick") {
    Circle(cr, 64, 64, 54);
    Set(cr, {1, 1, 1, 0.18});
    cairo_fill_preserve(cr);
    Set(cr, {1, 1, 1, 0.9});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  } else if (n == "JoystickEnd") {
    Circle(cr, 64, 64, 40);
    RGradient(cr, 56, 54, 48, {1, 1, 1, 1}, Hex(0xCFD8DC));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0x607D8B));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  } else if (n == "GuideArrow") {
    // A long white pointer at 45°, to be tinted and stretched along its length.
    cairo_translate(cr, 64, 64);
    // The origin was moved to the centre first, so the pointer turns about the middle of the
    // sprite. The negative angle points it up and right.
    cairo_rotate(cr, -M_PI / 4);
    Polygon(cr, {-54.0, -5.0, 30.0, -5.0, 30.0, -14.0, 58.0, 0.0, 30.0, 14.0, 30.0, 5.0, -54.0, 5.0});
    FillOutline(cr, {1, 1, 1, 0.95}, {0, 0, 0, 0.35}, 2);
  } else if (n == "DropWarning") {
    // A ring on the ground with an arrow pointing down at it: something falls here.
    Ellipse(cr, 64, 108, 50, 14);
    FillOutline(cr, {1, 1, 1, 0.35}, {1, 1, 1, 0.95}, 5);
    // The arrow's tip at y = 94 just meets the far edge of the ring, whose centre is at 108 with a
    // half height of 14.
    Polygon(cr, {52.0, 20.0, 76.0, 20.0, 76.0, 60.0, 92.0, 60.0, 64.0, 94.0, 36.0, 60.0, 52.0, 60.0});
    FillOutline(cr, {1, 1, 1, 0.95}, {0, 0, 0, 0.45}, 3);
  } else if (n == "WalkPoint") {
    // A flag on a pole over a ring: where to walk to.
    Ellipse(cr, 64, 116, 40, 9);
    FillOutline(cr, {1, 1, 1, 0.3}, {1, 1, 1, 0.9}, 4);
    RoundRect(cr, 60, 20, 7, 96, 3);
    FillOutline(cr, {0.95, 0.95, 0.95, 1}, {0, 0, 0, 0.5}, 2);
    // The flag starts at x = 67, the right edge of the pole, and the pole's foot at 116 stands in
    // the centre of the ring.
    Polygon(cr, {67.0, 22.0, 112.0, 38.0, 67.0, 56.0});
    FillOutline(cr, {1, 1, 1, 1}, {0, 0, 0, 0.5}, 2);
  } else {  // GuideDot and anything else: a dot
    Circle(cr, 64, 64, 40);
    FillOutline(cr, {1, 1, 1, 1}, {0, 0, 0, 0.3}, 6);
  }
  cairo_restore(cr);
}

// This uses the same 128 by 128 space and exact name matching as DrawBattle. Glows come first in a
// branch so that the shapes stay crisp on top, and an unknown name gives a plain white glow.
void DrawEffect(cairo_t* cr, const Sprite& s, double W, double H) {
  const std::string_view n = s.name;
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  if (n == "Explosion") {
    Glow(cr, 64, 64, 64, Hex(0xFF6F00, 0.8));
    Star(cr, 64, 64, 58, 30, 12, -90);
    RGradient(cr, 64, 64, 58, Hex(0xFFFDE7), Hex(0xFF6F00, 0.9));
    cairo_fill(cr);
    // Ten points against the twelve outside, turned by 18 degrees or half a step, keep the spikes
    // of the two stars from lining up.
    Star(cr, 64, 64, 32, 18, 10, -72);
    Set(cr, Hex(0xFFFFFF, 0.9));
    cairo_fill(cr);
  } else if (n == "Hit") {
    Star(cr, 64, 64, 60, 16, 8, -90);
    RGradient(cr, 64, 64, 60, Hex(0xFFFFFF), Hex(0xFFEB3B, 0.8));
    cairo_fill(cr);
  } else if (n == "Spark") {
    Glow(cr, 64, 64, 50, Hex(0xFFFFFF, 0.6));
    Star(cr, 64, 64, 60, 9, 4, -90);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  } else if (n == "IceStatus") {
    // Each entry is centre, height and width. The sides rise straight to three quarters of the
    // height and then close to a tip, so the middle crystal has its shoulders at 49 and its tip at
    // 24.
    for (auto [x, h, w] : {std::tuple{34.0, 70.0, 26.0}, {64.0, 100.0, 32.0}, {94.0, 76.0, 26.0}}) {
      Polygon(cr, {x - w / 2, 124.0, x - w / 2, 124 - h * 0.75, x, 124 - h, x + w / 2, 124 - h * 0.75, x + w / 2, 124.0});
      FillGradientOutline(cr, 124 - h, 124, Hex(0xE1F5FE, 0.85), Hex(0x4FC3F7, 0.6), Hex(0x0288D1, 0.9), 2.5);
    }
  } else if (n == "Smoke") {
    // Unlike the parts of a cloud, the puffs are filled one by one, so their translucent overlaps
    // build up and the smoke looks thicker in the middle.
    for (auto [x, y, r] : {std::tuple{44.0, 74.0, 28.0}, {76.0, 62.0, 34.0}, {90.0, 88.0, 24.0}, {56.0, 92.0, 22.0}}) {
      Circle(cr, x, y, r);
      RGradient(cr, x - r * 0.3, y - r * 0.3, r * 1.2, Hex(0xF5F5F5, 0.85), Hex(0x9E9E9E, 0.6));
      cairo_fill(cr);
    }
  } else if (n == "Heal") {
    Glow(cr, 64, 64, 60, Hex(0x69F0AE, 0.6));
    RoundRect(cr, 52, 24, 24, 80, 8);
    RoundRect(cr, 24, 52, 80, 24, 8);
    FillOutline(cr, Hex(0x00E676), Hex(0x1B5E20), 3);
  } else if (n == "Soul") {
    Glow(cr, 64, 70, 56, Hex(0xB388FF, 0.7));
    ElementSymbol(cr, 0, 64, 64, 40, Hex(0xD1C4E9));
  } else if (n == "Shield") {
    Circle(cr, 64, 64, 58);
    // Opacity rises from 0.15 near the upper left to 0.55 towards the rim, so what stands behind
    // the shield remains visible.
    RGradient(cr, 50, 44, 70, Hex(0xE3F2FD, 0.15), Hex(0x42A5F5, 0.55));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0xBBDEFB, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Gloss(cr, 64, 64, 58, 58, 0.4);
  } else if (n == "Stun") {
    for (int i = 0; i < 3; ++i) {
      const double a = i * 2 * M_PI / 3;
      // The stars sit on an ellipse 40 wide and 16 high from its centre, which reads as a circle
      // seen at a slant. They land near (104, 64), (44, 78) and (44, 50).
      Star(cr, 64 + std::cos(a) * 40, 64 + std::sin(a) * 16, 16, 7, 5, -90);
      FillOutline(cr, Hex(0xFFEB3B), Hex(0xF57F17), 2);
    }
  } else if (n == "HealZone") {
    // A soft green ground circle with a brighter rim and small crosses.
    Circle(cr, 64, 64, 62);
    RGradient(cr, 64, 64, 62, Hex(0x69F0AE, 0.05), Hex(0x00E676, 0.45));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0xB9F6CA, 0.9));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (auto [x, y] : {std::pair{40.0, 44.0}, {86.0, 52.0}, {58.0, 86.0}}) {
      RoundRect(cr, x - 3, y - 9, 6, 18, 2);
      RoundRect(cr, x - 9, y - 3, 18, 6, 2);
      Set(cr, Hex(0xE8F5E9, 0.85));
      cairo_fill(cr);
    }
  } else if (n == "EarthBurst") {
    // A ring of golden stone around the archer with shards thrown out.
    Circle(cr, 64, 64, 56);
    // The centre is fully clear, so the colour gathers towards the ring and leaves the middle
    // open.
    RGradient(cr, 64, 64, 58, Hex(0xFFE082, 0.0), Hex(0xFFB300, 0.45));
    cairo_fill_preserve(cr);
    Set(cr, Hex(0xFFD54F, 0.95));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
      // Shards stand every 45 degrees, and the 0.3 radian offset keeps them off the axes. They
      // move around the ring without being turned, so each one points up.
      const double a = i * M_PI / 4 + 0.3;
      const double x = 64 + std::cos(a) * 52, y = 64 + std::sin(a) * 52;
      Polygon(cr, {x - 6, y + 5, x, y - 8, x + 6, y + 5});
      FillOutline(cr, Hex(0xA1887F), Hex(0x4E342E), 1.5);
    }
  } else if (n == "WindGust") {
    // Three pale swirls.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
      const double r = 20 + i * 14;
      // cairo_arc draws a line from the current point if there is one, so the path is emptied
      // before each swirl.
      cairo_new_path(cr);
      // Each swirl covers 1.5 pi, or 270 degrees, and starts 0.7 radians after the one inside it.
      // Going outwards the radii are 20, 34 and 48, while the widths fall 9, 7, 5 and the opacity
      // 0.85, 0.65, 0.45.
      cairo_arc(cr, 64, 64, r, -M_PI * 0.9 + i * 0.7, M_PI * 0.6 + i * 0.7);
      Set(cr, Hex(0xE0F7FA, 0.85 - i * 0.2));
      cairo_set_line_width(cr, 9 - i * 2);
      cairo_stroke(cr);
    }
  } else if (n == "FireCharge") {
    Glow(cr, 64, 64, 62, Hex(0xFF6D00, 0.85));
    Star(cr, 64, 64, 40, 20, 9, -90);
    RGradient(cr, 64, 64, 40, Hex(0xFFF8E1), Hex(0xFF3D00, 0.9));
    cairo_fill(cr);
  } else {  // Glow and anything else
    Glow(cr, 64, 64, 64, {1, 1, 1, 1});
  }
  cairo_restore(cr);
}

}  // namespace engine::art
