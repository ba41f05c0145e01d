#pragma once
// The sprite library of a game without art files: manifests list the names each packaged folder
// holds, family rules say which drawer paints a name, and the pixels are painted with cairo when a
// renderer first needs them. Names and sizes are known without any window.
//
// Files (under data/sprites/):
//   manifest.csv         folder,name   the game's packaged folders
//   engine_manifest.csv  folder,name   further folders the engine offers (enemies, effects, UI ...)
//   families.csv         folder,prefix,family,width,height[,border]
//     A name takes the rule of its folder with the longest matching prefix (an empty prefix is the
//     folder's default); a listed name without a rule is drawn as a labelled tile of 96×96.
//     `border` (optional) is the sprites' nine-slice border in their pixels: "left bottom right
//     top", or one number for all four sides.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/sprite.hpp"

namespace engine {

struct SpriteFamilyRule {
  std::string folder;
  std::string prefix;
  std::string family;
  int width = 96, height = 96;
  SpriteBorder border;
};

// A border cell of families.csv ("left bottom right top", or one number for all four) for a sprite
// of w×h pixels: each side at least 0 and opposite sides together at most the sprite's size. A
// malformed cell is logged (naming `where`) and gives no border.
SpriteBorder ParseSpriteBorder(std::string_view cell, int w, int h, std::string_view where);

class GeneratedSpriteLibrary : public SpriteLibrary {
 public:
  GeneratedSpriteLibrary();
  ~GeneratedSpriteLibrary() override;

  // Reads families.csv, then manifest.csv and engine_manifest.csv from a folder; false (and a log
  // line) when the folder holds none of them.
  bool LoadDirectory(const std::filesystem::path& dir);
  // CSV text with a header row. Rules added later win over earlier ones with the same folder and prefix.
  void AddFamilies(std::string_view csv);
  void AddManifest(std::string_view csv);
  void AddRule(SpriteFamilyRule rule);
  // Adds one name to a folder (after the rules that decide its family).
  const Sprite* Add(const std::string& folder, const std::string& name);

  std::vector<const Sprite*> LoadAll(const std::string& folder) override;
  const Sprite* Load(const std::string& folder, const std::string& name) override;

  std::vector<std::string> folders() const;
  size_t size() const { return count_; }
  // The rule a name of a folder takes (null: none, the name is drawn as a tile).
  const SpriteFamilyRule* RuleFor(std::string_view folder, std::string_view name) const;

 private:
  std::map<std::string, std::vector<std::unique_ptr<Sprite>>, std::less<>> folders_;
  std::vector<std::string> folderOrder_;
  std::vector<SpriteFamilyRule> rules_;
  size_t count_ = 0;
};

// "ArrowImage/" and "ArrowImage" name the same folder.
std::string NormalizeSpriteFolder(std::string_view folder);

// The process-wide library read from data/sprites of the source tree (once, on first use).
GeneratedSpriteLibrary& DefaultGeneratedSprites();
std::filesystem::path DefaultSpriteDataDir();

// Sprites the engine itself draws with (particles, guide dots, solid UI pieces): always present,
// whatever the manifests say.
enum class BuiltinSprite { Disc, SoftDisc, Ring, RoundedBox, Square };
const Sprite* GetBuiltinSprite(BuiltinSprite which);

}  // namespace engine
