// Integrity of the game's real tables (data/tables) and sprite manifest (data/sprites): what the
// rest of the game relies on of their rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "game/foundation/data_base_manager.hpp"

namespace {

// Loads the game's tables once for the whole suite and lets the tests read that one copy through
// db(), which is const. The Find helpers look records up by key instead of by position and return
// pointers into the shared manager. A test that changes the shared manager must put it back,
// because later tests read the same object.
class RealTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The capture has to exist before InitializeDB runs, or the messages logged during the load
    // would be missed. It ends with this function, so the warnings and errors are copied to
    // problems_, where LoadWithoutAProblem reports them.
    engine::LogCapture cap;
    db_ = new DataBaseManager();
    db_->InitializeDB();
    for (const auto& line : cap.lines())
      if (line.level == engine::LogLevel::Error || line.level == engine::LogLevel::Warn) problems_.push_back(line.text);
  }
  static void TearDownTestSuite() {
    // The records belong to the manager, so pointers from the Find helpers end here too.
    delete db_;
    db_ = nullptr;
  }
  // Static because gtest builds a new fixture object for each test, while the suite set-up runs
  // once and has no object at all.
  static DataBaseManager* db_;
  static std::vector<std::string> problems_;
  const DataBaseManager& db() const { return *db_; }

  // Returns the first bow with this Index, or null if there is none. Callers that take an index
  // from a table row check the result before they use it.
  const Bow* FindBow(int index) const {
    for (const auto& b : db().BowList)
      if (b->Index == index) return b.get();
    return nullptr;
  }
  // Walks the whole list instead of stopping at the first match, so that count shows duplicates:
  // two rows for stage 3 wave 2 give a count of 2 and the later row. Without a match the result is
  // null and the count 0.
  const EnemyInfo* FindInfo(int stage, int wave, int* count = nullptr) const {
    const EnemyInfo* found = nullptr;
    int n = 0;
    for (const auto& e : db().EnemyInfoList)
      if (e->StageNumber == stage && e->WaveNumber == wave) {
        found = e.get();
        ++n;
      }
    if (count) *count = n;
    return found;
  }
  const Enemy* FindKind(int number) const {
    for (const auto& e : db().EnemyList)
      if (e->EnemyNumber == number) return e.get();
    return nullptr;
  }
  // Every seventh stage is a boss stage: 7, 14 and so on up to 147, which makes 21 of the 150.
  bool IsBossStage(int stage) const { return stage % 7 == 0; }
};
DataBaseManager* RealTables::db_ = nullptr;
std::vector<std::string> RealTables::problems_;

TEST_F(RealTables, LoadWithoutAProblem) {
  // One failure per message, so a single run lists every problem of the load instead of the first.
  for (const auto& p : problems_) ADD_FAILURE() << p;
  EXPECT_EQ(db().Stage.sheets.size(), 1u);
}

