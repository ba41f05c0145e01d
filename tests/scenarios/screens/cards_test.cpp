// The lobby's cards as drawn, checked where a player saw a card's texts spill out of it while it
// turned, a name run over its icon, a picture of another creature than the name says, a value
// that could not be read on its card, a balance hidden while it was spent, a covered entry that
// opened all the same, and a label over the picture it marks: each in English and Korean, with its
// pictures left in the build tree's screenshots folder (cards_<name>_<en|ko>_<picture>.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/input/input.hpp"
#include "engine/render/rich_text.hpp"
#include "engine/render/text_metrics.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/collections/bow_slots.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/scenes/ui_kit.hpp"
#include "engine/render/sprite.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using game_test::OverlapArea;
using game_test::Inside;
using game_test::Differing;
using game_test::Shown;

using game_test::GameHarness;
using game_test::Picture;
using game_test::PathOf;
using game_test::ScreenRectOf;

constexpr const char* kBox = "MainUI/BoxCanvas/BoxUI";
constexpr const char* kPets = "MainUI/CollectionCanvas/PetPanel";
constexpr const char* kBossSlots = "MainUI/BossListCanvas/BossList/BossObj/Window/Slots";
constexpr const char* kPowers = "MainUI/SpecialPowerCanvas/Panel";
constexpr const char* kUpgrades = "MainUI/CollectionCanvas/UpgradePanel";
constexpr const char* kBowPanel = "MainUI/BowCanvas/BowPanel";
constexpr const char* kBook = "MainUI/ArrowBookCanvas/Panel";
constexpr const char* kSkins = "MainUI/CollectionCanvas/SkinPanel";
constexpr const char* kMap = "MainUI/StageMapCanvas/MapObj";
constexpr int kFound = 12;  // arrow levels found: the book's later entries are covered
constexpr int32_t kWornSkin = 10003;  // the knight's pieces, worn

engine::Text* TextAt(const std::string& path) {
  engine::GameObject* go = engine::GameObject::Find(path);
  return go ? go->GetComponent<engine::Text>() : nullptr;
}

// Relative luminance and the contrast ratio of two colours (0xRRGGBB).
double Luminance(uint32_t c) {
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(((c >> 16) & 0xFF) / 255.0) + 0.7152 * lin(((c >> 8) & 0xFF) / 255.0) + 0.0722 * lin((c & 0xFF) / 255.0);
}
double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The pixels that differ between two same-sized rectangles of one picture.
int Unlike(const Picture& pic, engine::Rect ra, engine::Rect rb) {
  int differ = 0;
  for (int y = 0; y < static_cast<int>(ra.height); ++y)
    for (int x = 0; x < static_cast<int>(ra.width); ++x)
      if (!Near(pic.At(static_cast<int>(ra.x) + x, static_cast<int>(ra.y) + y), pic.At(static_cast<int>(rb.x) + x, static_cast<int>(rb.y) + y), 30))
        ++differ;
  return differ;
}

// How a colour drawn in a rectangle stands out from what touches it. The glyphs are the pixels of
// the colour or close to it (their soft edges blend into what lies beside them); what touches them
// is the first pixel out of a glyph along each axis, or the one after it where that is still a
// blend. Returns the share of those that differ from the colour by `ratio` at least, and counts the
// glyph pixels.
float ShareTouchingAtContrast(const Picture& pic, engine::Rect r, uint32_t colour, double ratio, int* glyphs) {
  constexpr int kCore = 18, kBlend = 48;
  const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
  const int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
  int looks = 0, clear = 0;
  *glyphs = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!Near(pic.At(x, y), colour, kCore)) continue;
      ++*glyphs;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int k = 1;
        while (k <= 3 && Near(pic.At(x + dx * k, y + dy * k), colour, kBlend)) ++k;
        if (k > 3) continue;  // along the stroke
        const uint32_t first = pic.At(x + dx * k, y + dy * k) & 0xFFFFFF, next = pic.At(x + dx * (k + 1), y + dy * (k + 1)) & 0xFFFFFF;
        const double best = std::max(Contrast(first, colour), Contrast(next, colour));
        ++looks;
        if (best >= ratio) ++clear;
      }
    }
  return looks ? static_cast<float>(clear) / static_cast<float>(looks) : 0;
}

