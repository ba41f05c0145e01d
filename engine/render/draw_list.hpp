#pragma once
// What the game's visible objects hand to the renderer each frame: sprites, solid quads, lines and
// texts, in world space (through the camera) or in screen space (canvas pixels, origin bottom-left).
// Producers (sprite renderers, the UI, particles, floating texts) add commands; the renderer sorts
// and draws them with SDL, or only keeps them when headless (tests read them).
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Sprite;

enum class DrawSpace { World, Screen };

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Sorting: commands are drawn by (space: world first, then screen), sorting layer index, order in
// layer, then (world space only) depth, farther first, then submission order.
struct SortKey {
  int layer = 0;  // sorting layer index (see SortingLayers)
  int order = 0;  // order in layer
};

struct QuadCommand {
  const Sprite* sprite = nullptr;  // null: a solid quad of `color`
  Vec2 center;                     // world units or screen pixels
  Vec2 size;                       // full width and height, same units
  float rotation = 0;              // degrees, counter-clockwise
  Color color = Color::white();
  bool flipX = false, flipY = false;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;  // 0..1, with fill != None
  // Fill from the right / top instead of left / bottom (radial: anticlockwise from the top instead
  // of clockwise), in the quad's own frame before flipX / flipY mirror it.
  bool fillFromEnd = false;
  bool clip = false;         // clip to clipRect (same space)
  Rect clipRect;
  // Nine-slice drawing of a sprite with a border: the size of one sprite pixel in the quad's units
  // (along its own x and y). The border keeps that size (corners unscaled, edges stretched along
  // their length, all shrunk alike where the quad is smaller than two borders) and the middle
  // stretches. Zero, or a sprite without a border: the sprite is stretched whole. No fills.
  Vec2 slicePixel;
  bool sliceCenter = true;  // false: the middle is left out (a frame around what it holds)
};

struct LineCommand {
  std::vector<Vec2> points;
  float width = 0.05f;
  Color color = Color::white();
  bool dotted = false;  // drawn as dots spaced by `dotSpacing`
  float dotSpacing = 0.3f;
};

struct TextCommand {
  std::string text;  // UTF-8; may hold <color=#RRGGBB>…</color> tags
  Rect box;          // the area the text is laid out in (same units as the space)
  float fontSize = 24;  // pixels in screen space, world units * 100 in world space
  Color color = Color::white();
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
  bool richText = true;
  bool bold = false;
  bool clip = false;
  Rect clipRect;
  float rotation = 0;
  // An outline around each glyph and a drop shadow (same units as fontSize; 0: none).
  float outlineWidth = 0;
  Color outlineColor = Color::black();
  Vec2 shadowOffset;
  Color shadowColor{0, 0, 0, 0.5f};
};

struct DrawCommand {
  enum class Kind { Quad, Line, Text } kind = Kind::Quad;
  DrawSpace space = DrawSpace::World;
  SortKey sort;
  QuadCommand quad;
  LineCommand line;
  TextCommand text;
  unsigned long long sequence = 0;  // submission order
  float depth = 0;  // world z; within equal sort keys a larger z (farther from the camera) is drawn first
};

class DrawList {
 public:
  void Quad(DrawSpace space, SortKey sort, QuadCommand q, float depth = 0) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.space = space;
    c.sort = sort;
    c.depth = depth;
    c.quad = std::move(q);
    Push(std::move(c));
  }
  void Line(DrawSpace space, SortKey sort, LineCommand l, float depth = 0) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Line;
    c.space = space;
    c.sort = sort;
    c.depth = depth;
    c.line = std::move(l);
    Push(std::move(c));
  }
  void Text(DrawSpace space, SortKey sort, TextCommand t, float depth = 0) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.space = space;
    c.sort = sort;
    c.depth = depth;
    c.text = std::move(t);
    Push(std::move(c));
  }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  size_t size() const { return commands_.size(); }
  void Clear() { commands_.clear(); next_ = 0; }

 private:
  void Push(DrawCommand c) {
    c.sequence = next_++;
    commands_.push_back(std::move(c));
  }
  std::vector<DrawCommand> commands_;
  unsigned long long next_ = 0;
};

// Producers of draw commands: every live one is asked once per frame, during the drawing phase.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(DrawList& list) = 0;
};

}  // namespace engine
