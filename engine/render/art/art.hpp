#pragma once
// Helpers shared by the sprite drawers: colours, shapes, gradients and labels on cairo.
// Every drawer paints in its sprite's own pixel size (the context is already scaled).
#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.hpp"

namespace engine::art {

struct RGB {
  double r = 1, g = 1, b = 1, a = 1;
};

RGB Hex(uint32_t rgb, double a = 1);
RGB Mix(RGB a, RGB b, double t);
inline RGB Lighten(RGB c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
inline RGB Darken(RGB c, double t) { return Mix(c, {0, 0, 0, c.a}, t); }
inline RGB Alpha(RGB c, double a) { return {c.r, c.g, c.b, a}; }
RGB Hsv(double hueDegrees, double s, double v);

void Set(cairo_t* cr, RGB c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg = -90);
void Polygon(cairo_t* cr, std::initializer_list<double> xy);

// Fills the current path with a fill colour and strokes it with an outline (width 0: no outline).
void FillOutline(cairo_t* cr, RGB fill, RGB line, double width);
// Sets a vertical or radial gradient as the source.
void VGradient(cairo_t* cr, double y0, double y1, RGB top, RGB bottom);
void LGradient(cairo_t* cr, double x0, double y0, double x1, double y1, RGB from, RGB to);
void RGradient(cairo_t* cr, double cx, double cy, double r, RGB inner, RGB outer);
void FillGradientOutline(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, RGB line, double width);
// A soft round glow.
void Glow(cairo_t* cr, double cx, double cy, double r, RGB c);
// A glossy highlight over the upper part of a round shape.
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.35);
// Centred text with an optional outline (outline.a 0: none).
void Label(cairo_t* cr, std::string_view text, double cx, double cy, double size, RGB fill, RGB outline = {0, 0, 0, 0});
// A rounded tile background: the base of icons and labelled tiles.
void Tile(cairo_t* cr, double W, double H, RGB base);

// Numbers in a name ("Arrows1_3" -> {1, 3}); the last one, or a fallback.
std::vector<int> Numbers(std::string_view name);
int LastNumber(std::string_view name, int fallback = 0);
uint32_t Hash(std::string_view s);
bool StartsWith(std::string_view s, std::string_view p);

// Colours that the sprite families share.
RGB GradeColor(int grade);    // Normal .. GOD
RGB ElementColor(int element);  // Fire .. Wind, None
void ElementSymbol(cairo_t* cr, int element, double cx, double cy, double r, RGB color);
void ArrowShape(cairo_t* cr, int level, double cx, double cy, double length, double angleDeg);
void BowShape(cairo_t* cr, int grade, int variant, double x, double y, double w, double h);

// Drawers, by family.
using Drawer = void (*)(cairo_t*, const Sprite&, double W, double H);
void DrawArrow(cairo_t*, const Sprite&, double, double);
void DrawBow(cairo_t*, const Sprite&, double, double);
void DrawElement(cairo_t*, const Sprite&, double, double);
void DrawProjectile(cairo_t*, const Sprite&, double, double);
void DrawEnemy(cairo_t*, const Sprite&, double, double);
void DrawBoss(cairo_t*, const Sprite&, double, double);
void DrawBossIcon(cairo_t*, const Sprite&, double, double);
void DrawPet(cairo_t*, const Sprite&, double, double);
void DrawWraith(cairo_t*, const Sprite&, double, double);
void DrawGhost(cairo_t*, const Sprite&, double, double);
void DrawArcher(cairo_t*, const Sprite&, double, double);
void DrawSkinIcon(cairo_t*, const Sprite&, double, double);
void DrawCostume(cairo_t*, const Sprite&, double, double);
void DrawChampion(cairo_t*, const Sprite&, double, double);
void DrawSlot(cairo_t*, const Sprite&, double, double);
void DrawMap(cairo_t*, const Sprite&, double, double);
void DrawBattle(cairo_t*, const Sprite&, double, double);
void DrawEffect(cairo_t*, const Sprite&, double, double);
void DrawUi(cairo_t*, const Sprite&, double, double);
void DrawIcon(cairo_t*, const Sprite&, double, double);
void DrawChest(cairo_t*, const Sprite&, double, double);
void DrawTile(cairo_t*, const Sprite&, double, double);
void DrawBuiltin(cairo_t*, const Sprite&, double, double);
// An icon symbol by name inside a box; false when the name is not a known symbol.
bool IconSymbol(cairo_t* cr, std::string_view name, double cx, double cy, double size);

}  // namespace engine::art