// The colours a rich text gives its words in colour tags (fully opaque ones).
std::vector<uint32_t> TagColours(const engine::Text* t) {
  std::vector<uint32_t> out;
  for (const engine::TextRun& run : engine::ParseRichText(t->text, t->color)) {
    if (!run.colored || run.color.a < 0.99f || engine::Text::StripTags(run.text).find_first_not_of(' ') == std::string::npos) continue;
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    const uint32_t c = byte(run.color.r) << 16 | byte(run.color.g) << 8 | byte(run.color.b);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// Every line of a label fits its width at its size, and all of them its height.
void ExpectLinesFit(const engine::Text* t, engine::Rect box, const std::string& what) {
  const std::string plain = engine::Text::StripTags(t->text);
  size_t from = 0;
  int lines = 0;
  while (from <= plain.size()) {
    size_t to = plain.find('\n', from);
    if (to == std::string::npos) to = plain.size();
    const std::string line = plain.substr(from, to - from);
    ++lines;
    EXPECT_LE(engine::Text::Measure(line, static_cast<float>(t->fontSize), false, 0).x, box.width + 1)
        << what << ": \"" << line << "\" is wider than its label at size " << t->fontSize;
    from = to + 1;
  }
  EXPECT_LE(t->preferredHeight(), engine::Text::Measure("A", static_cast<float>(t->fontSize), false, 0).y * lines + 1)
      << what << ": \"" << plain << "\" wraps inside a line";
  EXPECT_LE(t->preferredHeight(), box.height + 2) << what << ": \"" << plain << "\" is cut off";
}

class Cards : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    // The game measures its texts with its font from the start, as a window does: the labels that
    // fit themselves to their boxes do so by the measures the pictures are drawn with.
    engine::InstallTextMetrics();
    Data d = game_test::PlayedRecord(4);
    d.language = GetParam();
    d.ArrowBestLevel = kFound;
    for (size_t i = 0; i < d.newArrow.size(); ++i) d.newArrow[i] = i < static_cast<size_t>(kFound) ? 0 : 1;
    // Powers of every kind at low and high degrees, so that the list shows several grades' colours,
    // the Normal grade's among them.
    for (size_t i = 0; i < d.specialPower.size() && i < static_cast<size_t>(kFound); ++i) {
      d.specialPower[i] = static_cast<int32_t>(i % 5);
      d.SpecialDegree[i] = i < 6 ? 1.0f : 1.0f + static_cast<float>(i) * 3;
      d.ActivePercent[i] = i < 6 ? 1.0f : static_cast<float>(i) * 4;
    }
    d.MyLastStage = 150;
    for (size_t i = 0; i < d.StageLock.size(); ++i) d.StageLock[i] = 0;
    d.LastStage_7 = 7;
    d.TotalCoin = 500000;
    d.TotalDia = 5000;
    d.TotalSoul = 500;
    d.TotalCombiStone = 50;
    d.EquipArrowNumber = {3, 3, 3, 3, 3};
    for (size_t i = 0; i < d.PetCardCount.size(); ++i) d.PetCardCount[i] = 1;  // every pet on show
    // The knight's three pieces owned and worn, in place of the basic ones.
    for (size_t i = 0; i < d.SkinNumber.size() && i < d.SkinEquip.size() && i < d.SkinHave.size(); ++i) {
      const bool knight = d.SkinNumber[i] == kWornSkin;
      if (knight) d.SkinHave[i] = 1;
      if (knight || d.SkinNumber[i] == 10001) d.SkinEquip[i] = knight ? 1 : 0;
    }
    g = std::make_unique<GameHarness>(game_test::GameHarnessOptions{.saveFile = d});
    ASSERT_TRUE(g->StepToLobby());
    g->step(90);
    if (g->Shows("AlarmManager/AlarmCanvas/ReviewObj")) Tap("AlarmManager/AlarmCanvas/ReviewObj/Window/Later");
  }
  void Tap(const std::string& path) {
    ASSERT_TRUE(g->Shows(path)) << "nothing to tap at " << path;
    ASSERT_TRUE(g->Tap(path));
    g->step(3);
  }
  void Lobby(const std::string& name) { Tap(game_test::LobbyPath(name)); }
  std::string Shot(const std::string& screen) { return game_test::ShotName("cards_" + screen, GetParam()); }
  engine::Rect RectOf(const std::string& path) { return ScreenRectOf(g->world(), g->Find(path)); }

  std::unique_ptr<GameHarness> g;
};

