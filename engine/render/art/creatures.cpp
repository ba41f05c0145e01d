// Enemies by kind (light, so that the element tint shows), bosses, pets, spirits, the archer and
// the pieces of the skins.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/art/art.hpp"

namespace engine::art {
namespace {

// These are set by calling Hex during static initialisation. That is fine across source files
// because Hex depends on nothing but its arguments.
const RGB kInk = Hex(0x2F3A42);
const RGB kBodyLight = Hex(0xEEF2F5);
const RGB kBodyShade = Hex(0xB4BFC7);

// One list serves both bodies and heads, and EnemyBody and EnemyHead each switch over it, so a new
// shape needs a case in both.
enum class Shape { Slime, Goblin, Skeleton, Orc, Mushroom, Imp, Golem, Flyer, Beast, Spider, Person };
// What a kind wears or carries over its shape.
enum class Extra { None, Bow, Club, Bandages, Helmet, HornedHelmet, Hood, Horns, OneEye, Snout, SnakeTail, Crown, Staff };

// Body and head are chosen separately, which lets a kind mix two shapes, such as the Golem body
// under an Orc head of kind 12.
struct Look {
  Shape body, head;
  Extra extra;
};

// Each kind of the enemy table (1 Slime ... 27 Dragon Knight) drawn as what its name says.
Look LookOf(int kind) {
  // The position in the table is the kind minus one, so rows cannot be reordered or inserted in
  // the middle without changing which enemy a sprite name draws.
  static const Look kLooks[] = {
      {Shape::Slime, Shape::Slime, Extra::None},           // 1 slime
      {Shape::Goblin, Shape::Goblin, Extra::None},         // 2 goblin
      {Shape::Orc, Shape::Orc, Extra::None},               // 3 orc
      {Shape::Beast, Shape::Beast, Extra::None},           // 4 wolf
      {Shape::Goblin, Shape::Goblin, Extra::Bow},          // 5 goblin archer
      {Shape::Skeleton, Shape::Skeleton, Extra::None},     // 6 skeleton
      {Shape::Orc, Shape::Orc, Extra::Club},               // 7 ogre: a brute with a great club
      {Shape::Person, Shape::Person, Extra::None},         // 8 zombie
      {Shape::Spider, Shape::Spider, Extra::None},         // 9 spider
      {Shape::Skeleton, Shape::Skeleton, Extra::Bow},      // 10 skeleton archer
      {Shape::Person, Shape::Person, Extra::Snout},        // 11 lizardman
      {Shape::Golem, Shape::Orc, Extra::None},             // 12 troll: a tusked head on a massive body
      {Shape::Person, Shape::Person, Extra::Bandages},     // 13 mummy
      {Shape::Person, Shape::Person, Extra::Helmet},       // 14 dark knight
      {Shape::Orc, Shape::Orc, Extra::Staff},              // 15 orc shaman
      {Shape::Golem, Shape::Golem, Extra::None},           // 16 golem
      {Shape::Orc, Shape::Orc, Extra::Horns},              // 17 minotaur
      {Shape::Imp, Shape::Imp, Extra::None},               // 18 imp
      {Shape::Skeleton, Shape::Goblin, Extra::None},       // 19 ghoul: a goblin's head on bones
      {Shape::Person, Shape::Person, Extra::Hood},         // 20 dark mage
      {Shape::Goblin, Shape::Beast, Extra::None},          // 21 werewolf: a wolf's head on two legs
      {Shape::Flyer, Shape::Flyer, Extra::None},           // 22 harpy (the flying kind)
      {Shape::Imp, Shape::Flyer, Extra::Horns},            // 23 gargoyle
      {Shape::Person, Shape::Person, Extra::SnakeTail},    // 24 naga
      {Shape::Skeleton, Shape::Skeleton, Extra::Crown},    // 25 lich
      {Shape::Golem, Shape::Orc, Extra::OneEye},           // 26 cyclops
      {Shape::Person, Shape::Person, Extra::HornedHelmet}, // 27 dragon knight
  };
  const int n = static_cast<int>(sizeof kLooks / sizeof kLooks[0]);
  // Kinds below 1 count as 1, and kinds past the table start over: 27 is the last row, 28 gives
  // row 0 again.
  return kLooks[static_cast<size_t>((std::max(kind, 1) - 1) % n)];
}

// Paints the current path in the common pale gradient and uses it up. y0 and y1 should be the top
// and bottom of the shape just built, as the callers pass them, or the shading would run out
// before its edge.
void Shaded(cairo_t* cr, double y0, double y1, double line = 3) {
  FillGradientOutline(cr, y0, y1, kBodyLight, kBodyShade, kInk, line);
}

// Eyes looking right; `gap` between their centres.
void Eyes(cairo_t* cr, double cx, double cy, double r, double gap) {
  // Everything scales with r. For Eyes(90, 60, 7, 18) the whites are centred at x = 81 and 99, and
  // the pupils, of radius 3.5, sit 2.45 further right, which gives the look to the right. The
  // small white glint goes on last so that it lies over the pupil.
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

// Draws the body in the 160 by 160 frame that DrawEnemy has scaled to. The paint order is from
// back to front: parts drawn first, such as tails and legs, have their upper ends covered by the
// trunk. Coordinates are absolute, so the gradient range passed to Shaded must be changed along
// with a shape.
void EnemyBody(cairo_t* cr, Shape shape, int kind) {
  // Kinds 1 to 7 are tier 0, 8 to 14 tier 1, 15 to 21 tier 2. The kind is not wrapped as it is in
  // LookOf: kind 29 has the goblin look of kind 2, but at tier 4 it also holds a club.
  const int tier = (std::max(kind, 1) - 1) / 7;  // later kinds wear more
  switch (shape) {
    case Shape::Slime:
      // The outline starts at the left foot, runs over a dome to the right foot and comes back
      // along a wavy base made of two curves that meet at x = 80.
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
    case Shape::Beast: {  // on four legs, its bushy tail behind
      // The tail is painted before the legs and trunk so that the trunk, drawn last, covers its
      // root at x = 48.
      cairo_move_to(cr, 40, 100);
      cairo_curve_to(cr, 14, 96, 8, 70, 18, 62);
      cairo_curve_to(cr, 24, 80, 34, 88, 48, 90);
      cairo_close_path(cr);
      Shaded(cr, 62, 100, 2.5);
      // The legs start at y = 112, well inside the trunk, which reaches down to 128; the overlap
      // hides their rounded tops.
      for (double lx : {44.0, 62.0, 92.0, 108.0}) {
        RoundRect(cr, lx, 112, 12, 36, 5);
        Shaded(cr, 112, 148, 2.5);
      }
      Ellipse(cr, 78, 106, 44, 22);
      Shaded(cr, 84, 128);
      break;
    }
    case Shape::Spider: {  // eight jointed legs round a round body
      Set(cr, kInk);
      cairo_set_line_width(cr, 5);
      for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i) {
          // Each leg has a hip, a knee and a foot on y = 146. The right leg for i = 0 goes (92,
          // 104), (122, 78), (136, 146), and for i = 3 (92, 122), (134, 108), (154, 146), so the
          // legs spread without crossing at the feet.
          const double x0 = 82 + side * 10, y0 = 104 + i * 6;
          cairo_move_to(cr, x0, y0);
          cairo_line_to(cr, x0 + side * (30 + i * 4), y0 - 26 + i * 4);
          cairo_line_to(cr, x0 + side * (44 + i * 6), 146);
        }
      // All eight legs are one path and take a single stroke. The round body comes afterwards and
      // covers the roots of the legs on its side.
      cairo_stroke(cr);
      Ellipse(cr, 66, 106, 34, 28);
      Shaded(cr, 78, 134);
      Set(cr, Alpha(kInk, 0.45));  // its back's mark
      Polygon(cr, {66.0, 90.0, 74.0, 104.0, 66.0, 122.0, 58.0, 104.0});
      cairo_fill(cr);
      break;
    }
    case Shape::Goblin:
    case Shape::Person:
    case Shape::Imp:
    case Shape::Skeleton: {
      // These four shapes share one figure. The skeleton differs by its ribs, the imp by its tail,
      // and bones also keeps the belt and the club off the skeleton.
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
        // The tail is an outlined line: the same curve is stroked 7 wide in ink and then 4 wide in
        // the body shade, which leaves a rim of 1.5 on both sides. The first stroke has to
        // preserve the path for the second.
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
        // Four ribs, at y = 94, 103, 112 and 121, all inside the chest that ends at 130. The
        // breastbone added below runs down its middle at x = 81, and one stroke draws them all.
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
      // The arms are painted after the trunk and overlap its sides, so they appear in front of it.
      Shaded(cr, 89, 119, 2.5);
      Ellipse(cr, 110, 102, 8, 15);
      Shaded(cr, 87, 117, 2.5);
      // Tier 1 begins at kind 8, so the goblin archer, kind 5, holds only its bow while later
      // kinds with these bodies get this club too.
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
      // The trunk covers the tops of the legs, and the shoulder pads then cover its upper corners.
      // Only the front arm is drawn, over the trunk's right side.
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
      // The block is painted before its arms, which overlap its edges by 6 on the left and 2 on
      // the right, so no gap shows between them.
      RoundRect(cr, 40, 78, 80, 62, 12);
      Shaded(cr, 78, 140);
      for (double ax : {26.0, 118.0}) {
        RoundRect(cr, ax, 86, 20, 40, 7);
        Shaded(cr, 86, 126, 2.5);
      }
      cairo_set_line_width(cr, 2.5);
      Set(cr, Alpha(kInk, 0.55));
      // Two separate cracks in one path: the second move_to starts a new line, and the single
      // stroke draws both.
      cairo_move_to(cr, 62, 84);
      cairo_line_to(cr, 70, 100);
      cairo_line_to(cr, 64, 112);
      cairo_move_to(cr, 98, 118);
      cairo_line_to(cr, 106, 130);
      cairo_stroke(cr);
      break;
    case Shape::Flyer: {
      for (int side : {-1, 1}) {  // bat wings
        // Both wings come from one set of offsets mirrored about x = 80, reaching x = 6 and x =
        // 154. The three curves along the lower edge make the scallops, and the body drawn
        // afterwards hides the wing roots.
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

// Draws the head where it sits on the body of the whole figure, mostly around x = 86 to 92 and
// thus a little right of the middle. With eyes false the face stays without them: DrawEnemy asks
// for that for a separate head sprite and for a one-eyed kind.
void EnemyHead(cairo_t* cr, Shape shape, int kind, bool eyes) {
  const int tier = (std::max(kind, 1) - 1) / 7;
  switch (shape) {
    case Shape::Slime:
      Ellipse(cr, 84, 60, 28, 22);
      Shaded(cr, 38, 82);
      // The feeler is an open line, stroked before its knob so that the knob covers the end of it.
      // The head was painted earlier, and the line starts on its upper edge.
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
      // The ears go first and the round head covers their inner edges; the nose comes after the
      // head because it has to lie over its outline.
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
      // Four tooth lines, at x = 78, 84, 90 and 96, within the jaw that spans 70 to 104.
      for (double x = 78; x < 100; x += 6) {
        cairo_move_to(cr, x, 76);
        cairo_line_to(cr, x, 86);
      }
      cairo_stroke(cr);
      // The dark sockets belong to the skull and are drawn even when eyes is false; only the white
      // lights inside them depend on it.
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
        // The tusks point upwards: the base is on y = 74 and the tip on y = 60, as y grows
        // downwards.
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
        // The horns stand at x = 70 and 102. Their bases are 12 wide on both sides, while the
        // offsets multiplied by side make the tips curve outwards, to x = 54 and 118. The head
        // drawn next covers the bases.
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
      // This head has a lit bar in a dark slot instead of two round eyes. The bar lies right of
      // the slot's middle, to match the direction the others look in.
      if (eyes) {
        RoundRect(cr, 84, 50, 16, 5, 2.5);
        Set(cr, {1, 1, 1, 1});
        cairo_fill(cr);
      }
      break;
    case Shape::Person:  // a plain round head, small ears
      for (double ex : {62.0, 108.0}) {
        Ellipse(cr, ex, 60, 6, 9);
        Shaded(cr, 51, 69, 2.5);
      }
      Circle(cr, 86, 58, 26);
      Shaded(cr, 32, 84);
      RoundRect(cr, 86, 72, 16, 4, 2);  // a mouth
      Set(cr, Alpha(kInk, 0.6));
      cairo_fill(cr);
      if (eyes) Eyes(cr, 92, 54, 6, 18);
      break;
    case Shape::Beast:  // a wolf's head: tall ears and a long snout to the right
      Polygon(cr, {70.0, 44.0, 74.0, 14.0, 88.0, 38.0});
      Shaded(cr, 14, 44, 2.5);
      Polygon(cr, {90.0, 36.0, 100.0, 10.0, 106.0, 42.0});
      Shaded(cr, 10, 42, 2.5);
      // Skull over ears, then snout over skull: the snout's straight back edge at x = 100 lies
      // inside the circle, so the two read as one head.
      Circle(cr, 88, 58, 24);
      Shaded(cr, 34, 82);
      cairo_move_to(cr, 100, 50);
      cairo_line_to(cr, 134, 62);
      cairo_curve_to(cr, 136, 70, 130, 76, 122, 76);
      cairo_line_to(cr, 100, 76);
      cairo_close_path(cr);
      Shaded(cr, 50, 76, 2.5);
      Circle(cr, 133, 64, 4);
      Set(cr, kInk);
      cairo_fill(cr);
      Polygon(cr, {112.0, 76.0, 116.0, 84.0, 120.0, 76.0});  // a fang
      FillOutline(cr, Hex(0xFFFDF5), kInk, 1.5);
      if (eyes) Eyes(cr, 94, 52, 5, 14);
      break;
    case Shape::Spider:  // a small head with a cluster of eyes and two fangs
      // The head is centred on the right edge of the spider's body, at x = 100, so it overlaps the
      // body when the whole figure is drawn.
      Circle(cr, 100, 86, 20);
      Shaded(cr, 66, 106);
      for (double fx : {96.0, 110.0}) {
        Polygon(cr, {fx - 3, 100.0, fx + 3, 100.0, fx, 112.0});
        FillOutline(cr, Hex(0xFFFDF5), kInk, 1.5);
      }
      if (eyes) {
        // The larger pair lands at x = 98 and 110, and two plain dark dots above it at y = 72 make
        // up the cluster.
        Eyes(cr, 104, 82, 4.5, 12);
        for (double ex : {96.0, 114.0}) {
          Circle(cr, ex, 72, 2.6);
          Set(cr, Hex(0x1B1B1B));
          cairo_fill(cr);
        }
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
  // Tier 2 starts at kind 15. Of the table's kinds that leaves 15, 16, 17, 19, 25 and 26, whose
  // heads are Orc, Golem, Goblin or Skeleton. The excluded shapes have ears, horns or gear where
  // the band would go.
  if (tier >= 2 && shape != Shape::Imp && shape != Shape::Mushroom && shape != Shape::Flyer && shape != Shape::Beast &&
      shape != Shape::Spider && shape != Shape::Person) {  // a helmet band on the strongest kinds
    cairo_save(cr);
    // The Orc head is flatter on top and starts at y = 26, so its band sits 4 higher than on the
    // other heads.
    RoundRect(cr, 66, shape == Shape::Orc ? 24 : 28, 40, 8, 4);
    FillOutline(cr, Hex(0x9AA5AD), kInk, 2);
    cairo_restore(cr);
  }
}

// What a kind wears or carries, over its body (`onBody`) or over its head.
void EnemyExtra(cairo_t* cr, Extra extra, bool onBody) {
  // DrawEnemy calls this after the body with onBody true and after the head with onBody false.
  // Things held in the hand answer only to the first call and things worn on the head only to the
  // second, so separate body and head sprites each carry just their own. Bandages, the helmets and
  // the snout have something for both calls or distinguish between them.
  switch (extra) {
    case Extra::None: break;
    case Extra::Bow:  // a bow held out in front
      if (!onBody) break;
      cairo_move_to(cr, 122, 64);
      cairo_curve_to(cr, 142, 80, 142, 124, 122, 140);
      Set(cr, Hex(0x6D4C41));
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      // The string joins the two ends of the curved stave, so its points must follow those of the
      // curve. It is a second path because it has its own colour and width.
      cairo_move_to(cr, 122, 64);
      cairo_line_to(cr, 122, 140);
      Set(cr, Alpha(kInk, 0.8));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    case Extra::Club:  // a great knotted club held up in front
      if (!onBody) break;
      cairo_move_to(cr, 124, 122);
      cairo_line_to(cr, 132, 60);
      cairo_curve_to(cr, 134, 44, 156, 44, 152, 62);
      cairo_line_to(cr, 134, 124);
      cairo_close_path(cr);
      FillOutline(cr, Hex(0x9E8A78), kInk, 2.5);
      break;
    case Extra::Staff:
      if (!onBody) break;
      // The shaft runs from y = 52 to 146, and the orb, painted second, covers its top end.
      RoundRect(cr, 128, 52, 7, 94, 3);
      FillOutline(cr, Hex(0x8D6E63), kInk, 2);
      Circle(cr, 131, 50, 8);
      FillOutline(cr, Hex(0xB2EBF2), kInk, 2);
      break;
    case Extra::Bandages:  // strips across body and head
      Set(cr, Alpha(kInk, 0.5));
      cairo_set_line_width(cr, 2.2);
      // Five strips in either call: y = 90 to 122 on the body, 40 to 72 on the head, each dropping
      // by 4 to the right. They are painted after the eyes and so run across them.
      for (double y = onBody ? 90 : 40; y < (onBody ? 128 : 80); y += 8) {
        cairo_move_to(cr, onBody ? 58 : 62, y);
        cairo_line_to(cr, onBody ? 104 : 110, y + 4);
      }
      cairo_stroke(cr);
      break;
    case Extra::SnakeTail:  // a coiled snake's tail in place of legs
      if (!onBody) break;
      // EnemyBody has already drawn the ordinary legs; the coil is painted over them and begins on
      // the trunk, above its lower edge at y = 130.
      cairo_move_to(cr, 58, 118);
      cairo_curve_to(cr, 40, 150, 120, 156, 132, 136);
      cairo_curve_to(cr, 140, 124, 120, 120, 112, 130);
      cairo_curve_to(cr, 104, 140, 74, 140, 96, 120);
      cairo_close_path(cr);
      Shaded(cr, 118, 150);
      break;
    case Extra::Helmet:
    case Extra::HornedHelmet:  // a knight's helm with a visor slit; the dragon knight's wings
      if (onBody) {
        // A plain helmet adds nothing to the body. The horned one adds a wing on each side, which
        // starts at the trunk's edge and reaches out to x = 20 and 142. These come after the body,
        // so they lie over the arms.
        if (extra == Extra::HornedHelmet)
          for (int side : {-1, 1}) {
            const double x = side < 0 ? 54 : 108;
            Polygon(cr, {x, 90.0, x + side * 30.0, 62.0, x + side * 26.0, 84.0, x + side * 34.0, 96.0, x + side * 8.0, 108.0});
            Shaded(cr, 62, 108, 2.5);
          }
        break;
      }
      if (extra == Extra::HornedHelmet)
        for (int side : {-1, 1}) {
          // The horns are painted before the dome, which then covers their inner ends.
          Polygon(cr, {86 + side * 18.0, 40.0, 86 + side * 34.0, 12.0, 86 + side * 24.0, 44.0});
          FillOutline(cr, Hex(0xFFF8E1), kInk, 2);
        }
      // The dome comes down to y = 66 and hides the eyes that EnemyHead drew around y = 54; the
      // dark slit added after it takes their place.
      cairo_move_to(cr, 58, 66);
      cairo_curve_to(cr, 56, 20, 116, 20, 114, 66);
      cairo_close_path(cr);
      FillGradientOutline(cr, 28, 66, Hex(0x90A4AE), Hex(0x546E7A), kInk, 2.5);
      RoundRect(cr, 80, 48, 30, 6, 3);
      Set(cr, Hex(0x1B1B1B));
      cairo_fill(cr);
      break;
    case Extra::Hood:  // a dark hood over the head
      if (onBody) break;
      // The outline goes over the top of the head and returns along a lower inner curve. The area
      // between the two is the cloth, and the face stays open below it.
      cairo_move_to(cr, 56, 82);
      cairo_curve_to(cr, 48, 30, 80, 18, 96, 26);
      cairo_curve_to(cr, 116, 34, 120, 60, 116, 82);
      cairo_curve_to(cr, 112, 60, 104, 40, 86, 40);
      cairo_curve_to(cr, 68, 40, 60, 60, 56, 82);
      cairo_close_path(cr);
      FillGradientOutline(cr, 20, 82, Hex(0x5C6BC0), Hex(0x283593), kInk, 2.5);
      break;
    case Extra::Horns:  // a bull's curved horns
      if (onBody) break;
      for (int side : {-1, 1}) {
        // The horns grow from x = 64 and 108 and turn up to y = 6. They are painted over the
        // finished head, so their bases stay visible.
        const double hx = 86 + side * 22;
        cairo_move_to(cr, hx - 5, 38);
        cairo_curve_to(cr, hx + side * 14, 30, hx + side * 22, 18, hx + side * 18, 6);
        cairo_curve_to(cr, hx + side * 30, 20, hx + side * 22, 40, hx + 5, 46);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0xFFF8E1), kInk, 2.5);
      }
      break;
    case Extra::OneEye:  // a great single eye over a heavy brow
      if (onBody) break;
      // The brow plate is painted over the front of the head and then the eye over the plate. As
      // this does not look at the eyes flag, a separate head sprite of this kind has its eye
      // painted in.
      RoundRect(cr, 64, 38, 50, 30, 12);
      Shaded(cr, 38, 68, 2.5);
      Circle(cr, 92, 52, 11);
      FillOutline(cr, {1, 1, 1, 1}, kInk, 2.2);
      Circle(cr, 95, 53, 5);
      Set(cr, Hex(0x1B1B1B));
      cairo_fill(cr);
      break;
    case Extra::Snout:  // a lizard's long snout and its scales, and its tail
      if (onBody) {
        // The tail begins at x = 62, inside the trunk, so that no gap shows where it leaves the
        // body on the left.
        cairo_move_to(cr, 62, 112);
        cairo_curve_to(cr, 40, 120, 26, 132, 12, 146);
        cairo_curve_to(cr, 30, 142, 48, 134, 62, 126);
        cairo_close_path(cr);
        Shaded(cr, 112, 146, 2.5);
        break;
      }
      cairo_move_to(cr, 100, 56);
      cairo_line_to(cr, 136, 64);
      cairo_curve_to(cr, 138, 72, 130, 78, 120, 78);
      cairo_line_to(cr, 100, 76);
      cairo_close_path(cr);
      Shaded(cr, 56, 78, 2.5);
      Set(cr, Alpha(kInk, 0.35));
      // Three separate scales, each filled in turn. Naming std::pair for the first one gives the
      // list its element type; the others are converted to it.
      for (auto [x, y] : {std::pair{76.0, 44.0}, {86.0, 38.0}, {72.0, 62.0}}) {
        Circle(cr, x, y, 3);
        cairo_fill(cr);
      }
      break;
    case Extra::Crown:
      if (onBody) break;
      // The band's lower edge at y = 32 lies below the top of the skull at 26, so the crown sits
      // on the head instead of floating over it.
      Polygon(cr, {64.0, 32.0, 62.0, 10.0, 74.0, 22.0, 86.0, 6.0, 98.0, 22.0, 110.0, 10.0, 108.0, 32.0});
      FillGradientOutline(cr, 6, 32, Hex(0xFFF176), Hex(0xF9A825), kInk, 2);
      break;
  }
}

}  // namespace

void DrawEnemy(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Enemy_<kind>" whole; "Enemy_<kind>_Body" and "_Head" as parts; "Enemy_Eye" the eyes alone
  // (white, for a tint). Every part faces right and is drawn in a 160×160 frame.
  const std::string_view n = s.name;
  // The name selects what is painted, in the order body, body extras, head, head extras. The scale
  // to 160 units is undone at the end, so the caller's context keeps its transform.
  cairo_save(cr);
  cairo_scale(cr, W / 160.0, H / 160.0);
  // Tested first because the eye sprite has no kind in its name. The eyes are large here, of
  // radius 30 with centres at x = 44 and 116, and sit in the middle of the frame.
  if (n.find("Eye") != std::string_view::npos) {
    cairo_translate(cr, 0, 0);
    Eyes(cr, 80, 80, 30, 72);
  } else {
    // The first number is the kind; with none, or with 0, it is kind 1. "Enemy_12_Head" gives 12,
    // and so the Orc head of the troll without its Golem body.
    const int kind = std::max(1, Numbers(n).empty() ? 1 : Numbers(n)[0]);
    const Look look = LookOf(kind);
    const bool body = n.find("_Body") != std::string_view::npos;
    const bool head = n.find("_Head") != std::string_view::npos;
    // Heads are placed for the whole figure, around (86, 58). Alone, the shift by (-6, 22) brings
    // that point to (80, 80), the centre of the frame.
    if (head) cairo_translate(cr, -6, 22);
    if (!head) {
      EnemyBody(cr, look.body, kind);
      EnemyExtra(cr, look.extra, true);
    }
    if (!body) {
      // A one-eyed head shows its single eye in place of the pair.
      EnemyHead(cr, look.head, kind, !head && look.extra != Extra::OneEye);
      EnemyExtra(cr, look.extra, false);
    }
    if (!body && !head) {
      // A soft ground shadow under the whole figure.
      cairo_save(cr);
      // This operator paints beneath what is already there, so the shadow can come last and still
      // lie under the feet. It shows only where the surface is still transparent. The inner save
      // and restore keep the operator from reaching later drawing.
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
// The boss figures, in the order of the boss table: a goblin chief, a troll (the twins), a rabbit
// (the trio), a skeleton king, an orc sorcerer, an ancient ent and a harpy queen.
enum class BossKind { GoblinChief, Troll, Rabbit, SkeletonKing, OrcSorcerer, Ent, HarpyQueen };

// The boss list names its bosses by table row ("EnemyBosses_<row>"); the battle names each figure
// of a set by its pool place ("Boss_<place>": one chief, two trolls, three rabbits, then one each).
BossKind KindOfRow(int row) { return static_cast<BossKind>(std::clamp(row, 0, 6)); }
// Several places share a figure: place 4 is the second rabbit and gives the same drawing as 3 and
// 5. Places outside 0 to 9 are clamped, so 12 draws the harpy queen.
BossKind KindOfPlace(int place) {
  static const BossKind kPlaces[] = {BossKind::GoblinChief, BossKind::Troll,        BossKind::Troll,
                                     BossKind::Rabbit,      BossKind::Rabbit,       BossKind::Rabbit,
                                     BossKind::SkeletonKing, BossKind::OrcSorcerer, BossKind::Ent,
                                     BossKind::HarpyQueen};
  return kPlaces[static_cast<size_t>(std::clamp(place, 0, 9))];
}

// The colours are indexed by the enum value, so they have to stay in the same order as BossKind
// and in equal number.
RGB BossColor(BossKind k) {
  static const uint32_t kColors[] = {0x7CB342, 0x78909C, 0xF5F5F5, 0xE8E0D0, 0x558B2F, 0x8D6E63, 0xAB47BC};
  return Hex(kColors[static_cast<size_t>(k)]);
}

void Crown(cairo_t* cr, double hx, double top, double half) {
  // The argument top is a reference line and not the highest point: the middle spike rises 16
  // above it and the band ends 26 below. With top = 24 the crown covers y = 8 to 50. The outer
  // spikes lean out by 4 beyond half.
  Polygon(cr, {hx - half, top + 26, hx - half - 4, top - 8, hx - half / 2, top + 10, hx, top - 16, hx + half / 2, top + 10,
               hx + half + 4, top - 8, hx + half, top + 26});
  FillGradientOutline(cr, top - 16, top + 26, Hex(0xFFF176), Hex(0xF9A825), Hex(0x8D6E00), 3);
  Circle(cr, hx, top + 12, 5);
  FillOutline(cr, Hex(0xE53935), Hex(0x7F0000), 2);
}

// A boss in a 256×256 frame, facing right, its feet 240 pixels down.
void BossFigure(cairo_t* cr, BossKind kind) {
  // Everything that has no colour of its own is derived from this one: lighter at the top, darker
  // at the bottom and much darker for the outline, so recolouring a boss takes one table entry.
  const RGB c = BossColor(kind);
  const RGB ink = Darken(c, 0.7);
  // Paints and uses up the current path in the boss's own colour; y0 and y1 are frame coordinates
  // spanning the shape just built.
  auto shaded = [&](double y0, double y1, double lw = 4) {
    FillGradientOutline(cr, y0, y1, Lighten(c, 0.3), Darken(c, 0.25), ink, lw);
  };
  const bool royal = kind == BossKind::GoblinChief || kind == BossKind::SkeletonKing || kind == BossKind::HarpyQueen;
  // Centre of the head, a little right of the body's middle at 128. Face, ears, crown and hat are
  // all placed relative to it, so moving it moves them together.
  const double hx = 134, hy = 86;
  if (royal) {  // a cape behind
    // Cape, wings and branches come first in the function because nothing later can be slipped
    // behind the figure.
    cairo_move_to(cr, 84, 120);
    cairo_curve_to(cr, 50, 170, 40, 220, 52, 240);
    cairo_line_to(cr, 200, 240);
    cairo_curve_to(cr, 210, 210, 196, 160, 172, 120);
    cairo_close_path(cr);
    FillGradientOutline(cr, 120, 240, Hex(0x8E1B3A), Hex(0x4A0E1F), Hex(0x2A0611), 3);
  }
  if (kind == BossKind::HarpyQueen) {  // feathered wings
    for (int side : {-1, 1}) {
      cairo_move_to(cr, 128 + side * 30, 130);
      cairo_curve_to(cr, 128 + side * 80, 70, 128 + side * 120, 80, 128 + side * 124, 96);
      // The lower edge is a row of feather tips. For the right wing f = 0 gives (244, 130) then
      // (234, 120), and f = 3 gives (196, 196) then (186, 186): out to a tip, back to a notch,
      // moving inwards and down. The comma keeps both points inside the loop.
      for (int f = 0; f < 4; ++f)
        cairo_line_to(cr, 128 + side * (116 - f * 16), 130 + f * 22), cairo_line_to(cr, 128 + side * (106 - f * 16), 120 + f * 22);
      cairo_line_to(cr, 128 + side * 40, 196);
      cairo_close_path(cr);
      FillGradientOutline(cr, 70, 200, Hex(0xCE93D8), Hex(0x6A1B9A), Hex(0x38006B), 3);
    }
  }
  if (kind == BossKind::Ent) {  // branches reaching up behind the crown of leaves
    Set(cr, Hex(0x5D4037));
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 96, 70);
    cairo_line_to(cr, 70, 20);
    cairo_move_to(cr, 172, 66);
    cairo_line_to(cr, 204, 18);
    cairo_stroke(cr);
    // Five overlapping balls of leaves, painted after the branches so that the branch ends vanish
    // in them. Each has its own gradient from its top to its bottom.
    for (auto [lx, ly, lr] : {std::tuple{70.0, 24.0, 22.0}, {204.0, 22.0, 22.0}, {100.0, 36.0, 30.0}, {134.0, 22.0, 34.0},
                              {170.0, 34.0, 30.0}}) {
      Circle(cr, lx, ly, lr);
      FillGradientOutline(cr, ly - lr, ly + lr, Hex(0x9CCC65), Hex(0x33691E), Hex(0x1B5E20), 3);
    }
  }
  // Legs and body.
  if (kind == BossKind::Ent) {  // a trunk on roots
    // Three wedges that widen from 36 to 52 towards the ground. Their tops at y = 206 lie under
    // the trunk, which reaches to 214.
    for (double rx : {84.0, 128.0, 172.0}) {
      Polygon(cr, {rx - 18, 206.0, rx + 18, 206.0, rx + 26, 240.0, rx - 26, 240.0});
      shaded(206, 240);
    }
  } else if (kind == BossKind::HarpyQueen) {  // bird's legs with talons
    for (double lx : {104.0, 150.0}) {
      RoundRect(cr, lx, 200, 12, 34, 5);
      FillOutline(cr, Hex(0xFFB300), Hex(0x6D4C00), 2.5);
      // Three toes per foot: t moves the tip 14 to the left, straight down or 14 to the right,
      // from a common point on the leg.
      for (int t = -1; t <= 1; ++t) {
        Polygon(cr, {lx + 6, 230.0, lx + 6 + t * 14, 242.0, lx + 10 + t * 10, 240.0});
        FillOutline(cr, Hex(0xFFB300), Hex(0x6D4C00), 2);
      }
    }
  } else {
    for (double lx : {92.0, 140.0}) {
      RoundRect(cr, lx, 200, 26, 40, 10);
      shaded(200, 240);
    }
  }
  // The body is centred on x = 128: 132 wide covers 62 to 194, 116 covers 70 to 186. The rabbit's
  // corner radius of 48 is half the height of 96, which makes its sides fully round.
  const double bodyW = kind == BossKind::Troll ? 132 : kind == BossKind::Rabbit ? 108 : 116;
  RoundRect(cr, 128 - bodyW / 2, 118, bodyW, 96, kind == BossKind::Rabbit ? 48 : 34);
  if (kind == BossKind::OrcSorcerer) {  // a sorcerer's robe
    FillGradientOutline(cr, 118, 214, Hex(0x7E57C2), Hex(0x4527A0), Hex(0x1A0F4D), 4);
  } else {
    shaded(118, 214);
  }
  if (kind == BossKind::SkeletonKing) {  // ribs
    Set(cr, Alpha(ink, 0.8));
    cairo_set_line_width(cr, 5);
    // Four ribs, at y = 136, 152, 168 and 184, sagging by a few units in the middle. The spine is
    // added to the same path and drawn with the same stroke.
    for (double y = 136; y < 200; y += 16) {
      cairo_move_to(cr, 92, y);
      cairo_curve_to(cr, 110, y + 6, 146, y + 6, 164, y);
    }
    cairo_move_to(cr, 128, 126);
    cairo_line_to(cr, 128, 206);
    cairo_stroke(cr);
  } else if (kind == BossKind::Ent) {  // bark
    Set(cr, Alpha(ink, 0.55));
    cairo_set_line_width(cr, 3);
    // Five grain lines, at x = 90 to 162, each bending first right and then left so that they do
    // not look ruled.
    for (double x = 90; x < 170; x += 18) {
      cairo_move_to(cr, x, 124);
      cairo_curve_to(cr, x + 6, 150, x - 6, 180, x + 2, 208);
    }
    cairo_stroke(cr);
  } else {
    Ellipse(cr, 128, 170, 30, 26);  // belly
    // Partly transparent, so the shading of the trunk still shows through the patch.
    Set(cr, Alpha(Lighten(c, 0.55), 0.6));
    cairo_fill(cr);
  }
  // Arms: clawed, bony, feathered away (the harpy's are her wings) or branch-like.
  if (kind != BossKind::HarpyQueen) {
    for (int side : {-1, 1}) {
      // The arms follow the width of the body: for the troll they are centred at x = 54 and 202,
      // for a body of 116 at 62 and 194. A wider body therefore needs no change here.
      const double ax = 128 + side * (bodyW / 2 + 8);
      Ellipse(cr, ax, 160, kind == BossKind::Troll ? 22 : 18, 34);
      if (kind == BossKind::OrcSorcerer) {
        Ellipse(cr, ax, 160, 18, 34);
        FillGradientOutline(cr, 126, 194, Hex(0x7E57C2), Hex(0x4527A0), Hex(0x1A0F4D), 4);
        Circle(cr, ax, 196, 10);  // a green hand
        FillOutline(cr, Hex(0x7CB342), Hex(0x33691E), 2.5);
      } else {
        shaded(126, 194);
      }
      if (kind == BossKind::GoblinChief || kind == BossKind::Troll) {
        // Three claws on each hand. Their bases are 8 apart and their tips 9, so they spread
        // slightly; they are painted after the arm, over its lower end at y = 194.
        for (int k = -1; k <= 1; ++k) {
          Polygon(cr, {ax + k * 8 - 3, 190.0, ax + k * 8 + 3, 190.0, ax + k * 9, 204.0});
          FillOutline(cr, Hex(0xFAFAFA), ink, 2);
        }
      }
    }
  }
  if (kind == BossKind::OrcSorcerer) {  // a staff with a glowing orb in the front hand
    // The staff stands beside the front arm, centred at x = 194. The halo is painted after the
    // shaft and before the orb, so it lights the top of the staff but does not wash out the orb.
    RoundRect(cr, 196, 100, 10, 140, 4);
    FillOutline(cr, Hex(0x6D4C41), Hex(0x3E2723), 2.5);
    Glow(cr, 201, 94, 26, Hex(0x80DEEA, 0.8));
    Circle(cr, 201, 94, 12);
    FillOutline(cr, Hex(0xB2EBF2), Hex(0x00838F), 2.5);
  }
  if (kind == BossKind::GoblinChief || kind == BossKind::Troll) {  // a club in the front hand
    RoundRect(cr, 196, 96, 16, 90, 8);
    FillGradientOutline(cr, 96, 186, Hex(0xA1887F), Hex(0x5D4037), Hex(0x3E2723), 3);
  }

  // Ears behind the head.
  if (kind == BossKind::Rabbit) {  // long upright ears with pink insides
    for (int side : {-1, 1}) {
      const double ex = hx + side * 18;
      // The ears reach down to hy - 22, below the top of the rabbit's head at hy - 38, and the
      // head painted later hides that overlap.
      Ellipse(cr, ex, hy - 62, 13, 40);
      shaded(hy - 102, hy - 22, 3.5);
      Ellipse(cr, ex, hy - 60, 6, 30);
      Set(cr, Hex(0xF8BBD0));
      cairo_fill(cr);
    }
  } else if (kind == BossKind::GoblinChief || kind == BossKind::OrcSorcerer || kind == BossKind::Troll) {
    const double reach = kind == BossKind::GoblinChief ? 40 : 22;  // a goblin's ears stand far out
    for (int side : {-1, 1}) {
      const double ex = hx + side * 34;
      // The tip moves out by reach and up by a third of it. A reach of 40 puts the right tip near
      // (208, 49), one of 22 near (190, 55).
      Polygon(cr, {ex, hy - 12, ex + side * reach, hy - 24 - reach / 3, ex, hy + 12});
      shaded(hy - 40, hy + 12, 3);
    }
  }
  // The head.
  if (kind == BossKind::Ent) {
    RoundRect(cr, hx - 40, hy - 34, 80, 76, 18);
  } else if (kind == BossKind::Troll) {
    Ellipse(cr, hx, hy, 46, 40);
  } else {
    Circle(cr, hx, hy, kind == BossKind::Rabbit ? 38 : 42);
  }
  // One gradient range serves the differently sized heads; it is as wide as the largest, so the
  // smaller ones use slightly less of it.
  shaded(hy - 42, hy + 42);
  // The face.
  switch (kind) {
    case BossKind::Rabbit: {
      // Eyes at hx - 6 and hx + 22 have their middle 8 right of the head's centre, and this offset
      // is what makes the face look to the right. The other faces use similar pairs.
      for (double ex : {hx - 6, hx + 22}) {
        Ellipse(cr, ex, hy - 6, 6, 8);
        Set(cr, Hex(0xC62828));
        cairo_fill(cr);
        Circle(cr, ex + 2, hy - 9, 2);
        Set(cr, {1, 1, 1, 1});
        cairo_fill(cr);
      }
      Polygon(cr, {hx + 4, hy + 8, hx + 16, hy + 8, hx + 10, hy + 15});  // pink nose
      FillOutline(cr, Hex(0xF06292), Hex(0xAD1457), 2);
      cairo_move_to(cr, hx + 10, hy + 15);
      cairo_line_to(cr, hx + 10, hy + 21);
      Set(cr, ink);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      RoundRect(cr, hx + 3, hy + 21, 14, 12, 2);  // buck teeth
      FillOutline(cr, {1, 1, 1, 1}, ink, 2);
      Set(cr, Alpha(ink, 0.7));  // whiskers
      cairo_set_line_width(cr, 1.8);
      // Three whiskers a side. They start 4 apart and end 8 apart, so they fan out; the right ones
      // begin at hx + 24 and the left ones at hx - 4, level with each other.
      for (int w = -1; w <= 1; ++w) {
        cairo_move_to(cr, hx + 24, hy + 14 + w * 4);
        cairo_line_to(cr, hx + 46, hy + 10 + w * 8);
        cairo_move_to(cr, hx - 4, hy + 14 + w * 4);
        cairo_line_to(cr, hx - 26, hy + 10 + w * 8);
      }
      cairo_stroke(cr);
      for (double bx : {hx - 22, hx + 38}) {
        Ellipse(cr, bx, hy + 8, 7, 4);
        Set(cr, Hex(0xF48FB1, 0.7));
        cairo_fill(cr);
      }
      break;
    }
    case BossKind::SkeletonKing:
      for (double ex : {hx - 6, hx + 24}) {
        Ellipse(cr, ex, hy - 4, 11, 12);
        Set(cr, Hex(0x263238));
        cairo_fill(cr);
        // The glow goes on top of the dark socket, and the bright point on top of the glow, so the
        // light appears to come from inside.
        Glow(cr, ex, hy - 4, 10, Hex(0x4FC3F7, 0.8));
        Circle(cr, ex + 1, hy - 4, 3.5);
        Set(cr, Hex(0xE1F5FE));
        cairo_fill(cr);
      }
      Polygon(cr, {hx + 6, hy + 10, hx + 14, hy + 10, hx + 10, hy + 18});
      Set(cr, Hex(0x263238));
      cairo_fill(cr);
      RoundRect(cr, hx - 14, hy + 24, 48, 14, 4);
      FillOutline(cr, Lighten(c, 0.2), ink, 2.5);
      Set(cr, ink);
      cairo_set_line_width(cr, 2);
      // Five lines, from hx - 6 to hx + 26, divide the jaw into teeth. Their ends, hy + 24 and hy
      // + 38, are the top and bottom edges of the jaw.
      for (double tx = hx - 6; tx < hx + 32; tx += 8) {
        cairo_move_to(cr, tx, hy + 24);
        cairo_line_to(cr, tx, hy + 38);
      }
      cairo_stroke(cr);
      // With hy = 86 the crown's band ends at y = 50, just below the top of the skull at 44.
      Crown(cr, hx, hy - 62, 34);
      break;
    case BossKind::Ent:
      for (double ex : {hx - 8, hx + 22}) {  // knot-hole eyes
        Ellipse(cr, ex, hy - 6, 9, 7);
        FillOutline(cr, Hex(0x3E2723), Hex(0x2E1B13), 2);
        Circle(cr, ex + 2, hy - 6, 3);
        Set(cr, Hex(0xC6FF00));
        cairo_fill(cr);
      }
      cairo_move_to(cr, hx - 10, hy + 22);
      // The inner control points lie lower than both ends, which bends the mouth into a smile.
      cairo_curve_to(cr, hx + 4, hy + 30, hx + 20, hy + 30, hx + 32, hy + 20);
      Set(cr, Hex(0x3E2723));
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
    default: {
      // Goblins, trolls, orcs and the harpy: eyes under a brow, and a nose or beak.
      const bool harpy = kind == BossKind::HarpyQueen;
      for (double ex : {hx - 4, hx + 26}) {
        Ellipse(cr, ex, hy - 4, 8, 6);
        FillOutline(cr, harpy ? Hex(0xFFF59D) : Hex(0xFFEB3B), ink, 2);
        Circle(cr, ex + 2, hy - 4, 3);
        Set(cr, Hex(0x3E2723));
        cairo_fill(cr);
      }
      // The brow is one line over both eyes, rising by 4 towards the front.
      cairo_move_to(cr, hx - 16, hy - 16);
      cairo_line_to(cr, hx + 40, hy - 20);
      Set(cr, ink);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      if (harpy) {  // a hooked beak and a crown
        cairo_move_to(cr, hx + 4, hy + 4);
        cairo_line_to(cr, hx + 30, hy + 4);
        cairo_curve_to(cr, hx + 30, hy + 18, hx + 22, hy + 28, hx + 14, hy + 30);
        cairo_curve_to(cr, hx + 14, hy + 20, hx + 8, hy + 12, hx + 4, hy + 4);
        cairo_close_path(cr);
        FillOutline(cr, Hex(0xFFB300), Hex(0x6D4C00), 2.5);
        Crown(cr, hx, hy - 62, 30);
        // Leaves the case early: the beak replaces nose, mouth and tusks, which the rest of this
        // case draws.
        break;
      }
      if (kind == BossKind::GoblinChief) {  // a long nose
        // The nose starts under the front eye and runs 36 to the right, past the edge of the head
        // at hx + 42. It is painted before the mouth, which lies a little below it.
        Polygon(cr, {hx + 8, hy + 2, hx + 44, hy + 12, hx + 10, hy + 16});
        shaded(hy, hy + 16, 2.5);
      }
      RoundRect(cr, hx - 6, hy + 18, 40, 14, 6);  // a toothy mouth
      FillOutline(cr, Hex(0x3E0A0A), ink, 2.5);
      if (kind == BossKind::GoblinChief) {
        // Upper teeth: small triangles hanging from the upper edge of the mouth, 8 apart from hx -
        // 2 onwards.
        for (double tx = hx - 2; tx < hx + 32; tx += 8) {
          Polygon(cr, {tx, hy + 18, tx + 6, hy + 18, tx + 3, hy + 25});
          Set(cr, {1, 1, 1, 1});
          cairo_fill(cr);
        }
        Crown(cr, hx, hy - 64, 30);
      } else {  // trolls and orcs: tusks
        for (double tx : {hx, hx + 28}) {
          // The base is on the lower edge of the mouth and the tip 18 higher, so these teeth point
          // up over the upper lip.
          Polygon(cr, {tx - 5, hy + 32, tx + 5, hy + 32, tx + 1, hy + 14});
          FillOutline(cr, Hex(0xFFFDF5), ink, 2);
        }
      }
      if (kind == BossKind::OrcSorcerer) {  // a pointed sorcerer's hat with stars
        Polygon(cr, {hx - 52, hy - 26, hx + 52, hy - 26, hx + 18, hy - 108});
        FillGradientOutline(cr, hy - 108, hy - 26, Hex(0x7E57C2), Hex(0x4527A0), Hex(0x1A0F4D), 3);
        // The brim spans hy - 34 to hy - 22 and is painted after the cone, whose lower edge at hy
        // - 26 it covers.
        RoundRect(cr, hx - 56, hy - 34, 112, 12, 6);
        FillOutline(cr, Hex(0x5E35B1), Hex(0x1A0F4D), 2.5);
        Star(cr, hx + 2, hy - 62, 9, 4, 5);
        Set(cr, Hex(0xFFEE58));
        cairo_fill(cr);
      }
      break;
    }
  }
}
}  // namespace

void DrawBoss(cairo_t* cr, const Sprite& s, double W, double H) {
  cairo_save(cr);
  cairo_scale(cr, W / 256.0, H / 256.0);
  // "Boss_4" is place 4 and draws a rabbit. A name without a number counts as place 0, the goblin
  // chief.
  BossFigure(cr, KindOfPlace(LastNumber(s.name)));
  cairo_restore(cr);
}

void DrawBossIcon(cairo_t* cr, const Sprite& s, double W, double H) {
  const BossKind kind = KindOfRow(LastNumber(s.name));
  // The tile takes the boss's own colour, darkened so that the figure stands out. The rabbit and
  // the skeleton king are nearly white and get a much darker tile, 0.7 instead of 0.45.
  Tile(cr, W, H, Darken(BossColor(kind), kind == BossKind::Rabbit || kind == BossKind::SkeletonKing ? 0.7 : 0.45));
  cairo_save(cr);
  const double m = std::min(W, H) * 0.08;
  RoundRect(cr, m, m, W - 2 * m, H - 2 * m, std::min(W, H) * 0.14);
  // The clip is set before the scaling, in sprite pixels like the tile. Its margin of 8% lies
  // inside the tile's own 5%, so the figure cannot paint over the frame.
  cairo_clip(cr);
  cairo_scale(cr, W / 256.0, H / 256.0);
  // Read from the last transform back: the figure's point (134, 110) moves to the origin, is
  // enlarged by 1.05 and lands on (128, 150). The head's centre at y = 86 comes out near 125,
  // while the feet at 240 would be at 286.5, below the frame, so the icon shows head and chest.
  cairo_translate(cr, 128, 150);
  cairo_scale(cr, 1.05, 1.05);
  cairo_translate(cr, -134, -110);
  BossFigure(cr, kind);
  cairo_restore(cr);
}

namespace {
// The pets' round faces share their eyes: dark, with a shine and a blush beside them.
void PetEyes(cairo_t* cr, double y, double gap, double r) {
  // The face is centred on x = 64, so a gap of 24 gives eyes at 52 and 76. Shine and height follow
  // r, but the colours are the same for all pets.
  for (double ex : {64 - gap / 2, 64 + gap / 2}) {
    Ellipse(cr, ex, y, r, r * 1.3);
    Set(cr, Hex(0x212121));
    cairo_fill(cr);
    Circle(cr, ex + r * 0.3, y - r * 0.5, r * 0.36);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
  }
}
// Separate from the eyes because the birds have no blush. The spots are placed like the eyes: a
// gap of 36 gives x = 46 and 82.
void PetBlush(cairo_t* cr, double y, double gap) {
  for (double ex : {64 - gap / 2, 64 + gap / 2}) {
    Ellipse(cr, ex, y, 5, 3);
    Set(cr, Hex(0xFF8A80, 0.6));
    cairo_fill(cr);
  }
}
// A bushy tail to the left of the body, its tip lighter.
void PetTail(cairo_t* cr, RGB fur, RGB ink, RGB tip) {
  cairo_move_to(cr, 42, 104);
  cairo_curve_to(cr, 8, 106, 2, 70, 16, 56);
  cairo_curve_to(cr, 24, 76, 34, 86, 50, 90);
  cairo_close_path(cr);
  FillGradientOutline(cr, 56, 106, Lighten(fur, 0.3), Darken(fur, 0.12), ink, 2.6);
  // The light tip starts and ends on the tail's own point at (16, 56), so if the tail is moved
  // both curves have to move.
  cairo_move_to(cr, 16, 56);
  cairo_curve_to(cr, 6, 66, 8, 78, 13, 82);
  cairo_curve_to(cr, 18, 74, 22, 68, 16, 56);
  cairo_close_path(cr);
  FillOutline(cr, tip, ink, 2);
}
}  // namespace

void DrawPet(cairo_t* cr, const Sprite& s, double W, double H) {
  // "pet_<k>", in the order of the pet table: an ember fox, a leaf owl, a rock turtle, a thunder
  // hawk, a frost wolf and a gale dragon, each drawn as the creature its name says.
  const int k = LastNumber(s.name) % 6;
  // Indexed by k, which the remainder keeps within 0 to 5: LastNumber yields no negative numbers
  // from a name, and "pet_7" draws pet 1 again. Ink and shading are derived from the fur.
  static const uint32_t kFur[] = {0xFF8A3D, 0x8BC34A, 0x9E9E9E, 0xFFCA28, 0xB3E5FC, 0x81C784};
  const RGB fur = Hex(kFur[k]);
  const RGB ink = Darken(fur, 0.7);
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  auto shaded = [&](double y0, double y1, double lw = 2.8) {
    FillGradientOutline(cr, y0, y1, Lighten(fur, 0.35), Darken(fur, 0.12), ink, lw);
  };
  // Here the shadow is simply painted first, so everything else covers it.
  Ellipse(cr, 64, 118, 34, 5);
  Set(cr, {0, 0, 0, 0.15});
  cairo_fill(cr);

  // The turtle shares nothing with the upright pets below except the shadow and the colours, so it
  // is finished here and returns. This branch therefore needs its own cairo_restore to balance the
  // save.
  if (k == 2) {  // the rock turtle: a stone shell on four stubby legs, its head out to the right
    const RGB skin = Hex(0x9CCC65), skinInk = Darken(skin, 0.65);
    for (double lx : {34.0, 56.0, 76.0, 96.0}) {
      RoundRect(cr, lx - 8, 96, 16, 20, 6);
      FillGradientOutline(cr, 96, 116, Lighten(skin, 0.25), skin, skinInk, 2.4);
    }
    // The head reaches back to x = 91, and the shell, painted later with its right end at 106,
    // covers the neck.
    Ellipse(cr, 108, 76, 17, 15);  // head
    FillGradientOutline(cr, 61, 91, Lighten(skin, 0.3), skin, skinInk, 2.6);
    Ellipse(cr, 114, 72, 3.5, 4.5);
    Set(cr, Hex(0x212121));
    cairo_fill(cr);
    Circle(cr, 115, 70.5, 1.4);
    Set(cr, {1, 1, 1, 1});
    cairo_fill(cr);
    // The arc needs no new subpath because the fill before it emptied the path. With y growing
    // downwards, angles between 0 and pi are the lower half of the circle, hence a smile.
    cairo_arc(cr, 112, 81, 5, 0.15 * M_PI, 0.75 * M_PI);
    Set(cr, skinInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 14, 100);  // the shell: a dome of grey stone
    cairo_curve_to(cr, 14, 40, 106, 40, 106, 100);
    cairo_close_path(cr);
    shaded(46, 100, 3);
    Set(cr, Alpha(ink, 0.8));  // its plates, cracked like rock
    cairo_set_line_width(cr, 2.4);
    Polygon(cr, {46.0, 62.0, 74.0, 62.0, 82.0, 80.0, 60.0, 92.0, 38.0, 80.0});
    cairo_stroke(cr);
    // Each seam starts at one of the five corners of the plate above and runs outwards, so the
    // plate's corners and these starting points must stay equal.
    for (auto [x0, y0, x1, y1] : {std::tuple{46.0, 62.0, 38.0, 52.0}, {74.0, 62.0, 82.0, 52.0}, {82.0, 80.0, 100.0, 86.0},
                                  {38.0, 80.0, 20.0, 86.0}, {60.0, 92.0, 60.0, 100.0}}) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
    }
    cairo_stroke(cr);
    RoundRect(cr, 12, 96, 96, 8, 4);  // the shell's rim
    FillOutline(cr, Darken(fur, 0.2), ink, 2.2);
    Gloss(cr, 52, 60, 26, 12, 0.25);
    cairo_restore(cr);
    return;
  }

  // Only the fox and the wolf have this tail. It is painted before the body, which hides its root.
  if (k == 0 || k == 4) PetTail(cr, fur, ink, k == 0 ? Hex(0xFFF3E0) : Hex(0xFFFFFF));
  if (k == 5) {  // dragon wings
    for (int side : {-1, 1}) {
      // The wing has its inner corners at 20 and 40 from the middle, and the body, which reaches
      // 30 to each side, covers the join.
      Polygon(cr, {64 + side * 20.0, 84.0, 64 + side * 54.0, 58.0, 64 + side * 50.0, 82.0, 64 + side * 40.0, 96.0});
      FillOutline(cr, Darken(fur, 0.15), ink, 2.5);
    }
  }
  // The two birds have a narrower body and a beak; the other pets that get this far have a muzzle
  // and blush.
  const bool bird = k == 1 || k == 3;
  if (k == 3) {  // the hawk's wings, spread, with a zigzag of lightning along each
    for (int side : {-1, 1}) {
      Polygon(cr, {64 + side * 18.0, 78.0, 64 + side * 60.0, 52.0, 64 + side * 56.0, 70.0, 64 + side * 50.0, 80.0,
                   64 + side * 44.0, 92.0, 64 + side * 22.0, 102.0});
      FillGradientOutline(cr, 52, 102, Hex(0x42A5F5), Hex(0x1565C0), Hex(0x0D47A1), 2.5);
    }
  }
  Ellipse(cr, 64, 94, bird ? 28 : 30, 24);  // body
  shaded(70, 118);
  Ellipse(cr, 64, 98, 16, 13);
  Set(cr, Alpha(Lighten(fur, 0.6), 0.8));
  cairo_fill(cr);
  if (k == 1) {  // the owl's folded wings and the feather marks on its breast
    for (int side : {-1, 1}) {
      // Painted after the body, unlike the dragon's and the hawk's wings, because these lie folded
      // against its sides.
      Ellipse(cr, 64 + side * 26, 92, 9, 20);
      FillGradientOutline(cr, 72, 112, Hex(0x7CB342), Hex(0x558B2F), ink, 2.4);
    }
    Set(cr, Alpha(ink, 0.6));
    cairo_set_line_width(cr, 1.8);
    for (auto [x, y] : {std::pair{58.0, 94.0}, {70.0, 94.0}, {64.0, 102.0}}) {
      // Each mark is a small open curve 8 wide that sags in the middle; the three are stroked
      // together.
      cairo_move_to(cr, x - 4, y);
      cairo_curve_to(cr, x - 2, y + 3, x + 2, y + 3, x + 4, y);
    }
    cairo_stroke(cr);
  }
  if (k == 3) {  // a bolt on the hawk's breast
    Polygon(cr, {66.0, 84.0, 58.0, 98.0, 64.0, 98.0, 60.0, 110.0, 72.0, 94.0, 66.0, 94.0, 70.0, 84.0});
    FillOutline(cr, Hex(0xFFF59D), Hex(0xF57F17), 1.6);
  }
  // Ears, tufts, crest or horns.
  for (int side : {-1, 1}) {
    // Runs once for either side, at x = 44 and 84, before the head, which then covers the lower
    // ends of whatever is drawn. The hawk has nothing in pairs here.
    const double ex = 64 + side * 20;
    switch (k) {
      case 1:  // the owl's ear tufts: two leaves
        cairo_move_to(cr, ex - side * 6, 34);
        cairo_curve_to(cr, ex - side * 4, 18, ex + side * 6, 10, ex + side * 14, 6);
        cairo_curve_to(cr, ex + side * 14, 18, ex + side * 8, 30, ex + side * 8, 36);
        cairo_close_path(cr);
        FillGradientOutline(cr, 6, 36, Hex(0xAED581), Hex(0x689F38), ink, 2.2);
        break;
      case 3: break;  // the hawk: a crest instead, below
      case 5:         // dragon horns
        Polygon(cr, {ex - 5, 34.0, ex + side * 8, 10.0, ex + 5, 34.0});
        FillOutline(cr, Hex(0xFFF8E1), ink, 2);
        break;
      default:  // fox and wolf: tall pointed ears with a lighter inside
        // Offsets times side mirror the ear. The right one is (72, 34), (92, 6), (96, 38): its tip
        // leans outwards. The default case is reached only by pets 0 and 4, as the turtle has
        // returned and the others have cases of their own.
        Polygon(cr, {ex - side * 12, 34.0, ex + side * 8, 6.0, ex + side * 12, 38.0});
        shaded(6, 38);
        Polygon(cr, {ex - side * 6, 32.0, ex + side * 6, 14.0, ex + side * 7, 34.0});
        Set(cr, Alpha(k == 0 ? Hex(0xFFE0B2) : Hex(0xFFFFFF), 0.9));
        cairo_fill(cr);
        break;
    }
  }
  if (k == 3) {  // the hawk's crest
    // One crest in the middle instead of a pair, hence outside the loop; still before the head,
    // whose top edge at y = 22 overlaps its base.
    Polygon(cr, {56.0, 26.0, 60.0, 8.0, 64.0, 22.0, 70.0, 6.0, 72.0, 24.0});
    FillOutline(cr, Hex(0x42A5F5), Hex(0x0D47A1), 2);
  }
  Circle(cr, 64, 52, 30);  // head
  shaded(22, 82);
  if (k == 4) {  // frost on the wolf's brow
    Polygon(cr, {52.0, 30.0, 58.0, 38.0, 64.0, 26.0, 70.0, 38.0, 76.0, 30.0, 72.0, 42.0, 56.0, 42.0});
    Set(cr, Alpha(Hex(0xE1F5FE), 0.95));
    // The fill keeps the path so that the same jagged shape can be outlined with the stroke below.
    cairo_fill_preserve(cr);
    Set(cr, Hex(0x4FC3F7));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  if (bird) {
    if (k == 1) {  // the owl's great ringed eyes
      for (double ex : {52.0, 76.0}) {
        // The rings are centred on 52 and 76, the same places PetEyes uses with a gap of 24; the
        // dark eyes are painted into them afterwards.
        Circle(cr, ex, 50, 11);
        FillOutline(cr, Hex(0xFFF9C4), Hex(0x33691E), 2.2);
      }
      PetEyes(cr, 50, 24, 5.5);
    } else {  // the hawk's fierce eyes under a brow
      PetEyes(cr, 50, 24, 5);
      Set(cr, Hex(0x5D4037));
      cairo_set_line_width(cr, 3);
      for (int side : {-1, 1}) {
        // The brows fall from y = 38 at the outside to 44 near the beak, which gives the scowl.
        cairo_move_to(cr, 64 + side * 20, 38);
        cairo_line_to(cr, 64 + side * 6, 44);
      }
      cairo_stroke(cr);
    }
    // A hooked beak.
    cairo_move_to(cr, 57, 58);
    cairo_line_to(cr, 71, 58);
    cairo_curve_to(cr, 70, 66, 66, 72, 62, 74);
    cairo_curve_to(cr, 63, 68, 60, 64, 57, 58);
    cairo_close_path(cr);
    FillOutline(cr, Hex(0xFFA000), Hex(0x8D5A00), 1.8);
  } else {
    const bool snout = k == 0 || k == 4;  // fox and wolf have a long pale snout
    // Muzzle, then nose, then eyes, each over the one before. The fox and the wolf get the larger
    // and paler muzzle; the dragon has the small one.
    Ellipse(cr, 64, 63, snout ? 12 : 9, snout ? 8 : 6);
    Set(cr, Alpha(Lighten(fur, snout ? 0.8 : 0.65), 0.95));
    cairo_fill(cr);
    Ellipse(cr, 64, 59, 3.5, 2.5);
    Set(cr, Hex(0x3E2723));
    cairo_fill(cr);
    PetEyes(cr, 50, 24, 5);
    PetBlush(cr, 62, 36);
  }
  cairo_restore(cr);
}

namespace {
// Draws both kinds of spirit in a 128 by 128 frame. The colour passed in decides the glow, body
// and outline, while eyes and mouth keep a fixed dark blue.
void GhostShape(cairo_t* cr, RGB c, double W, double H, bool arms) {
  cairo_save(cr);
  cairo_scale(cr, W / 128.0, H / 128.0);
  Glow(cr, 64, 60, 60, Alpha(Lighten(c, 0.4), 0.45));
  cairo_move_to(cr, 30, 60);
  // The angles from pi to 2 pi are the upper half of the circle, so the head runs from (30, 54)
  // over the top to (98, 54), and the sides continue down from there.
  cairo_arc(cr, 64, 54, 34, M_PI, 2 * M_PI);
  cairo_line_to(cr, 98, 60);
  cairo_curve_to(cr, 100, 90, 104, 104, 110, 116);
  for (int i = 0; i < 4; ++i) {
    const double x0 = 110 - i * 20;
    // The ragged hem runs from right to left in four curves of width 20, ending at x = 90, 70, 50
    // and 30. The odd ones end 4 higher, at 112, which makes the hem uneven; the last point is
    // where the left side starts upwards.
    cairo_curve_to(cr, x0 - 6, 106, x0 - 14, 106, x0 - 20, 116 - (i % 2) * 4);
  }
  cairo_curve_to(cr, 26, 104, 28, 90, 30, 60);
  cairo_close_path(cr);
  // The body fades from almost opaque at the head to about half transparent at the hem, so the
  // background shows through its lower part.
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
  // Neighbouring numbers differ by 37 degrees of hue, and Hsv wraps the result: number 1 gives
  // 227, number 10 gives 560 and so 200. A name without digits uses its hash, which gives it a
  // colour that stays the same between runs.
  GhostShape(cr, Hsv(190 + n * 37.0, 0.5, 0.95), W, H, true);
}

void DrawGhost(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Ghost_<level>": the lobby ghosts, in the grade colour of their level.
  const int level = std::clamp(LastNumber(s.name, 1), 1, 7);
  // Levels count from 1 and grades from 0. A name without a number is level 1, and levels above 7
  // take the colour of level 7.
  GhostShape(cr, Lighten(GradeColor(level - 1), 0.1), W, H, false);
}

namespace {
const uint32_t kHair[] = {0x6D4C41, 0x263238, 0xFFD54F, 0xE53935, 0x7E57C2, 0x26C6DA, 0xF06292, 0xECEFF1};
// By costume set, in the order of the skin table: basic, ranger, knight, samurai, wizard, pirate,
// ninja, angel. Each set's outfit wears its own colours: the ranger's green, the knight's steel,
// the ninja's black, the angel's white.
const uint32_t kCloth[] = {0x43A047, 0x689F38, 0x90A4AE, 0xC62828, 0x5E35B1, 0x6D4C41, 0x37474F, 0xF5F5F5};
const RGB kSkin = Hex(0xFFD2A8);
const RGB kSkinInk = Hex(0x8D5A3B);

// Fits a head drawn by Face at about the same centre and radius. Since all measures are multiples
// of r, the same hair works on the small archer and on the larger costume piece.
void HairCap(cairo_t* cr, double cx, double cy, double r, RGB hair, int style) {
  const RGB ink = Darken(hair, 0.6);
  cairo_move_to(cr, cx - r * 1.05, cy + r * 0.1);
  cairo_curve_to(cr, cx - r * 1.1, cy - r * 1.2, cx + r * 1.1, cy - r * 1.3, cx + r * 1.05, cy - r * 0.1);
  if (style == 1) {  // spiky
    // The fringe is a zigzag from front to back: x at 0.7, 0.25, -0.2 and -0.65 of r, with heights
    // alternating between 0.15 and 0.45 of r. Closing the path then joins it to the start.
    for (int i = 0; i < 4; ++i) cairo_line_to(cr, cx + r * (0.7 - i * 0.45), cy - r * (i % 2 ? 0.45 : 0.15));
  } else {
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.55, cx - r * 0.3, cy - r * 0.5, cx - r * 1.05, cy + r * 0.1);
  }
  cairo_close_path(cr);
  FillGradientOutline(cr, cy - r * 1.2, cy, Lighten(hair, 0.25), Darken(hair, 0.1), ink, std::max(1.5, r * 0.1));
  if (style == 2) {  // long at the back
    // Hair at the back lies to the left of the head because the face looks right. It is painted
    // after the cap and so lies over its edge.
    RoundRect(cr, cx - r * 1.1, cy - r * 0.2, r * 0.45, r * 1.4, r * 0.2);
    FillOutline(cr, hair, ink, std::max(1.5, r * 0.1));
  } else if (style == 3) {  // ponytail
    Ellipse(cr, cx - r * 1.25, cy - r * 0.1, r * 0.35, r * 0.6);
    FillOutline(cr, hair, ink, std::max(1.5, r * 0.1));
  }
}

void Face(cairo_t* cr, double cx, double cy, double r, int style) {
  Circle(cr, cx, cy, r);
  // The face is skin first; eyes and mouth are then drawn over it with one dark colour and line
  // width, set once before the loop.
  FillGradientOutline(cr, cy - r, cy + r, Lighten(kSkin, 0.25), kSkin, kSkinInk, std::max(1.5, r * 0.09));
  const RGB dark = Hex(0x3E2723);
  Set(cr, dark);
  cairo_set_line_width(cr, std::max(1.2, r * 0.09));
  // The eyes are not centred: their middle is 0.16 r right of cx, which turns the face. With cx =
  // 48 and r = 32 they are at 44.8 and about 61.4. Mask repeats these two offsets for its holes,
  // so they must be changed together.
  for (double ex : {cx - r * 0.1, cx + r * 0.42}) {
    switch (style) {
      case 1: cairo_arc(cr, ex, cy, r * 0.13, M_PI, 2 * M_PI); cairo_stroke(cr); break;  // happy
      case 2:
        Circle(cr, ex, cy + r * 0.02, r * 0.1);
        cairo_fill(cr);
        // A slanting brow over each eye, falling towards the right. The stroke is separate from
        // the eye, which is filled.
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

// What a costume set wears on its head in place of hair (set 0 wears its hair): the ranger's and
// the ninja's hoods, the knight's helm, the samurai's crested helmet, the wizard's pointed hat, the
// pirate's hat and the angel's halo over fair hair. Drawn over the head as HairCap is.
void Headgear(cairo_t* cr, double cx, double cy, double r, int set) {
  // The remainder maps set 8 back to 0 and so on; set must not be negative, as it would then index
  // before the table. The callers pass numbers that are 0 or more.
  const RGB cloth = Hex(kCloth[set % 8]);
  const RGB ink = Darken(cloth, 0.6);
  const double lw = std::max(1.5, r * 0.1);
  // The same outline as the hair of HairCap but slightly larger, 1.08 r instead of 1.05 r to the
  // sides, so it covers the head where hair would be.
  auto cap = [&](RGB c, RGB line) {
    cairo_move_to(cr, cx - r * 1.08, cy + r * 0.15);
    cairo_curve_to(cr, cx - r * 1.12, cy - r * 1.25, cx + r * 1.12, cy - r * 1.3, cx + r * 1.08, cy - r * 0.05);
    cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.5, cx - r * 0.3, cy - r * 0.45, cx - r * 1.08, cy + r * 0.15);
    cairo_close_path(cr);
    FillGradientOutline(cr, cy - r * 1.25, cy, Lighten(c, 0.25), Darken(c, 0.1), line, lw);
  };
  switch (set % 8) {
    case 1:  // ranger: a green hood that falls behind the head to a point
    case 6:  // ninja: a dark hood
      // The hanging point is painted before the cap, which then covers where it joins, at the back
      // of the head on the left.
      Polygon(cr, {cx - r * 1.05, cy + r * 0.1, cx - r * 1.55, cy + r * 0.6, cx - r * 0.9, cy + r * 0.7});
      FillOutline(cr, Darken(cloth, 0.1), ink, lw);
      cap(cloth, ink);
      break;
    case 2:  // knight: a steel helm with a ridge
      cap(cloth, ink);
      RoundRect(cr, cx - r * 0.12, cy - r * 1.2, r * 0.24, r * 0.9, r * 0.1);
      FillOutline(cr, Lighten(cloth, 0.3), ink, lw * 0.7);
      break;
    case 3: {  // samurai: a red helmet with a golden crest
      // The crest is a V of two horns. It goes first so that the helmet covers its foot and only
      // the horns stand out above.
      Polygon(cr, {cx - r * 0.1, cy - r * 0.9, cx - r * 0.7, cy - r * 1.6, cx - r * 0.2, cy - r * 1.0, cx + r * 0.2, cy - r * 1.0,
                   cx + r * 0.7, cy - r * 1.6, cx + r * 0.1, cy - r * 0.9});
      FillOutline(cr, Hex(0xFFD54F), Hex(0x8D6E00), lw * 0.7);
      cap(cloth, ink);
      break;
    }
    case 4:  // wizard: a tall pointed hat with a brim and a star
      RoundRect(cr, cx - r * 1.3, cy - r * 0.55, r * 2.6, r * 0.3, r * 0.15);
      FillOutline(cr, cloth, ink, lw);
      // The cone starts at cy - 0.5 r, inside the brim, and is painted over it, so no gap shows
      // between them.
      Polygon(cr, {cx - r * 0.85, cy - r * 0.5, cx + r * 0.85, cy - r * 0.5, cx + r * 0.2, cy - r * 2.0});
      FillGradientOutline(cr, cy - r * 2.0, cy - r * 0.5, Lighten(cloth, 0.25), cloth, ink, lw);
      Star(cr, cx, cy - r * 1.0, r * 0.22, r * 0.09, 5);
      Set(cr, Hex(0xFFEE58));
      cairo_fill(cr);
      break;
    case 5:  // pirate: a black hat with a white mark
      cap(Hex(0x263238), Hex(0x101010));
      // The brim is wider than the crown of the hat, 1.35 r against 1.08 r, and lies over its
      // lower part.
      Ellipse(cr, cx, cy - r * 0.5, r * 1.35, r * 0.22);
      FillOutline(cr, Hex(0x37474F), Hex(0x101010), lw);
      Circle(cr, cx, cy - r * 0.9, r * 0.16);
      Set(cr, Hex(0xFAFAFA));
      cairo_fill(cr);
      break;
    case 7:  // angel: fair hair under a golden halo
      HairCap(cr, cx, cy, r, Hex(0xFFE082), 2);
      // The ellipse is only stroked, so it becomes a ring with the background visible through it.
      // Hair comes first, as it sets a line width and colour of its own.
      Ellipse(cr, cx, cy - r * 1.45, r * 0.75, r * 0.2);
      Set(cr, Hex(0xFFD54F));
      cairo_set_line_width(cr, std::max(2.0, r * 0.14));
      cairo_stroke(cr);
      break;
    default: HairCap(cr, cx, cy, r, Hex(kHair[0]), 0); break;
  }
}

// The mask of a costume set over a face drawn by Face (the face looks right): the ranger's and the
// wizard's and the angel's masks over the eyes, the knight's visor, the samurai's and the ninja's
// cloth over mouth and nose, the pirate's eye patch.
void Mask(cairo_t* cr, double cx, double cy, double r, int set) {
  const RGB cloth = Hex(kCloth[set % 8]);
  const RGB ink = Darken(cloth, 0.6);
  const double lw = std::max(1.2, r * 0.08);
  // Where Face puts the eyes; the holes and the patch depend on these matching.
  const double e1 = cx - r * 0.1, e2 = cx + r * 0.42;
  switch (set % 8) {
    case 1: case 4: case 7: {  // a mask over the eyes with holes for them
      cairo_save(cr);
      // With the even-odd rule the two ellipses inside the band count as outside, so they stay
      // open and the eyes of the face show through. The default rule would fill them, since all
      // three shapes are drawn in the same direction. Restoring puts the old rule back.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      RoundRect(cr, cx - r * 0.45, cy - r * 0.24, r * 1.25, r * 0.46, r * 0.2);
      Ellipse(cr, e1, cy, r * 0.14, r * 0.12);
      Ellipse(cr, e2, cy, r * 0.14, r * 0.12);
      FillOutline(cr, set % 8 == 7 ? Hex(0xFFFFFF) : cloth, ink, lw);
      cairo_restore(cr);
      break;
    }
    case 2:  // a steel visor with a slit
      RoundRect(cr, cx - r * 0.6, cy - r * 0.3, r * 1.55, r * 0.6, r * 0.15);
      FillGradientOutline(cr, cy - r * 0.3, cy + r * 0.3, Lighten(cloth, 0.3), cloth, ink, lw);
      // The visor covers both eyes, and this dark line at their height stands for the opening.
      RoundRect(cr, cx - r * 0.35, cy - r * 0.05, r * 1.15, r * 0.1, r * 0.05);
      Set(cr, Hex(0x1B1B1B));
      cairo_fill(cr);
      break;
    case 3: case 6: {  // cloth over the mouth and nose
      cairo_save(cr);
      Circle(cr, cx, cy, r * 1.02);
      // The cloth is a plain rectangle, wider than the face. Clipping to a circle slightly larger
      // than the face gives it round edges and still covers the face's outline. The clip ends with
      // the restore; otherwise later pieces would be cut too.
      cairo_clip(cr);
      RoundRect(cr, cx - r * 1.1, cy + r * 0.14, r * 2.2, r * 1.0, r * 0.1);
      FillGradientOutline(cr, cy + r * 0.14, cy + r, set % 8 == 3 ? Hex(0xB71C1C) : cloth, Darken(cloth, 0.2), ink, lw);
      cairo_restore(cr);
      break;
    }
    case 5:  // an eye patch on its strap
      cairo_move_to(cr, cx - r * 0.95, cy - r * 0.35);
      cairo_line_to(cr, cx + r * 0.95, cy + r * 0.05);
      Set(cr, Hex(0x212121));
      cairo_set_line_width(cr, lw);
      cairo_stroke(cr);
      // The patch covers e2, the front eye. The strap was stroked first and passes behind it.
      Ellipse(cr, e2, cy, r * 0.2, r * 0.17);
      Set(cr, Hex(0x212121));
      cairo_fill(cr);
      break;
    default: break;
  }
}

void Tunic(cairo_t* cr, double cx, double top, double w, double h, RGB cloth) {
  const RGB ink = Darken(cloth, 0.6);
  // One symmetrical outline: down the right side with a short sleeve that sticks out to half of w,
  // along the hem, and up the left side. The belt at 66% of the height and the V of the collar are
  // painted over it afterwards, both sized from w and h.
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
  // A radius of half the width gives a capsule. The position is the centre, not a corner: Limb(54,
  // 134, 13, 30) covers y = 119 to 149.
  RoundRect(cr, cx - w / 2, cy - h / 2, w, h, w / 2);
  FillGradientOutline(cr, cy - h / 2, cy + h / 2, Lighten(fill, 0.25), Darken(fill, 0.1), Darken(fill, 0.6), std::max(1.5, w * 0.08));
}
}  // namespace

void DrawArcher(cairo_t* cr, const Sprite& s, double W, double H) {
  // The archer (or an ally archer), facing right, bow in the front hand.
  const bool ally = s.name.find("Ally") != std::string::npos;
  const RGB cloth = ally ? Hex(0x1E88E5) : Hex(0x43A047);
  cairo_save(cr);
  // This frame is 128 by 160 and not square, so the figure keeps its shape only in a sprite with
  // that ratio.
  cairo_scale(cr, W / 128.0, H / 160.0);
  Ellipse(cr, 62, 152, 30, 5);
  Set(cr, {0, 0, 0, 0.18});
  cairo_fill(cr);
  // Quiver on the back.
  cairo_save(cr);
  cairo_translate(cr, 40, 78);
  // A negative angle turns anticlockwise, as y grows downwards: about 20 degrees, which tips the
  // top of the quiver to the left, away from the archer's head. The arrowheads and the quiver are
  // drawn around the turned origin.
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
  // The tunic's hem is at y = 126 and the legs start at 119, so painting the legs first hides
  // their tops. Face and hair follow for the same reason, covering the collar and the top of the
  // face.
  Tunic(cr, 62, 70, 52, 56, cloth);
  Face(cr, 64, 48, 20, 0);
  HairCap(cr, 62, 44, 21, ally ? Hex(0x263238) : Hex(0x6D4C41), 0);
  // Arms reaching to the bow.
  Limb(cr, 84, 88, 10, 26, kSkin);
  // The bow comes last and so lies over the hand. Its box runs from (70, 38) to (122, 134),
  // starting where the arm is.
  BowShape(cr, 0, 0, 70, 38, 52, 96);
  cairo_restore(cr);
}

void DrawSkinIcon(cairo_t* cr, const Sprite& s, double W, double H) {
  // "Hair0_<k>", "Face0_<k>", "Body0_<k>": the shop icons of the skins.
  const int k = LastNumber(s.name);
  const std::string_view n = s.name;
  // Anything that is neither hair nor face is treated as a body icon. The set comes from the last
  // number, so "Hair0_3" is set 3 and the 0 in the prefix has no effect.
  const bool hair = StartsWith(n, "Hair"), face = StartsWith(n, "Face");
  Tile(cr, W, H, hair ? Hex(0x5C6BC0) : face ? Hex(0x26A69A) : Hex(0xFFA726));
  cairo_save(cr);
  cairo_scale(cr, W / 96.0, H / 96.0);
  if (hair || face) {
    // Face icons vary the expression with k % 3 and add the mask; hair icons keep the plain face
    // so that only the headgear differs. The headgear is set slightly higher and larger than the
    // face, to enclose it.
    Face(cr, 48, 52, 24, face ? k % 3 : 0);
    if (face) Mask(cr, 48, 52, 24, k);
    if (hair) Headgear(cr, 46, 46, 26, k);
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
  // Skin 10001 gives 0 and 10004 gives 3. This number selects cloth, headgear and mask, all
  // repeating after eight, and the expression, repeating after three. "costume_10003_2" is thus
  // the tunic of set 2.
  const int v = std::abs(skin - 10001);
  const RGB cloth = Hex(kCloth[v % 8]);
  cairo_save(cr);
  cairo_scale(cr, W / 96.0, H / 96.0);
  switch (piece) {
    case 0: Headgear(cr, 48, 60, 34, v); break;
    case 1:
      // Expression and mask use the same centre and radius, which Mask relies on to find the eyes.
      Face(cr, 48, 48, 32, v % 3);
      Mask(cr, 48, 48, 32, v);
      break;
    case 2: Tunic(cr, 48, 12, 64, 72, cloth); break;
    case 3:
      // Two short legs from one outline: the corner at (48, 50) is the notch between them.
      Polygon(cr, {22.0, 22.0, 74.0, 22.0, 82.0, 72.0, 52.0, 72.0, 48.0, 50.0, 44.0, 72.0, 14.0, 72.0});
      FillGradientOutline(cr, 22, 72, Darken(cloth, 0.15), Darken(cloth, 0.4), Darken(cloth, 0.7), 2.5);
      break;
    // The back arm is drawn darker than the front one, so the two can be told apart when they
    // overlap.
    case 4: case 6: Limb(cr, 48, 48, 24, 60, piece == 4 ? Darken(cloth, 0.15) : cloth); break;
    case 5: case 7:
      Limb(cr, 48, 44, 20, 56, kSkin);
      // The glove is painted over the lower end of the forearm, which reaches y = 72.
      Circle(cr, 48, 74, 11);
      FillOutline(cr, Hex(0x795548), Hex(0x3E2723), 2);
      break;
    case 8: case 9:
      Limb(cr, 48, 40, 24, 60, Hex(piece == 8 ? 0x4E342E : 0x5D4037));
      // The boot is wider than the leg and extends 8 past it on the right but only 2 on the left,
      // so the toe points forwards.
      RoundRect(cr, 34, 66, 34, 18, 7);
      FillOutline(cr, Hex(0x3E2723), Hex(0x1B0F0A), 2);
      break;
    // Piece 10 comes here, and so does any number without a case of its own.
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
  // The plume is painted before the helmet, whose dome then covers its foot.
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
  // Drawn after the restore, so position and size are in sprite pixels and follow W and H
  // directly. Only the last two digits are shown: number 103 is labelled 3.
  Label(cr, std::to_string(LastNumber(s.name) % 100), W * 0.78, H * 0.8, H * 0.2, {1, 1, 1, 1}, Hex(0x3E2723));
}

void DrawSlot(cairo_t* cr, const Sprite& s, double W, double H) {
  // "qqqUIs05_<n>": the icons of the ally-upgrade slots, a symbol each.
  static const char* kSymbols[] = {"Sword", "Shield", "Heart", "Bolt", "Timer", "Star",
                                   "Skull", "Bow", "Arrow", "Wing", "Gem", "Crown"};
  const int n = LastNumber(s.name);
  // Slot 6 takes the first symbol, 7 the second, and 18 starts over. The distance counts in both
  // directions, so 5 gives the same icon as 7. The 12 has to equal the number of symbols in the
  // table.
  const int i = std::abs(n - 6) % 12;
  // Symbols are 30 degrees of hue apart, so the twelve use the whole circle once; Hsv wraps what
  // passes 360, such as 530 to 170 for the last.
  Tile(cr, W, H, Hsv(200 + i * 30.0, 0.45, 0.75));
  IconSymbol(cr, kSymbols[i], W / 2, H / 2, std::min(W, H) * 0.62);
}

}  // namespace engine::art
