#pragma once
// A text label: UTF-8 (Korean included), optional <color=#RRGGBB> tags, laid out in its rectangle.
// Texts do not take pointer hits unless raycastTarget is set, so labels never hide what is under
// them.
#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"

namespace engine {

using TextAnchor = TextAlign;
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Measures a text (tags already removed): width and height in font pixels for a font size,
// wrapping at `wrapWidth` when it is above 0.
using TextMeasure = std::function<Vec2(std::string_view text, float fontSize, bool bold, float wrapWidth)>;

class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;

  // Size the text wants: unwrapped width; height at the current width when wrapping.
  float preferredWidth() const;
  float preferredHeight() const;

  void Paint(const GraphicPaint& p, Vec2 offset, const Color* effectColor) const override;
  float LayoutMin(int axis) const override { (void)axis; return 0; }
  float LayoutPreferred(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }

  // The renderer may install real font metrics; the default estimates from character counts.
  static void SetMeasure(TextMeasure measure);
  // The installed measure (empty: the estimate).
  static TextMeasure GetMeasure();
  // Counts SetMeasure calls (the sizes of every text may change with one).
  static unsigned long long measureEpoch();
  static Vec2 Measure(std::string_view text, float fontSize, bool bold, float wrapWidth);
  // Black or white, whichever differs more from `c` (relative luminance), at `alpha`.
  static Color ContrastingOf(Color c, float alpha);
  // The text with each run (its own colour, or `base` outside colour tags) coloured
  // ContrastingOf(run colour, effect.a): the copy a contrasting rim draws.
  static std::string ContrastRuns(std::string_view s, Color base, Color effect);
  // The text without rich-text tags.
  static std::string StripTags(std::string_view text);

 private:
  // The last measure, kept while nothing it depends on changes (layout asks for it often).
  struct MeasureMemo {
    bool valid = false;
    std::string text;
    int fontSize = 0;
    bool bold = false, richText = false;
    float wrap = 0;
    unsigned long long epoch = 0;
    Vec2 size;
  };
  Vec2 MeasureMemoized(MeasureMemo& memo, float wrap) const;
  mutable MeasureMemo widthMemo_, heightMemo_;
  // The last contrasting-rim copy (ContrastRuns), kept while the text, its colour and the rim's
  // alpha stay: every copy of the rim on every frame draws the same string.
  struct RimMemo {
    bool valid = false;
    std::string text;
    Color base;
    float alpha = 0;
    std::string runs;
  };
  const std::string& ContrastRunsMemoized(float alpha) const;
  mutable RimMemo rimMemo_;
};

}  // namespace engine
