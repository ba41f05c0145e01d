// The merge rule of a board arrow's trigger contact, one row per check and per branch; and what a
// merge that reaches a level never seen before does.
#include <filesystem>

#include "board_fixture.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/text.hpp"

using namespace board_test;

namespace {

// Runs one trigger contact between two arrows of the same level and compares the board, the record
// and the counters with the result a table row names. Each row gets a freshly booted board,
// changes a few fields and then has the first arrow's contact handler called by hand. A
// placeholder board in the record tells a contact that did nothing from one that only wrote the
// board back. A separate test merges into an undiscovered level and follows the hook calls and the
// decoded save file.
enum class Outcome { Merge, Nothing, SaveOnly };

// Both arrows boot at `level`, and `arrange` runs after the boot and before the contact, so a row
// that needs unequal arrows changes one itself.
struct MergeCase {
  const char* name;
  int level;
  std::function<void(ArrowInfo& self, ArrowInfo& other, BoardTest& t)> arrange;
  Outcome outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MergeCase; without it a failing row would print as raw bytes.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// `other` is the moving partner of a hand drop inside its window unless a row says otherwise.
void HandDrop(ArrowInfo&, ArrowInfo& other, BoardTest&) {
  // Rows that call this first and then change one field differ from a merging row in just that
  // field, so a wrong result points at one check.
  other.Cliked = true;
  other.ColliderFlag = true;
}

const MergeCase kCases[] = {
    {"HandDropInItsWindowMerges", 1, HandDrop, Outcome::Merge},
    {"Level23StillMerges", 23, HandDrop, Outcome::Merge},
    {"OtherIsNoArrow", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest& t) {
       HandDrop(s, o, t);
       o.gameObject()->tag = "Untagged";
     },
     Outcome::Nothing},
    {"OtherOfAnotherLevel", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest& t) {
       HandDrop(s, o, t);
       o.ArrowNumber = 2;
     },
     Outcome::Nothing},
    {"OtherNotMoving", 1, [](ArrowInfo&, ArrowInfo& o, BoardTest&) { o.ColliderFlag = true; }, Outcome::Nothing},
    {"OtherEquipped", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest& t) {
       HandDrop(s, o, t);
       o.Equip = true;
     },
     Outcome::Nothing},
    {"SelfEquipped", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest& t) {
       HandDrop(s, o, t);
       s.Equip = true;
     },
     Outcome::Nothing},
    {"LevelLocked", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest& t) {
       HandDrop(s, o, t);
       // The lock sits on the record of the level, not on either arrow, so the 1 here has to match
       // the level of the row.
       t.RecordOf(1).MergeLocked = 1;
     },
     Outcome::Nothing},
    {"Level24NeverMerges", 24, HandDrop, Outcome::Nothing},
    {"HandDropAfterItsWindow", 1, [](ArrowInfo&, ArrowInfo& o, BoardTest&) { o.Cliked = true; }, Outcome::SaveOnly},
    {"AutomaticPairMerges", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest&) {
       // ColliderFlag is not set here. The same partner without the two AutoMerge flags ends as
       // SaveOnly in the row for a late hand drop, so the pairing stands in for the window.
       o.Cliked = true;
       o.AutoMerge = true;
       s.AutoMerge = true;
     },
     Outcome::Merge},
    {"AutomaticPairMeetsAnOutsider", 1,
     [](ArrowInfo& s, ArrowInfo& o, BoardTest&) {
       o.Cliked = true;
       o.ColliderFlag = true;
       // The partner alone would pass as a hand drop; the flag on self, which the partner lacks,
       // turns the merge into a mere save.
       s.AutoMerge = true;
     },
     Outcome::SaveOnly},
};

class MergeRuleTest : public BoardTest, public ::testing::WithParamInterface<MergeCase> {};

}  // namespace