// Several lists must have their key equal to position plus one. Other tests here rely on that and
// index by position, such as BowCombinationList[6] for bow 7. The sizes are checked with ASSERT
// where the loops below index up to a fixed count.
TEST_F(RealTables, CountsAndKeys) {
  ASSERT_EQ(db().StageList.size(), 150u);
  for (size_t i = 0; i < db().StageList.size(); ++i) EXPECT_EQ(db().StageList[i]->StageNumber, int(i) + 1);
  ASSERT_EQ(db().ArrowList.size(), 24u);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(db().ArrowList[i]->ArrowNumber, int(i) + 1);
  // Starts at 1 because each arrow is compared with the one before it. Equal attacks fail too, so
  // every level must hit harder than the last.
  for (size_t i = 1; i < 24; ++i) EXPECT_GT(db().ArrowList[i]->ArrowAtk, db().ArrowList[i - 1]->ArrowAtk) << i;

  // Bows: row r has Index r + 1, six per grade in grade order.
  ASSERT_EQ(db().BowList.size(), 36u);
  for (size_t r = 0; r < 36; ++r) {
    const Bow& b = *db().BowList[r];
    EXPECT_EQ(b.Index, int(r) + 1);
    // Integer division gives the grade: rows 0 to 5 are grade 0, row 6 (bow 7) is grade 1, and row
    // 35 (bow 36) is grade 5.
    EXPECT_EQ(EnumValue(b.bowGrade), int(r) / 6) << b.Index;
    EXPECT_GE(EnumValue(b.elementType), 0);
    EXPECT_LE(EnumValue(b.elementType), 5);
    EXPECT_GT(b.bowDmg, 0);
  }
  EXPECT_EQ(db().BowList[6]->elementType, ElementType::Fire) << "bow 7 is the tutorial's fire bow";

  ASSERT_EQ(db().PetList.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(db().PetList[i]->Index, int(i) + 1);

  // Boss mode knows boss numbers 0 to 6; the cooldown arrays hold 20.
  ASSERT_GE(db().BossMonsterList.size(), 7u);
  ASSERT_LE(db().BossMonsterList.size(), 20u);
  for (size_t i = 0; i < db().BossMonsterList.size(); ++i) {
    const BossMonster& b = *db().BossMonsterList[i];
    // Boss numbers start at 0, unlike the stages, arrows, bows and pets above, which start at 1.
    EXPECT_EQ(b.Index, int(i));
    EXPECT_GT(b.Hp, 0);
    EXPECT_GT(b.AttackDmg, 0);
    EXPECT_GE(b.rewardCount_Dia, 1);
    EXPECT_GT(b.waitTime, 0);
  }

  std::set<int> kinds;
  // insert reports false in second when the number is already in the set, so a repeated kind fails
  // at the row that repeats it.
  for (const auto& e : db().EnemyList) EXPECT_TRUE(kinds.insert(e->EnemyNumber).second) << "kind " << e->EnemyNumber;
  for (int k : {1, 7, 17, 22, 26, 27}) EXPECT_TRUE(kinds.count(k)) << "kind " << k << " is named by the battle code";

  EXPECT_GE(db().EventRewardList.size(), 4u) << "coupons mark elements 1 to 3";
  EXPECT_FALSE(db().ArtifactsList.empty());
  EXPECT_FALSE(db().ArrowHyperUpgradeList.empty());
  EXPECT_FALSE(db().SkillUpgradeList.empty());
}

// Every wave's rows lie together, start with the one row of wait 0, and hold at least two rows;
// normal stages have waves 1 to 3, boss stages 1 to 4 and the boss's own wave 5.
TEST_F(RealTables, WaveRowsAreWhatTheWaveBaseReads) {
  std::map<std::pair<int, int>, int> runs;  // (stage, wave) -> number of separate runs
  std::map<std::pair<int, int>, int> rowsOf, zeroWaits;
  // This key matches none of the waves checked below, so the first row opens a run.
  std::pair<int, int> last{-1, -1};
  for (size_t i = 0; i < db().StageInfoList.size(); ++i) {
    const StageInfo& r = *db().StageInfoList[i];
    std::pair<int, int> key{r.StageNumber, r.WaveNumber};
    // A change of key starts a new run. Rows for waves A, A, B, A count two runs for A, which the
    // loop below rejects because a wave may have one run.
    if (key != last) {
      ++runs[key];
      EXPECT_EQ(r.WaitTime, 0.f) << "stage " << r.StageNumber << " wave " << r.WaveNumber << " starts with wait 0";
    }
    last = key;
    ++rowsOf[key];
    // Together with the check at the start of a run, a count of exactly one shows that the zero
    // belongs to the first row and that no later row of the wave repeats it.
    if (r.WaitTime == 0) ++zeroWaits[key];
    EXPECT_GT(r.WaitTime, -0.001f);
    EXPECT_TRUE(FindKind(r.EnemyType)) << "stage " << r.StageNumber << " kind " << r.EnemyType;
    EXPECT_GE(EnumValue(r.elementType), 0);
    EXPECT_LE(EnumValue(r.elementType), 5);
  }
  for (int s = 1; s <= 150; ++s) {
    int waves = IsBossStage(s) ? 5 : 3;
    // Runs to 6, one past the longest stage, so that surplus rows are found as well: waves 4 to 6
    // on a normal stage, wave 6 on a boss stage.
    for (int w = 1; w <= 6; ++w) {
      std::pair<int, int> key{s, w};
      if (w > waves) {
        // count looks the key up without adding it. The operator[] used below adds a 0 for a
        // missing wave, which then fails the comparison with 1.
        EXPECT_EQ(rowsOf.count(key), 0u) << "stage " << s << " wave " << w;
        continue;
      }
      EXPECT_EQ(runs[key], 1) << "stage " << s << " wave " << w << " rows lie together";
      EXPECT_GE(rowsOf[key], 2) << "stage " << s << " wave " << w;
      EXPECT_EQ(zeroWaits[key], 1) << "stage " << s << " wave " << w << ": only the first row waits 0";
    }
  }
}

TEST_F(RealTables, EveryWaveHasItsStrength) {
  // A set, because many rows share a stage and wave and each pair needs one look-up.
  std::set<std::pair<int, int>> used;
  for (const auto& r : db().StageInfoList) used.insert({r->StageNumber, r->WaveNumber});
  // Normal stages have waves 1 to 3, so the pair of stage 1 and wave 4 has no row in StageInfoList
  // and would go unchecked without this line.
  for (int w = 2; w <= 4; ++w) used.insert({1, w});  // the battle tutorial's three cores
  for (const auto& [stage, wave] : used) {
    int count = 0;
    const EnemyInfo* info = FindInfo(stage, wave, &count);
    // Must stop the test here, because the checks below read through info.
    ASSERT_TRUE(info) << "stage " << stage << " wave " << wave;
    EXPECT_EQ(count, 1) << "stage " << stage << " wave " << wave;
    EXPECT_GT(info->Hp, 0);
    EXPECT_GT(info->Atk, 0);
    EXPECT_GT(info->CoinReward, 0);
  }
}

TEST_F(RealTables, StagesPanelsAndRewards) {
  // The reward numbers allowed besides the arrow range 101 to 124 tested below.
  const std::set<int> paid = {1, 2, 3, 4, 5, 11, 12, 13, 14, 21, 22, 25, 26, 27};
  int time = 0, target = 0;
  for (const auto& s : db().StageList) {
    SCOPED_TRACE("stage " + std::to_string(s->StageNumber));
    int element = EnumValue(s->StageElementType);
    if (IsBossStage(s->StageNumber)) {
      EXPECT_EQ(element, 10) << "boss stages show the boss prizes";
    } else {
      EXPECT_GE(element, 0);
      EXPECT_LE(element, 5);
      // All enemy rows of a normal stage must carry the stage's own element. Boss stages skip
      // this, since their value 10 lies outside the 0 to 5 that enemy rows may hold.
      for (const auto& r : db().StageInfoList)
        if (r->StageNumber == s->StageNumber) {
          EXPECT_EQ(EnumValue(r->elementType), element) << "the panel shows the enemies' element";
        }
    }
    int mode = EnumValue(s->StageMode);
    EXPECT_TRUE(mode >= 0 && mode <= 2);
    // The comparison adds 1 or 0, so time and target count the stages of mode 1 and mode 2. The
    // checks after the loop need at least one of each.
    time += mode == 1;
    target += mode == 2;
    int reward = EnumValue(s->rewardType);
    // The range holds 24 numbers, as many as ArrowList has rows.
    bool arrow = reward >= 101 && reward <= 124;
    EXPECT_TRUE(paid.count(reward) || arrow) << "reward " << reward;
    EXPECT_GE(s->RewardCount, 1);
    if (reward >= 21 && reward <= 27) {
      EXPECT_LE(s->RewardCount, 12) << "the box window shows 12 cards";
    }
    EXPECT_GE(s->GameRewardCount, 1);
    // A new game starts with stage 1 open and all other stages locked.
    EXPECT_EQ(s->Lock, s->StageNumber == 1 ? 0 : 1);
    EXPECT_EQ(s->StageRewardAccept, 0);
    EXPECT_EQ(s->ClearCount, 0);
  }
  EXPECT_GT(time, 0);
  EXPECT_GT(target, 0);
  EXPECT_EQ(db().StageList[0]->StageMode, StageMode::Normal) << "the lobby tutorial's first stage";
}

TEST_F(RealTables, RecipesNameRealBowsOfLowerGrades) {
  ASSERT_EQ(db().BowCombinationList.size(), 36u);
  for (size_t r = 0; r < 36; ++r) {
    const BowCombination& c = *db().BowCombinationList[r];
    // Looked up by the recipe's own Index, so the grade comparison below uses the bow that this
    // recipe makes.
    const Bow* bow = FindBow(c.Index);
    ASSERT_TRUE(bow) << "recipe " << c.Index;
    EXPECT_EQ(c.Index, int(r) + 1);
    int materials = 0;
    // The six material slots are numbered from 1, and bow 0 marks an empty one, which must then
    // have count 0. The loop goes on after an empty slot, so a material behind a gap is still
    // checked.
    for (int i = 1; i <= 6; ++i) {
      if (c.bowAt(i) == 0) {
        EXPECT_EQ(c.countAt(i), 0) << "recipe " << c.Index;
        continue;
      }
      ++materials;
      const Bow* m = FindBow(c.bowAt(i));
      ASSERT_TRUE(m) << "recipe " << c.Index << " names bow " << c.bowAt(i);
      // Strictly lower, so no recipe can need its own bow, directly or through its materials.
      // Every chain of crafting steps ends at Normal bows, which have no recipe materials.
      EXPECT_LT(EnumValue(m->bowGrade), EnumValue(bow->bowGrade)) << "recipe " << c.Index;
      EXPECT_GT(c.countAt(i), 0);
    }
    if (bow->bowGrade == BowGrade::Normal) {
      EXPECT_EQ(materials, 0) << "Normal bows are not crafted";
    } else {
      EXPECT_GE(materials, 1) << "recipe " << c.Index;
      EXPECT_GT(bow->CombinationStone, 0);
    }
  }
}

// A new game takes its values from these rows; the tutorials rely on them.
TEST_F(RealTables, NewGameRowsLetTheTutorialsPlay) {
  // Exactly one bow may start equipped, and it must be unlocked and own at least one card.
  int equipped = 0;
  for (const auto& b : db().BowList)
    if (b->Equip == 1) {
      ++equipped;
      EXPECT_GT(b->bowCardCount, 0);
      EXPECT_EQ(b->Lock, 0);
    }
  EXPECT_EQ(equipped, 1);

  // The lobby tutorial crafts bow 7 with the one combination stone it hands out.
  const BowCombination& bow7 = *db().BowCombinationList[6];
  EXPECT_LE(FindBow(7)->CombinationStone, 1);
  for (int i = 1; i <= 6; ++i)
    if (bow7.bowAt(i) != 0) {
      // The starting cards must cover each material by themselves, since the player has won
      // nothing yet when the tutorial asks for the craft.
      EXPECT_GE(FindBow(bow7.bowAt(i))->bowCardCount, bow7.countAt(i));
    }

  int pets = 0;
  // A pet counts if it is equipped and has at least one card. An equipped pet without cards adds
  // 0, so the total would miss the required 1.
  for (const auto& p : db().PetList) pets += (p->Equip == 1 && p->PetCardCount >= 1);
  EXPECT_EQ(pets, 1) << "the battle reads the equipped pet";

  for (const auto& a : db().ArrowList) {
    // Arrow 1 must hold 0 here and arrows 2 to 24 must hold 1.
    EXPECT_EQ(a->newArrow, a->ArrowNumber == 1 ? 0 : 1) << "level 1 is known from the start";
    EXPECT_EQ(a->MergeLocked, 0);
  }

  // Skins: the first three rows are the default look of hair, face and body.
  ASSERT_GE(db().SkinInfoList.size(), 4u);
  ASSERT_EQ(db().SkinContentList.size(), db().SkinInfoList.size());
  // Row p holds part p in both lists, and both name the same skin number, so the info and the art
  // of a default look belong together.
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(db().SkinInfoList[p]->SkinPart, p);
    EXPECT_EQ(db().SkinContentList[p]->SkinPart, p);
    EXPECT_EQ(db().SkinContentList[p]->SkinNumber, db().SkinInfoList[p]->SkinNumber);
  }
  // Keyed by number and part, because a number may be used again for another part.
  std::set<std::pair<int, int>> info, art;
  // Starts behind the three default rows, which are not for sale and so need no price.
  for (size_t i = 3; i < db().SkinInfoList.size(); ++i) {
    const SkinInfo& s = *db().SkinInfoList[i];
    EXPECT_TRUE(info.insert({s.SkinNumber, s.SkinPart}).second) << s.SkinNumber;
    EXPECT_TRUE(s.PurchasingType == purchasing_type::useDia || s.PurchasingType == purchasing_type::useAds);
    EXPECT_GT(s.Price, 0.f);
    EXPECT_EQ(s.Have, 0);
  }
  for (size_t i = 3; i < db().SkinContentList.size(); ++i)
    art.insert({db().SkinContentList[i]->SkinNumber, db().SkinContentList[i]->SkinPart});
  // Comparing whole sets checks both directions: a skin for sale without art fails, and so does
  // art that no shop row sells.
  EXPECT_EQ(info, art) << "every skin for sale has its art";
}

