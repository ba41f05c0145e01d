/*
 * Finds a font file through fontconfig, opens it with SDL_ttf at the sizes asked for, and lays
 * UTF-8 text out as positioned glyphs. Layout is the cached way in: on a miss it calls
 * LayoutUncached, which decodes the text, adds up advances from Metrics, breaks lines and aligns
 * them. Measure runs through the same path and keeps just the size. Faces, glyph metrics and
 * layouts are cached in the one Impl without locking, so calls must not overlap between threads.
 */
#include "engine/render/text.hpp"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/render/rich_text.hpp"

namespace engine {
namespace {

constexpr char32_t kProbeHangul = 0xAC00;  // 가

// A face file that fontconfig matches for `pattern`, if it has the character `need`.
std::string MatchFont(const char* pattern, char32_t need, bool requireFamily) {
  std::string out;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return out;
  // Both substitutions must run before the sort, which expects a completed pattern. The sort
  // returns candidates from best to worst, and the loop keeps the first that passes every test.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
  FcChar8* wantFamily = nullptr;
  // This points into pat rather than at a copy, so pat has to live until the loop is done.
  FcPatternGetString(pat, FC_FAMILY, 0, &wantFamily);
  if (set) {
    for (int i = 0; i < set->nfont && out.empty(); ++i) {
      FcPattern* f = set->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* cs = nullptr;
      if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (need && (FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, need)))
        continue;
      // Fontconfig offers other families when the wanted one is not installed, so the name is
      // compared here. A font may list several family names, and one match is enough.
      if (requireFamily && wantFamily) {
        FcChar8* fam = nullptr;
        bool same = false;
        for (int k = 0; FcPatternGetString(f, FC_FAMILY, k, &fam) == FcResultMatch; ++k)
          if (FcStrCmpIgnoreCase(fam, wantFamily) == 0) same = true;
        if (!same) continue;
      }
      // Copied because the file name belongs to the font set, which is destroyed below.
      std::string path = reinterpret_cast<const char*>(file);
      // TrueType/OpenType only: SDL_ttf cannot read bitmap formats.
      if (path.size() > 4) {
        std::string ext = path.substr(path.size() - 4);
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") out = path;
      }
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pat);
  return out;
}

// The characters where a line may wrap; they take up width but get no glyph. 0x3000 is the
// full-width ideographic space. A no-break space is not among them, so it holds its words
// together.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

struct TextRenderer::Impl {
  bool initialised = false;
  bool ttfOk = false;
  std::string regularPath, boldPath;
  bool hangul = false;
  // (size, bold, outline) -> face
  std::map<std::tuple<int, bool, int>, TTF_Font*> faces;
  std::unordered_map<uint64_t, GlyphMetrics> metrics;
  // Layouts by text and style (colours apart): texts mostly stay the same from frame to frame.
  std::unordered_map<std::string, TextLayout> layouts;
  GlyphMetrics none;
  bool warnedNoFont = false;

  void Init() {
    if (initialised) return;
    // Set before the work, so a failed start is not tried and logged again on each call.
    initialised = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      LogError("Text: SDL_ttf could not start: {}", TTF_GetError());
      return;
    }
    ttfOk = true;
    FcInit();
    // Tries NanumGothic by name, then a Korean face with Hangul, then any sans-serif. The bold
    // file is looked up for the first choice alone; the others get a synthesised bold in Face.
    regularPath = MatchFont("NanumGothic", kProbeHangul, true);
    if (!regularPath.empty()) {
      boldPath = MatchFont("NanumGothic:bold", kProbeHangul, true);
      hangul = true;
    } else {
      regularPath = MatchFont(":lang=ko", kProbeHangul, false);
      if (!regularPath.empty()) {
        hangul = true;
        LogWarn("Text: NanumGothic not found; using {} for Hangul", regularPath);
      } else {
        regularPath = MatchFont("sans-serif", 0, false);
        if (regularPath.empty())
          LogError("Text: no font face found through fontconfig; texts are measured roughly and not drawn");
        else
          LogError("Text: no font with Hangul found (install fonts-nanum); Korean text shows boxes. Using {}", regularPath);
      }
    }
    if (!regularPath.empty()) LogDebug("Text: face {}", regularPath);
  }

