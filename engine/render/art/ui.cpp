// UI pieces (white, for the UI to tint), icons, chests, labelled tiles and the engine's own dots.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/render/art/art.hpp"

namespace engine::art {

namespace {

// A frame piece with a nine-slice border, drawn so that it slices cleanly: the rounded corners and
// their shadow lie inside the border and everything between the cuts is straight and flat, so
// stretching the edges and the middle changes nothing of its look. `k` is a 24th of the narrowest
// border in the picture's pixels: corners and lines keep their size whatever size it is sliced to.
void DrawSlicedUi(cairo_t* cr, std::string_view n, double W, double H, double k) {
  // Corners reach 18k in from the edge (inset 4k + radius 14k) and the shadow's top corners 19k,
  // below the 24k of the narrowest border. Raise either value with that limit in mind, or the
  // curves cross the cut and get stretched.
  const double radius = 14 * k, line = 2.5 * k;
  if (n == "Frame") {  // an outline only: a rim around what it frames
    // The rim is stroked 3.5k wide on a path 2.75k from the edge, so it covers 1k to 4.5k and is
    // not clipped by the picture.
    RoundRect(cr, 1.5 * k + line / 2, 1.5 * k + line / 2, W - 3 * k - line, H - 3 * k - line, radius);
    Set(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, line * 1.4);
    cairo_stroke(cr);
    return;
  }
  const double inset = 4 * k;  // room for the soft shadow outside the body
  // Four shapes of alpha 0.07, at d = 0, k, 2k and 3k, pile up to about 0.25 next to the body and
  // fade outwards. The top edge starts k lower while the bottom edge still reaches H - d, so the
  // shadow seems to fall downwards.
  for (int i = 0; i < 4; ++i) {
    const double d = inset * i / 4;
    RoundRect(cr, d, d + k, W - 2 * d, H - 2 * d - k, radius + inset - d);
    Set(cr, {0, 0, 0, 0.07});
    cairo_fill(cr);
  }
  // The body a shade under the colour the UI tints it with, inside a rim of that colour and a fine
  // darker line between the two: a frame that shows on dark and light panels alike.
  const double a = n == "Panel" ? 1.0 : 0.85;
  // Blended normally, three layers at 0.85 would add up to nearly opaque (1 - 0.15^3 = 0.997),
  // with the shadow showing through from below as well.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // each layer replaces what it covers (PanelDark stays evenly see-through)
  RoundRect(cr, inset, inset, W - 2 * inset, H - 2 * inset, radius);
  Set(cr, {1, 1, 1, a});
  cairo_fill(cr);
  // Going inwards, each radius shrinks by as much as the inset grows (4k + 14k, 6.5k + 11.5k, 7.7k
  // + 10.3k, each 18k). That keeps the corners concentric and the rim and dark line equally wide
  // around the bends.
  const double body = inset + line;
  RoundRect(cr, body, body, W - 2 * body, H - 2 * body, radius - line);
  Set(cr, {0.55, 0.58, 0.62, a});
  cairo_fill(cr);
  const double inner = body + 1.2 * k;
  RoundRect(cr, inner, inner, W - 2 * inner, H - 2 * inner, radius - line - 1.2 * k);
  Set(cr, {0.8, 0.8, 0.8, a});
  cairo_fill(cr);
  // The operator belongs to the context and outlasts this call, so it goes back to cairo's default
  // for whatever is drawn next.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

// Picks a drawing by the sprite's name, first match wins. Panel, PanelDark and Frame have two
// looks: the sliced one when the sprite has a border and a size, and the plain one further down
// when it has not. Any name starting with "Button" gets the button, and an unknown name still
// gives a visible box.
void DrawUi(cairo_t* cr, const Sprite& s, double W, double H) {
  const std::string_view n = s.name;
  if (s.border.any() && (n == "Panel" || n == "PanelDark" || n == "Frame") && s.width > 0 && s.height > 0) {
    // Painted at the size shown (see PaintSprite): a sliced image asks for its border's own scale.
    const SpriteBorder& b = s.border;
    // A side without a border counts as 1e9 so that its zero can't win the minimum: borders of 24,
    // 24, 0 and 12 give 12.
    const double narrowest = std::min({b.left > 0 ? b.left : 1e9f, b.right > 0 ? b.right : 1e9f, b.top > 0 ? b.top : 1e9f,
                                       b.bottom > 0 ? b.bottom : 1e9f});
    // The border is in the sprite's own units, and the smaller of the two scales turns it into
    // painted pixels. A border of 24 on a 96 x 96 sprite painted at 192 x 192 gives k = 2, so a 28
    // pixel radius inside a 48 pixel border.
    DrawSlicedUi(cr, n, W, H, narrowest / 24 * std::min(W / s.width, H / s.height));
    return;
  }
  // 4% of the shorter side, held at 1.5 up to 37.5 pixels and at 4 from 100 pixels on.
  const double lw = std::clamp(std::min(W, H) * 0.04, 1.5, 4.0);
  // Corners and borders grow slowly with the piece, so large panels keep a modest radius.
  const double r = std::min(std::min(W, H) * 0.22, 14 + std::min(W, H) * 0.04);
  const RGB edge{0.55, 0.6, 0.65, 1};
  if (n == "Panel" || n == "PanelDark") {
    RoundRect(cr, lw, lw, W - 2 * lw, H - 2 * lw, r);
    FillGradientOutline(cr, 0, H, {1, 1, 1, n == "Panel" ? 1.0 : 0.85}, {0.9, 0.92, 0.94, n == "Panel" ? 1.0 : 0.85}, edge, lw);
  } else if (StartsWith(n, "Button")) {
    const bool pressed = n == "ButtonPressed";
    // Depth is the room left below the face. At 300 x 100 (lw 4) the face spans 4 to 87 with depth
    // 9; pressed, depth is 3 and also pushes the top down, so it spans 7 to 96 and looks sunk.
    const double depth = pressed ? H * 0.03 : H * 0.09;
    RoundRect(cr, lw, lw + (pressed ? depth : 0), W - 2 * lw, H - 2 * lw - depth, r);
    VGradient(cr, 0, H, {1, 1, 1, 1}, {0.86, 0.88, 0.9, 1});
    cairo_fill(cr);
    // The grey lip is painted over the lower end of the face, at 300 x 100 from 60 to 89 when not
    // pressed. It has to come after the face fill and before the outline.
    RoundRect(cr, lw, H - lw - depth * 2 - r, W - 2 * lw, depth + r + lw * 0.5, r);
    Set(cr, {0.7, 0.73, 0.76, 1});
    cairo_fill(cr);
    // The same shape as the face, built again because cairo_fill clears the path. Stroking it last
    // keeps the edge line on top of the lip.
    RoundRect(cr, lw, lw + (pressed ? depth : 0), W - 2 * lw, H - 2 * lw - depth, r);
    Set(cr, edge);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    RoundRect(cr, lw * 3, lw * 2.5 + (pressed ? depth : 0), W - 6 * lw, (H - depth) * 0.32, r * 0.7);
    Set(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
  } else if (n == "ToggleOff" || n == "ToggleOn") {
    const bool on = n == "ToggleOn";
    // The track takes 70% of the height, centred, and a radius of half its own height makes its
    // ends round.
    const double th = H * 0.7, ty = (H - th) / 2;
    RoundRect(cr, lw, ty, W - 2 * lw, th, th / 2);
    FillOutline(cr, on ? RGB{1, 1, 1, 1} : RGB{0.62, 0.66, 0.7, 1}, edge, lw);
    const double kr = th / 2 - lw * 1.5;
    // The knob sits at the centre of the track's round end, so the gap around it is even. At 200 x
    // 100, lw is 4 and the track 70 high: the knob has radius 29 and its centre at x = 39 for off,
    // 161 for on.
    const double kx = on ? W - lw - th / 2 : lw + th / 2;
    // The shadow is the same disc a little lower, painted first so that the knob hides all but a
    // thin crescent.
    Circle(cr, kx, H / 2 + lw * 0.4, kr);
    Set(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    Circle(cr, kx, H / 2, kr);
    FillGradientOutline(cr, H / 2 - kr, H / 2 + kr, {1, 1, 1, 1}, {0.88, 0.9, 0.92, 1}, edge, lw * 0.8);
  } else if (n == "Checkbox") {
    RoundRect(cr, lw, lw, W - 2 * lw, H - 2 * lw, r * 0.7);
    FillOutline(cr, {1, 1, 1, 1}, edge, lw);
  } else if (n == "Checkmark") {
    cairo_move_to(cr, W * 0.2, H * 0.52);
    cairo_line_to(cr, W * 0.42, H * 0.74);
    cairo_line_to(cr, W * 0.82, H * 0.26);
    Set(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, std::min(W, H) * 0.16);
    cairo_stroke(cr);
  } else if (n == "BarBack") {
    RoundRect(cr, 0, 0, W, H, H / 2);
    // The outline follows the height but stays at least one pixel wide, so a thin bar keeps its
    // edge.
    FillOutline(cr, {0.35, 0.38, 0.42, 1}, {0.15, 0.17, 0.2, 1}, std::max(1.0, H * 0.08));
  } else if (n == "BarFill") {
    RoundRect(cr, 0, 0, W, H, H / 2);
    VGradient(cr, 0, H, {1, 1, 1, 1}, {0.8, 0.82, 0.85, 1});
    cairo_fill(cr);
    // The shine runs from 14% to 42% of the height and stops a quarter of the height short of both
    // ends, clear of the rounded caps.
    RoundRect(cr, H * 0.25, H * 0.14, W - H * 0.5, H * 0.28, H * 0.14);
    Set(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
  } else if (n == "Knob") {
    // Both discs stay inside the picture: at 100 x 100 the shadow's lowest point is 98 and the
    // knob with its outline ends at 96.
    Circle(cr, W / 2, H / 2 + lw * 0.5, std::min(W, H) / 2 - lw);
    Set(cr, {0, 0, 0, 0.2});
    cairo_fill(cr);
    Circle(cr, W / 2, H / 2, std::min(W, H) / 2 - lw * 1.5);
    FillGradientOutline(cr, 0, H, {1, 1, 1, 1}, {0.85, 0.87, 0.9, 1}, edge, lw);
  } else if (n == "Frame") {
    RoundRect(cr, lw, lw, W - 2 * lw, H - 2 * lw, r);
    Set(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, lw * 1.6);
    cairo_stroke(cr);
  } else if (n == "Slot") {
    RoundRect(cr, lw, lw, W - 2 * lw, H - 2 * lw, r);
    // Darker at the top, the reverse of the panel's gradient, which makes the slot look hollow
    // instead of raised.
    VGradient(cr, 0, H, {0.78, 0.8, 0.83, 1}, {1, 1, 1, 1});
    cairo_fill_preserve(cr);
    Set(cr, edge);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  } else if (n == "CardBack") {  // the back of a face-down card: a coloured lattice in a gold frame
    RoundRect(cr, lw, lw, W - 2 * lw, H - 2 * lw, r);
    VGradient(cr, 0, H, {0.22, 0.2, 0.45, 1}, {0.1, 0.09, 0.24, 1});
    cairo_fill_preserve(cr);
    Set(cr, {0.95, 0.78, 0.3, 1});
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
    // A cairo clip can only be narrowed, so the save and restore around the lattice are what lift
    // it again. Without them the star, and anything drawn later, would be cut to this inner box.
    cairo_save(cr);
    // The gold line is 2 lw wide around lw and so covers 0 to 2 lw; starting the lattice at 4 lw
    // leaves a plain strip between them.
    RoundRect(cr, lw * 4, lw * 4, W - 8 * lw, H - 8 * lw, r * 0.6);
    cairo_clip(cr);
    const double step = std::min(W, H) / 6;
    Set(cr, {0.5, 0.45, 0.85, 0.55});
    cairo_set_line_width(cr, lw * 0.8);
    // Adds one diagonal of each direction per step. Starting at -H brings in the lines that enter
    // through the left side. The loop needs a step above zero, so the picture must have both width
    // and height.
    for (double x = -H; x < W + H; x += step) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x + H, H);
      cairo_move_to(cr, x + H, 0);
      cairo_line_to(cr, x, H);
    }
    // All lines are stroked as one path: cairo paints their union once, so crossings are no denser
    // than the rest of the half-transparent lattice.
    cairo_stroke(cr);
    cairo_restore(cr);
    Star(cr, W / 2, H / 2, std::min(W, H) * 0.22, std::min(W, H) * 0.09, 5);
    Set(cr, {0.95, 0.78, 0.3, 1});
    cairo_fill(cr);
  } else {  // Square, White and anything else: a plain white rounded box
    RoundRect(cr, 0, 0, W, H, r * 0.5);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  }
}

namespace {
// The rim line is 0.1 r wide on the circle itself, so the coin reaches 1.05 r; callers leave room
// for that by passing less than their full radius.
void Coin(cairo_t* cr, double cx, double cy, double r) {
  Circle(cr, cx, cy, r);
  RGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, Hex(0xFFF59D), Hex(0xF9A825));
  cairo_fill_preserve(cr);
  Set(cr, Hex(0x8D6E00));
  cairo_set_line_width(cr, r * 0.1);
  cairo_stroke(cr);
  Circle(cr, cx, cy, r * 0.72);
  Set(cr, Hex(0xE6A100));
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  Star(cr, cx, cy, r * 0.45, r * 0.2, 5);
  Set(cr, Hex(0xFFF8E1));
  cairo_fill(cr);
}

// The two overlays are plain black and white at low alpha, so they shade the part below the widest
// line and light the top facet for whatever colour is passed. They reuse the outline's corner
// heights (-0.85 r, -0.3 r and r) and must move with them.
void Gem(cairo_t* cr, double cx, double cy, double r, RGB c) {
  Polygon(cr, {cx - r, cy - r * 0.3, cx - r * 0.5, cy - r * 0.85, cx + r * 0.5, cy - r * 0.85, cx + r, cy - r * 0.3, cx, cy + r});
  FillGradientOutline(cr, cy - r, cy + r, Lighten(c, 0.45), Darken(c, 0.1), Darken(c, 0.6), r * 0.09);
  Polygon(cr, {cx - r, cy - r * 0.3, cx + r, cy - r * 0.3, cx, cy + r});
  Set(cr, {0, 0, 0, 0.12});
  cairo_fill(cr);
  Polygon(cr, {cx - r * 0.45, cy - r * 0.3, cx, cy - r * 0.85, cx + r * 0.45, cy - r * 0.3});
  Set(cr, {1, 1, 1, 0.45});
  cairo_fill(cr);
}
}  // namespace

// Draws the named symbol centred on (cx, cy), with nearly all measures given as fractions of half
// the size. An unknown name returns false before anything is painted, which lets the caller draw
// something else in its place. Source colour and line width are left changed on the context in
// many branches.
bool IconSymbol(cairo_t* cr, std::string_view n, double cx, double cy, double size) {
  const double r = size / 2;
  const RGB ink = Hex(0x263238);
  // 5% of the size, but at least 1.2 pixels, the limit being reached at size 24, so that outlines
  // of small icons don't fade away.
  const double lw = std::max(1.2, size * 0.05);
  if (n == "Coin" || n == "Gold") {
    Coin(cr, cx, cy, r * 0.9);
  } else if (n == "Dia") {
    Gem(cr, cx, cy, r * 0.9, Hex(0x40C4FF));
  } else if (n == "Gem") {
    Gem(cr, cx, cy, r * 0.85, Hex(0xE040FB));
  } else if (n == "Soul") {
    Glow(cr, cx, cy + r * 0.1, r, Hex(0xB388FF, 0.7));
    ElementSymbol(cr, 0, cx, cy, r * 0.8, Hex(0x7C4DFF));
  } else if (n == "CombiStone") {
    Polygon(cr, {cx - r * 0.8, cy + r * 0.2, cx - r * 0.4, cy - r * 0.75, cx + r * 0.45, cy - r * 0.8, cx + r * 0.85, cy + r * 0.1, cx + r * 0.3, cy + r * 0.8, cx - r * 0.4, cy + r * 0.75});
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xB9F6CA), Hex(0x00A152), Hex(0x004D25), lw);
    // This light facet shares the stone's two top corners, so a change to those points has to be
    // made here too.
    Polygon(cr, {cx - r * 0.4, cy - r * 0.75, cx + r * 0.45, cy - r * 0.8, cx + r * 0.1, cy - r * 0.1});
    Set(cr, {1, 1, 1, 0.4});
    cairo_fill(cr);
  } else if (n == "Heart") {
    // Starts at the bottom tip, goes up the left side to the notch at 0.4 r above the centre, then
    // down the right side with the same control points mirrored.
    cairo_move_to(cr, cx, cy + r * 0.8);
    cairo_curve_to(cr, cx - r * 1.3, cy - r * 0.1, cx - r * 0.6, cy - r * 1.1, cx, cy - r * 0.4);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 1.1, cx + r * 1.3, cy - r * 0.1, cx, cy + r * 0.8);
    cairo_close_path(cr);
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xFF8A80), Hex(0xD50000), Hex(0x7F0000), lw);
  } else if (n == "Star") {
    Star(cr, cx, cy + r * 0.05, r * 0.95, r * 0.42, 5);
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xFFF59D), Hex(0xFFB300), Hex(0x8D5F00), lw);
  } else if (n == "Sword") {
    // The sword is built upright around the origin and then turned by 45 degrees; with y pointing
    // down that is clockwise, so the tip ends at the upper right. The restore drops the turn and
    // the shift for later drawing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    Polygon(cr, {-r * 0.12, r * 0.3, -r * 0.12, -r * 0.8, 0.0, -r, r * 0.12, -r * 0.8, r * 0.12, r * 0.3});
    FillGradientOutline(cr, -r, r * 0.3, Hex(0xFFFFFF), Hex(0x90A4AE), ink, lw);
    // The guard starts at 0.28 r, just above the blade's end at 0.3 r, so no gap shows; the grip
    // begins where the guard ends, at 0.42 r.
    RoundRect(cr, -r * 0.4, r * 0.28, r * 0.8, r * 0.14, r * 0.07);
    FillOutline(cr, Hex(0xFFC107), ink, lw * 0.8);
    RoundRect(cr, -r * 0.08, r * 0.42, r * 0.16, r * 0.45, r * 0.06);
    FillOutline(cr, Hex(0x6D4C41), ink, lw * 0.8);
    cairo_restore(cr);
  } else if (n == "Shield") {
    cairo_move_to(cr, cx, cy - r * 0.9);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.7, cx + r * 0.8, cy - r * 0.75, cx + r * 0.8, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.85, cy + r * 0.2, cx + r * 0.4, cy + r * 0.7, cx, cy + r * 0.95);
    // The left half is the right half with x mirrored and its points in reverse order. Change both
    // together to keep the shield even.
    cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.7, cx - r * 0.85, cy + r * 0.2, cx - r * 0.8, cy - r * 0.75);
    cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.75, cx - r * 0.5, cy - r * 0.7, cx, cy - r * 0.9);
    cairo_close_path(cr);
    FillGradientOutline(cr, cy - r, cy + r, Hex(0x90CAF9), Hex(0x1565C0), Hex(0x0D2A5C), lw);
  } else if (n == "Bolt") {
    ElementSymbol(cr, 3, cx, cy, r * 0.95, Hex(0xFFD54F));
  } else if (n == "Timer") {
    Circle(cr, cx, cy + r * 0.08, r * 0.8);
    FillOutline(cr, Hex(0xFFFFFF), ink, lw * 1.4);
    // Both hands start from the dial's own centre, which sits 0.08 r below the icon's. The second
    // move_to begins a new line, so one stroke paints the two.
    cairo_move_to(cr, cx, cy + r * 0.08);
    cairo_line_to(cr, cx, cy - r * 0.45);
    cairo_move_to(cr, cx, cy + r * 0.08);
    cairo_line_to(cr, cx + r * 0.35, cy + r * 0.25);
    Set(cr, ink);
    cairo_set_line_width(cr, lw * 1.3);
    cairo_stroke(cr);
  } else if (n == "Skull") {
    Circle(cr, cx, cy - r * 0.15, r * 0.7);
    RoundRect(cr, cx - r * 0.4, cy + r * 0.2, r * 0.8, r * 0.5, r * 0.15);
    FillOutline(cr, Hex(0xFAFAFA), ink, lw);
    for (double ex : {cx - r * 0.28, cx + r * 0.28}) {
      Circle(cr, ex, cy - r * 0.1, r * 0.18);
      Set(cr, ink);
      cairo_fill(cr);
    }
  } else if (n == "Bow") {
    // The bow is placed by its top left corner and size, hence the step back by r from the centre.
    BowShape(cr, 1, 0, cx - r, cy - r, size, size);
  } else if (n == "Arrow" || n == "Arrow_basic") {
    ArrowShape(cr, 1, cx, cy, size * 1.15, 45);
  } else if (n == "Wing") {
    cairo_move_to(cr, cx - r * 0.7, cy + r * 0.6);
    cairo_curve_to(cr, cx - r * 0.6, cy - r * 0.4, cx + r * 0.2, cy - r * 0.9, cx + r * 0.9, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.6, cy - r * 0.3, cx + r * 0.7, cy - r * 0.1, cx + r * 0.4, cy + r * 0.1);
    cairo_curve_to(cr, cx + r * 0.4, cy + r * 0.3, cx, cy + r * 0.5, cx - r * 0.7, cy + r * 0.6);
    cairo_close_path(cr);
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xFFFFFF), Hex(0xB0BEC5), ink, lw);
  } else if (n == "Crown") {
    Polygon(cr, {cx - r * 0.85, cy + r * 0.55, cx - r * 0.9, cy - r * 0.55, cx - r * 0.4, cy - r * 0.05, cx, cy - r * 0.8, cx + r * 0.4, cy - r * 0.05, cx + r * 0.9, cy - r * 0.55, cx + r * 0.85, cy + r * 0.55});
    FillGradientOutline(cr, cy - r, cy + r, Hex(0xFFF176), Hex(0xF9A825), Hex(0x6D4C00), lw);
  } else if (n == "Lock" || n == "Unlock") {
    // Angles grow clockwise on screen, so pi to 2 pi is the upper half circle. Stopping at 1.6 pi,
    // just past the top, leaves the right leg out and the lock looks open. The arc's centre lies
    // on the body's top edge, where its feet meet the body.
    cairo_arc(cr, cx, cy - r * 0.15, r * 0.45, M_PI, n == "Lock" ? 2 * M_PI : 1.6 * M_PI);
    Set(cr, Hex(0x90A4AE));
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
    RoundRect(cr, cx - r * 0.7, cy - r * 0.15, r * 1.4, r * 1.0, r * 0.2);
    FillGradientOutline(cr, cy - r * 0.15, cy + r * 0.85, Hex(0xFFD54F), Hex(0xF9A825), Hex(0x6D4C00), lw);
    Circle(cr, cx, cy + r * 0.3, r * 0.14);
    Set(cr, ink);
    cairo_fill(cr);
  } else if (n == "Close" || n == "Plus" || n == "Minus" || n == "Check") {
    // The save is for the round line caps: they would otherwise stay set and change the ends of
    // later strokes.
    cairo_save(cr);
    Set(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, size * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (n == "Check") {
      cairo_move_to(cr, cx - r * 0.6, cy);
      cairo_line_to(cr, cx - r * 0.15, cy + r * 0.45);
      cairo_line_to(cr, cx + r * 0.65, cy - r * 0.5);
    } else {
      // One arm lies along angle a and the other at a right angle to it: 0 gives an upright plus,
      // 45 degrees turns it into a cross, and Minus stops after the first arm.
      const double a = n == "Close" ? M_PI / 4 : 0;
      const double k = r * 0.62;
      cairo_move_to(cr, cx - std::cos(a) * k, cy - std::sin(a) * k);
      cairo_line_to(cr, cx + std::cos(a) * k, cy + std::sin(a) * k);
      if (n != "Minus") {
        cairo_move_to(cr, cx + std::sin(a) * k, cy - std::cos(a) * k);
        cairo_line_to(cr, cx - std::sin(a) * k, cy + std::cos(a) * k);
      }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  } else if (n == "Gear") {
    // Eight points with radii as close as 0.9 and 0.7 read as blunt teeth. The hub is a dark dot
    // painted on top, not a hole.
    Star(cr, cx, cy, r * 0.9, r * 0.7, 8, -90);
    FillOutline(cr, Hex(0xB0BEC5), ink, lw);
    Circle(cr, cx, cy, r * 0.3);
    Set(cr, ink);
    cairo_fill(cr);
  } else if (n == "Trophy") {
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.2, cy + r * 0.25, cx, cy + r * 0.25);
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.25, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6, cy - r * 0.75);
    cairo_close_path(cr);
    FillGradientOutline(cr, cy - r, cy + r * 0.3, Hex(0xFFF176), Hex(0xF9A825), Hex(0x6D4C00), lw);
    // The stem starts at 0.2 r, a little inside the cup whose bottom is at 0.25 r, and ends at
    // 0.55 r where the foot begins.
    RoundRect(cr, cx - r * 0.1, cy + r * 0.2, r * 0.2, r * 0.35, 1);
    RoundRect(cr, cx - r * 0.45, cy + r * 0.55, r * 0.9, r * 0.25, r * 0.08);
    FillOutline(cr, Hex(0xF9A825), Hex(0x6D4C00), lw);
  } else if (n == "Play" || n == "Ad") {
    Polygon(cr, {cx - r * 0.45, cy - r * 0.6, cx + r * 0.65, cy, cx - r * 0.45, cy + r * 0.6});
    FillOutline(cr, {1, 1, 1, 1}, ink, lw);
    if (n == "Ad") Label(cr, "AD", cx + r * 0.4, cy + r * 0.65, r * 0.55, Hex(0xFFEB3B), ink);
  } else if (n == "Pause") {
    for (double x : {cx - r * 0.45, cx + r * 0.15}) {
      RoundRect(cr, x, cy - r * 0.6, r * 0.3, r * 1.2, r * 0.08);
      FillOutline(cr, {1, 1, 1, 1}, ink, lw);
    }
  } else if (n == "Back") {
    Polygon(cr, {cx - r * 0.8, cy, cx - r * 0.1, cy - r * 0.65, cx - r * 0.1, cy - r * 0.25, cx + r * 0.75, cy - r * 0.25,
                 cx + r * 0.75, cy + r * 0.25, cx - r * 0.1, cy + r * 0.25, cx - r * 0.1, cy + r * 0.65});
    FillOutline(cr, {1, 1, 1, 1}, ink, lw);
  } else if (n == "Info" || n == "Quest") {
    Circle(cr, cx, cy, r * 0.85);
    FillOutline(cr, n == "Info" ? Hex(0x42A5F5) : Hex(0xFFA000), ink, lw);
    Label(cr, n == "Info" ? "i" : "!", cx, cy, r * 1.2, {1, 1, 1, 1});
  } else if (n == "Sound" || n == "SoundOff" || n == "Music") {
    if (n == "Music") {
      // Stem, beam and stem are one open line. The note heads come afterwards and cover the lower
      // ends of the stems.
      cairo_move_to(cr, cx - r * 0.2, cy + r * 0.5);
      cairo_line_to(cr, cx - r * 0.2, cy - r * 0.7);
      cairo_line_to(cr, cx + r * 0.55, cy - r * 0.85);
      cairo_line_to(cr, cx + r * 0.55, cy + r * 0.35);
      Set(cr, {1, 1, 1, 1});
      cairo_set_line_width(cr, lw * 1.5);
      cairo_stroke(cr);
      Ellipse(cr, cx - r * 0.4, cy + r * 0.55, r * 0.25, r * 0.2);
      Ellipse(cr, cx + r * 0.35, cy + r * 0.4, r * 0.25, r * 0.2);
      FillOutline(cr, {1, 1, 1, 1}, ink, lw * 0.6);
    } else {
      Polygon(cr, {cx - r * 0.7, cy - r * 0.25, cx - r * 0.35, cy - r * 0.25, cx + r * 0.1, cy - r * 0.65, cx + r * 0.1, cy + r * 0.65, cx - r * 0.35, cy + r * 0.25, cx - r * 0.7, cy + r * 0.25});
      FillOutline(cr, {1, 1, 1, 1}, ink, lw);
      Set(cr, {1, 1, 1, 1});
      cairo_set_line_width(cr, lw * 1.3);
      if (n == "Sound") {
        // The waves spread 0.9 radians (about 52 degrees) up and down from straight right, centred
        // on the speaker's mouth. The second arc needs no new colour or width, since a stroke
        // clears the path but not those settings.
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.4, -0.9, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.7, -0.9, 0.9);
        cairo_stroke(cr);
      } else {
        cairo_move_to(cr, cx + r * 0.35, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.3);
        cairo_move_to(cr, cx + r * 0.85, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.35, cy + r * 0.3);
        cairo_stroke(cr);
      }
    }
  } else if (n == "Shop") {
    RoundRect(cr, cx - r * 0.7, cy - r * 0.35, r * 1.4, r * 1.15, r * 0.15);
    FillGradientOutline(cr, cy - r * 0.35, cy + r * 0.8, Hex(0xFF8A65), Hex(0xD84315), ink, lw);
    cairo_arc(cr, cx, cy - r * 0.35, r * 0.35, M_PI, 2 * M_PI);
    Set(cr, ink);
    cairo_set_line_width(cr, lw * 1.2);
    cairo_stroke(cr);
  } else if (n == "Map") {
    Polygon(cr, {cx - r * 0.85, cy - r * 0.6, cx - r * 0.3, cy - r * 0.8, cx + r * 0.3, cy - r * 0.6, cx + r * 0.85, cy - r * 0.8,
                 cx + r * 0.85, cy + r * 0.6, cx + r * 0.3, cy + r * 0.8, cx - r * 0.3, cy + r * 0.6, cx - r * 0.85, cy + r * 0.8});
    FillOutline(cr, Hex(0xFFF3E0), ink, lw);
    cairo_move_to(cr, cx - r * 0.5, cy + r * 0.3);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 0.3, cx + r * 0.2, cy + r * 0.4, cx + r * 0.55, cy - r * 0.35);
    Set(cr, Hex(0xE53935));
    cairo_set_line_width(cr, lw);
    // The temporary list lives until the call ends and cairo copies the dash lengths, so nothing
    // keeps pointing to it. At size 100 lw is 5: dashes of 10 with gaps of 7.5.
    cairo_set_dash(cr, std::initializer_list<double>{lw * 2, lw * 1.5}.begin(), 2, 0);
    cairo_stroke(cr);
    // The dash pattern outlasts the stroke; a count of 0 turns it off, or later lines on this
    // context would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
  } else if (n == "Paw" || n == "Pet") {
    Ellipse(cr, cx, cy + r * 0.3, r * 0.45, r * 0.38);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
      // The toes sit at about 207, 249, 291 and 333 degrees, which with y pointing down is an arch
      // above the pad, even around straight up (270). Their white is still the one set for the
      // pad.
      const double a = M_PI * (1.15 + i * 0.233);
      Ellipse(cr, cx + std::cos(a) * r * 0.62, cy + r * 0.05 + std::sin(a) * r * 0.62, r * 0.17, r * 0.21);
      cairo_fill(cr);
    }
  } else {
    return false;
  }
  return true;
}