// Every slot of the catalogues has a level row at its starting level, every priced row a next
// level, and the last level a price of 0.
TEST_F(RealTables, UpgradeRowsCoverEverySlot) {
  // A common shape for the three content tables, so one check can serve them all although
  // ItemContentList names its columns differently.
  struct Row {
    int slot, level;
    float value;
    int64_t price;
  };
  // Indexes the rows by slot and level, then follows each slot upward from its starting level
  // until a price of 0. With prices 5, 7 and 0 at levels 0, 1 and 2 it visits three rows and
  // stops. If level 2 were absent, it would report that level 1 has a price but no next level.
  auto check = [](const char* panel, const std::vector<std::pair<int, int>>& starts, const std::vector<Row>& rows) {
    std::map<std::pair<int, int>, const Row*> byKey;
    // The map keeps pointers into rows, so the loop variable must be a reference and rows must not
    // change while the check runs. A second row with the same slot and level fails here.
    for (const auto& r : rows) EXPECT_TRUE(byKey.emplace(std::make_pair(r.slot, r.level), &r).second) << panel << " " << r.slot << "/" << r.level;
    for (auto [slot, level] : starts) {
      EXPECT_TRUE(byKey.count({slot, level})) << panel << " slot " << slot << " level " << level;
      for (int l = level;; ++l) {
        auto it = byKey.find({slot, l});
        if (it == byKey.end()) {
          ADD_FAILURE() << panel << " slot " << slot << ": level " << l - 1 << " has a price but no next level";
          // The loop has no upper bound of its own, so a missing level has to end it.
          break;
        }
        EXPECT_GE(it->second->price, 0);
        if (it->second->price == 0) break;
      }
    }
  };
  std::vector<std::pair<int, int>> starts;
  std::vector<Row> rows;
  for (const auto& f : db().FightStatList) starts.push_back({f->SlotNumber, f->SlotLevel});
  for (const auto& c : db().FightStatContentList) rows.push_back({c->SlotNumber, c->SlotLevel, c->value, c->UpgradePrice});
  check("archer", starts, rows);
  // Both lists are reused for the next panel and must be emptied first: slot numbers start at 1 in
  // each panel, so leftover rows would clash as duplicates.
  starts.clear();
  rows.clear();
  for (const auto& a : db().AllyList) starts.push_back({a->SlotNumber, a->SlotLevel});
  for (const auto& c : db().AllyContentList) rows.push_back({c->SlotNumber, c->SlotLevel, c->value, c->UpgradePrice});
  check("ally", starts, rows);
  starts.clear();
  rows.clear();
  for (const auto& i : db().ItemList) starts.push_back({i->ItemNumber, i->ItemLevel});
  for (const auto& c : db().ItemContentList) rows.push_back({c->ItemNumber, c->ItemLevel, c->ItemValue, c->UpgradePrice});
  check("item", starts, rows);

  // The board is full at 30: its last capacity row.
  float capacity = 0;
  for (const auto& c : db().ItemContentList)
    if (c->ItemNumber == 1 && c->UpgradePrice == 0) capacity = c->ItemValue;
  EXPECT_EQ(capacity, 30.f);
}

