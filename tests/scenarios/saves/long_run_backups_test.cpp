// A long run of one game sets nothing aside: the upgrading player bot plays a first launch on (the
// tutorials, six stages, upgrades, boxes, crafts) for five minutes of game time, while the backups are
// written far more often than their periods (every 5 s, the two in turn). Each backup is an earlier
// state of the record that replaces it, so none of them may count as holding more: a member taken for
// one that only grows with play while it falls would set a backup aside at every write, as a new file
// that nothing trims.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/data_folder.hpp"
#include "game/bot/player_bot.hpp"
#include "game/foundation/save_n_load.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SetAside() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(engine::storage::DataFolder::Root(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.find(".ahead-") != std::string::npos || name.find(".behind-") != std::string::npos ||
        name.find(".damaged-") != std::string::npos)
      out.push_back(e.path().string());
  }
  return out;
}

TEST(LongRunBackups, ALongRunOfOneGameSetsNoBackupAside) {
  game_test::GameHarness g;
  PlayerBotOptions options;
  options.upgrade = true;
  options.print = [](const std::string&) {};
  PlayerBot bot(g.world(), options);
  constexpr long long kFrames = 60LL * 60 * 5;
  constexpr long long kEvery = 60 * 5;
  int forced = 0;
  for (long long frame = 0; frame < kFrames && !g.world().quitRequested(); ++frame) {
    if (frame % kEvery == kEvery - 1 && SaveNLoad::instance) {
      // The next second of the backup clock writes one of the backups.
      if (forced++ % 2 == 0) {
        SaveNLoad::instance->TimeCount_5m = SaveNLoad::kBackup5mSeconds - 1;
      } else {
        SaveNLoad::instance->TimeCount_5m = 0;
        SaveNLoad::instance->TimeCount_30m = SaveNLoad::kBackup30mSeconds - 1;
      }
    }
    bot.Tick(frame);
    g.step();
  }
  bot.Finish();
  ASSERT_NE(SaveNLoad::instance, nullptr);
  EXPECT_GE(SaveNLoad::instance->myData.Tutorial_State, 4) << "the run went past both tutorials";
  EXPECT_GE(SaveNLoad::instance->myData.MyLastStage, 3) << "and on through stages";
  const size_t written = g.log().Count("의 위치에 저장했습니다.");
  EXPECT_GE(written, static_cast<size_t>(forced) - 1) << "the backups were written";
  EXPECT_FALSE(g.log().Contains("holds more progress than the record being written"));
  EXPECT_EQ(SetAside(), std::vector<std::string>{});
}

}  // namespace
