// A backup of another game (a save file copied in, or a new game that replaced the old one) that the
// running game's first backup sets aside: the player is told where it went, once, in the lobby. And a
// restore that would lose a longer backup it cannot move aside does not happen, and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/campaign_bot.hpp"
#include "engine/storage/data_folder.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/game_scenes.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPopup = "AlarmManager/AlarmCanvas/PopupAlarm";

std::vector<fs::path> AheadCopies() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(engine::storage::DataFolder::Path("/savefolder5m"), ec))
    if (e.path().filename().string().rfind("SaveData.dat.ahead-", 0) == 0) out.push_back(e.path());
  return out;
}

// The backup clock's next second writes the 5-minute backup; true once it has been written.
bool WriteTheNextBackup(game_test::GameHarness& g) {
  const auto backup = engine::storage::DataFolder::Path(SaveNLoad::kBackup5mFile);
  std::error_code ec;
  const auto before = fs::last_write_time(backup, ec);
  SaveNLoad::instance->TimeCount_5m = SaveNLoad::kBackup5mSeconds - 1;
  return g.StepUntil([&] { return SaveNLoad::instance->TimeCount_5m == 0; }, 600) &&
         fs::last_write_time(backup, ec) != before;
}

TEST(OtherGameBackup, WhereItWentIsToldOnceInTheLobbyNeverInABattle) {
  for (int32_t language : {0, 1}) {
    SCOPED_TRACE(language ? "Korean" : "English");
    Data running = game_test::PlayedRecord(4);
    running.language = language;
    game_test::GameHarness g({.saveFile = running, .boot = false});
    // The backup of another game, which has played longer: it must not be lost under this game's.
    Data other = game_test::PlayedRecord(4);
    other.First = 0;
    other.FirstDate = "2020/03/04 05:06:07";
    other.TimeCount = 5000;
    {
      auto bytes = EncodeData(other);
      ASSERT_TRUE(bytes);
      const auto path = engine::storage::DataFolder::Path(SaveNLoad::kBackup5mFile);
      fs::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    BootGame(g.world());
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    ASSERT_EQ(SaveNLoad::instance->origin(), SaveNLoad::Origin::SaveFile);
    EXPECT_NE(SaveNLoad::instance->myData.FirstDate, other.FirstDate);

    // The first backup falls due in the middle of a battle.
    campaign::AttachFlow();
    for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);
    g.step();
    ASSERT_TRUE(campaign::StartStage(1));
    ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 120));
    ASSERT_TRUE(WriteTheNextBackup(g));
    const std::vector<fs::path> aside = AheadCopies();
    ASSERT_EQ(aside.size(), 1u) << "the other game's backup is kept aside";
    const std::string file = aside[0].filename().string();
    g.step(60);
    EXPECT_FALSE(g.Shows(kPopup)) << "not in the middle of a battle";
    EXPECT_EQ(Notices::LastPopup().find(file), std::string::npos);

    // Back in the lobby, the player is told where it went.
    game_test::Shots shots(g.world(), game_test::ShotName("other_game_backup", language));
    ASSERT_TRUE(shots.ok());
    SceneMng::instance->MainMenu();
    g.step(10);
    ASSERT_TRUE(g.Shows(kPopup));
    const std::string told = Notices::LastPopup();
    EXPECT_NE(told.find("savefolder5m"), std::string::npos) << told;
    EXPECT_NE(told.find(file), std::string::npos) << told;
    EXPECT_EQ(told.find('{'), std::string::npos) << told;
    shots.Take("lobby", {std::string(kPopup) + "/Window/Text", std::string(kPopup) + "/Window/Close"});
    ASSERT_TRUE(g.Tap(std::string(kPopup) + "/Window/Close"));
    g.step(10);
    EXPECT_FALSE(g.Shows(kPopup));

    // The next backup is this game's over its own: nothing more to tell.
    ASSERT_TRUE(WriteTheNextBackup(g));
    g.step(60);
    EXPECT_FALSE(g.Shows(kPopup)) << "told once";
    EXPECT_EQ(AheadCopies().size(), 1u);
  }
}