// While a box's card turns, nothing of its face's texts is drawn (a narrowed card wrapped them into
// a column of letters below it); once open, every bow's name lies inside its card, clear of the
// element icon, each word whole.
TEST_P(Cards, ABoxCardTurnsAsOnePictureAndEveryNameFitsItsCard) {
  Lobby("ShopButton");
  Tap("MainUI/ShopCanvas/ShopPanel/GachaBox/Dia11/Buy");
  g->step(30);
  ASSERT_TRUE(g->Shows(kBox));
  game_test::Shots shots(g->world(), Shot("BoxOpen"));
  const std::string cards = std::string(kBox) + "/Cards";
  std::vector<std::string> shown;
  for (int i = 1; i <= 12; ++i)
    if (g->Shows(cards + "/Card" + std::to_string(i))) shown.push_back(cards + "/Card" + std::to_string(i));
  ASSERT_GE(shown.size(), 6u);
  // Below the first row, between it and the second, only the window's own colour.
  const engine::Rect first = RectOf(shown.front());
  const engine::Rect gap{first.x - 10, first.y - 14, 6 * 190.f, 12};
  const Picture closed = shots.Take("closed");
  const uint32_t window = closed.At(static_cast<int>(gap.x) + 2, static_cast<int>(gap.y) + 6);
  ASSERT_GT(closed.ShareOf(gap, window, 4), 0.99f);
  Tap(std::string(kBox) + "/OpenAll");
  int turning = 0, pictures = 0;
  for (int frame = 0; frame < 240; ++frame) {
    for (const std::string& card : shown) {
      engine::GameObject* go = g->Find(card);
      if (go->transform()->localScale().x > 0.999f) continue;
      ++turning;
      for (engine::Text* t : go->GetComponentsInChildren<engine::Text>())
        EXPECT_FALSE(t->isActiveAndEnabled() && !engine::Text::StripTags(t->text).empty())
            << card << ": \"" << t->text << "\" is drawn while the card turns";
    }
    if (turning > 0 && frame % 20 == 0 && pictures < 4) {
      const Picture mid = shots.Take("turning" + std::to_string(++pictures));
      EXPECT_GT(mid.ShareOf(gap, window, 4), 0.99f) << "something of a turning card spills below the first row";
    } else {
      g->step(1);
    }
  }
  ASSERT_GT(turning, 0) << "no card was seen turning";
  g->step(60);
  shots.Take("open", {shown.front() + "/Inner/Name"});
  // Every bow's name, on the first card: the longest take two lines at a smaller size.
  auto* slot = g->Find(shown.front())->GetComponent<ShopBowSlot>();
  ASSERT_NE(slot, nullptr);
  const std::string inner = shown.front() + "/Inner";
  const engine::Rect card = RectOf(shown.front()), icon = RectOf(inner + "/Element"), name = RectOf(inner + "/Name");
  EXPECT_EQ(OverlapArea(name, icon), 0) << "the element icon lies over the name";
  EXPECT_EQ(OverlapArea(name, RectOf(inner + "/Icon")), 0);
  EXPECT_TRUE(Inside(name, card));
  int twoLines = 0;
  for (int bow = 1; bow <= 36; ++bow) {
    slot->GetBow(bow);
    const engine::Text* t = TextAt(inner + "/Name");
    ASSERT_NE(t, nullptr);
    SCOPED_TRACE(t->text);
    const float size = static_cast<float>(t->fontSize);
    EXPECT_LE(t->preferredHeight(), name.height + 1) << "the name runs out of its box";
    EXPECT_GE(t->fontSize, 11);
    std::string word;
    for (char c : engine::Text::StripTags(t->text) + " ") {
      if (c != ' ') {
        word += c;
        continue;
      }
      if (!word.empty()) {
        EXPECT_LE(engine::Text::Measure(word, size, false, 0).x, name.width + 1) << "\"" << word << "\" is broken";
      }
      word.clear();
    }
    if (t->preferredHeight() > engine::Text::Measure("A", size, false, 0).y + 2) ++twoLines;
  }
  if (GetParam() == 0) {
    EXPECT_GT(twoLines, 0) << "no name takes two lines: the check would pass on any layout";
  }
  g->step(1);
  shots.Take("names_fitted", {inner + "/Name"});
}