// The symbol gets 90% of the shorter side, a margin of 5% at either end of it: a 100 x 100 picture
// gives size 90. The fallback tile uses the whole picture.
void DrawIcon(cairo_t* cr, const Sprite& s, double W, double H) {
  // A symbol by name; names that are not symbols become labelled tiles.
  if (!IconSymbol(cr, s.name, W / 2, H / 2, std::min(W, H) * 0.9)) DrawTile(cr, s, W, H);
}

void DrawChest(cairo_t* cr, const Sprite& s, double W, double H) {
  // Reward boxes by name: WraithBox, GoldBox, NormalBox, RareBox, UniqueBox, EpicBox, LegendBox, MythicBox.
  const std::string_view n = s.name;
  // Brown is the colour for NormalBox and for any name that matches none of the prefixes below.
  RGB c = Hex(0x8D6E63);
  if (StartsWith(n, "Wraith")) c = Hex(0x7E57C2);
  else if (StartsWith(n, "Gold")) c = Hex(0xFFB300);
  else if (StartsWith(n, "Rare")) c = GradeColor(1);
  else if (StartsWith(n, "Unique")) c = GradeColor(2);
  else if (StartsWith(n, "Epic")) c = GradeColor(3);
  else if (StartsWith(n, "Legend")) c = GradeColor(4);
  else if (StartsWith(n, "Mythic")) c = GradeColor(5);
  const RGB ink = Darken(c, 0.7), band = Hex(0xFFD54F);
  cairo_save(cr);
  // Everything below is in a 96 x 96 grid, line widths included: a 2.5 outline becomes 5 pixels at
  // 192 x 192. The axes scale apart, so a picture that isn't square stretches the chest.
  cairo_scale(cr, W / 96.0, H / 96.0);
  // The glow has to come first, as it spreads behind the box and would otherwise veil it.
  if (StartsWith(n, "Wraith") || StartsWith(n, "Legend") || StartsWith(n, "Mythic")) Glow(cr, 48, 50, 48, Alpha(Lighten(c, 0.4), 0.55));
  RoundRect(cr, 14, 44, 68, 40, 6);  // box
  FillGradientOutline(cr, 44, 84, Lighten(c, 0.15), Darken(c, 0.25), ink, 2.5);
  // The lid closes at y = 46, two units below the box's top edge at 44, so the two overlap without
  // a gap. It is painted after the box to lie in front.
  cairo_move_to(cr, 14, 46);  // lid
  cairo_curve_to(cr, 14, 20, 82, 20, 82, 46);
  cairo_close_path(cr);
  FillGradientOutline(cr, 22, 46, Lighten(c, 0.35), c, ink, 2.5);
  // The bands cover x 26 to 34 and 62 to 70, mirrored around the middle at 48, and run across lid
  // and box, so they must follow both.
  for (double x : {26.0, 62.0}) {
    RoundRect(cr, x, 26, 8, 58, 2);
    FillOutline(cr, band, Darken(band, 0.6), 1.5);
  }
  RoundRect(cr, 41, 40, 14, 16, 3);
  FillOutline(cr, band, Darken(band, 0.6), 1.8);
  Circle(cr, 48, 48, 2.4);
  Set(cr, ink);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawTile(cairo_t* cr, const Sprite& s, double W, double H) {
  // A labelled tile: a colour from the name, and a short label from its last part.
  const uint32_t h = Hash(s.folder + "/" + s.name);
  Tile(cr, W, H, Hsv(h % 360, 0.45, 0.78));
  std::string label = s.name;
  const size_t cut = label.find_last_of("/_");
  // A name without a separator, or with nothing after the last one, is kept whole. This also means
  // the tail below is never empty, which the digit test would count as all digits.
  if (cut != std::string::npos && cut + 1 < label.size()) {
    std::string tail = label.substr(cut + 1);
    std::string head = label.substr(0, std::min<size_t>(cut, 3));
    // A bare number says little, so it gets up to three letters from the start of the name:
    // "wolf_12" becomes "wol12" and "mob_orc_3" becomes "mob3", while "enemy/wolf" becomes "wolf".
    // The lambda takes unsigned char because isdigit is undefined for negative values.
    label = std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isdigit(c); }) ? head + tail : tail;
  }
  if (label.size() > 6) label = label.substr(0, 6);
  // Five or six characters get smaller text to fit the width: on a 100 x 100 tile 20 instead of
  // 28.
  Label(cr, label, W / 2, H / 2, std::min(W, H) * (label.size() > 4 ? 0.2 : 0.28), {1, 1, 1, 1}, {0, 0, 0, 0.45});
}