// A backup of the player's own game (the same FirstDate) that holds more than the record (a stage more
// open) is set aside as well, but nothing is told: it is no other game, and the log says where it went.
TEST(OtherGameBackup, ABackupOfThePlayersOwnGameSetAsideIsNotToldOfAsAnothers) {
  Data running = game_test::PlayedRecord(4);
  running.First = 0;  // dated at its first launch
  running.FirstDate = "2023/01/02 03:04:05";
  game_test::GameHarness g({.saveFile = running, .boot = false});
  Data own = running;
  own.TimeCount -= 100;  // played less: the start keeps the save file
  auto closed = std::find_if(own.StageLock.begin(), own.StageLock.end(), [](int32_t lock) { return lock != 0; });
  ASSERT_NE(closed, own.StageLock.end());
  *closed = 0;
  {
    auto bytes = EncodeData(own);
    ASSERT_TRUE(bytes);
    const auto path = engine::storage::DataFolder::Path(SaveNLoad::kBackup5mFile);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }
  BootGame(g.world());
  ASSERT_TRUE(g.StepToLobby());
  g.step(120);
  ASSERT_EQ(SaveNLoad::instance->origin(), SaveNLoad::Origin::SaveFile);
  ASSERT_FALSE(g.Shows(kPopup));
  ASSERT_TRUE(WriteTheNextBackup(g));
  const std::vector<fs::path> aside = AheadCopies();
  ASSERT_EQ(aside.size(), 1u) << "the backup that holds more is kept aside";
  EXPECT_TRUE(g.log().Contains("holds more progress than the record being written"));
  g.step(120);
  EXPECT_FALSE(g.Shows(kPopup)) << Notices::LastPopup();
  EXPECT_EQ(Notices::LastPopup().find(aside[0].filename().string()), std::string::npos);
}

// A coupon restore of the 5-minute backup while the 30-minute one, which has played longer, sits in a
// folder the game cannot change: the restore stops with its notice, and the game goes on as it was.
TEST(OtherGameBackup, ARestoreThatCannotKeepALongerBackupAsideSaysSo) {
  using engine::storage::DataFolder;
  for (int32_t language : {0, 1}) {
    SCOPED_TRACE(language ? "Korean" : "English");
    Data running = game_test::PlayedRecord(4);
    running.language = language;
    running.TimeCount = 7000;
    game_test::GameHarness g({.saveFile = running, .boot = false});
    Data five = running;
    five.TimeCount = 6000;
    five.TotalCoin = 5;
    Data thirty = running;
    thirty.TimeCount = 6500;
    for (auto [file, record] : {std::pair{SaveNLoad::kBackup5mFile, &five}, std::pair{SaveNLoad::kBackup30mFile, &thirty}}) {
      auto bytes = EncodeData(*record);
      ASSERT_TRUE(bytes);
      const auto path = DataFolder::Path(file);
      fs::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    BootGame(g.world());
    ASSERT_TRUE(g.StepToLobby());
    g.step(120);  // the loading cover has gone
    game_test::Shots shots(g.world(), game_test::ShotName("restore_stopped", language));
    ASSERT_TRUE(shots.ok());
    const int64_t coins = SaveNLoad::instance->myData.TotalCoin;
    DataFolder::SetRefusalForTests(DataFolder::Path("/savefolder30m"), DataFolder::Refusal::ReadOnly);
    EXPECT_FALSE(SaveNLoad::instance->CallLoad5m());
    DataFolder::SetRefusalForTests(DataFolder::Path("/savefolder30m"), DataFolder::Refusal::None);
    g.step(10);
    ASSERT_TRUE(g.Shows(kPopup));
    EXPECT_EQ(Notices::LastPopup(), SaveNLoad::instance->Text(SaveNLoad::kTextRestoreStopped));
    EXPECT_EQ(SaveNLoad::instance->myData.TotalCoin, coins);
    shots.Take("lobby", {std::string(kPopup) + "/Window/Text", std::string(kPopup) + "/Window/Close"});
  }
}

}  // namespace