// The six pets are drawn as six different creatures, each its own: no two pictures alike, and each
// in the colours of what it is (the owl's leaf green, the turtle's stone grey, the hawk's and the
// owl's beak).
TEST_P(Cards, EveryPetIsTheCreatureItsNameSays) {
  Lobby("PetButton");
  ASSERT_TRUE(g->Shows(kPets));
  g->step(2);
  game_test::Shots shots(g->world(), Shot("Pets"));
  std::vector<std::string> all;
  for (int i = 0; i < 6; ++i) all.push_back(std::string(kPets) + "/Cards/PetSlot" + std::to_string(i) + "/PetImg");
  const Picture pic = shots.Take("all_six", all);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(all[static_cast<size_t>(i)]);
    EXPECT_FALSE(g->Shows(std::string(kPets) + "/Cards/PetSlot" + std::to_string(i) + "/LockPanel")) << "the pet is covered";
    const engine::Text* name = TextAt(std::string(kPets) + "/Cards/PetSlot" + std::to_string(i) + "/Strip/PetName");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text.empty());
  }
  // No two pets share a picture.
  for (size_t a = 0; a < all.size(); ++a)
    for (size_t b = a + 1; b < all.size(); ++b) {
      const engine::Rect ra = RectOf(all[a]);
      EXPECT_GT(Unlike(pic, ra, RectOf(all[b])), static_cast<int>(ra.width * ra.height / 8)) << all[a] << " and " << all[b] << " are drawn alike";
    }
  struct Feature {
    int pet;
    uint32_t colour;
    float least;
    const char* what;
  };
  const Feature features[] = {
      {0, 0xFF8A3D, 0.04f, "the fox's orange fur"},   {1, 0x8BC34A, 0.04f, "the owl's leaf green"},
      {1, 0xFFA000, 0.004f, "the owl's beak"},        {2, 0x9E9E9E, 0.04f, "the turtle's stone shell"},
      {2, 0x9CCC65, 0.01f, "the turtle's green skin"}, {3, 0xFFA000, 0.004f, "the hawk's beak"},
      {3, 0x1E88E5, 0.02f, "the hawk's blue wings"},  {4, 0xB3E5FC, 0.04f, "the wolf's frosty fur"},
      {5, 0x81C784, 0.04f, "the dragon's green scales"},
  };
  for (const Feature& f : features)
    EXPECT_GT(pic.ShareOf(RectOf(all[static_cast<size_t>(f.pet)]), f.colour, 40), f.least) << f.what << " is not on pet " << f.pet;
  // The owl is not the rabbit it was, in the rabbit's pink.
  EXPECT_LT(pic.ShareOf(RectOf(all[1]), 0xF8E1EA, 20), 0.01f) << "the owl is drawn in the rabbit's pink";

}

// The boss list shows each boss as what its name says: the Rabbit Trio a white rabbit with pink
// ears (it was a green antlered face), no two bosses alike.
TEST_P(Cards, EveryBossOnTheListIsTheCreatureItsNameSays) {
  Lobby("BossButton");
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows("MainUI/BossListCanvas/BossList/BossObj"); }, 30));
  g->step(2);
  game_test::Shots bosses(g->world(), Shot("Bosses"));
  std::vector<std::string> icons;
  for (int i = 0; i < 7; ++i) icons.push_back(std::string(kBossSlots) + "/Boss" + std::to_string(i) + "/Icon");
  // Their covers away, so that every boss's picture is seen.
  for (int i = 1; i < 7; ++i)
    if (engine::GameObject* lock = g->Find(std::string(kBossSlots) + "/Boss" + std::to_string(i) + "/Locked")) lock->SetActive(false);
  const Picture list = bosses.Take("icons", icons);
  const engine::Rect rabbit = RectOf(icons[2]);
  EXPECT_GT(list.ShareOf(rabbit, 0xF5F5F5, 30), 0.08f) << "the Rabbit Trio's white fur";
  EXPECT_GT(list.ShareOf(rabbit, 0xF8BBD0, 24), 0.005f) << "the Rabbit Trio's pink ears";
  EXPECT_LT(list.ShareOf(rabbit, 0x2E7D32, 30), 0.05f) << "the Rabbit Trio is the green antlered face it was";
  for (size_t a = 0; a < icons.size(); ++a)
    for (size_t b = a + 1; b < icons.size(); ++b)
      EXPECT_GT(Unlike(list, RectOf(icons[a]), RectOf(icons[b])), static_cast<int>(rabbit.width * rabbit.height / 8))
          << icons[a] << " and " << icons[b] << " are drawn alike";
}