TEST_P(MergeRuleTest, ContactOfTwoArrows) {
  const MergeCase& c = GetParam();
  Boot({.levels = {c.level, c.level}});
  ArrowInfo& self = *OnBoard(0);
  ArrowInfo& other = *OnBoard(1);
  c.arrange(self, other, *this);
  record().MainArrowNumber = {99};  // shows whether the board was written into the record
  const int merges = db().MergeCount;
  // Calls made by the boot must not satisfy the search for the mission row below.
  hookCalls.clear();

  self.OnTriggerEnter2D(other.col);

  switch (c.outcome) {
    case Outcome::Merge:
      EXPECT_EQ(self.ArrowNumber, c.level + 1);
      EXPECT_EQ(self._Arrow, &RecordOf(c.level + 1));
      EXPECT_FALSE(other.gameObject()->activeSelf()) << "the moving partner goes back to the pool";
      EXPECT_EQ(BoardLevels(), std::vector<int>{c.level + 1});
      EXPECT_EQ(record().MainArrowNumber, std::vector<int>{c.level + 1});
      EXPECT_EQ(db().MergeCount, merges + 1);
      // The call is searched for instead of comparing the whole list, because a first discovery
      // adds calls of its own.
      EXPECT_NE(std::find(hookCalls.begin(), hookCalls.end(), "RaiseMissionRow 2"), hookCalls.end());
      EXPECT_FALSE(self.AutoMerge);
      EXPECT_FALSE(mng().AutoMergeFlag);
      EXPECT_TRUE(self.ArrowImage->raycastTarget);
      break;
    case Outcome::SaveOnly:
    case Outcome::Nothing: {
      EXPECT_EQ(self.ArrowNumber, c.level);
      EXPECT_TRUE(other.gameObject()->activeSelf());
      EXPECT_EQ(mng().MainArrowList.size(), 2u);
      EXPECT_EQ(db().MergeCount, merges);
      // At level 1, SaveOnly expects {1, 1}, the unchanged board written back, while Nothing
      // expects the {99} put there before the contact.
      std::vector<int> expected = c.outcome == Outcome::SaveOnly ? std::vector<int>{c.level, c.level} : std::vector<int>{99};
      EXPECT_EQ(record().MainArrowNumber, expected);
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachCheckAndBranch, MergeRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A merge into a level never seen before: the pop-up, the best level and its name, the special-power
// slot, the mission rows, and the save file, written once the board and its counters are settled.
TEST_F(BoardTest, FirstDiscoveryShowsItselfAndIsSavedAfterTheMerge) {
  Boot({.levels = {1, 1, 3}});
  ASSERT_EQ(RecordOf(2).newArrow, 1);
  const auto file = engine::storage::DataFolder::Path(SaveNLoad::kSaveFile);
  // A file left by the boot would make the later existence check meaningless.
  std::filesystem::remove(file);
  const int bestLevel = db().ArrowBestLevel;
  ArrowInfo& still = *OnBoard(0);
  ArrowInfo& mover = *OnBoard(1);
  mover.Cliked = mover.ColliderFlag = true;
  hookCalls.clear();
  // The merge counters are raised after the discovery; the file must not be written before them.
  bool fileBeforeCounters = false;
  arrow_board_hooks::SetObserver([&](std::string_view call, int value) {
    hookCalls.push_back(std::string(call) + " " + std::to_string(value));
    // This is the last hook call the test expects, so looking for the file here catches any
    // earlier write.
    if (call == "RaiseMissionRow" && value == 2) fileBeforeCounters = std::filesystem::exists(file);
  });

  still.OnTriggerEnter2D(mover.col);
  EXPECT_FALSE(fileBeforeCounters);

  EXPECT_EQ(RecordOf(2).newArrow, 0);
  EXPECT_TRUE(mng().NewArrowUI->activeSelf());
  EXPECT_EQ(mng().NewArrowName->text, "Lv.2 " + db().TranslateFunc(RecordOf(2).translateName));
  EXPECT_EQ(mng().NewArrowDmg->text, db().TranslateFunc(10037) + " : " + std::to_string(RecordOf(2).ArrowAtk));
  // A level 3 arrow lies on the board too, yet 2 is expected: the value comes from the discovery,
  // not from the highest arrow present.
  EXPECT_EQ(db().BestArrowLevel_UserInfo, 2);
  EXPECT_EQ(db().BestArrowName, db().TranslateFunc(RecordOf(2).translateName));
  EXPECT_EQ(db().ArrowBestLevel, bestLevel + 1);
  EXPECT_EQ(hookCalls, (std::vector<std::string>{"OpenSpecialPowerSlot 2", "RaiseMissionRow 0", "RaiseMissionRow 2"}));

  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto saved = DecodeData(bytes, Data{});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->MainArrowNumber, (std::vector<int>{2, 3})) << "the file holds the board after the merge";
  EXPECT_EQ(saved->MergeCount, db().MergeCount);
  EXPECT_EQ(saved->ArrowBestLevel, db().ArrowBestLevel);
  // Index 1 belongs to level 2, as the list starts at level 1; 0 marks the level as discovered.
  EXPECT_EQ(saved->newArrow.at(1), 0);

  // A level already known writes no file.
  std::filesystem::remove(file);
  Boot({.levels = {1, 1}});
  OnBoard(1)->Cliked = OnBoard(1)->ColliderFlag = true;
  OnBoard(0)->OnTriggerEnter2D(OnBoard(1)->col);
  EXPECT_EQ(BoardLevels(), std::vector<int>{2});
  EXPECT_FALSE(std::filesystem::exists(file));
}