// The blackboard's scene values are the stats of the first level rows, so a battle before the
// upgrade panels have run plays with the starting stats.
TEST_F(RealTables, BlackboardStartsAtTheFirstLevelRows) {
  // Finds the value of one slot at one level; -1 stands for a missing row. The two look-ups below
  // do the same for the other tables.
  auto fight = [&](int slot, int level) {
    for (const auto& c : db().FightStatContentList)
      if (c->SlotNumber == slot && c->SlotLevel == level) return c->value;
    return -1.f;
  };
  auto ally = [&](int slot, int level) {
    for (const auto& c : db().AllyContentList)
      if (c->SlotNumber == slot && c->SlotLevel == level) return c->value;
    return -1.f;
  };
  auto item = [&](int slot, int level) {
    for (const auto& c : db().ItemContentList)
      if (c->ItemNumber == slot && c->ItemLevel == level) return c->ItemValue;
    return -1.f;
  };
  // A second manager on which InitializeDB is not called, so it shows the values it was
  // constructed with. The expected numbers come from the shared, loaded one.
  DataBaseManager fresh;
  EXPECT_EQ(fresh.Atk, int64_t(fight(1, 1)));
  EXPECT_EQ(fresh.PlayerHp, int64_t(fight(2, 1)));
  EXPECT_FLOAT_EQ(fresh.CriticalPercent, fight(3, 1));
  EXPECT_FLOAT_EQ(fresh.CriticalDmg, fight(4, 1));
  // Slot 5 starts at level 0, and its value is a percentage on top of a base time. A value of 10
  // would give 1.1 x 0.33 = 0.363, and a value of 0 gives the base itself.
  EXPECT_FLOAT_EQ(fresh.PlayerReloadTime, (fight(5, 0) * 0.01f + 1) * 0.33f);
  EXPECT_EQ(fresh.Ally_Atk, int64_t(ally(1, 1)));
  EXPECT_EQ(fresh.Ally_Hp, int64_t(ally(2, 1)));
  EXPECT_FLOAT_EQ(fresh.Ally_CriticalPercent, ally(3, 1));
  EXPECT_FLOAT_EQ(fresh.Ally_CriticalDmg, ally(4, 1));
  EXPECT_EQ(fresh.ArrowHavingMaxCount, int32_t(item(1, 0)));
  EXPECT_FLOAT_EQ(fresh.GhostShot_ReloadTime, (item(2, 0) * 0.01f + 1) * 0.2f);
  EXPECT_FLOAT_EQ(fresh.rotationSpeed, (item(3, 0) * 0.01f + 1) * 0.8f);
  EXPECT_FLOAT_EQ(fresh.WispArrowScale, (item(4, 0) * 0.01f + 1) * 0.5f);
  // The table raises a rate, and the time is its reciprocal: a value of 0 gives 1 / 0.58823526,
  // about 1.7. The small tolerance leaves room for float rounding in the division.
  EXPECT_NEAR(fresh.GhostMakeTime, 1 / ((item(5, 0) * 0.01f + 1) * 0.58823526f), 1e-5);
  EXPECT_FLOAT_EQ(fresh.AppearPercent_Ghost2, item(6, 1));
  EXPECT_FLOAT_EQ(fresh.AppearPercent_Ghost3, item(7, 1));
  EXPECT_FLOAT_EQ(fresh.AppearPercent_Ghost4, item(8, 1));
  EXPECT_FLOAT_EQ(fresh.AppearPercent_Ghost5, item(9, 1));
  // Also a reciprocal, but without a base: a value of 0.5 would mean a time of 2. The next slot's
  // value is used as it stands.
  EXPECT_FLOAT_EQ(fresh.AutoMergeTime, 1 / item(10, 0));
  EXPECT_FLOAT_EQ(fresh.AutoShotTime, item(11, 0));
}