// The battle's figures, every enemy kind and every boss of the boss sets, side by side on a plate
// over the pets' window: no two kinds of different names drawn alike, and the boss sets' members
// alike only within their set (the twin trolls, the rabbit trio).
TEST_P(Cards, EveryEnemyAndBossFigureIsItsOwn) {
  Lobby("PetButton");
  ASSERT_TRUE(g->Shows(kPets));
  engine::GameObject* plate = ui_kit::Rect(g->Find(kPets), "Gallery", {1280, 720}, {0, 0});
  ui_kit::Fill(plate, {0.85f, 0.88f, 0.92f, 1});
  struct Figure {
    std::string folder, name;
    int group;  // figures of one group may be drawn alike
  };
  std::vector<Figure> figures;
  for (int kind = 1; kind <= 27; ++kind) figures.push_back({"Enemy", "Enemy_" + std::to_string(kind), 100 + kind});
  const int bossGroups[] = {0, 1, 1, 2, 2, 2, 3, 4, 5, 6};
  for (int place = 0; place < 10; ++place) figures.push_back({"Boss", "Boss_" + std::to_string(place), bossGroups[place]});
  std::vector<std::string> paths;
  for (size_t i = 0; i < figures.size(); ++i) {
    const engine::Vec2 at{-570.f + 95.f * static_cast<float>(i % 13), 250.f - 120.f * static_cast<float>(i / 13)};
    engine::GameObject* cell = ui_kit::Rect(plate, "Figure" + std::to_string(i), {90, 90}, at);
    auto* img = cell->AddComponent<engine::Image>();
    img->sprite = engine::Sprites()->Load(figures[i].folder, figures[i].name);
    img->preserveAspect = true;
    ASSERT_NE(img->sprite, nullptr) << figures[i].name;
    paths.push_back(PathOf(cell));
  }
  g->step(2);
  game_test::Shots shots(g->world(), Shot("Figures"));
  const Picture pic = shots.Take("all", paths);
  for (size_t a = 0; a < figures.size(); ++a)
    for (size_t b = a + 1; b < figures.size(); ++b) {
      if (figures[a].group == figures[b].group) continue;
      const engine::Rect ra = RectOf(paths[a]);
      EXPECT_GT(Unlike(pic, ra, RectOf(paths[b])), static_cast<int>(ra.width * ra.height / 40))
          << figures[a].name << " and " << figures[b].name << " are drawn alike";
    }
}

// Every value the special powers' list and card show in a grade's colour stands out from what
// touches its glyphs by 4.5 : 1 at least, and every line of their texts fits its card.
TEST_P(Cards, SpecialPowerValuesReadInTheirGradeColoursAndFitTheirCards) {
  Lobby("SpecialPowerButton");
  ASSERT_TRUE(g->Shows(kPowers));
  g->step(2);
  game_test::Shots shots(g->world(), Shot("SpecialPowers"));
  const Picture pic = shots.Take("list", {std::string(kPowers) + "/Entries/Entry1/Open/Power"});
  std::set<uint32_t> colours;
  int values = 0;
  std::vector<std::string> texts;
  for (int i = 1; i <= kFound; ++i) {
    const std::string open = std::string(kPowers) + "/Entries/Entry" + std::to_string(i) + "/Open";
    for (const char* part : {"/Power", "/Name", "/Atk"}) texts.push_back(open + part);
  }
  for (const char* part : {"/Power", "/PowerGrade", "/Chance", "/ChanceGrade"}) texts.push_back(std::string(kPowers) + "/Card" + part);
  for (const std::string& path : texts) {
    const engine::Text* t = TextAt(path);
    ASSERT_NE(t, nullptr) << path;
    if (engine::Text::StripTags(t->text).empty()) continue;
    const engine::Rect box = RectOf(path);
    ExpectLinesFit(t, box, path);
    std::vector<uint32_t> own = TagColours(t);
    if (own.empty() && t->GetComponent<engine::Outline>()) {  // a label in a grade colour of its own
      auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
      own.push_back(byte(t->color.r) << 16 | byte(t->color.g) << 8 | byte(t->color.b));
    }
    for (uint32_t c : own) {
      if (Contrast(c, 0xFFFFFF) < 1.2) continue;  // the white of the labels
      int glyphs = 0;
      const float clear = ShareTouchingAtContrast(pic, box, c, 4.5, &glyphs);
      if (glyphs < 3) continue;  // a tag around blanks only
      ++values;
      colours.insert(c);
      // The rest are the few pixels inside the smallest letters' counters, where glyph and rim blend
      // (without the rim none of them reaches the ratio).
      EXPECT_GT(clear, 0.85f) << path << ": the value in " << std::hex << c << std::dec << " (\"" << t->text
                             << "\") does not stand out from what touches it";
    }
  }
  EXPECT_GE(values, 7);
  EXPECT_TRUE(colours.count(0x5050AB)) << "no value in the Normal grade's colour was checked";
  EXPECT_GE(colours.size(), 3u) << "too few grades' colours on the list for the check to mean much";
}