// Chosen by the sprite's family, not its name. The shapes are white, and a family not listed here
// fills the whole picture as a rectangle.
void DrawBuiltin(cairo_t* cr, const Sprite& s, double W, double H) {
  const double r = std::min(W, H) / 2;
  if (s.family == "soft_disc") {
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    // Alpha drops only to 0.85 in the first 35% of the radius and then falls to 0 at the rim,
    // which gives a full core with a soft edge.
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so giving up ours here is fine
    // before the fill and keeps the pattern from leaking.
    cairo_pattern_destroy(p);
    Circle(cr, W / 2, H / 2, r);
    cairo_fill(cr);
  } else if (s.family == "disc") {
    Circle(cr, W / 2, H / 2, r);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  } else if (s.family == "ring") {
    // The line is centred at 0.8 r and 0.25 r wide, so the ring covers 0.675 r to 0.925 r and
    // stays within the picture.
    Circle(cr, W / 2, H / 2, r * 0.8);
    Set(cr, {1, 1, 1, 1});
    cairo_set_line_width(cr, r * 0.25);
    cairo_stroke(cr);
  } else if (s.family == "rounded_box") {
    RoundRect(cr, 0, 0, W, H, r * 0.35);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  } else {
    cairo_rectangle(cr, 0, 0, W, H);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  }
}

}  // namespace engine::art