// True if a byte from EA to ED has at least two bytes after it. In UTF-8 the following bytes of a
// character lie between 80 and BF, so they cannot be mistaken for such a first byte.
bool HasHangul(const std::string& s) {
  // Hangul syllables U+AC00..U+D7A3 are encoded EA B0 80 .. ED 9E A3.
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    // Where char is signed, these bytes are negative and would never reach 0xEA without the cast.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xEA && c <= 0xED) return true;
  }
  return false;
}

// Drops everything from a '<' to the next '>', both included: "<b>Hi</b>" becomes "Hi". A '<' that
// is never closed drops the rest of the text, while a '>' outside a tag stays.
std::string WithoutMarkup(const std::string& s) {
  std::string out;
  bool tag = false;
  for (char c : s) {
    // The flag goes on before the append and off after it, which is what keeps both brackets out
    // of the result.
    if (c == '<') tag = true;
    if (!tag) out += c;
    if (c == '>') tag = false;
  }
  return out;
}

// True if three ASCII letters stand in a row, assuming the default C locale. "Bow" counts, while
// "HP" and "Lv 10" do not, so short labels may read the same in both languages.
bool HasWord(const std::string& s) {
  int run = 0;
  for (char c : s) {
    // Any other character resets the run. The cast is needed because isalpha is undefined for
    // negative values other than EOF.
    run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
    if (run >= 3) return true;
  }
  return false;
}

