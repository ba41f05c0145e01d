// Content records built by hand: computed icon names, conversions, the stat clamp, the weak-element
// factor, the catalogues written in code and the text look-up.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/character_stat.hpp"
#include "game/foundation/content_records.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace {

// Builds records straight from their constructors and compares the folder and name of each
// computed icon. The cases sit at the edges of the numbering, where an offset that is wrong by one
// would show.
TEST(ContentRecords, IconsAreNamedAsThePackagedFolders) {
  // These helpers vary what the icon depends on, the number and for bows and pets the element, and
  // fill the other arguments with plain values.
  auto arrow = [](int level) { return Arrow(level, "", "", 0, 0, 0, SpecialPower::Default, 0, 0, 1, 0); };
  auto bow = [](int index, ElementType e) { return Bow(index, 1, "", 0, 0, 0, 1, BowGrade::Normal, e, 100, 0); };
  auto pet = [](int index, ElementType e) { return Pet(index, 1, 1, "", 0, 0, 0, 1, PetGrade::Normal, e, 100); };
  struct Case {
    const char* what;
    SpriteRef got;
    const char* folder;
    const char* name;
  };
  // A sheet holds 16 arrows, counted from 0: level 17 is index 16, so sheet 1 position 0, and
  // level 24 is index 23, so sheet 1 position 7. Ally slots add 5 to their number, so slot 12
  // gives 17. Skins subtract 10001, so hair 10003 gives 2.
  const Case cases[] = {
      {"arrow 1", arrow(1).ArrowIcon, "ArrowImage", "Arrows0_0"},
      {"arrow 16", arrow(16).ArrowIcon, "ArrowImage", "Arrows0_15"},
      {"arrow 17", arrow(17).ArrowIcon, "ArrowImage", "Arrows1_0"},
      {"arrow 24", arrow(24).ArrowIcon, "ArrowImage", "Arrows1_7"},
      {"bow 1", bow(1, ElementType::Fire).bowIcon, "BowImage", "WeaponBow0_0"},
      {"bow element Fire", bow(1, ElementType::Fire).elementTypeImg, "BowImage", "qqqSkillBtns_6"},
      {"bow element None", bow(2, ElementType::None).elementTypeImg, "BowImage", "qqqSkillBtns_12"},
      {"pet 1", pet(1, ElementType::Wind).PetIcon, "PetImage", "pet_0"},
      {"pet element Wind", pet(1, ElementType::Wind).elementTypeImg, "BowImage", "qqqSkillBtns_11"},
      {"boss 0", BossMonster(0, "", 0, 1, 1, 1, 1, 1, 1, 1, 1, 0).bossIcon, "BossImage", "EnemyBosses_0"},
      {"ally slot 1", Ally(1, 1, 15031, purchasing_type::useGold).SlotIcon, "SlotImage", "qqqUIs05_6"},
      {"ally slot 12", Ally(12, 1, 15034, purchasing_type::useGold).SlotIcon, "SlotImage", "qqqUIs05_17"},
      {"hair 10003", SkinInfo(10003, 0, "", 0, "", 0, purchasing_type::useDia, 0, 0, 0).SkinIcon, "SkinImage", "Hair0_2"},
      {"face 10001", SkinInfo(10001, 1, "", 0, "", 0, purchasing_type::useDia, 0, 0, 0).SkinIcon, "SkinImage", "Face0_0"},
      {"body 10001", SkinInfo(10001, 2, "", 0, "", 0, purchasing_type::useDia, 0, 0, 0).SkinIcon, "SkinImage", "Body0_0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.folder, c.folder) << c.what;
    EXPECT_EQ(c.got.name, c.name) << c.what;
  }
  EXPECT_TRUE(SkinInfo(10001, 3, "", 0, "", 0, purchasing_type::useDia, 0, 0, 0).SkinIcon.empty()) << "part 3 has no icon";

  // The arrow's sheet and position.
  EXPECT_EQ(arrow(16).number, 0);
  // Counts from 1 within the sheet, so it is one more than the last number of the icon name: arrow
  // 16 has position 16 and icon Arrows0_15.
  EXPECT_EQ(arrow(16).arrownumber, 16);
  EXPECT_EQ(arrow(17).number, 1);
  EXPECT_EQ(arrow(17).arrownumber, 1);
}

// A costume has pieces 0 to 10. Piece 0 is the hair, piece 1 the face, and the other nine are the
// body.
TEST(ContentRecords, SkinArtTakesThePiecesOfItsPart) {
  SkinContent body(10001, 2);
  ASSERT_EQ(body.SkinIcon.size(), 9u);
  // The body's list starts at piece 2, while tmpSkin keeps all pieces under their own numbers.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(body.SkinIcon[i].name, "costume_10001_" + std::to_string(i + 2));
  EXPECT_EQ(body.tmpSkin[0].name, "costume_10001_0");
  EXPECT_EQ(body.tmpSkin[10].name, "costume_10001_10");

  // Part 7 is none of the three known parts and must give an empty list instead of another part's
  // piece.
  SkinContent face(10004, 1), hair(10004, 0), other(10004, 7);
  ASSERT_EQ(face.SkinIcon.size(), 1u);
  EXPECT_EQ(face.SkinIcon[0].name, "costume_10004_1");
  ASSERT_EQ(hair.SkinIcon.size(), 1u);
  EXPECT_EQ(hair.SkinIcon[0].name, "costume_10004_0");
  EXPECT_TRUE(other.SkinIcon.empty());
  // Both stay 0 in an art record, unlike in SkinInfo, where _SKinNumber repeats the skin number.
  EXPECT_EQ(face.number, 0);
  EXPECT_EQ(face._SKinNumber, 0);
}

// The constructor takes floats and stores 64-bit integers. In C++ a plain cast of NaN or infinity
// to an integer is undefined, so the cases fix their results: 0 for NaN and the largest int64_t
// for positive infinity. The value 3.0e9 shows that nothing passes through 32 bits.
TEST(ContentRecords, BossAttackAndHpAreTruncatedTowardZero) {
  struct Case {
    float in;
    int64_t out;
  };
  const Case cases[] = {{99.9f, 99}, {0.5f, 0}, {-2.7f, -2}, {3.0e9f, 3000000000LL},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {std::numeric_limits<float>::infinity(), std::numeric_limits<int64_t>::max()}};
  for (const auto& c : cases) {
    // The same input goes to attack and health, so one case covers both conversions.
    BossMonster b(1, "b", 0, c.in, c.in, 1, 1, 1, 10, 4, 60, 0);
    EXPECT_EQ(b.AttackDmg, c.out) << c.in;
    EXPECT_EQ(b.Hp, c.out) << c.in;
  }
}

// Skin shop rows read from their table file: every column lands in its own field (no two columns
// share a value, so a swap shows), the price type converts, and each record keeps its own skin
// number a second time in _SKinNumber, with `number` 0.
TEST(ContentRecords, SkinInfoRowsKeepEveryColumnAndTheirNumberTwice) {
  engine::testkit::TempDir dir;
  {
    std::string header;
    // Built from the table's own column list, so the header follows it by itself. The comma is
    // added before every name but the first.
    for (const auto& c : Xls_SkinInfo::Columns()) header += (header.empty() ? "" : ",") + std::string(c.name);
    // Binary mode keeps the \r\n line ends as written on every platform. The stream closes at the
    // end of this block, so the rows are on disk before InitializeDB reads them.
    std::ofstream out(dir.path() / (std::string(Xls_SkinInfo::kName) + ".csv"), std::ios::binary);
    out << header << "\r\n"
        << "10005,2,Wizard Outfit,13215,Robes,8,3,4.5,1,7\r\n"
        << "10012,0,Red Hair,13222,Short,6,1,90,0,1\r\n";
  }
  DataBaseManager db(dir.path());
  {
    engine::LogCapture quiet;  // the other tables are missing
    db.InitializeDB();
  }
  // The expected record. Its fields are not in the file's column order: in the file the text id
  // comes before the description.
  struct Row {
    int32_t number, part;
    const char *name, *description;
    int32_t text, value;
    purchasing_type price;
    float cost;
    int32_t equiped, have;
    const char* icon;
  };
  // In the first row price type 3 becomes useAds and in the second 1 becomes useDia. The icons
  // follow from number and part: 10005 - 10001 gives Body0_4, and 10012 - 10001 gives Hair0_11.
  const Row rows[] = {{10005, 2, "Wizard Outfit", "Robes", 13215, 8, purchasing_type::useAds, 4.5f, 1, 7, "Body0_4"},
                      {10012, 0, "Red Hair", "Short", 13222, 6, purchasing_type::useDia, 90, 0, 1, "Hair0_11"}};
  ASSERT_EQ(db.SkinInfoList.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const SkinInfo& s = *db.SkinInfoList[i];
    const Row& r = rows[i];
    EXPECT_EQ(s.SkinNumber, r.number) << i;
    EXPECT_EQ(s._SKinNumber, r.number) << i;
    EXPECT_EQ(s.number, 0) << i;
    EXPECT_EQ(s.SkinPart, r.part) << i;
    EXPECT_EQ(s.SkinName, r.name) << i;
    EXPECT_EQ(s.TranslatorIndex, r.text) << i;
    EXPECT_EQ(s.SkinDescription, r.description) << i;
    EXPECT_EQ(s.SkinValue, r.value) << i;
    EXPECT_EQ(s.PurchasingType, r.price) << i;
    EXPECT_FLOAT_EQ(s.Price, r.cost) << i;
    EXPECT_EQ(s.Equiped, r.equiped) << i;
    EXPECT_EQ(s.Have, r.have) << i;
    EXPECT_EQ(s.SkinIcon.folder, "SkinImage") << i;
    EXPECT_EQ(s.SkinIcon.name, r.icon) << i;
  }
}

TEST(CharacterStat, HpLimitClampsIntoRange) {
  struct Case {
    int64_t cur, max, expected;
  };
  // Covers both sides and both limits: -5 rises to 0, 120 falls to the maximum of 100, and values
  // already at 0 or 100 stay as they are.
  const Case cases[] = {{-5, 100, 0}, {120, 100, 100}, {50, 100, 50}, {0, 100, 0}, {100, 100, 100}};
  for (const auto& c : cases) {
    CharacterStat s;
    s.Hp_cur = c.cur;
    s.Hp_max = c.max;
    s.hpLimit();
    EXPECT_EQ(s.Hp_cur, c.expected) << c.cur << "/" << c.max;
  }
}

TEST(DataBaseManagerValues, InferiorValueDropsAboveStageTwenty) {
  DataBaseManager db;
  // The change lies between 20 and 21: stage 20 still has 0.4, and stage 21 is the first with 0.3.
  const std::pair<int, float> cases[] = {{1, 0.4f}, {20, 0.4f}, {21, 0.3f}, {150, 0.3f}};
  for (auto [stage, factor] : cases) {
    db.StageNumber = stage;
    EXPECT_FLOAT_EQ(db.Inferior_Value(), factor) << stage;
  }
}

// Before the upgrade managers have run (the battle tutorial, a first lobby) the blackboard holds
// the values of its scene object: they must be what the game's own upgrade tables give at the
// catalogues' starting levels, or the first battles play with other strengths than the panels
// show. The record pointers are never null: blank records until a feature puts a table record there.
TEST(DataBaseManagerValues, BlackboardStartsWithTheFirstUpgradeLevelsAndBlankRecords) {
  DataBaseManager db;
  {
    engine::LogCapture quiet;
    db.InitializeDB();
  }
  // With empty tables the comparison below would say nothing about the table values, so the test
  // stops here.
  ASSERT_FALSE(db.FightStatContentList.empty());
  ASSERT_FALSE(db.AllyContentList.empty());
  ASSERT_FALSE(db.ItemContentList.empty());
  EXPECT_EQ(db.MyLastStage, 1) << "the first win of stage 1 unlocks stage 2 only from 1";
  EXPECT_EQ(db.Tutorial_State, 0);
  EXPECT_EQ(db.MyLangauage, GameLanguage::English);

  // A copy of the upgrade values by value, so that a reading taken before ApplyAll survives it.
  struct Values {
    int64_t Atk, PlayerHp, Ally_Atk, Ally_Hp;
    float CriticalPercent, CriticalDmg, PlayerReloadTime, Ally_CriticalPercent, Ally_CriticalDmg;
    int32_t ArrowHavingMaxCount;
    float GhostShot_ReloadTime, rotationSpeed, WispArrowScale, GhostMakeTime, Ghost2, Ghost3, Ghost4, Ghost5,
        AutoMergeTime, AutoShotTime;
  };
  auto read = [&] {
    // Filled by position, so the order here must match the order of the members in Values. Two
    // swapped floats would compile and compare the wrong numbers.
    return Values{db.Atk, db.PlayerHp, db.Ally_Atk, db.Ally_Hp, db.CriticalPercent, db.CriticalDmg,
                  db.PlayerReloadTime, db.Ally_CriticalPercent, db.Ally_CriticalDmg, db.ArrowHavingMaxCount,
                  db.GhostShot_ReloadTime, db.rotationSpeed, db.WispArrowScale, db.GhostMakeTime,
                  db.AppearPercent_Ghost2, db.AppearPercent_Ghost3, db.AppearPercent_Ghost4,
                  db.AppearPercent_Ghost5, db.AutoMergeTime, db.AutoShotTime};
  };
  // Must be read before ApplyAll runs, which writes the table values into the same fields of db.
  const Values scene = read();
  for (upgrades::Kind k : {upgrades::Kind::Fight, upgrades::Kind::Ally, upgrades::Kind::Item}) upgrades::ApplyAll(db, k);
  const Values tables = read();
  // Whole numbers must match exactly. The floats use the tolerance of EXPECT_FLOAT_EQ, since a
  // value computed from a table may differ from a written constant in the last bits.
  EXPECT_EQ(scene.Atk, tables.Atk);
  EXPECT_EQ(scene.PlayerHp, tables.PlayerHp);
  EXPECT_EQ(scene.Ally_Atk, tables.Ally_Atk);
  EXPECT_EQ(scene.Ally_Hp, tables.Ally_Hp);
  EXPECT_FLOAT_EQ(scene.CriticalPercent, tables.CriticalPercent);
  EXPECT_FLOAT_EQ(scene.CriticalDmg, tables.CriticalDmg);
  EXPECT_FLOAT_EQ(scene.PlayerReloadTime, tables.PlayerReloadTime);
  EXPECT_FLOAT_EQ(scene.Ally_CriticalPercent, tables.Ally_CriticalPercent);
  EXPECT_FLOAT_EQ(scene.Ally_CriticalDmg, tables.Ally_CriticalDmg);
  EXPECT_EQ(scene.ArrowHavingMaxCount, tables.ArrowHavingMaxCount);
  EXPECT_FLOAT_EQ(scene.GhostShot_ReloadTime, tables.GhostShot_ReloadTime);
  EXPECT_FLOAT_EQ(scene.rotationSpeed, tables.rotationSpeed);
  EXPECT_FLOAT_EQ(scene.WispArrowScale, tables.WispArrowScale);
  EXPECT_FLOAT_EQ(scene.GhostMakeTime, tables.GhostMakeTime);
  EXPECT_FLOAT_EQ(scene.Ghost2, tables.Ghost2);
  EXPECT_FLOAT_EQ(scene.Ghost3, tables.Ghost3);
  EXPECT_FLOAT_EQ(scene.Ghost4, tables.Ghost4);
  EXPECT_FLOAT_EQ(scene.Ghost5, tables.Ghost5);
  EXPECT_FLOAT_EQ(scene.AutoMergeTime, tables.AutoMergeTime);
  EXPECT_FLOAT_EQ(scene.AutoShotTime, tables.AutoShotTime);

  // The record pointers are checked after InitializeDB, so loading the tables must leave them on
  // blank records with number and attack 0.
  for (Arrow* a : db.ArrowData) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->ArrowNumber, 0);
    EXPECT_EQ(a->ArrowAtk, 0);
  }
  ASSERT_NE(db.BowData, nullptr);
  EXPECT_EQ(db.BowData->Index, 0);
  EXPECT_EQ(db.BowData->bowDmg, 0);
  ASSERT_NE(db.PetData, nullptr);
  EXPECT_EQ(db.PetData->Index, 0);
  for (SkinContent* s : {db.HairSkin, db.FaceSkin, db.BodySkin}) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->SkinIcon.empty());
  }
  // The list itself must exist from the start, though it holds no arrows yet.
  ASSERT_NE(db.ArrowList_Game, nullptr);
  EXPECT_TRUE(db.ArrowList_Game->empty());
}

