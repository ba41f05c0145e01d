/*
 * Splits marked-up text into runs of a single style. ParseRichText scans for '<', lets ReadTag
 * classify what follows, and hands the text between recognised tags to Append, which merges
 * neighbours of equal style. Open colours form a stack and bold a depth count, so nested tags
 * return to the enclosing style when closed. StripRichText goes through the same parser, so both
 * agree on what counts as a tag.
 */
#include "engine/render/rich_text.hpp"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  Color color;
  bool bold;
  bool colored = false;
};

enum class TagKind { None, ColorOpen, ColorClose, BoldOpen, BoldClose };

// Reads a tag that starts at text[pos] == '<'; sets its length and value.
TagKind ReadTag(std::string_view text, size_t pos, size_t& length, Color& value) {
  const size_t close = text.find('>', pos + 1);
  if (close == std::string_view::npos) return TagKind::None;
  const std::string_view body = text.substr(pos + 1, close - pos - 1);
  // Set even when the tag turns out to be unknown, so it has meaning only if the result is not
  // None.
  length = close - pos + 1;
  if (body == "/color") return TagKind::ColorClose;
  if (body == "b") return TagKind::BoldOpen;
  if (body == "/b") return TagKind::BoldClose;
  constexpr std::string_view kColor = "color=";
  if (body.substr(0, kColor.size()) == kColor) {
    std::string_view v = body.substr(kColor.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, value)) return TagKind::ColorOpen;
  }
  return TagKind::None;
}

void Append(std::vector<TextRun>& runs, std::string_view piece, const Style& s) {
  if (piece.empty()) return;
  // Comparing colored too keeps a tagged span apart from plain text that happens to have the same
  // colour.
  if (!runs.empty() && runs.back().color == s.color && runs.back().bold == s.bold && runs.back().colored == s.colored) {
    runs.back().text.append(piece);
    return;
  }
  runs.push_back({std::string(piece), s.color, s.bold, s.colored});
}

}  // namespace

// Leaves out untouched on failure. "#FF8000" gives the bytes 255, 128, 0 and the default alpha
// 255, so about (1, 0.5, 0, 1).
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#') return false;
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = hi * 16 + lo;
  }
  out = {bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f};
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool bold, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    Append(runs, text, {base, bold});
    return runs;
  }
  std::vector<Color> colors;  // open colour tags
  int boldDepth = 0;
  auto current = [&]() -> Style {
    Style s{base, bold || boldDepth > 0};
    if (!colors.empty()) {
      const Color& c = colors.back();
      s.color = {c.r, c.g, c.b, c.a * base.a};
      s.colored = true;
    }
    return s;
  };
  size_t start = 0, pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      ++pos;
      continue;
    }
    size_t length = 0;
    Color value;
    const TagKind kind = ReadTag(text, pos, length, value);
    if (kind == TagKind::None) {
      // Moves one character and leaves start alone, so the '<' stays in the text. In "<<b>" the
      // first '<' fails as a tag and the second is then read as bold.
      ++pos;
      continue;
    }
    // The text before the tag must be added before the switch changes the style it was written
    // under.
    Append(runs, text.substr(start, pos - start), current());
    switch (kind) {
      case TagKind::ColorOpen: colors.push_back(value); break;
      case TagKind::ColorClose: if (!colors.empty()) colors.pop_back(); break;
      case TagKind::BoldOpen: ++boldDepth; break;
      case TagKind::BoldClose: if (boldDepth > 0) --boldDepth; break;
      case TagKind::None: break;
    }
    pos += length;
    start = pos;
  }
  // Adds the tail after the last tag; a tag left open applies to the end of the text.
  Append(runs, text.substr(start), current());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, Color::white())) out += r.text;
  return out;
}

}  // namespace engine
