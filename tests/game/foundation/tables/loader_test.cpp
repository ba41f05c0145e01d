// The CSV reader and the table loader, on small fixture folders.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/testing/harness.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/table_loader.hpp"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Tests the path from CSV text to typed game records. ParseCsv is checked alone on short strings
// first. The loader tests then build a Fixture, an in-memory set of table files, change some of it
// if needed, and pass it to Loaded, which writes the files to a temporary folder, points a
// DataBaseManager at it and runs InitializeDB while the log is captured. The tests compare the
// resulting lists and log lines, for good input, damaged input, many bad cells and a repeated
// build.
TEST(CsvReader, ReadsRfc4180Text) {
  struct Case {
    const char* what;
    std::string text;
    Rows rows;
  };
  const Case cases[] = {
      {"plain, CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"LF only, no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"quoted comma and quote", "x\r\n\"a, \"\"b\"\"\"\r\n", {{"x"}, {"a, \"b\""}}},
      {"quoted line break", "x,y\r\n\"line1\nline2\",z\r\n", {{"x", "y"}, {"line1\nline2", "z"}}},
      {"spaces are kept", " a , b \r\n", {{" a ", " b "}}},
      {"empty cells", "a,,c\r\n,,\r\n", {{"a", "", "c"}, {"", "", ""}}},
      {"Korean text", "1,한국어,English\r\n", {{"1", "한국어", "English"}}},
      {"byte-order mark dropped", "\xEF\xBB\xBFIndex\r\n", {{"Index"}}},
      {"blank lines skipped", "a\r\n\r\n\r\nb\r\n", {{"a"}, {"b"}}},
  };
  for (const auto& c : cases) {
    CsvDocument doc = ParseCsv(c.text);
    EXPECT_TRUE(doc.ok) << c.what << ": " << doc.error;
    EXPECT_EQ(doc.rows, c.rows) << c.what;
  }
  // The first text never closes its quote and the second has a letter after the closing quote.
  // Either one rejects the whole document, so no rows are handed back, not even those read before
  // the fault.
  for (const char* bad : {"a,\"unterminated\r\n", "a,\"b\"c\r\n"}) {
    CsvDocument doc = ParseCsv(bad);
    EXPECT_FALSE(doc.ok) << bad;
    EXPECT_NE(doc.error.find("malformed"), std::string::npos) << bad;
    EXPECT_TRUE(doc.rows.empty());
  }
}

// Builds the header line from the asset's own column list, so fixtures follow the loader when a
// column is added or renamed. The comma goes before each name but the first: columns A and B give
// "A,B" and a line end.
template <typename Asset>
std::string HeaderOf() {
  std::string h;
  for (const auto& c : Asset::Columns()) h += (h.empty() ? "" : ",") + std::string(c.name);
  return h + "\r\n";
}

// A small but complete set of table files; a test changes some before writing them.
struct Fixture {
  std::map<std::string, std::string> files;

  // Replaces the whole file of that table, header included. Rows must give their cells in column
  // order and end their own lines. The header is row 1 of the file, so the first data row is
  // reported as row 2 in the log.
  template <typename Asset>
  void Set(const std::string& rows) {
    files[std::string(Asset::kName) + ".csv"] = HeaderOf<Asset>() + rows;
  }

  Fixture() {
    Set<Xls_Language>("1,하나,one\r\n2,\"둘, 셋\",\"two, \"\"three\"\"\"\r\n");
    Set<Xls_Arrow>("16,Arrow16,Desc16,11016,11116,1234,2,1.5,12,0,1\r\n17,Arrow17,Desc17,11017,11117,2345,9,0,0,1,0\r\n");
    Set<Xls_AllyContent>("1,1,6,30\r\n1,2,7.5,0\r\n");
    Set<Xls_Bow>("1,40,Bow One,13001,25,1,0,0,6,100,0\r\n7,8,Bow Seven,13007,0,0,1,1,0,90,1\r\n");
    Set<Xls_BowCombination>("7,1,0,0,0,0,0,3,0,0,0,0,0\r\n");
    Set<Xls_FightStatContent>("1,1,10,40\r\n");
    Set<Xls_ItemContent>("1,0,15,300\r\n");
    Set<Xls_Stage>("1,11,100,0,0,0,1,1,0\r\n7,1,1,0,1,0,1,10,2\r\n");
    Set<Xls_StageInfo>("1,1,0,1,2\r\n1,1,2.5,1,1\r\n");
    Set<Xls_Enemy>("1,1,Slime,1.8,1,2.5,1,1\r\n");
    Set<Xls_EnemyInfo>("1,1,5,40,3\r\n");
    Set<Xls_SkinInfo>("10001,2,Basic Outfit,13203,Desc,0,3,2,1,1\r\n");
    Set<Xls_BossMonster>("0,Goblin Chief,13301,99.9,3584.7,1.8,1.5,3.5,10,2,600,0\r\n");
    Set<Xls_SkinContent>("10001,2\r\n");
    Set<Xls_Pet>("1,1,4,Ember Fox,13101,1,1,0,0,0,100\r\n");
    Set<Xls_Artifacts>("1,0\r\n");
    Set<Xls_EventReward>("0,0\r\n1,0\r\n2,0\r\n3,0\r\n");
    Set<Xls_ArrowHyperUpgrade>("1,0\r\n");
    Set<Xls_SkillUpgrade>("0,0\r\n");
    // An empty string leaves a file with a header and no data, which is a valid table and differs
    // from a missing or empty file.
    Set<Xls_BowContent>("");
  }

