/*
 * Builds a catalogue of sprite records (name, folder, family, size, border) from CSV text and
 * answers lookups in it; nothing is painted here. Rules must be added before the names they
 * describe, because Add copies the matching rule's values into the new sprite and later rules
 * don't touch it. The library owns its sprites on the heap, so the pointers it hands out stay
 * valid as folders grow and until the library is destroyed. A separate fixed table serves the
 * built-in sprites.
 */
#include "engine/render/generated_sprites.hpp"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/data_root.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Rows of a CSV text (RFC 4180, via libcsv); the header row included.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text) {
  struct State {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
  } st;
  csv_parser p{};
  csv_init(&p, CSV_APPEND_NULL);
  // The callbacks capture nothing, so they convert to the plain function pointers libcsv takes;
  // the parse state reaches them through the data pointer.
  auto onField = [](void* s, size_t len, void* data) {
    static_cast<State*>(data)->row.emplace_back(static_cast<const char*>(s), len);
  };
  auto onRow = [](int, void* data) {
    auto* st = static_cast<State*>(data);
    st->rows.push_back(std::move(st->row));
    // A moved-from vector has unspecified contents, so it is cleared before the next row's fields
    // are appended.
    st->row.clear();
  };
  csv_parse(&p, text.data(), text.size(), onField, onRow, &st);
  // Delivers the last field and row when the text doesn't end with a line break; without it that
  // row would be lost.
  csv_fini(&p, onField, onRow, &st);
  csv_free(&p);
  return st.rows;
}

std::string Trim(std::string s) {
  // The unsigned char parameter matters: std::isspace is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Column index by header name, or -1.
int Column(const std::vector<std::string>& header, std::string_view name) {
  for (size_t i = 0; i < header.size(); ++i)
    if (Trim(header[i]) == name) return static_cast<int>(i);
  return -1;
}

std::string Cell(const std::vector<std::string>& row, int col) {
  // A missing column (-1) and a row that is too short both read as an empty cell, so callers can
  // ask for optional columns without checking.
  if (col < 0 || static_cast<size_t>(col) >= row.size()) return {};
  return Trim(row[static_cast<size_t>(col)]);
}

bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Parses a leading integer, so "96px" gives 96. Empty, non-numeric or overflowing text gives the
// fallback.
int ToInt(const std::string& s, int fallback) {
  try {
    return s.empty() ? fallback : std::stoi(s);
  } catch (...) {
    return fallback;
  }
}

}  // namespace

SpriteBorder ParseSpriteBorder(std::string_view cell, int w, int h, std::string_view where) {
  std::istringstream in{std::string(cell)};
  std::vector<float> v;
  std::string word;
  bool bad = false;
  while (in >> word) {
    try {
      size_t used = 0;
      const float f = std::stof(word, &used);
      // std::stof stops at the first character it can't use: "4px" yields 4 with one character
      // used out of three, so the word is rejected. The finite check rejects "nan" and "inf",
      // which it parses.
      if (used != word.size() || !std::isfinite(f)) bad = true;
      v.push_back(f);
    } catch (...) {
      bad = true;
    }
  }
  // A blank cell simply means no border and isn't worth a warning.
  if (v.empty() && !bad) return {};
  if (bad || (v.size() != 1 && v.size() != 4)) {
    LogWarn("Sprite border \"{}\" of {} is not one number or four (left bottom right top); no border", cell, where);
    return {};
  }
  if (v.size() == 1) v = {v[0], v[0], v[0], v[0]};
  SpriteBorder b;
  const float fw = static_cast<float>(std::max(w, 0)), fh = static_cast<float>(std::max(h, 0));
  // The left side is clamped first and the right gets only what remains: for width 10, a left of 6
  // and a right of 7 become 6 and 4. Bottom and top share the height in the same way. Negative
  // values become 0.
  b.left = std::clamp(v[0], 0.f, fw);
  b.right = std::clamp(v[2], 0.f, fw - b.left);
  b.bottom = std::clamp(v[1], 0.f, fh);
  b.top = std::clamp(v[3], 0.f, fh - b.bottom);
  if (b.left != v[0] || b.bottom != v[1] || b.right != v[2] || b.top != v[3])
    LogWarn("Sprite border \"{}\" of {} does not fit its {}x{} pixels; cut to {} {} {} {}", cell, where, w, h, b.left, b.bottom,
            b.right, b.top);
  return b;
}