TEST_F(RealTables, EveryTextIdExistsInBothLanguages) {
  std::map<int, const Language_Game*> texts;
  for (const auto& t : db().GameLanguageList) {
    // TranslateFunc lets the last row win when an id repeats, so a duplicate would silently hide
    // the earlier text.
    EXPECT_TRUE(texts.emplace(t->Index, t.get()).second) << "text " << t->Index << " twice";
    EXPECT_FALSE(t->English.empty()) << t->Index;
    EXPECT_FALSE(t->Korean.empty()) << t->Index;
    // Markup is removed first, or a tag name such as "color" would count as a word and demand
    // Hangul for a text that is just a number.
    if (HasWord(WithoutMarkup(t->English))) {
      EXPECT_TRUE(HasHangul(t->Korean)) << "text " << t->Index << " is not in Korean";
    }
  }
  // Gathers every id before checking, so each missing text is reported with the place that needs
  // it.
  std::vector<std::pair<std::string, int>> named;  // where an id comes from, the id
  for (const auto& a : db().ArrowList) {
    named.push_back({"arrow name", a->translateName});
    named.push_back({"arrow description", a->translateDes});
  }
  for (const auto& b : db().BowList) named.push_back({"bow", b->translateName});
  for (const auto& p : db().PetList) named.push_back({"pet", p->TranslatorIndex});
  for (const auto& s : db().SkinInfoList) named.push_back({"skin", s->TranslatorIndex});
  for (const auto& b : db().BossMonsterList) named.push_back({"boss", b->translateName});
  for (const auto& f : db().FightStatList) named.push_back({"archer slot", f->SlotNameIndex});
  for (const auto& a : db().AllyList) named.push_back({"ally slot", a->SlotNameIndex});
  for (const auto& i : db().ItemList) named.push_back({"item slot", i->ItemNameIndex});
  // Ids the game's code asks for.
  const std::pair<int, int> codeIds[] = {
      {10037, 10037}, {10043, 10046}, {10050, 10051}, {10060, 10066}, {10071, 10084}, {10090, 10096},
      {10108, 10113}, {10115, 10116}, {10120, 10121}, {10123, 10125}, {10128, 10131}, {10134, 10134},
      {10137, 10137}, {10141, 10141}, {10144, 10144}, {10146, 10146}, {10154, 10157}, {10165, 10168},
      {10180, 10185}, {10191, 10195}, {10201, 10215}, {10217, 10224}, {10231, 10233}, {10241, 10244},
      {10251, 10254}, {10261, 10269}, {10275, 10275}, {10277, 10277}, {10280, 10281}, {12000, 12019},
      {12021, 12030}, {12032, 12040}, {12047, 12056}, {12063, 12069}, {12071, 12072}, {12080, 12089},
      {15026, 15027}, {20191, 20192}, {20201, 20207},
  };
  // Both ends belong to the range, so {10037, 10037} is one id and {10043, 10046} is four.
  for (auto [first, last] : codeIds)
    for (int id = first; id <= last; ++id) named.push_back({"code", id});
  for (const auto& [where, id] : named) EXPECT_TRUE(texts.count(id)) << where << " text " << id << " is missing";

  // The look-up itself, both ways.
  DataBaseManager& db = *db_;
  // The language is set through db_ because db() is const. English comes last, which leaves the
  // shared manager in English again for the tests that follow.
  db.MyLangauage = GameLanguage::Korean;
  EXPECT_EQ(db.TranslateFunc(10168), "활");
  db.MyLangauage = GameLanguage::English;
  EXPECT_EQ(db.TranslateFunc(10168), "Bow");
}

