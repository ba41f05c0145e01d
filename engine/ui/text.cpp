/*
 * Measures text for layout and turns it into draw commands, with support for rich text tags and
 * for shadow, outline and contrasting rim copies. Sizes come from an installed measuring function
 * or, without one, from an estimate by character class. Measurements and rim strings are memoized
 * against the fields they depend on, and replacing the measuring function advances an epoch that
 * makes the stored sizes stale. Paint places the box, picks the string and colour for the pass and
 * hands over one command.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "engine/render/rich_text.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

TextMeasure& MeasureFn() {
  // Created on first use, so it is ready even if another file's static initializer installs a
  // function.
  static TextMeasure fn;
  return fn;
}

// Decodes one UTF-8 code point at s[i] and advances i (a stray byte counts as one character).
unsigned NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the number of bytes that follow: 0xE2 begins with 1110, so
  // two.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
  unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
  ++i;
  // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The size check ends a
  // sequence cut off by the end of the string.
  for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
  return cp;
}

// Widths are fractions of the font size.
float Advance(unsigned cp) {
  if (cp == ' ') return 0.28f;
  if (cp < 0x80) return 0.55f;
  if (cp >= 0x1100) return 1.0f;  // Hangul, CJK and wide symbols
  return 0.6f;
}

// An estimate from character classes, for when the renderer gives no metrics.
Vec2 EstimateSize(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  float widest = 0, line = 0;
  int lines = 1;
  float boldFactor = bold ? 1.05f : 1.f;
  for (size_t i = 0; i < text.size();) {
    unsigned cp = NextCodePoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    float w = Advance(cp) * fontSize * boldFactor;
    // Breaks before the character that would overflow, at any character and not only at spaces.
    // Requiring line > 0 puts at least one character on a line, even if it is wider than the wrap
    // width.
    if (wrapWidth > 0 && line > 0 && line + w > wrapWidth) {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
    }
    line += w;
  }
  widest = std::max(widest, line);
  // Two lines at size 20 are 2 * 20 * 1.15 = 46 high.
  return {widest, static_cast<float>(lines) * fontSize * 1.15f};
}

bool StartsTag(std::string_view s, size_t i, std::string_view name, size_t* end) {
  // <name>, <name=...>, </name>
  size_t j = i + 1;
  if (j < s.size() && s[j] == '/') ++j;
  // The caller passes an i inside s, so j is at most s.size() here and substr does not throw.
  if (s.substr(j, name.size()) != name) return false;
  j += name.size();
  if (j >= s.size()) return false;
  if (s[j] == '=') {
    size_t close = s.find('>', j);
    if (close == std::string_view::npos) return false;
    *end = close + 1;
    return true;
  }
  // The name must end here, so "b" matches <b> but not <br>. end is written only when a tag is
  // found.
  if (s[j] != '>') return false;
  *end = j + 1;
  return true;
}

}  // namespace

Text::Text() {
  // Labels do not take pointer hits unless this is switched back on.
  raycastTarget = false;
  color = {50 / 255.f, 50 / 255.f, 50 / 255.f, 1};
}

namespace {
unsigned long long g_measureEpoch = 1;
}

void Text::SetMeasure(TextMeasure measure) {
  MeasureFn() = std::move(measure);
  // Sizes measured by the previous function no longer match the epoch and are measured again on
  // the next request.
  ++g_measureEpoch;
}

unsigned long long Text::measureEpoch() { return g_measureEpoch; }

TextMeasure Text::GetMeasure() { return MeasureFn(); }

Vec2 Text::Measure(std::string_view text, float fontSize, bool bold, float wrapWidth) {
  if (MeasureFn()) return MeasureFn()(text, fontSize, bold, wrapWidth);
  return EstimateSize(text, fontSize, bold, wrapWidth);
}

namespace {
std::string RemoveTags(std::string_view s, std::initializer_list<std::string_view> kTags) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Only the listed tags are dropped; any other '<' is copied as ordinary text.
    if (s[i] == '<') {
      size_t end = 0;
      bool tag = false;
      for (auto name : kTags)
        if (StartsTag(s, i, name, &end)) {
          tag = true;
          break;
        }
      if (tag) {
        i = end;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}
}  // namespace

namespace {
// Undoes the sRGB curve, since luminance has to be summed from linear channels.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
}  // namespace

Color Text::ContrastingOf(Color c, float alpha) {
  const float l = Luminance(c);
  // Compares the WCAG contrast ratios against black and against white. Grey 0.5 has a luminance of
  // about 0.214, giving 5.28 for black and 3.98 for white, so black is chosen.
  const bool black = (l + 0.05f) / 0.05f >= 1.05f / (l + 0.05f);
  return black ? Color{0, 0, 0, alpha} : Color{1, 1, 1, alpha};
}

// Rebuilds the string with each run wrapped in its own black or white colour tag. Only the alpha
// of effect is used.
std::string Text::ContrastRuns(std::string_view s, Color base, Color effect) {
  std::string out;
  // A full tag takes 17 characters and the terminator.
  char tag[24];
  for (const TextRun& r : ParseRichText(s, base, false, true)) {
    const Color c = ContrastingOf(r.color, effect.a);
    std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X%02X>", static_cast<unsigned>(std::lround(c.r * 255)),
                  static_cast<unsigned>(std::lround(c.g * 255)), static_cast<unsigned>(std::lround(c.b * 255)),
                  static_cast<unsigned>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255)));
    out += tag;
    out += r.text;
    out += "</color>";
  }
  return out;
}

const std::string& Text::ContrastRunsMemoized(float alpha) const {
  RimMemo& m = rimMemo_;
  // The base colour belongs to the key because runs without a colour tag take their contrast from
  // it.
  if (!m.valid || m.text != text || m.alpha != alpha || !(m.base == color)) {
    m.runs = ContrastRuns(text, color, Color{0, 0, 0, alpha});
    m.text = text;
    m.base = color;
    m.alpha = alpha;
    m.valid = true;
  }
  return m.runs;
}

std::string Text::StripTags(std::string_view s) { return RemoveTags(s, {"color", "b", "i", "size", "material", "quad"}); }

Vec2 Text::MeasureMemoized(MeasureMemo& m, float wrap) const {
  bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  // The text is compared last, so a cheaper mismatch avoids the string comparison.
  if (m.valid && m.fontSize == fontSize && m.bold == bold && m.richText == richText && m.wrap == wrap &&
      m.epoch == g_measureEpoch && m.text == text)
    return m.size;
  std::string plain = richText ? StripTags(text) : text;
  m.size = Measure(plain, static_cast<float>(fontSize), bold, wrap);
  m.valid = true;
  m.text = text;
  m.fontSize = fontSize;
  m.bold = bold;
  m.richText = richText;
  m.wrap = wrap;
  m.epoch = g_measureEpoch;
  return m.size;
}

// A wrap of 0 measures unwrapped lines. Width and height have separate memos, so asking for both
// in turn does not make them evict each other.
float Text::preferredWidth() const { return MeasureMemoized(widthMemo_, 0).x; }

float Text::preferredHeight() const {
  // Wrapped height depends on the current width of the rect, so the width must be settled before
  // this is asked.
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform()->rect().width : 0;
  return MeasureMemoized(heightMemo_, wrap > 0 ? wrap : 0).y * lineSpacing;
}

void Text::Paint(const GraphicPaint& p, Vec2 offset, const Color* effectColor) const {
  if (text.empty()) return;
  Rect r = rectTransform()->rect();
  // The offset is added in local space, so it turns and scales with the text.
  r.x += offset.x;
  r.y += offset.y;
  QuadCommand placed;
  ui_detail::PlaceQuad(p.m, r, placed);
  TextCommand t;
  // A shadow or outline copy is one colour: its colour tags go. A contrasting rim instead gives
  // each run black or white by the run's own colour.
  t.text = effectColor && richText ? (p.contrastRim ? ContrastRunsMemoized(effectColor->a) : RemoveTags(text, {"color"})) : text;
  t.box = {placed.center.x - placed.size.x / 2, placed.center.y - placed.size.y / 2, placed.size.x, placed.size.y};
  // Mirrored texts are drawn unmirrored: a flipped label is never wanted.
  t.rotation = placed.rotation;
  // The length of the transformed y axis is the vertical scale whatever the rotation: c = 3 and d
  // = 4 give 5.
  float yScale = Vec2{p.m.c, p.m.d}.magnitude();
  t.fontSize = static_cast<float>(fontSize) * yScale * p.fontScale;
  // An effect colour is used as it stands, without p.alpha being applied here; only the main pass
  // goes through PaintColor.
  t.color = effectColor ? (p.contrastRim ? ContrastingOf(color, effectColor->a) : *effectColor) : PaintColor(p.alpha);
  t.align = alignment;
  t.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  t.richText = richText;
  t.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  t.clip = p.clip;
  t.clipRect = p.clipRect;
  p.list->Text(p.space, p.sort, std::move(t), p.depth);
}

}  // namespace engine