std::string NormalizeSpriteFolder(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.remove_suffix(1);
  return std::string(folder);
}

GeneratedSpriteLibrary::GeneratedSpriteLibrary() = default;
GeneratedSpriteLibrary::~GeneratedSpriteLibrary() = default;

// Families are read first because each manifest name looks up its rule as it is added. The result
// is true once one file could be opened, even if its contents were unusable. Loading adds to what
// is already held, so reading a manifest twice lists its names twice.
bool GeneratedSpriteLibrary::LoadDirectory(const std::filesystem::path& dir) {
  bool any = false;
  std::string text;
  if (ReadFile(dir / "families.csv", text)) {
    AddFamilies(text);
    any = true;
  } else {
    LogWarn("Sprite families file {} not found; every sprite is drawn as a tile", (dir / "families.csv").string());
  }
  for (const char* file : {"manifest.csv", "engine_manifest.csv"}) {
    if (ReadFile(dir / file, text)) {
      AddManifest(text);
      any = true;
    } else {
      LogWarn("Sprite manifest {} not found", (dir / file).string());
    }
  }
  return any;
}

void GeneratedSpriteLibrary::AddFamilies(std::string_view csv) {
  auto rows = ReadCsv(csv);
  if (rows.empty()) return;
  const auto& h = rows[0];
  const int cFolder = Column(h, "folder"), cPrefix = Column(h, "prefix"), cFamily = Column(h, "family");
  const int cW = Column(h, "width"), cH = Column(h, "height"), cBorder = Column(h, "border");
  if (cFolder < 0 || cFamily < 0) {
    LogWarn("Sprite families CSV needs the columns folder and family");
    return;
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    SpriteFamilyRule r;
    r.folder = NormalizeSpriteFolder(Cell(rows[i], cFolder));
    r.prefix = Cell(rows[i], cPrefix);
    r.family = Cell(rows[i], cFamily);
    r.width = ToInt(Cell(rows[i], cW), 96);
    r.height = ToInt(Cell(rows[i], cH), 96);
    // Rows without a folder or family are dropped before the border is parsed, so they cause no
    // border warnings.
    if (r.folder.empty() || r.family.empty()) continue;
    r.border = ParseSpriteBorder(Cell(rows[i], cBorder), r.width, r.height, r.folder + "/" + r.prefix + "*");
    AddRule(std::move(r));
  }
}

// Replacing in place keeps each folder and prefix pair unique. RuleFor depends on this: two
// different rules of equal prefix length can't both match one name.
void GeneratedSpriteLibrary::AddRule(SpriteFamilyRule rule) {
  for (auto& r : rules_)
    if (r.folder == rule.folder && r.prefix == rule.prefix) {
      r = std::move(rule);
      return;
    }
  rules_.push_back(std::move(rule));
}

void GeneratedSpriteLibrary::AddManifest(std::string_view csv) {
  auto rows = ReadCsv(csv);
  if (rows.empty()) return;
  const int cFolder = Column(rows[0], "folder"), cName = Column(rows[0], "name");
  if (cFolder < 0 || cName < 0) {
    LogWarn("Sprite manifest CSV needs the columns folder and name");
    return;
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    std::string folder = Cell(rows[i], cFolder), name = Cell(rows[i], cName);
    if (!folder.empty() && !name.empty()) Add(folder, name);
  }
}