TEST_F(RealTables, EveryIconIsInTheSpriteManifest) {
  CsvDocument doc = ReadCsvFile(std::filesystem::path(QUIVER_SOURCE_DIR) / "data" / "sprites" / "manifest.csv");
  ASSERT_TRUE(doc.ok) << doc.error;
  ASSERT_FALSE(doc.rows.empty());
  // Row 0 is the header, so the entries below start at row 1.
  EXPECT_EQ(doc.rows[0], (std::vector<std::string>{"folder", "name"}));
  std::set<std::pair<std::string, std::string>> manifest;
  for (size_t i = 1; i < doc.rows.size(); ++i) {
    // Must stop the test on a malformed row, because the next line reads both cells.
    ASSERT_EQ(doc.rows[i].size(), 2u);
    EXPECT_TRUE(manifest.insert({doc.rows[i][0], doc.rows[i][1]}).second) << doc.rows[i][1] << " twice";
  }
  std::vector<SpriteRef> icons;
  for (const auto& a : db().ArrowList) icons.push_back(a->ArrowIcon);
  for (const auto& b : db().BowList) {
    icons.push_back(b->bowIcon);
    icons.push_back(b->elementTypeImg);
  }
  for (const auto& p : db().PetList) {
    icons.push_back(p->PetIcon);
    icons.push_back(p->elementTypeImg);
  }
  for (const auto& b : db().BossMonsterList) icons.push_back(b->bossIcon);
  for (const auto& a : db().AllyList) icons.push_back(a->SlotIcon);
  for (const auto& s : db().SkinInfoList) icons.push_back(s->SkinIcon);
  for (const auto& s : db().SkinContentList)
    for (const auto& piece : s->SkinIcon) icons.push_back(piece);
  // These names come from no record, so they are added by number, 0 to 11.
  for (int i = 0; i < 12; ++i) icons.push_back({"BowImage", "qqqSkillBtns_" + std::to_string(i)});  // skill buttons
  for (const auto& icon : icons) {
    ASSERT_FALSE(icon.empty());
    // Folder and name are looked up as a pair: the right name in the wrong folder is still
    // missing.
    EXPECT_TRUE(manifest.count({icon.folder, icon.name})) << icon.folder << "/" << icon.name;
  }
}

