#pragma once
// Rich text: <color=#RRGGBB>…</color> and <color=#RRGGBBAA>…</color> (nested), and <b>…</b>.
// A colour tag sets the red, green and blue of its span; its alpha multiplies the text's own
// alpha, so fading a text fades its coloured spans too. A closing tag with nothing open is
// dropped. Any other tag, or a colour tag with a malformed value, is shown as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct TextRun {
  std::string text;  // UTF-8, tags removed
  Color color;
  bool bold = false;
  bool colored = false;  // inside a colour tag (else it has the text's own colour)
  bool operator==(const TextRun&) const = default;
};

// Splits a text into runs of one style; adjacent runs of the same style are merged and empty runs
// are left out. With richText false the whole text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, bool bold = false, bool richText = true);

// The text without the tags that ParseRichText understands.
std::string StripRichText(std::string_view text);

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case) to a colour.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