  TTF_Font* Face(int px, bool bold, int outline) {
    Init();
    if (!ttfOk || regularPath.empty()) return nullptr;
    auto key = std::make_tuple(px, bold, outline);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    const bool boldFile = bold && !boldPath.empty();
    TTF_Font* f = TTF_OpenFont((boldFile ? boldPath : regularPath).c_str(), px);
    if (!f) {
      LogError("Text: could not open {} at {} px: {}", regularPath, px, TTF_GetError());
    } else {
      if (bold && !boldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      if (outline > 0) TTF_SetFontOutline(f, outline);
      TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failed open is stored as null too, so it is logged once per size, weight and outline
    // instead of at each request.
    faces[key] = f;
    return f;
  }
};

TextRenderer& TextRenderer::Get() {
  static TextRenderer* r = new TextRenderer();  // lives as long as the process
  return *r;
}

TextRenderer::TextRenderer() : impl_(new Impl) {}
TextRenderer::~TextRenderer() { delete impl_; }

bool TextRenderer::available() { return Face(24, false) != nullptr; }

const std::string& TextRenderer::fontPath() {
  impl_->Init();
  return impl_->regularPath;
}

// Coverage does not depend on size, so the size 24 is just a probe.
bool TextRenderer::HasGlyph(char32_t cp) {
  TTF_Font* f = Face(24, false);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

_TTF_Font* TextRenderer::Face(int pixelSize, bool bold, int outline) {
  return impl_->Face(pixelSize, bold, outline);
}

// Gives a whole size from 1 to 512: 0.3 becomes 1, 14.5 becomes 15 and 9000 becomes 512. The
// negated test also sends NaN to 1.
int TextRenderer::PixelSize(float fontSize) {
  if (!(fontSize > 0)) return 1;
  const int px = static_cast<int>(std::lround(std::min(fontSize, 512.f)));
  return px < 1 ? 1 : px;
}

const GlyphMetrics& TextRenderer::Metrics(int px, bool bold, char32_t cp) {
  // Packs the key as size from bit 40, bold at bit 32 and the code point in the low 32 bits, so
  // the three cannot overlap.
  const uint64_t key = (static_cast<uint64_t>(px) << 40) | (static_cast<uint64_t>(bold) << 32) | cp;
  auto it = impl_->metrics.find(key);
  if (it != impl_->metrics.end()) return it->second;
  GlyphMetrics m;
  TTF_Font* f = Face(px, bold);
  if (f) {
    m.provided = TTF_GlyphIsProvided32(f, cp) != 0;
    // On failure all fields go back to zero, including provided, so the character takes no width.
    if (TTF_GlyphMetrics32(f, cp, &m.minx, &m.maxx, &m.miny, &m.maxy, &m.advance) != 0) m = {};
  } else {
    // No face: a rough guess so that layouts still have sizes.
    const bool wide = cp >= 0x1100;
    // At size 20 a Hangul syllable counts as 20 wide and a Latin letter as 11. provided stays
    // false.
    m.advance = static_cast<int>(std::lround(px * (wide ? 1.0 : 0.55)));
    m.maxx = m.advance;
    m.maxy = static_cast<int>(px * 0.8);
  }
  // References into an unordered_map survive later insertions, so callers may hold one while
  // asking for other glyphs.
  return impl_->metrics.emplace(key, m).first->second;
}

// Needs i < s.size(). The lead byte gives the number of continuation bytes, and each of those adds
// six bits: ED 95 9C gives 0xD, 0x15 and 0x1C, which join to U+D55C.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The six payload bits of the byte k places on, or -1 when the text ends first or the byte is
  // not a continuation.
  auto cont = [&](size_t k) -> int {
    if (i + k >= s.size()) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) n = 1, cp = b0 & 0x1F;
  else if ((b0 & 0xF0) == 0xE0) n = 2, cp = b0 & 0x0F;
  else if ((b0 & 0xF8) == 0xF0) n = 3, cp = b0 & 0x07;
  else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= n; ++k) {
    const int c = cont(static_cast<size_t>(k));
    // Skips the lead byte alone, so the next valid character is not lost: E0 41 gives U+FFFD and
    // then 'A'.
    if (c < 0) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | static_cast<char32_t>(c);
  }
  i += static_cast<size_t>(n) + 1;
  return cp;
}

TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style, Vec2 boxSize) {
  // The cached layout is made in white; the text's colour goes on after.
  std::string key(text);
  // The key is the text, a separator and the raw bytes of the parameters. Any new style field that
  // affects positions must be added here, or texts that differ in it would share a layout.
  key.push_back('\x1f');
  // Box sizes are rounded to a quarter pixel, so widths of 100 and 100.1 share the layout made for
  // whichever came first. The three flags add up to a distinct number from 0 to 7.
  const float params[] = {static_cast<float>(PixelSize(style.fontSize)), static_cast<float>(style.align), style.lineSpacing,
                          std::round(boxSize.x * 4) / 4, std::round(boxSize.y * 4) / 4,
                          static_cast<float>(style.wrap * 1 + style.richText * 2 + style.bold * 4)};
  key.append(reinterpret_cast<const char*>(params), sizeof(params));
  auto it = impl_->layouts.find(key);
  if (it == impl_->layouts.end()) {
    // Drops everything at once to bound the memory. Callers hold copies, so no layout in use is
    // lost.
    if (impl_->layouts.size() > 4096) impl_->layouts.clear();
    TextStyle white = style;
    white.color = Color::white();
    it = impl_->layouts.emplace(std::move(key), LayoutUncached(text, white, boxSize)).first;
  }
  TextLayout out = it->second;
  // Recolours the copy, leaving the cached layout white. A tagged glyph keeps its own colour and
  // takes just the style's alpha, so fading a text fades its tagged parts as well.
  for (PlacedGlyph& g : out.glyphs)
    g.color = g.colored ? Color{g.color.r, g.color.g, g.color.b, g.color.a * style.color.a} : style.color;
  return out;
}

// Works in three passes: decode the runs into items with advances, cut the items into lines, then
// place each line by the alignment.
TextLayout TextRenderer::LayoutUncached(std::string_view text, const TextStyle& style, Vec2 boxSize) {
  TextLayout out;
  const int px = PixelSize(style.fontSize);
  out.pixelSize = px;
  TTF_Font* face = Face(px, style.bold);
  const float lineSkip = face ? static_cast<float>(TTF_FontLineSkip(face)) : std::ceil(px * 1.2f);
  out.lineHeight = lineSkip * (style.lineSpacing > 0 ? style.lineSpacing : 1);
  const float maxWidth = style.wrap && boxSize.x > 0 ? boxSize.x : 0;

  struct Item {
    char32_t cp;
    Color color;
    bool bold;
    bool colored;
    float advance;
  };
  std::vector<Item> items;
  items.reserve(text.size());
  for (const TextRun& run : ParseRichText(text, style.color, style.bold, style.richText)) {
    TTF_Font* f = run.bold == style.bold ? face : Face(px, run.bold);
    char32_t prev = 0;
    for (size_t i = 0; i < run.text.size();) {
      char32_t cp = DecodeUtf8(run.text, i);
      // Dropped so that "\r\n" counts as one break.
      if (cp == '\r') continue;
      float adv = 0;
      if (cp != '\n') {
        adv = static_cast<float>(Metrics(px, run.bold, cp).advance);
        if (f && prev) adv += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp));
      }
      // Kerning pairs do not reach across a line break, nor across runs, since prev starts at 0
      // for each run.
      prev = cp == '\n' ? 0 : cp;
      items.push_back({cp, run.color, run.bold, run.colored, adv});
    }
  }

  // Break into lines: at '\n', and at the box width after the last space (or, for a word wider
  // than the box, before the glyph that overflows).
  struct Line {
    size_t begin, end;  // items [begin, end)
    float width;
  };
  std::vector<Line> lines;
  size_t begin = 0;
  float width = 0;
  // SIZE_MAX means the current line has no space to break at yet.
  size_t lastSpace = SIZE_MAX;
  auto widthOf = [&](size_t b, size_t e) {
    float w = 0;
    size_t last = e;
    while (last > b && IsSpace(items[last - 1].cp)) --last;  // trailing spaces do not count
    for (size_t k = b; k < last; ++k) w += items[k].advance;
    return w;
  };
  // With a limit of 50 and advances of 10, "aaa bbb" overflows at the second b: the first line
  // becomes "aaa", 30 wide, and the next begins at the first b.
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& it = items[k];
    if (it.cp == '\n') {
      lines.push_back({begin, k, widthOf(begin, k)});
      begin = k + 1;
      width = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // Spaces may hang past the edge without causing a break. The test k > begin leaves at least
    // one item on each line, so a box narrower than a glyph still makes progress, and 0.01 absorbs
    // float error.
    if (maxWidth > 0 && !IsSpace(it.cp) && width + it.advance > maxWidth + 0.01f && k > begin) {
      if (lastSpace != SIZE_MAX && lastSpace >= begin) {
        lines.push_back({begin, lastSpace, widthOf(begin, lastSpace)});
        // The space at the break belongs to neither line.
        begin = lastSpace + 1;
      } else {
        lines.push_back({begin, k, widthOf(begin, k)});
        begin = k;
      }
      lastSpace = SIZE_MAX;
      width = 0;
      // Counts again the items before k that moved down to the new line.
      for (size_t j = begin; j < k; ++j) width += items[j].advance;
    }
    if (IsSpace(it.cp)) lastSpace = k;
    width += it.advance;
  }
  // Added even when there are no items, so an empty text has one line and lines.size() - 1 below
  // cannot wrap around.
  lines.push_back({begin, items.size(), widthOf(begin, items.size())});

  out.lineCount = static_cast<int>(lines.size());
  for (const Line& l : lines) out.width = std::max(out.width, l.width);
  // Line spacing applies between lines, not after the last: three lines with a skip of 20 and a
  // spacing of 1.5 are 2 * 30 + 20 = 80 high.
  out.height = out.lineHeight * static_cast<float>(lines.size() - 1) + lineSkip;

  int h = 1, v = 1;  // 0 left/upper, 1 centre/middle, 2 right/lower
  switch (style.align) {
    case TextAlign::UpperLeft: h = 0, v = 0; break;
    case TextAlign::UpperCenter: h = 1, v = 0; break;
    case TextAlign::UpperRight: h = 2, v = 0; break;
    case TextAlign::MiddleLeft: h = 0, v = 1; break;
    case TextAlign::MiddleCenter: h = 1, v = 1; break;
    case TextAlign::MiddleRight: h = 2, v = 1; break;
    case TextAlign::LowerLeft: h = 0, v = 2; break;
    case TextAlign::LowerCenter: h = 1, v = 2; break;
    case TextAlign::LowerRight: h = 2, v = 2; break;
  }
  // Goes negative for middle and lower alignment when the text is taller than the box, so it
  // spills out instead of being cut.
  const float top = v == 0 ? 0 : v == 1 ? (boxSize.y - out.height) / 2 : boxSize.y - out.height;
  out.originY = std::round(top);
  out.originX = h == 0 ? 0 : h == 1 ? (boxSize.x - out.width) / 2 : boxSize.x - out.width;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float x = h == 0 ? 0 : h == 1 ? (boxSize.x - l.width) / 2 : boxSize.x - l.width;
    // Advances are whole pixels, so rounding the start keeps each pen position in the line whole.
    x = std::round(x);
    const float y = out.originY + std::round(out.lineHeight * static_cast<float>(li));
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (!IsSpace(it.cp)) out.glyphs.push_back({it.cp, x, y, it.color, it.bold, it.colored});
      x += it.advance;
    }
  }
  return out;
}

// Upper-left alignment and zero height keep the cache key the same for repeated measurements of a
// text.
Vec2 TextRenderer::Measure(std::string_view text, float fontSize, float maxWidth, bool richText, bool bold) {
  TextStyle s;
  s.fontSize = fontSize;
  s.richText = richText;
  s.bold = bold;
  s.wrap = maxWidth > 0;
  s.align = TextAlign::UpperLeft;
  TextLayout l = Layout(text, s, {maxWidth, 0});
  return {l.width, l.height};
}

Vec2 MeasureText(std::string_view text, float fontSize, float maxWidth, bool richText) {
  return TextRenderer::Get().Measure(text, fontSize, maxWidth, richText);
}

}  // namespace engine