// The catalogues written in code, checked field by field against their tables.
TEST(Catalogues, MatchTheirTables) {
  // The folder does not exist, so no table file can fill these lists and what the test finds was
  // written in code.
  DataBaseManager db(std::filesystem::path("/nonexistent-tables"));
  {
    engine::LogCapture quiet;
    db.InitializeDB();
  }
  ASSERT_EQ(db.FightStatList.size(), 12u);
  // Slot 5 alone starts at level 0. BlackboardStartsAtTheFirstLevelRows in the table tests reads
  // the same levels.
  const int fightLevel[12] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
  // The name ids repeat: slots 6 to 10 use those of slots 1 to 5 again, and slots 11 and 12 those
  // of slots 4 and 5.
  const int fightName[12] = {15001, 15002, 15003, 15004, 15005, 15001, 15002, 15003, 15004, 15005, 15004, 15005};
  for (int i = 0; i < 12; ++i) {
    const FightStat& f = *db.FightStatList[i];
    EXPECT_EQ(f.SlotNumber, i + 1);
    EXPECT_EQ(f.SlotLevel, fightLevel[i]) << i;
    EXPECT_EQ(f.SlotNameIndex, fightName[i]) << i;
    bool dia = f.SlotNumber == 5 || f.SlotNumber == 10 || f.SlotNumber == 12;
    EXPECT_EQ(f.PriceType, dia ? purchasing_type::useDia : purchasing_type::useGold) << i;
  }

  ASSERT_EQ(db.AllyList.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    const Ally& a = *db.AllyList[i];
    EXPECT_EQ(a.SlotNumber, i + 1);
    EXPECT_EQ(a.SlotLevel, 1);
    // Slots 1 to 3 have names of their own, 15031 to 15033, and slots 4 to 12 share 15034.
    EXPECT_EQ(a.SlotNameIndex, i < 3 ? 15031 + i : 15034) << i;
    EXPECT_EQ(a.PriceType, purchasing_type::useGold);
    EXPECT_EQ(a.SlotIcon.name, "qqqUIs05_" + std::to_string(i + 6));
  }

  ASSERT_EQ(db.ItemList.size(), 20u);
  const purchasing_type itemPrice[9] = {purchasing_type::useGold, purchasing_type::useDia,  purchasing_type::useSoul,
                                        purchasing_type::useSoul, purchasing_type::useDia,  purchasing_type::useSoul,
                                        purchasing_type::useSoul, purchasing_type::useSoul, purchasing_type::useSoul};
  for (int i = 0; i < 20; ++i) {
    const Item& it = *db.ItemList[i];
    EXPECT_EQ(it.ItemNumber, i + 1);
    // Index 5 to 8 means items 6 to 9, which start at level 1; the others start at 0.
    EXPECT_EQ(it.ItemLevel, (i >= 5 && i <= 8) ? 1 : 0) << i;
    // Items 1 to 9 have the names 15011 to 15019, and items 10 to 20 share 15020. The price list
    // above likewise covers the first nine, and the rest cost useDia.
    EXPECT_EQ(it.ItemNameIndex, i < 9 ? 15011 + i : 15020) << i;
    EXPECT_EQ(it.PriceType, i < 9 ? itemPrice[i] : purchasing_type::useDia) << i;
  }

  ASSERT_EQ(db.AchievementList.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    const Achievement& a = *db.AchievementList[i];
    EXPECT_EQ(a.number, i + 1);
    EXPECT_EQ(a.CurrentProgress, 1);
    EXPECT_EQ(a.CurrentAchievementAmount, 0);
    // Achievements 1 and 3 are the two that hold 0 here.
    EXPECT_EQ(a.Accumulate, (a.number == 1 || a.number == 3) ? 0 : 1) << a.number;
    EXPECT_EQ(a.rewardType, a.number <= 2 ? RewardType::Dia : RewardType::Soul) << a.number;
  }
}

