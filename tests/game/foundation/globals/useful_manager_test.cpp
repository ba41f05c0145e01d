/*
 * Checks UsefulManager: the static helpers for colours, chance and number text on their own, then
 * the look-ups for icons, words and links on a component in a test world. Results that are hard to
 * compare directly are turned into plain values first: colours into bytes, sprites into positions
 * in the fixture's list, opened links into recorded strings. Random and Application take their
 * replacement functions globally, so a test that sets one also takes it back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/services/application.hpp"
#include "engine/services/services.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"

using namespace engine;

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
// Rounds to the nearest byte, so that a channel such as 128/255, which may come out slightly below
// 128 after multiplying, still compares as 128.
Rgba Bytes(Color c) {
  auto b = [](float f) { return static_cast<int>(std::lround(f * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

TEST(HexColorTest, ReadsTheGamesColoursAndRejectsBadOnesVisibly) {
  testkit::Harness h;
  const Rgba bad = Bytes(UsefulManager::kBadHexColor);
  struct Case {
    const char* hex;
    Rgba want;
    bool logged;
  };
  // With # or 0x taken off, digits are read in pairs: 00FF70 gives 0, 255, 112, and 80 as the last
  // pair of eight digits gives alpha 128. Too few characters give the bad colour and a log line.
  const Case cases[] = {
      {"00FF70  FF", {0, 255, 112, 255}, false},  // ten characters: the last pair is not alpha
      {"5050ABFF", {80, 80, 171, 255}, false},
      {"FF3949", {255, 57, 73, 255}, false},
      {"#FF3949", {255, 57, 73, 255}, false},
      {"0xFF3949", {255, 57, 73, 255}, false},
      {"#ff3949", {255, 57, 73, 255}, false},
      {"473EBE80", {71, 62, 190, 128}, false},
      {" F00FF", {15, 0, 255, 255}, false},  // a blank beside a digit is allowed
      {"", bad, true},
      {"FF39", bad, true},
      {"#0x12", bad, true},
      {"GG0000", bad, true},
      {"FF39  ", bad, true},    // a pair of blanks is no number
      {"5050ABZZ", bad, true},  // alpha that is no number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    // Without this, a message from an earlier case would count for this one too.
    h.log().Clear();
    EXPECT_EQ(Bytes(UsefulManager::hexToColor(c.hex)), c.want);
    EXPECT_EQ(h.log().Contains("is not a colour"), c.logged);
  }
}

TEST(HexColorTest, ToRGBHexTruncatesAndClamps) {
  EXPECT_EQ(UsefulManager::ToRGBHex({1, 0.5f, 0, 0.2f}), "#FF7F00");
  EXPECT_EQ(UsefulManager::ToRGBHex({2, -1, 0.999f, 1}), "#FF00FE");
  EXPECT_EQ(UsefulManager::ToRGBHex(UsefulManager::hexToColor(UsefulManager::color_grade_rare)), "#B3640B");
}

TEST(ProbabilityTest, DrawsAWholeNumberFrom1To99) {
  int lo = 0, hi = 0, draw = 0;
  // Hands Probability a chosen draw and notes the range it asks for. The function refers to this
  // test's locals, so it has to be removed before they go out of scope.
  Random::SetIntSource([&](int a, int b) {
    lo = a;
    hi = b;
    return draw;
  });
  struct Case {
    float percent;
    int draw;
    bool hit;
  };
  // A hit needs a draw no greater than the percentage. The lowest draw is 1, so 0.5 cannot hit,
  // and the highest is 99, so 99 and more cannot miss.
  const Case cases[] = {
      {40, 40, true}, {40, 41, false}, {99, 99, true}, {150, 99, true},
      {0.5f, 1, false}, {1, 1, true}, {0, 1, false}, {-5, 1, false},
  };
  for (const Case& c : cases) {
    draw = c.draw;
    EXPECT_EQ(UsefulManager::Probability(c.percent), c.hit) << c.percent << " with a draw of " << c.draw;
  }
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 100) << "the top is excluded";
  Random::SetIntSource({});
}

TEST(NumberTextTest, GroupsThousandsAndNeverComesOutEmpty) {
  testkit::Harness h;
  struct Case {
    double value;
    const char* text;
  };
  // Halves round away from zero: 0.5 gives 1 and -1234.5 gives -1,235, while -0.4 comes out
  // without its sign. The 19-digit value becomes 2^63 as a double, one more than a signed 64-bit
  // integer holds, which is why its text ends in 808.
  const Case cases[] = {
      {0, "0"},
      {0.4, "0"},  // rounds to nothing: still a number on screen
      {-0.4, "0"},
      {0.5, "1"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {999999.6, "1,000,000"},
      {-1234.5, "-1,235"},
      {9223372036854775807.0, "9,223,372,036,854,775,808"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(UsefulManager::GTCT(c.value), c.text) << c.value;
  EXPECT_TRUE(h.log().Contains("is not a number to show"));
}

struct UsefulManagerTest : ::testing::Test {
  testkit::Harness h;
  DataBaseManager* db = nullptr;
  UsefulManager* um = nullptr;
  // The sprites serve by their addresses, so the list must keep its size: growing it could move
  // them and leave the manager's pointers dangling.
  std::vector<Sprite> icons = std::vector<Sprite>(20);
  Sprite arrowIcon;

  void SetUp() override {
    db = GameObject::Create("DataBaseManager")->AddComponent<DataBaseManager>();
    um = GameObject::Create("UsefulManager")->AddComponent<UsefulManager>();
    for (size_t i = 0; i < 12; ++i) um->rewarImgs.push_back(&icons[i]);
    for (size_t i = 12; i < 17; ++i) um->coinImgs.push_back(&icons[i]);
    um->Rw_ArrowImg = &arrowIcon;
  }
  // The distance from the first sprite is the position, which has a meaning only for sprites of
  // that list; arrowIcon lies outside it and is compared by address.
  int RewardIndex(const Sprite* s) const { return s ? static_cast<int>(s - icons.data()) : -1; }
};

TEST_F(UsefulManagerTest, IconLookUps) {
  struct Case {
    RewardType type;
    int index;
  };
  // Types such as None and NormalBox have no icon of their own here and share position 6 with
  // LegendBow.
  const Case rewards[] = {
      {RewardType::WraithBox, 0}, {RewardType::GoldBox, 1},   {RewardType::NormalBow, 2}, {RewardType::RareBow, 3},
      {RewardType::UniqueBow, 4}, {RewardType::EpicBow, 5},   {RewardType::LegendBow, 6}, {RewardType::MythicBow, 7},
      {RewardType::Coin, 8},      {RewardType::Dia, 9},       {RewardType::Soul, 10},     {RewardType::CombiStone, 11},
      {RewardType::None, 6},      {RewardType::NormalBox, 6}, {RewardType::LengendBox, 6}, {RewardType::Arrow_5, 6},
  };
  for (const Case& c : rewards)
    EXPECT_EQ(RewardIndex(um->RewardImgSprite(c.type)), c.index) << "reward " << EnumValue(c.type);
  EXPECT_EQ(um->RewardImgSprite(RewardType::Arrow_basic), &arrowIcon);

  struct Price {
    purchasing_type type;
    int index;
  };
  // Price icons begin at position 12, so 14 is the third of them; it is given for both useDia and
  // useCombinationStone.
  const Price prices[] = {
      {purchasing_type::useGold, 13}, {purchasing_type::useDia, 14},  {purchasing_type::useAds, 16},
      {purchasing_type::useSoul, 15}, {purchasing_type::useCombinationStone, 14},
  };
  for (const Price& p : prices)
    EXPECT_EQ(RewardIndex(um->CoinImageSprite(p.type)), p.index) << "price " << EnumValue(p.type);
  EXPECT_EQ(um->CoinImageSprite(static_cast<purchasing_type>(2)), nullptr);
  EXPECT_TRUE(h.log().Contains("price type 2 has no icon"));

  EXPECT_EQ(um->ElementTypeImg(ElementType::Ice), nullptr) << "no element icons given";
  EXPECT_TRUE(h.log().Contains("ElementTypeImgs has no icon 4"));
  um->ElementTypeImgs = {&icons[0], &icons[1], &icons[2], &icons[3], &icons[4], &icons[5]};
  EXPECT_EQ(um->ElementTypeImg(ElementType::Ice), &icons[4]);
  EXPECT_EQ(um->ElementTypeImg(ElementType::None), &icons[0]);
}

TEST_F(UsefulManagerTest, GradeNamesTintsAndCachedWords) {
  EXPECT_EQ(um->GradeTranslateText(BowGrade::Normal), "Normal");
  EXPECT_EQ(um->GradeTranslateText(BowGrade::GOD), "GOD");
  EXPECT_EQ(um->GradeTranslateText(static_cast<BowGrade>(9)), "Normal");
  EXPECT_EQ(UsefulManager::ElementColor_Monster(ElementType::None), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(UsefulManager::ElementColor_Monster(ElementType::Fire), UsefulManager::hexToColor("FF2300"));

  um->GetTranslates();
  EXPECT_EQ(um->display_NotEnoughGold, "Not enough gold.");
  EXPECT_EQ(um->display_seconds, "s");
  EXPECT_EQ(um->rw_Fstone, "Combination Stone");
  db->MyLangauage = GameLanguage::Korean;
  um->GetTranslates();
  EXPECT_EQ(um->rw_Bow, "활");
}

TEST_F(UsefulManagerTest, LinksOpenTheirSettingInTheBrowser) {
  ServiceSettings& s = Services::Current().settings();
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char* key;
    std::string url;
  };
  // An empty key and an unknown one both lead to reviewUrl, while the key "review" opens
  // storePageUrl.
  const Case cases[] = {
      {"", s.reviewUrl},           {"facebook", s.facebookUrl}, {"youtube", s.youtubeUrl},
      {"insta", s.instagramUrl},   {"review", s.storePageUrl},  {"tiktok", s.reviewUrl},
  };
  for (const Case& c : cases) {
    opened.clear();
    um->LinkUrl(c.key);
    ASSERT_EQ(opened.size(), 1u) << c.key;
    EXPECT_EQ(opened[0], c.url) << c.key;
  }
  um->facebookURL = "https://example.org/our-page";
  EXPECT_EQ(um->switchUrl("facebook"), "https://example.org/our-page");
  Application::SetUrlOpener(nullptr);
}

TEST_F(UsefulManagerTest, DepthByHeightAndOneCopyOnly) {
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->transform()->SetPosition({3, -1.5f, 0});
  UsefulManager::ZposByYpos(enemy);
  // Depth is five times the height: -1.5 * 5 = -7.5, with x and y left alone.
  EXPECT_EQ(enemy->transform()->position(), (Vec3{3, -1.5f, -7.5f}));

  EXPECT_EQ(um->theDB, db);
  EXPECT_EQ(h.world().targetFrameRate, 60);
  GameObject* copy = GameObject::Create("UsefulManager2");
  copy->AddComponent<UsefulManager>();
  // A raw pointer could not be asked whether its object still exists; the handle can, after the
  // step in which the copy goes.
  Handle<GameObject> copyHandle = copy;
  h.step();
  EXPECT_EQ(UsefulManager::instance, um);
  EXPECT_FALSE(copyHandle.alive()) << "a later copy destroys its own object";
}

}  // namespace
