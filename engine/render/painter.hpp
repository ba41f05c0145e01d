#pragma once
// What the renderer draws sorted commands with (engine-internal). Two painters exist: one that
// draws through an SDL renderer (GPU renderers), and one that composes into a pixel buffer with
// pixman (SDL's software renderer, and off-screen canvases) — SDL's software blitters are several
// times slower at blending many tinted sprites than pixman's SIMD paths.
#include <cmath>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/screen.hpp"

namespace engine {

class Painter {
 public:
  virtual ~Painter() = default;
  virtual void BeginFrame(Color clear) = 0;
  // False when the command was culled (nothing of it lies on the canvas) or empty.
  virtual bool Draw(const DrawCommand& c, const CameraView& cam) = 0;
  virtual void EndFrame() = 0;
  virtual int textureCount() const = 0;
  virtual int glyphCount() const = 0;
  virtual int texturesMadeThisFrame() const = 0;
};

namespace paint {

constexpr float kW = Screen::kLogicalWidth;
constexpr float kH = Screen::kLogicalHeight;
constexpr int kMaxTexture = 2048;
constexpr long long kEvictAfterFrames = 300;

// Canvas pixels (origin top-left, y down) of a point in a space.
inline Vec2 ToTarget(Vec2 p, DrawSpace space, const CameraView& cam) {
  if (space == DrawSpace::World) {
    const Vec3 s = cam.WorldToScreenPoint({p.x, p.y, 0});
    return {s.x, kH - s.y};
  }
  return {p.x, kH - p.y};
}

inline float UnitScale(DrawSpace space, const CameraView& cam) {
  return space == DrawSpace::World ? cam.pixelsPerUnit() : 1.f;
}

// Quarter-octave steps, for sizes that change every frame (an object scaling in).
inline int Bucket(int n) {
  if (n <= 16) return n;
  const double e = std::round(std::log2(static_cast<double>(n)) * 4) / 4;
  return static_cast<int>(std::lround(std::exp2(e)));
}

// Rotates a y-up offset by an angle (cos, sin; counter-clockwise) and maps it to canvas pixels about `c`.
inline Vec2 Place(Vec2 c, float ox, float oy, float cs, float sn) {
  return {c.x + ox * cs - oy * sn, c.y - (ox * sn + oy * cs)};
}

// The outline of a quad's visible part in its own frame (u, v in -0.5..0.5, v up) as a fan
// around its first point: the whole quad, a bar fill or a radial fill (from the top, clockwise;
// anticlockwise with fillFromEnd), mirrored by flipX / flipY.
std::vector<Vec2> QuadFan(const QuadCommand& q);

// The pieces of a sliced quad (QuadCommand::slicePixel): its sprite painted once at a size set by
// the pixel scale (not by the quad's size) and cut into up to nine parts, each drawn stretched
// over its place in the quad. Both painters draw a sliced quad from this.
struct SlicePiece {
  float x0, y0, x1, y1;  // where it goes: canvas pixels from the quad's top-left corner, y down
  float u0, v0, u1, v1;  // what it shows: pixels of the picture from its top-left corner
};
struct SliceLayout {
  int pictureW = 0, pictureH = 0;  // the size to paint the sprite at (mirrored as the quad is)
  SlicePiece pieces[9];
  int count = 0;
};
// The pieces of quad `q`, drawn w×h canvas pixels with its centre at `ctr` (canvas pixels), `k`
// canvas pixels per unit of its space; false when it is not sliced (no sprite, no border or no
// pixel scale: draw it whole). Piece edges of an unturned quad fall on whole canvas pixels, and
// its corners keep exactly the picture's pixels unless the quad is smaller than two borders.
bool SliceQuad(const QuadCommand& q, Vec2 ctr, float w, float h, float k, SliceLayout& out);

}  // namespace paint
}  // namespace engine