// Stage 1 falls to the starting gear; stage 150 does not.
TEST_F(RealTables, DifficultyRisesFromWhatANewGameCanBeat) {
  const Bow* bow = nullptr;
  for (const auto& b : db().BowList)
    if (b->Equip == 1) bow = b.get();
  ASSERT_TRUE(bow);
  DataBaseManager fresh;  // the starting archer stats
  // One body hit with the first arrow: arrow attack plus archer attack plus bow damage times the
  // card count, capped at 20. With 10, 5 and a bow of 3 damage and 2 cards that is 21; a bow with
  // 25 cards counts as 20.
  const int64_t damage = db().ArrowList[0]->ArrowAtk + fresh.Atk + bow->bowDmg * std::min(bow->bowCardCount, 20);
  ASSERT_GT(damage, 0);
  // Rounds up, since a part of an arrow cannot be shot: 50 health against 21 damage is 2.38, so 3
  // arrows. The ASSERT above keeps the divisor above 0.
  auto arrowsFor = [&](double hp) { return static_cast<int64_t>(std::ceil(hp / double(damage))); };

  for (int wave = 1; wave <= 3; ++wave) {
    const EnemyInfo* info = FindInfo(1, wave);
    ASSERT_TRUE(info);
    float hpPercent = 0;
    // Takes the highest health factor among the wave's enemies, so the limit of three hits holds
    // for its toughest kind and thus for the others.
    for (const auto& r : db().StageInfoList)
      if (r->StageNumber == 1 && r->WaveNumber == wave) hpPercent = std::max(hpPercent, FindKind(r->EnemyType)->HpPercent);
    EXPECT_LE(arrowsFor(double(info->Hp) * hpPercent), 3) << "wave " << wave << ": body hits per enemy";
    // A wave base has 3 x Hp and takes 3 x the damage of every arrow.
    EXPECT_LE(arrowsFor(3.0 * double(info->Hp) / 3.0), 3) << "wave " << wave << ": arrows per wave base";
    EXPECT_GT(fresh.PlayerHp, 20 * info->Atk) << "wave " << wave << ": the archer survives many blows";
  }
  // Uses the plain Hp of wave 1, without the factor of an enemy kind.
  EXPECT_GE(arrowsFor(double(FindInfo(150, 1)->Hp)), 1000) << "the last stage needs far more than the starting gear";

  // Starts at 0 so that stage 1 passes the same comparison. Equal health in neighbouring stages is
  // allowed, a drop is not.
  int64_t previous = 0;
  for (int s = 1; s <= 150; ++s) {
    const EnemyInfo* info = FindInfo(s, 1);
    ASSERT_TRUE(info);
    EXPECT_GE(info->Hp, previous) << "stage " << s;
    previous = info->Hp;
  }
}

// The committed files are what the generator writes.
TEST(TableGenerator, CommittedFilesAreUpToDate) {
  // A machine without python3 skips the test instead of failing it. The output is discarded
  // because the exit status alone decides.
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  // The quotes keep a directory with spaces in one piece, and && makes a failed cd count as a
  // failure instead of running the script elsewhere.
  std::string cmd = std::string("cd '") + QUIVER_SOURCE_DIR + "' && python3 tools/gen_tables.py --check";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run python3 tools/gen_tables.py";
}

}  // namespace