// With prefixes "" and "fire" in a folder, "fire_1" takes "fire" and "ice" takes "". The folder is
// compared as given, so pass it in the normalized form that Add uses. The result points into
// rules_, so it may dangle after the next AddRule.
const SpriteFamilyRule* GeneratedSpriteLibrary::RuleFor(std::string_view folder, std::string_view name) const {
  const SpriteFamilyRule* best = nullptr;
  for (const auto& r : rules_) {
    if (r.folder != folder || name.substr(0, r.prefix.size()) != r.prefix) continue;
    if (!best || r.prefix.size() > best->prefix.size()) best = &r;
  }
  return best;
}

// A repeated name isn't merged: each call creates another sprite and raises the count. A name that
// no rule matches becomes a 96 by 96 tile.
const Sprite* GeneratedSpriteLibrary::Add(const std::string& folderIn, const std::string& name) {
  const std::string folder = NormalizeSpriteFolder(folderIn);
  auto s = std::make_unique<Sprite>();
  s->name = name;
  s->folder = folder;
  if (const SpriteFamilyRule* r = RuleFor(folder, name)) {
    s->family = r->family;
    s->width = r->width;
    s->height = r->height;
    s->border = r->border;
  } else {
    s->family = "tile";
    s->width = s->height = 96;
  }
  auto it = folders_.find(folder);
  if (it == folders_.end()) {
    it = folders_.emplace(folder, std::vector<std::unique_ptr<Sprite>>{}).first;
    // The map iterates in sorted order, so the order in which folders first appeared is kept
    // separately for folders().
    folderOrder_.push_back(folder);
  }
  it->second.push_back(std::move(s));
  ++count_;
  return it->second.back().get();
}

// Returns sprites in the order they were added, repeated names included; an unknown folder gives
// an empty list.
std::vector<const Sprite*> GeneratedSpriteLibrary::LoadAll(const std::string& folder) {
  std::vector<const Sprite*> out;
  auto it = folders_.find(NormalizeSpriteFolder(folder));
  if (it == folders_.end()) return out;
  out.reserve(it->second.size());
  for (const auto& s : it->second) out.push_back(s.get());
  return out;
}

const Sprite* GeneratedSpriteLibrary::Load(const std::string& folder, const std::string& name) {
  auto it = folders_.find(NormalizeSpriteFolder(folder));
  if (it == folders_.end()) return nullptr;
  // The last sprite of that name wins, as when a folder is searched in order.
  for (auto s = it->second.rbegin(); s != it->second.rend(); ++s)
    if ((*s)->name == name) return s->get();
  return nullptr;
}

std::vector<std::string> GeneratedSpriteLibrary::folders() const { return folderOrder_; }

std::filesystem::path DefaultSpriteDataDir() {
  return DataRoot() / "sprites";
}

// The static is initialised once, even if several threads make the first call together. The load
// result is ignored, so without data files callers still get a library, just an empty one.
GeneratedSpriteLibrary& DefaultGeneratedSprites() {
  static GeneratedSpriteLibrary* lib = [] {
    auto* l = new GeneratedSpriteLibrary();  // lives as long as the process
    l->LoadDirectory(DefaultSpriteDataDir());
    return l;
  }();
  return *lib;
}

// The enum value is the index into this table, so the entries must stay in the order of
// BuiltinSprite: Ring is 2 and must be third. The vector is never changed after it is built, so
// the returned pointers stay valid.
const Sprite* GetBuiltinSprite(BuiltinSprite which) {
  static const std::vector<Sprite> sprites = [] {
    auto make = [](const char* name, const char* family, int w, int h) {
      Sprite s;
      s.name = name;
      s.folder = "Engine";
      s.family = family;
      s.width = w;
      s.height = h;
      return s;
    };
    return std::vector<Sprite>{
        make("Disc", "disc", 32, 32),        make("SoftDisc", "soft_disc", 32, 32),
        make("Ring", "ring", 32, 32),        make("RoundedBox", "rounded_box", 64, 64),
        make("Square", "square", 8, 8),
    };
  }();
  return &sprites[static_cast<size_t>(which)];
}

}  // namespace engine