  void Write(const std::filesystem::path& dir) const {
    for (const auto& [name, text] : files) {
      // Binary mode keeps the line ends exactly as the test wrote them; text mode on Windows would
      // change them.
      std::ofstream out(dir / name, std::ios::binary);
      out << text;
    }
  }
};

// Holds one finished load. The member order matters: the folder and the log capture exist before
// the manager is made, and since members are destroyed in reverse, the manager goes first.
struct Loaded {
  engine::testkit::TempDir dir;
  engine::LogCapture log;
  std::unique_ptr<DataBaseManager> db;

  explicit Loaded(const Fixture& f) {
    // The files have to be on disk before InitializeDB reads the folder.
    f.Write(dir.path());
    db = std::make_unique<DataBaseManager>(dir.path());
    db->InitializeDB();
  }
};

TEST(TableLoader, FillsEveryRecordFieldFromItsColumn) {
  Loaded t{Fixture{}};
  DataBaseManager& db = *t.db;
  EXPECT_FALSE(t.log.Contains("table ")) << "a clean fixture logs no table problem";

  ASSERT_EQ(db.GameLanguageList.size(), 2u);
  EXPECT_EQ(db.GameLanguageList[1]->Korean, "둘, 셋");
  EXPECT_EQ(db.GameLanguageList[1]->English, "two, \"three\"");

  ASSERT_EQ(db.ArrowList.size(), 2u);
  const Arrow& a16 = *db.ArrowList[0];
  EXPECT_EQ(a16.ArrowAtk, 1234);
  EXPECT_EQ(a16.specialPower, SpecialPower::Knockback);
  EXPECT_FLOAT_EQ(a16.SpecialDegree, 1.5f);
  EXPECT_FLOAT_EQ(a16.ActivePercent, 12.f);
  EXPECT_EQ(a16.newArrow, 0);
  EXPECT_EQ(a16.MergeLocked, 1) << "from the column Locked";
  // Arrow 16 gets icon 15 of sheet 0 and arrow 17 icon 0 of sheet 1. That fits sheet (n - 1) / 16
  // and icon (n - 1) % 16, so these two rows sit on either side of a sheet boundary.
  EXPECT_EQ(a16.ArrowIcon.name, "Arrows0_15");
  EXPECT_EQ(db.ArrowList[1]->ArrowIcon.name, "Arrows1_0");
  EXPECT_EQ(EnumValue(db.ArrowList[1]->specialPower), 9) << "an unnamed power is kept as its number";

  ASSERT_EQ(db.BowList.size(), 2u);
  const Bow& b1 = *db.BowList[0];
  EXPECT_EQ(b1.translateName, 13001) << "from the column translate";
  EXPECT_EQ(b1.bowCardCount, 25);
  EXPECT_EQ(b1.elementType, ElementType::None) << "from the column attribute";
  EXPECT_EQ(b1.elementTypeImg.name, "qqqSkillBtns_12");
  EXPECT_EQ(b1.bowIcon.name, "WeaponBow0_0");
  EXPECT_EQ(db.BowList[1]->bowGrade, BowGrade::Rare) << "from the column bowtype";
  EXPECT_EQ(db.BowList[1]->SuccessPercent, 90) << "from the column SuccessPercnet";
  EXPECT_EQ(db.BowList[1]->CombinationStone, 1);

  ASSERT_EQ(db.BowCombinationList.size(), 1u);
  // Index 1 reads the second cell of the row, which is 1, and its count comes from the eighth
  // cell, which is 3.
  EXPECT_EQ(db.BowCombinationList[0]->bowAt(1), 1);
  EXPECT_EQ(db.BowCombinationList[0]->countAt(1), 3);

  ASSERT_EQ(db.StageList.size(), 2u);
  const Stage& s7 = *db.StageList[1];
  EXPECT_EQ(s7.rewardType, RewardType::NormalBow);
  EXPECT_EQ(EnumValue(s7.StageElementType), 10) << "an item stage keeps element 10";
  EXPECT_EQ(s7.StageMode, StageMode::Target);
  EXPECT_EQ(s7.Lock, 1);

  ASSERT_EQ(db.StageInfoList.size(), 2u);
  EXPECT_EQ(db.StageInfoList[1]->WaveNumber, 1) << "from the column WaveCount";
  EXPECT_FLOAT_EQ(db.StageInfoList[1]->WaitTime, 2.5f);
  EXPECT_EQ(db.StageInfoList[1]->elementType, ElementType::Wood);

  ASSERT_EQ(db.EnemyInfoList.size(), 1u);
  EXPECT_EQ(db.EnemyInfoList[0]->Hp, 40);

  ASSERT_EQ(db.BossMonsterList.size(), 1u);
  const BossMonster& boss = *db.BossMonsterList[0];
  // Fractions are cut off, not rounded: 99.9 becomes 99 and 3584.7 becomes 3584, where rounding
  // would give 100 and 3585.
  EXPECT_EQ(boss.AttackDmg, 99);
  EXPECT_EQ(boss.Hp, 3584);
  EXPECT_EQ(boss.rewardCount_CombiStone, 2) << "from the column rewardCount_Soul";
  EXPECT_EQ(boss.bossIcon.name, "EnemyBosses_0");

  ASSERT_EQ(db.SkinInfoList.size(), 1u);
  EXPECT_EQ(db.SkinInfoList[0]->SkinIcon.name, "Body0_0");
  EXPECT_EQ(db.SkinInfoList[0]->PurchasingType, purchasing_type::useAds);
  ASSERT_EQ(db.SkinContentList.size(), 1u);
  // The row holds just 10001 and 2, so these icon names are built during the load and not read
  // from the file.
  EXPECT_EQ(db.SkinContentList[0]->SkinIcon.front().name, "costume_10001_2");
  EXPECT_EQ(db.SkinContentList[0]->SkinIcon.back().name, "costume_10001_10");

  ASSERT_EQ(db.PetList.size(), 1u);
  EXPECT_EQ(db.PetList[0]->PetIcon.name, "pet_0");
  EXPECT_EQ(db.EventRewardList.size(), 4u);
  // A table with no data rows still yields one sheet, whose list is empty.
  EXPECT_TRUE(db.BowContentData.sheets.size() == 1 && db.BowContentData.sheets[0].list.empty());
}

