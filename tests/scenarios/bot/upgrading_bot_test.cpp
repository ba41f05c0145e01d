// The upgrading player bot (PlayerBotOptions::upgrade) spends its gold on the archer panel before
// its first battle: Attack and HP rise a level at a time through the panel's buttons, and the gold
// falls below the price of the next level; a stronger bow it was given is worn, and of two bows
// alike the one whose element beats the next stage's enemies. Before the stage it fights the first
// boss of the boss list that is open and ready. The plain bot with the same record buys nothing,
// keeps its bow and goes to the stage.
#include <gtest/gtest.h>

#include <functional>

#include "game/bot/player_bot.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "support/game_harness.hpp"

namespace {

constexpr int64_t kGold = 300;
// A Unique bow given (three cards), stronger than the worn starting bow.
constexpr int32_t kGivenBow = 13, kWornBow = 1;

Data Record(const std::function<void(Data&)>& change = {}) {
  Data d = game_test::PlayedRecord(4);
  d.TotalCoin = kGold;
  d.MainArrowNumber.assign(5, 4);
  d.MainArrow_x = {-200, -50, 100, 230, -200};
  d.MainArrow_y = {150, 150, 150, 150, 0};
  d.EquipArrowNumber.clear();
  d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery notice
  d.bowEquip.assign(d.bowEquip.size(), 0);
  d.bowEquip.at(kWornBow - 1) = 1;
  d.bowCardCount.at(kGivenBow - 1) = 3;
  d.bowLock.at(kGivenBow - 1) = 0;
  if (change) change(d);
  return d;
}

struct Seen {
  int32_t attack = 0, hp = 0;  // levels
  int64_t gold = 0, nextPrice = 0;
  int32_t bow = 0;  // worn
  BattleMode mode = BattleMode::Stage;
  int32_t number = 0;  // the stage, or the boss's place in the boss list
};

// Plays until the first battle starts and reads the levels, the gold and the battle then.
Seen PlayToTheFirstBattle(bool upgrade, const Data& record = Record()) {
  game_test::GameHarness g({.saveFile = record});
  PlayerBotOptions options;
  options.upgrade = upgrade;
  options.print = [](const std::string&) {};
  PlayerBot bot(g.world(), options);
  for (long long frame = 0; frame < 60LL * 60 && bot.Where() != "battle"; ++frame) {
    bot.Tick(frame);
    g.step();
  }
  EXPECT_EQ(bot.Where(), "battle") << "the bot went on to the stage";
  DataBaseManager& db = *DataBaseManager::instance;
  Seen seen;
  seen.attack = upgrades::LevelOf(db, upgrades::Kind::Fight, 0);
  seen.hp = upgrades::LevelOf(db, upgrades::Kind::Fight, 1);
  seen.gold = CoinManager::instance->TotalCoin;
  seen.bow = db.BowData ? db.BowData->Index : 0;
  seen.mode = db.battleMode;
  seen.number = db.battleMode == BattleMode::Boss ? db.BossNumber : db.StageNumber;
  seen.nextPrice = std::min(upgrades::FindRows(db, upgrades::Kind::Fight, 1, seen.attack).current->price,
                            upgrades::FindRows(db, upgrades::Kind::Fight, 2, seen.hp).current->price);
  return seen;
}

TEST(BotUpgrades, TheUpgradingBotSpendsItsGoldOnAttackAndHpThroughThePanel) {
  const Seen plain = PlayToTheFirstBattle(false);
  EXPECT_EQ(plain.attack, 1);
  EXPECT_EQ(plain.hp, 1);
  EXPECT_EQ(plain.gold, kGold) << "the plain bot buys nothing";
  EXPECT_EQ(plain.bow, kWornBow);

  const Seen up = PlayToTheFirstBattle(true);
  EXPECT_GT(up.attack, 1);
  EXPECT_GT(up.hp, 1);
  EXPECT_LE(std::abs(up.attack - up.hp), 1) << "the cheaper of the two each time (their prices rise alike)";
  EXPECT_LT(up.gold, up.nextPrice) << "until the gold is gone";
  EXPECT_GE(up.gold, 0);
  EXPECT_EQ(up.bow, kGivenBow) << "the stronger bow given is worn";
}

// Stages 1 to 4 cleared: stage 5, of Wind enemies, is next. The worn Ranger's Flame Bow (Fire, which
// loses to Wind) and a Ranger's Frost Bow (Ice, which beats Wind) hit alike, one card each.
constexpr int32_t kFlameBow = 7, kFrostBow = 11;
Data WindStageNext() {
  return Record([](Data& d) {
    for (size_t i = 0; i < 5; ++i) d.StageLock.at(i) = 0;
    for (size_t i = 0; i < 4; ++i) d.ClearCount.at(i) = 1;
    d.Dummy_1.assign(20, 0);
    d.MyLastStage = 5;
    d.Dummy_1[0] = 600;  // the first boss waits: the stage comes first
    d.bowCardCount.at(kGivenBow - 1) = 0;
    d.bowEquip.assign(d.bowEquip.size(), 0);
    d.bowEquip.at(kFlameBow - 1) = 1;
    for (int32_t b : {kFlameBow, kFrostBow}) {
      d.bowCardCount.at(b - 1) = 1;
      d.bowLock.at(b - 1) = 0;
    }
  });
}

TEST(BotUpgrades, TheUpgradingBotWearsTheBowWhoseElementBeatsTheNextStage) {
  EXPECT_EQ(PlayToTheFirstBattle(false, WindStageNext()).bow, kFlameBow);
  const Seen up = PlayToTheFirstBattle(true, WindStageNext());
  EXPECT_EQ(up.mode, BattleMode::Stage);
  EXPECT_EQ(up.number, 5);
  EXPECT_EQ(up.bow, kFrostBow) << "Ice beats the Wind enemies of stage 5; Fire loses to them";
}

TEST(BotUpgrades, TheUpgradingBotFightsTheFirstReadyBossOfTheListBeforeTheStage) {
  struct Case {
    const char* name;
    std::vector<int32_t> waits;  // seconds left of each boss's wait
    int32_t boss;                // the boss fought (-1: none, the stage)
  };
  const Case cases[] = {
      {"the first boss ready", {0, 0}, 0},
      {"the first boss waits: the second", {600, 0}, 1},
      {"both wait: the stage", {600, 900}, -1},
  };
  for (const Case& c : cases) {
    const Data record = Record([&](Data& d) {
      d.LastStage_7 = 2;  // the first two bosses open
      d.Dummy_1.assign(20, 0);
      std::copy(c.waits.begin(), c.waits.end(), d.Dummy_1.begin());
    });
    const Seen plain = PlayToTheFirstBattle(false, record);
    EXPECT_EQ(plain.mode, BattleMode::Stage) << c.name << ": the plain bot fights no boss";
    const Seen up = PlayToTheFirstBattle(true, record);
    if (c.boss < 0) {
      EXPECT_EQ(up.mode, BattleMode::Stage) << c.name;
    } else {
      EXPECT_EQ(up.mode, BattleMode::Boss) << c.name;
      EXPECT_EQ(up.number, c.boss) << c.name;
    }
  }
}

}  // namespace
