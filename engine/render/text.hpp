#pragma once
// Text: one face found through fontconfig (Nanum Gothic for Hangul and Latin, else any face with
// Hangul), laid out in pixels with word wrapping, alignment in a box, line breaks and rich-text
// colour runs. Works without a window: the UI measures texts headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/draw_list.hpp"

struct _TTF_Font;

namespace engine {

struct TextStyle {
  float fontSize = 24;  // pixels
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;     // wrap at the box width (a box width of 0 never wraps)
  bool richText = true;
  bool bold = false;
  Color color = Color::white();
  float lineSpacing = 1;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  float x = 0;    // pen position, pixels from the box's left edge
  float top = 0;  // top of the line, pixels below the box's top edge
  Color color;
  bool bold = false;
  bool colored = false;  // coloured by a tag
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  int pixelSize = 0;       // the face size used
  float width = 0;         // widest line
  float height = 0;        // all lines
  float lineHeight = 0;
  int lineCount = 0;
  float originX = 0, originY = 0;  // top-left of the laid-out block inside the box
};

struct GlyphMetrics {
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  bool provided = false;
};

class TextRenderer {
 public:
  static TextRenderer& Get();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // True when a font face was found and opened.
  bool available();
  // The face file in use (empty when none).
  const std::string& fontPath();
  // Whether the face draws this character (false for a missing glyph or no face).
  bool HasGlyph(char32_t cp);

  // Lays a text out in a box of `boxSize` pixels; glyph positions are relative to the box's
  // top-left corner (y down). A zero box width or height aligns about that edge.
  TextLayout Layout(std::string_view text, const TextStyle& style, Vec2 boxSize);
  // Width and height of a text at a size, wrapped at maxWidth when it is above 0.
  Vec2 Measure(std::string_view text, float fontSize, float maxWidth = 0, bool richText = true, bool bold = false);

  // The face at a pixel size (bold, with an outline of `outline` pixels), or null.
  _TTF_Font* Face(int pixelSize, bool bold, int outline = 0);
  const GlyphMetrics& Metrics(int pixelSize, bool bold, char32_t cp);
  static int PixelSize(float fontSize);

 private:
  TextRenderer();
  ~TextRenderer();
  TextLayout LayoutUncached(std::string_view text, const TextStyle& style, Vec2 boxSize);
  struct Impl;
  Impl* impl_;
};

// Shorthand for the UI: TextRenderer::Get().Measure(...).
Vec2 MeasureText(std::string_view text, float fontSize, float maxWidth = 0, bool richText = true);

// Decodes one UTF-8 character at text[i] and advances i (invalid bytes give U+FFFD).
char32_t DecodeUtf8(std::string_view text, size_t& i);

}  // namespace engine