TEST(TranslateFunc, FollowsTheLanguageAndTheLastRowWins) {
  // InitializeDB is not called, so the three rows added below are the rows this test works with.
  DataBaseManager db;
  db.GameLanguageList.push_back(std::make_unique<Language_Game>(7, "하나", "one"));
  db.GameLanguageList.push_back(std::make_unique<Language_Game>(8, "둘", "two"));
  // Repeats id 7 with another row between the two, so the result shows that the last match wins
  // and not merely the next one.
  db.GameLanguageList.push_back(std::make_unique<Language_Game>(7, "첫째", "first"));
  EXPECT_EQ(db.TranslateFunc(7), "first");
  EXPECT_EQ(db.TranslateFunc(8), "two");
  db.MyLangauage = GameLanguage::Korean;
  EXPECT_EQ(db.TranslateFunc(7), "첫째");

  // Starts before the first look-up of the missing id, so the count below sees every warning about
  // it.
  engine::LogCapture cap;
  EXPECT_EQ(db.TranslateFunc(99), "[99]") << "a missing id shows itself, not the last text looked up";
  // The second call must return the same text without logging again, which the count of one then
  // proves.
  EXPECT_EQ(db.TranslateFunc(99), "[99]");
  EXPECT_EQ(cap.Count("text 99"), 1u) << "one warning per missing id";
  // A number outside the two languages used here. The language was Korean until now, so "two"
  // shows a real fall back to English and not the previous setting.
  db.MyLangauage = static_cast<GameLanguage>(5);
  EXPECT_EQ(db.TranslateFunc(8), "two") << "an unknown language reads English";
}

}  // namespace
