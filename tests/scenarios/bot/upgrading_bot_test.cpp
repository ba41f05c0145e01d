// The upgrading player bot (PlayerBotOptions::upgrade) spends its gold on the archer panel before
// its first battle: Attack and HP rise a level at a time through the panel's buttons, and the gold
// falls below the price of the next level; a stronger bow it was given is worn. The plain bot with
// the same record buys nothing and keeps its bow.
#include <gtest/gtest.h>

#include "game/bot/player_bot.hpp"
#include "game/collections/upgrade_model.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "support/game_harness.hpp"

namespace {

constexpr int64_t kGold = 300;
// A Unique bow given (three cards), stronger than the worn starting bow.
constexpr int32_t kGivenBow = 13, kWornBow = 1;

Data Record() {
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
  return d;
}

struct Seen {
  int32_t attack = 0, hp = 0;  // levels
  int64_t gold = 0, nextPrice = 0;
  int32_t bow = 0;  // worn
};

// Plays until the first battle starts and reads the levels and the gold then.
Seen PlayToTheFirstBattle(bool upgrade) {
  game_test::GameHarness g({.saveFile = Record()});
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

}  // namespace
