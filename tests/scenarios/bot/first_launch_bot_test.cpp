// The player bot from a first launch: the language, the story, the battle tutorial of the
// "Tutorial" scene, the lobby tutorial's three parts around stage 1, and then the ordinary lobby's
// stage panel for stage 2, every step a tap, a held key or a drag on what the screen shows.
#include <gtest/gtest.h>

#include "game/bot/player_bot.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "support/game_harness.hpp"

namespace {

TEST(BotFirstLaunch, PlaysTheBattleTutorialTheLobbyTutorialsFirstPartAndStageOne) {
  game_test::GameHarness g;
  std::vector<std::string> lines;
  PlayerBotOptions options;
  options.print = [&](const std::string& line) { lines.push_back(line); };
  PlayerBot bot(g.world(), options);
  bool sawTutorialScene = false;
  auto won = [&](int stage) {
    for (const BotBattle& b : bot.battles())
      if (b.number == stage && b.result == "victory") return true;
    return false;
  };
  long long frame = 0;
  const long long limit = 60LL * 60 * 10;
  while (!(won(1) && DataBaseManager::instance && DataBaseManager::instance->Tutorial_State >= 3) && frame < limit) {
    bot.Tick(frame++);
    g.step();
    if (g.world().activeScene().name == "Tutorial") sawTutorialScene = true;
  }
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_TRUE(sawTutorialScene);
  ASSERT_TRUE(won(1)) << "after " << frame << " frames, tutorial state "
                      << (DataBaseManager::instance ? DataBaseManager::instance->Tutorial_State : -1) << ":\n"
                      << all;
  EXPECT_EQ(DataBaseManager::instance->Tutorial_State, 3) << "back in the lobby after stage 1";
  for (const auto& l : lines) EXPECT_EQ(l.find("stuck"), std::string::npos) << l;
}

}  // namespace