// Each damaged file gets one clear log line; that table keeps what it can, the others all load.
TEST(TableLoader, BadInputIsLoggedAndTheOtherTablesStillLoad) {
  // One way to spoil the fixture: damage edits the files before they are written, logged lists the
  // fragments to look for, and check looks at what is left of the damaged table.
  struct Case {
    const char* what;
    std::function<void(Fixture&)> damage;
    std::vector<std::string> logged;  // each must appear in one log line
    std::function<void(const DataBaseManager&)> check;
  };
  const std::vector<Case> cases = {
      {"a bad whole number",
       [](Fixture& f) { f.Set<Xls_Stage>("1,11,100,0,0,0,1,1,0\r\n2,13,ten,0,1,0,1,2,0\r\n3,13,5,0,1,0,1,2,0\r\n"); },
       {"Xls_Stage.csv", "row 3", "column RewardCount", "'ten'"},
       [](const DataBaseManager& db) {
         ASSERT_EQ(db.StageList.size(), 3u) << "the row stays, so row i is still stage i";
         EXPECT_EQ(db.StageList[1]->StageNumber, 2);
         // The unreadable cell becomes 0 while the cells around it keep their values. The log says
         // row 3 because the header counts as row 1.
         EXPECT_EQ(db.StageList[1]->RewardCount, 0);
         EXPECT_EQ(db.StageList[2]->RewardCount, 5);
       }},
      {"a bad number",
       [](Fixture& f) { f.Set<Xls_StageInfo>("1,1,0,1,2\r\n1,1,2.5s,1,1\r\n"); },
       {"Xls_StageInfo.csv", "row 3", "column WaitTime", "'2.5s'"},
       [](const DataBaseManager& db) {
         ASSERT_EQ(db.StageInfoList.size(), 2u);
         // The whole cell has to be a number: "2.5s" gives 0, not the 2.5 it begins with, and the
         // next column is still read.
         EXPECT_EQ(db.StageInfoList[1]->WaitTime, 0.f);
         EXPECT_EQ(db.StageInfoList[1]->EnemyType, 1);
       }},
      {"a number too large for its column",
       [](Fixture& f) { f.Set<Xls_EnemyInfo>("1,1,5,99999999999,3\r\n"); },
       {"Xls_EnemyInfo.csv", "row 2", "column Hp", "'99999999999'"},
       [](const DataBaseManager& db) { ASSERT_EQ(db.EnemyInfoList.size(), 1u); }},
      {"a short row",
       [](Fixture& f) { f.Set<Xls_Bow>("1,40,Bow One,13001,25,1,0\r\n"); },
       {"Xls_Bow.csv", "row 2", "column bowtype", "value missing"},
       [](const DataBaseManager& db) {
         // The row stops after seven cells. Those present are kept, such as the 25 in the fifth,
         // and a field with no cell stays 0.
         ASSERT_EQ(db.BowList.size(), 1u);
         EXPECT_EQ(db.BowList[0]->bowCardCount, 25);
         EXPECT_EQ(db.BowList[0]->CombinationStone, 0);
       }},
      {"a long row",
       [](Fixture& f) { f.Set<Xls_Pet>("1,1,4,Ember Fox,13101,1,1,0,0,0,100,surplus\r\n"); },
       {"Xls_Pet.csv", "row 2", "'surplus'"},
       [](const DataBaseManager& db) {
         // The surplus cell is reported but does not cost the row its regular values, up to the
         // last column's 100.
         ASSERT_EQ(db.PetList.size(), 1u);
         EXPECT_EQ(db.PetList[0]->SuccessPercnet, 100);
       }},
      {"a missing file", [](Fixture& f) { f.files.erase("Xls_Pet.csv"); }, {"Xls_Pet.csv", "missing"},
       [](const DataBaseManager& db) { EXPECT_TRUE(db.PetList.empty()); }},
      {"a wrong header",
       [](Fixture& f) { f.files["Xls_Enemy.csv"] = "EnemyNumber,Level,SlotName\r\n1,1,Slime\r\n"; },
       {"Xls_Enemy.csv", "column 2", "'Level'", "'EnemyLevel'"},
       [](const DataBaseManager& db) { EXPECT_TRUE(db.EnemyList.empty()); }},
      {"broken quoting",
       [](Fixture& f) { f.Set<Xls_Language>("1,\"unfinished,one\r\n"); },
       {"Xls_Language.csv", "malformed"},
       [](const DataBaseManager& db) { EXPECT_TRUE(db.GameLanguageList.empty()); }},
      {"an empty file", [](Fixture& f) { f.files["Xls_Arrow.csv"] = ""; }, {"Xls_Arrow.csv", "no header"},
       [](const DataBaseManager& db) { EXPECT_TRUE(db.ArrowList.empty()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture for each case keeps one case's damage out of the next.
    Fixture f;
    c.damage(f);
    Loaded t{f};
    // Other lines may be logged too, so the whole log is searched for a single error line that
    // holds all the fragments; fragments spread over several lines do not count.
    bool oneLine = false;
    for (const auto& line : t.log.lines()) {
      bool all = true;
      for (const auto& part : c.logged) all = all && line.text.find(part) != std::string::npos;
      oneLine = oneLine || (all && line.level == engine::LogLevel::Error);
    }
    EXPECT_TRUE(oneLine) << "no error line holds all of the expected parts";
    c.check(*t.db);
    // Whatever happened to one table, the rest are there.
    const DataBaseManager& db = *t.db;
    // No case damages these files, so the undamaged fixture's row counts hold each time.
    EXPECT_EQ(db.BossMonsterList.size(), 1u);
    EXPECT_EQ(db.SkinInfoList.size(), 1u);
    EXPECT_EQ(db.EventRewardList.size(), 4u);
    // No fixture file has twelve rows, so this size does not follow from a row count.
    EXPECT_EQ(db.FightStatList.size(), 12u);
  }
}

TEST(TableLoader, ManyBadCellsDoNotFloodTheLog) {
  Fixture f;
  std::string rows;
  // Each row has one bad cell, the "x" in its first column, so 100 rows make 100 bad cells.
  for (int i = 0; i < 100; ++i) rows += "x,1,0,1,1\r\n";
  f.Set<Xls_StageInfo>(rows);
  Loaded t{f};
  // A bad cell does not drop its row, even when every row has one.
  EXPECT_EQ(t.db->StageInfoList.size(), 100u);
  EXPECT_LE(t.log.Count("Xls_StageInfo.csv row"), 20u);
  // With 20 cells reported one by one, the other 100 - 20 = 80 are summed up in one message.
  EXPECT_TRUE(t.log.Contains("80 more bad cells"));
}

TEST(TableLoader, BuildsTheTablesOnlyOnce) {
  Loaded t{Fixture{}};
  // Loaded has already run InitializeDB, so this is the second call. It must leave the lists
  // alone; adding the rows again would give 4 stages instead of 2.
  t.db->InitializeDB();
  EXPECT_EQ(t.db->StageList.size(), 2u);
  EXPECT_EQ(t.db->FightStatList.size(), 12u);
  EXPECT_TRUE(t.log.Contains("already built"));
}

}  // namespace
