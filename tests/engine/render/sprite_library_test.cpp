/*
 * Checks how sprite names turn into drawable sprites, from two kinds of table: family rules, which
 * give a folder and name prefix a family and a size, and manifests, which say what names a folder
 * holds. The first three tests load their own small tables into a local library, so the expected
 * values can be read off the rows. The others use DefaultGeneratedSprites() and so depend on the
 * shipped tables. The last test goes on from lookup to pixels and renders what it finds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/generated_sprites.hpp"
#include "engine/render/sprite_art.hpp"

using namespace engine;

namespace {
std::vector<std::string> Names(const std::vector<const Sprite*>& v) {
  std::vector<std::string> out;
  for (const Sprite* s : v) out.push_back(s->name);
  return out;
}

// Share of pixels with some ink.
double Coverage(const std::vector<uint32_t>& px) {
  size_t ink = 0;
  // Alpha is the top byte; a pixel at 16 of 255 or less counts as blank, so a faint haze does not
  // pass for a picture.
  for (uint32_t p : px) ink += (p >> 24) > 16;
  return px.empty() ? 0 : static_cast<double>(ink) / px.size();
}
}  // namespace

TEST(SpriteLibrary, AFolderHoldsExactlyItsManifestNamesInOrder) {
  GeneratedSpriteLibrary lib;
  lib.AddFamilies("folder,prefix,family,width,height\nArrowImage,Arrows,arrow,128,128\n");
  // The rows mix "ArrowImage" with "ArrowImage/" and put a BowImage row between them: all three
  // arrow rows must still land in one folder, in row order and not sorted.
  lib.AddManifest("folder,name\nArrowImage,Arrows0_1\nArrowImage,Arrows0_0\nBowImage/,WeaponBow0_0\nArrowImage/,Arrows1_0\n");

  EXPECT_EQ(Names(lib.LoadAll("ArrowImage/")), (std::vector<std::string>{"Arrows0_1", "Arrows0_0", "Arrows1_0"}));
  EXPECT_EQ(Names(lib.LoadAll("ArrowImage")), Names(lib.LoadAll("ArrowImage/")));
  EXPECT_TRUE(lib.LoadAll("NoSuchFolder").empty());

  const Sprite* a = lib.Load("ArrowImage/", "Arrows0_0");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->family, "arrow");
  EXPECT_EQ(a->width, 128);
  // 128 pixels at 100 pixels to the unit.
  EXPECT_EQ(a->sizeInUnits().x, 1.28f);
  // A name the folder does not list resolves to nothing, even when its family would draw it.
  EXPECT_EQ(lib.Load("ArrowImage", "Arrows0_5"), nullptr);
  EXPECT_EQ(lib.Load("BowImage", "Arrows0_0"), nullptr);
  // A listed name without a family rule is still there, as a labelled tile.
  ASSERT_NE(lib.Load("BowImage", "WeaponBow0_0"), nullptr);
  EXPECT_EQ(lib.Load("BowImage", "WeaponBow0_0")->family, "tile");
}

TEST(SpriteLibrary, TheLongestPrefixPicksTheFamilyAndTheLastOfANameWins) {
  GeneratedSpriteLibrary lib;
  // The empty prefix matches every UI name. BarBack also matches "Bar" and gets width 256; BarFill
  // matches all three rules and takes the longest, "BarFill".
  lib.AddFamilies(
      "folder,prefix,family,width,height\n"
      "UI,,ui,96,96\n"
      "UI,Bar,ui,256,32\n"
      "UI,BarFill,icon,10,10\n");
  lib.AddManifest("folder,name\nUI,Panel\nUI,BarBack\nUI,BarFill\nUI,Panel\n");
  EXPECT_EQ(lib.Load("UI", "Panel")->width, 96);
  EXPECT_EQ(lib.Load("UI", "BarBack")->width, 256);
  EXPECT_EQ(lib.Load("UI", "BarFill")->family, "icon");
  const auto all = lib.LoadAll("UI");
  ASSERT_EQ(all.size(), 4u);
  // Both Panel rows stay in the folder's list, and Load picks the later one, index 3. Comparing
  // pointers also requires Load and LoadAll to hand out the same objects.
  EXPECT_EQ(lib.Load("UI", "Panel"), all[3]);
}

TEST(SpriteLibrary, AFamilyRuleGivesItsSpritesANineSliceBorder) {
  // Made before the library, so that warnings from reading the tables are caught as well as those
  // from resolving a sprite.
  LogCapture log;
  GeneratedSpriteLibrary lib;
  lib.AddFamilies(
      "folder,prefix,family,width,height,border\n"
      "UI,,ui,96,96\n"
      "UI,Panel,ui,256,256,24\n"
      "UI,Frame,ui,96,48,8 4 12 6\n"
      "UI,Wide,ui,40,40,30 0 30 0\n"
      "UI,Bad,ui,40,40,8 x\n");
  lib.AddManifest("folder,name\nUI,Square\nUI,Panel\nUI,Frame\nUI,Wide\nUI,Bad\n");
  EXPECT_FALSE(lib.Load("UI", "Square")->border.any());
  EXPECT_EQ(lib.Load("UI", "Panel")->border, (SpriteBorder{24, 24, 24, 24}));
  EXPECT_EQ(lib.Load("UI", "Frame")->border, (SpriteBorder{8, 4, 12, 6}));  // left bottom right top
  // Opposite sides together never exceed the sprite; a malformed cell gives none, and says so.
  EXPECT_EQ(lib.Load("UI", "Wide")->border, (SpriteBorder{30, 0, 10, 0}));
  // Wide asks for 30 + 30 on a width of 40: the left side keeps its 30 and the right is cut to 40
  // - 30 = 10, with a warning.
  EXPECT_TRUE(log.Contains("does not fit"));
  EXPECT_FALSE(lib.Load("UI", "Bad")->border.any());
  EXPECT_TRUE(log.Contains("Sprite border \"8 x\" of UI/Bad*"));
  // The shipped panel frames slice.
  EXPECT_TRUE(DefaultGeneratedSprites().Load("UI", "Panel")->border.any());
  EXPECT_TRUE(DefaultGeneratedSprites().Load("UI", "Frame")->border.any());
}

TEST(SpriteLibrary, TheShippedManifestsResolveTheGamesNames) {
  GeneratedSpriteLibrary& lib = DefaultGeneratedSprites();
  struct Case {
    const char* folder;
    const char* name;
    const char* family;  // null: must not resolve
  };
  // Several rows come in pairs, the last listed name and the one after it, to pin where a manifest
  // ends. Arrow levels run 16 to a sheet: Arrows1_7 is 16 + 7 + 1 = 24.
  const Case cases[] = {
      {"ArrowImage/", "Arrows0_15", "arrow"},   // level 16
      {"ArrowImage/", "Arrows1_0", "arrow"},    // level 17
      {"ArrowImage/", "Arrows1_7", "arrow"},    // level 24
      {"ArrowImage/", "Arrows1_8", nullptr},
      {"BowImage/", "WeaponBow0_0", "bow"},
      {"BowImage/", "qqqSkillBtns_12", "element"},
      {"BowImage/", "qqqSkillBtns_13", nullptr},
      {"PetImage/", "pet_0", "pet"},
      {"BossImage/", "EnemyBosses_1", "boss_icon"},
      {"SlotImage/", "qqqUIs05_6", "slot"},
      {"SlotImage/", "qqqUIs05_17", "slot"},
      {"SlotImage/", "qqqUIs05_5", nullptr},
      {"SkinImage/", "Body0_0", "skin_icon"},
      {"SkinImage/", "costume_10001_10", "costume"},
      {"SkinImage/", "costume_10001_11", nullptr},
      {"Enemy", "Enemy_22", "enemy"},
      {"Enemy", "Enemy_3_Head", "enemy"},
      {"UI", "Button", "ui"},
      {"Icon", "Coin", "icon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + c.name);
    const Sprite* s = lib.Load(c.folder, c.name);
    // Leaves before the checks below, which read through the pointer.
    if (!c.family) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->family, c.family);
  }
}

TEST(SpriteArt, EveryFamilyPaintsAPictureAndMirroringFlipsIt) {
  GeneratedSpriteLibrary& lib = DefaultGeneratedSprites();
  std::set<std::string> seen;
  for (const std::string& folder : lib.folders()) {
    for (const Sprite* s : lib.LoadAll(folder)) {
      // insert reports false for a family already seen, so one sprite stands for its whole family.
      if (!seen.insert(s->family).second) continue;
      SCOPED_TRACE(folder + "/" + s->name);
      EXPECT_TRUE(HasSpriteFamily(s->family)) << s->family;
      const auto px = RenderSpritePixels(*s, 48, 48);
      EXPECT_GT(Coverage(px), 0.05) << "nearly empty";
    }
  }
  // Keeps the loop above from passing on an empty or shrunken library.
  EXPECT_GE(seen.size(), 15u);

  // An enemy faces right; mirrored, its pixels swap sides.
  const Sprite* enemy = lib.Load("Enemy", "Enemy_2");
  ASSERT_NE(enemy, nullptr);
  const auto plain = RenderSpritePixels(*enemy, 40, 40);
  const auto mirrored = RenderSpritePixels(*enemy, 40, 40, /*flipX=*/true);
  // Anti-aliasing samples differ a little between the two, so compare with a tolerance.
  int close = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint32_t a = plain[y * 40 + x], b = mirrored[y * 40 + 39 - x];
      bool same = true;
      // Compares the four 8-bit channels as signed ints, since an unsigned difference would wrap
      // when b is the larger.
      for (int s = 0; s < 32; s += 8) same = same && std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) <= 48;
      close += same;
    }
  // More than 1552 of the 1600 pixels must match.
  EXPECT_GT(close, 40 * 40 * 97 / 100);
  // Its ink leans right (the head and eyes face right), so the mirror leans left.
  auto centroid = [](const std::vector<uint32_t>& px) {
    // The mean column, weighted by alpha. A picture without ink gives 0 / 0, a NaN, which fails
    // both checks below.
    double sum = 0, n = 0;
    for (int i = 0; i < 1600; ++i) {
      const double a = px[i] >> 24;
      sum += a * (i % 40);
      n += a;
    }
    return sum / n;
  };
  EXPECT_GT(centroid(plain), 19.5);
  // Column x lands on 39 - x, so a mean of 21 would become 18; 19.5 is the middle.
  EXPECT_NEAR(centroid(mirrored), 39 - centroid(plain), 0.3);
}
