// The player bot through a whole campaign of stages 1 to 20: from the start button of a later
// launch, it equips the board's arrows with the board's button, enters stage 1 from the lobby's
// stage panel and goes on with Next, every shot a drag on the battlefield; the progress reaches
// the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/storage/data_folder.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace {

constexpr int kLastStage = 20;
// The board's five arrows: a player who has merged for a while.
constexpr int kArrowLevel = 16;

Data Record() {
  Data d = game_test::PlayedRecord(4);
  d.MainArrowNumber.assign(5, kArrowLevel);
  d.MainArrow_x = {-200, -50, 100, 230, -200};
  d.MainArrow_y = {150, 150, 150, 150, 0};
  d.EquipArrowNumber.clear();
  d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery notice
  return d;
}

TEST(BotCampaign, PlaysStagesOneToTwentyThroughTheWidgets) {
  game_test::GameHarness g({.saveFile = Record()});
  std::vector<std::string> lines;
  PlayerBotOptions options;
  options.print = [&](const std::string& line) { lines.push_back(line); };
  PlayerBot bot(g.world(), options);
  long long frame = 0;
  auto reached = [&] {
    for (const BotBattle& b : bot.battles())
      if (b.number == kLastStage && b.result == "victory") return true;
    return false;
  };
  const long long limit = 60LL * 60 * 40;  // forty minutes of game time
  while (!reached() && frame < limit) {
    bot.Tick(frame++);
    g.step();
  }
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  ASSERT_TRUE(reached()) << "after " << frame << " frames:\n" << all;

  // Every stage up to 20 won, each only once the one before it was (after three defeats on a
  // stage the bot goes back to the lobby, whose stage panel starts again at stage 1).
  int highestWon = 0;
  for (const BotBattle& b : bot.battles()) {
    EXPECT_EQ(b.battleMode, BattleMode::Stage);
    EXPECT_LE(b.number, highestWon + 1) << all;
    if (b.result == "victory") highestWon = std::max(highestWon, b.number);
    EXPECT_GT(b.seconds, 1.0) << all;
  }
  EXPECT_EQ(highestWon, kLastStage) << all;
  EXPECT_EQ(lines.size(), bot.battles().size());
  EXPECT_GT(bot.shots(), 100);
  EXPECT_EQ(DataBaseManager::instance->MyLastStage, kLastStage + 1);
  std::ifstream in(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto saved = DecodeData(bytes, Data{});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved.value().MyLastStage, kLastStage + 1) << "the stage clears were saved";
}

}  // namespace