// Each screen that spends a currency shows its balance, drawn over nothing and under nothing, and
// the balance shown follows the purchase made on it.
TEST_P(Cards, EveryScreenThatSpendsACurrencyShowsItsBalance) {
  struct Case {
    const char* screen;
    std::vector<std::string> open;  // the taps that bring it up from the lobby
    std::string panel, counter;      // the screen, and its counter
    std::vector<std::string> buy;    // the taps of one purchase
    int64_t CoinManager::*wallet;
  };
  ASSERT_TRUE(BowInventory::instance);
  BowInventory::instance->GetBow(1, 3);  // the three Normal cards the first Rare bow is made of
  const Case cases[] = {
      {"SpecialPowers", {game_test::LobbyPath("SpecialPowerButton")}, kPowers, std::string(kPowers) + "/DiaCounter",
       {std::string(kPowers) + "/RandomBtn", std::string(kPowers) + "/ConfirmUI/Box/Confirm"}, &CoinManager::TotalDia},
      {"UpgradesItems", {game_test::LobbyPath("UpgradeButton"), std::string(kUpgrades) + "/ItemPageTab"}, kUpgrades,
       std::string(kUpgrades) + "/SoulCounter", {std::string(kUpgrades) + "/ItemPage/Slots/Slot3/UpgradeButton"}, &CoinManager::TotalSoul},
      {"BowCraft", {game_test::LobbyPath("BowButton"), std::string(kBowPanel) + "/Grid/Bow7"}, std::string(kBowPanel) + "/SelectUI",
       std::string(kBowPanel) + "/SelectUI/StoneCounter", {std::string(kBowPanel) + "/SelectUI/Right/PercentObjects/Craft"},
       &CoinManager::TotalCommbiStone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ASSERT_TRUE(CoinManager::instance);
    const int64_t before = CoinManager::instance->*c.wallet;
    for (const std::string& tap : c.open) Tap(tap);
    ASSERT_TRUE(g->Shows(c.panel));
    g->harness().seconds(1.2);  // a count takes a second
    game_test::Shots shots(g->world(), Shot(std::string(c.screen) + "Balance"));
    shots.Take("shown", {c.counter + "/Count"});
    EXPECT_EQ(Shown(TextAt(c.counter + "/Count")), before);
    EXPECT_TRUE(game_test::CoveredTexts(g->world(), g->Find(c.counter)).empty());
    for (const char* other : {"/Close", "/Title", "/Back"})
      if (g->Shows(c.panel + other)) {
        EXPECT_EQ(OverlapArea(RectOf(c.counter), RectOf(c.panel + other)), 0) << other;
      }
    for (const std::string& tap : c.buy) Tap(tap);
    // The crafting window comes over the detail: a tap shows the result, a second closes it.
    for (int i = 0; i < 2 && g->Shows("MainUI/BowCanvas/MergeAni"); ++i) {
      ASSERT_TRUE(g->Tap("MainUI/BowCanvas/MergeAni"));
      g->step(3);
    }
    EXPECT_FALSE(g->Shows("MainUI/BowCanvas/MergeAni"));
    g->harness().seconds(1.2);
    const int64_t after = CoinManager::instance->*c.wallet;
    EXPECT_LT(after, before) << "the purchase spent nothing";
    EXPECT_EQ(Shown(TextAt(c.counter + "/Count")), after) << "the balance shown after the purchase";
    shots.Take("after_purchase", {c.counter + "/Count"});
  }  // the next case's tab opens its panel in place of this one
}

// A press on an arrow level not found yet opens nothing: its cover takes it, so nothing of the
// level shows; a found level opens its detail.
TEST_P(Cards, ACoveredArrowBookEntryOpensNothing) {
  Lobby("ArrowBookButton");
  ASSERT_TRUE(g->Shows(kBook));
  g->step(2);
  game_test::Shots shots(g->world(), Shot("ArrowBook"));
  const std::string covered = std::string(kBook) + "/Entries/Entry" + std::to_string(kFound + 4);
  ASSERT_TRUE(g->Shows(covered + "/Lock"));
  const Picture before = shots.Take("covered", {covered + "/Lock/NotFound"});
  ASSERT_TRUE(g->Tap(covered));
  g->step(3);
  EXPECT_FALSE(g->Shows(std::string(kBook) + "/SelectArrowUI")) << "the covered entry opened its detail";
  const Picture after = shots.Take("covered_pressed");
  // The detail would dim the whole book under it: the found entries and the title stay as they were.
  for (const std::string& part : {std::string(kBook) + "/Entries/Entry1", std::string(kBook) + "/Title"})
    EXPECT_EQ(Differing(before, after, RectOf(part), 1), 0) << part << " changed under the press on a covered entry";
  Tap(std::string(kBook) + "/Entries/Entry1");
  EXPECT_TRUE(g->Shows(std::string(kBook) + "/SelectArrowUI")) << "a found level opens its detail";
  shots.Take("found_pressed", {std::string(kBook) + "/SelectArrowUI/Box/Name"});
}

// The attack buff's card keeps each line of its description whole.
TEST_P(Cards, TheBuffCardKeepsEachLineWhole) {
  Lobby("StageButton");
  ASSERT_TRUE(g->StepUntil([this] { return g->Shows(kMap); }, 30));
  g->step(2);
  Tap(std::string(kMap) + "/StagePanel/AtkBuffButton");
  const std::string card = std::string(kMap) + "/StagePanel/AD_UI";
  ASSERT_TRUE(g->Shows(card));
  {
    game_test::Shots shots(g->world(), Shot("AttackBuff"));
    shots.Take("shown", {card + "/Description"});
    const engine::Text* des = TextAt(card + "/Description");
    ASSERT_NE(des, nullptr);
    ExpectLinesFit(des, RectOf(card + "/Description"), "the buff's description");
    EXPECT_TRUE(Inside(RectOf(card + "/Description"), RectOf(card)));
    EXPECT_GE(des->fontSize, 16);
  }
}

// The "Worn" strip of a skin card lies clear of the picture it marks.
TEST_P(Cards, TheWornLabelLiesClearOfThePictureItMarks) {
  Lobby("SkinButton");
  ASSERT_TRUE(g->Shows(kSkins));
  g->step(2);
  game_test::Shots shots(g->world(), Shot("SkinsWorn"));
  int worn = 0;
  std::vector<std::string> marks;
  for (int row = 0; row < 3; ++row)
    for (int n = 10002; n <= 10008; ++n) {
      const std::string skin = std::string(kSkins) + "/Row" + std::to_string(row) + "/Skin" + std::to_string(n);
      if (!g->Shows(skin + "/EquipPanel")) continue;
      ++worn;
      marks.push_back(skin + "/EquipPanel/Text");
      EXPECT_EQ(OverlapArea(RectOf(skin + "/EquipPanel"), RectOf(skin + "/Icon")), 0) << skin << ": \"Worn\" lies over the picture";
      EXPECT_TRUE(Inside(RectOf(skin + "/Icon"), RectOf(skin)));
    }
  EXPECT_EQ(worn, 3) << "the knight's three pieces are worn";
  shots.Take("shown", marks);
}

INSTANTIATE_TEST_SUITE_P(Screens, Cards, game_test::kLanguages, game_test::LanguageName);

}  // namespace
