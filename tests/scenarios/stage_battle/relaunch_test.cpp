// Progress carries on from one launch to the next: battles won and lost, merges on the board, the
// stage locks and every play counter are where the last launch left them, and the next battles and
// merges count on from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "bench/campaign_bot.hpp"
#include "engine/render/window.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/scenes/game_scenes.hpp"
#include "support/game_harness.hpp"
#include "support/screen_check.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kBattleFrames = 60 * 240;

Vec2 ScreenOf(GameObject* go) {
  Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(),
                                                  &s);
  return s;
}

std::optional<Data> Saved() { return game_test::SavedRecord(); }

// One launch of the game on the data folder, up to the lobby.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& folder) : g_({.saveFile = std::nullopt, .boot = false}) {
    engine::storage::DataFolder::SetRoot(folder);
    BootGame(g_.world());
  }
  game_test::GameHarness& g() { return g_; }

  // Drags one board arrow of `level` onto another of that level.
  void Merge(int level) {
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    std::vector<GameObject*> pair;
    for (const auto& h : board->MainArrowList)
      if (h && h->GetComponent<ArrowInfo>()->ArrowNumber == level) pair.push_back(h.get());
    ASSERT_GE(pair.size(), 2u) << "two arrows of level " << level;
    g_.harness().Drag(ScreenOf(pair[1]), ScreenOf(pair[0]), 6);
    g_.step(3);
  }

  // From the lobby's stage button into stage 1, as far as the battle.
  void EnterStageOne() {
    ASSERT_TRUE(g_.Tap("MainUI/LobbyCanvas/StageButton"));
    g_.step(2);  // the stage map opens behind the loading cover
    g_.step();
    // The map opens on the newest stage; the player picks stage 1 from the list.
    ASSERT_TRUE(g_.Tap("MainUI/StageMapCanvas/MapObj/StageList/Content/Stage1"));
    ASSERT_TRUE(g_.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
    WaitForBattle();
  }
  void WaitForBattle() {
    ASSERT_TRUE(g_.StepUntil([] { return campaign::State() == BattleState::Battle; }, 240));
  }

  // Plays (the bot shooting, or nobody) until the battle ends and its panel shows.
  BattleState Play(bool shoot) {
    campaign::Bot bot;
    g_.StepUntil(
        [&] {
          if (shoot) bot.Tick();
          return campaign::Ended();
        },
        kBattleFrames);
    g_.harness().seconds(1.1);
    return campaign::State();
  }

 private:
  game_test::GameHarness g_;
};

TEST(Relaunch, EveryCounterAndStageLockCarriesOn) {
  engine::testkit::TempDir folder;
  {
    // A player some way in: stage 2 reached, counters well above zero.
    Data d = game_test::PlayedRecord(4);
    d.newArrow.assign(d.newArrow.size(), 0);  // every level known: no discovery pop-up
    d.MainArrowNumber = {5, 5, 1, 1};
    d.MainArrow_x = {-200, -50, 100, 230};
    d.MainArrow_y = {150, 150, 0, 0};
    d.EquipArrowNumber = {6, 6, 6, 6, 6};
    d.ArrowBestLevel = 5;
    d.MergeCount = 40;
    d.GhostKillCount = 7;
    d.MonsterKillCount = 100;
    d.KillShotCount = 20;
    d.DeadCount = 2;
    d.DefeatCount = 3;
    d.CombinationCount = 4;
    d.MyLastStage = 2;
    d.StageLock[1] = 0;
    d.ClearCount[0] = 3;
    d.CurrentAchievementAmount[6] = 9;
    engine::testkit::Harness writer;
    engine::storage::DataFolder::SetRoot(folder.path());
    auto bytes = EncodeData(d);
    ASSERT_TRUE(bytes);
    std::filesystem::create_directories(engine::storage::DataFolder::Path("/savefolder"));
    std::ofstream(engine::storage::DataFolder::Path(SaveNLoad::kSaveFile), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  }

  // What the blackboard and the stage records hold in the lobby equals the record.
  auto expectCarried = [](const Data& d) {
    DataBaseManager* db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->MyLastStage, d.MyLastStage);
    EXPECT_EQ(db->ArrowBestLevel, d.ArrowBestLevel);
    EXPECT_EQ(db->MergeCount, d.MergeCount);
    EXPECT_EQ(db->GhostKillCount, d.GhostKillCount);
    EXPECT_EQ(db->MonsterKillCount, d.MonsterKillCount);
    EXPECT_EQ(db->KillShotCount, d.KillShotCount);
    EXPECT_EQ(db->DeadCount, d.DeadCount);
    EXPECT_EQ(db->DefeatCount, d.DefeatCount);
    EXPECT_EQ(db->CombinationCount, d.CombinationCount);
    for (size_t i = 0; i < db->StageList.size(); ++i) {
      EXPECT_EQ(db->StageList[i]->Lock, d.StageLock[i]) << "stage " << i + 1;
      EXPECT_EQ(db->StageList[i]->ClearCount, d.ClearCount[i]) << "stage " << i + 1;
    }
    EXPECT_EQ(db->AchievementList[6]->CurrentAchievementAmount, d.CurrentAchievementAmount[6]);
  };

  Data first;
  {
    Launch one(folder.path());
    ASSERT_TRUE(one.g().StepToLobby());
    one.g().step(2);
    expectCarried(*Saved());

    one.Merge(5);  // a level one above the best
    ASSERT_NO_FATAL_FAILURE(one.EnterStageOne());
    ASSERT_EQ(one.Play(true), BattleState::Victory);
    ASSERT_TRUE(one.g().Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Next"));
    ASSERT_NO_FATAL_FAILURE(one.WaitForBattle());
    EXPECT_EQ(DataBaseManager::instance->StageNumber, 2);
    ASSERT_EQ(one.Play(true), BattleState::Victory);
    ASSERT_TRUE(one.g().Tap("GameWindow/Battlefield/ResultUI/VictoryUI/Return"));
    one.g().step(2);
    one.g().world().Quit();
    ASSERT_TRUE(Saved());
    first = *Saved();
  }
  EXPECT_EQ(first.MyLastStage, 3);
  EXPECT_EQ(first.StageLock[2], 0);
  EXPECT_EQ(first.ClearCount[0], 4);
  EXPECT_EQ(first.ClearCount[1], 1);
  EXPECT_EQ(first.ArrowBestLevel, 6);
  EXPECT_EQ(first.MergeCount, 41);
  EXPECT_GT(first.MonsterKillCount, 100);
  EXPECT_GE(first.KillShotCount, 20);
  EXPECT_EQ(first.GhostKillCount, 7);
  EXPECT_EQ(first.DeadCount, 2);
  EXPECT_EQ(first.DefeatCount, 3);

  {
    Launch two(folder.path());
    ASSERT_TRUE(two.g().StepToLobby());
    two.g().step(2);
    expectCarried(first);
    const int32_t kills = DataBaseManager::instance->MonsterKillCount;

    two.Merge(1);
    static Pet noPet;  // nobody shoots at all: no pet either (a blank record is no pet)
    DataBaseManager::instance->PetData = &noPet;
    ASSERT_NO_FATAL_FAILURE(two.EnterStageOne());
    PlayerManager::instance->AllyNumberMax = 0;  // and no ally comes to help
    ASSERT_EQ(two.Play(false), BattleState::Lose);  // nobody shoots: the archer falls
    ASSERT_TRUE(two.g().Tap("GameWindow/Battlefield/ResultUI/GameOverUI/Return"));
    two.g().step(2);
    EXPECT_GE(DataBaseManager::instance->MonsterKillCount, kills);
    two.g().world().Quit();
  }
  std::optional<Data> second;
  {
    engine::testkit::Harness reader;
    engine::storage::DataFolder::SetRoot(folder.path());
    second = Saved();
  }
  ASSERT_TRUE(second);
  EXPECT_EQ(second->MyLastStage, 3);
  EXPECT_EQ(second->StageLock, first.StageLock);
  EXPECT_EQ(second->ClearCount, first.ClearCount);
  EXPECT_EQ(second->ArrowBestLevel, 6);
  EXPECT_EQ(second->MergeCount, 42);
  EXPECT_GE(second->MonsterKillCount, first.MonsterKillCount);
  EXPECT_GE(second->KillShotCount, first.KillShotCount);
  EXPECT_EQ(second->GhostKillCount, 7);
  EXPECT_EQ(second->DeadCount, 3);
  EXPECT_EQ(second->DefeatCount, 4);
  EXPECT_EQ(second->CombinationCount, 4);
}

}  // namespace

namespace {

// The save notices as the player sees them, in both languages.
TEST(SaveNotices, Screenshot) {
  for (int language : {0, 1}) {
    game_test::GameHarness g({.saveFile = std::nullopt, .boot = false});
    Data backup = game_test::PlayedRecord(4);
    backup.language = language;
    auto bytes = EncodeData(backup);
    ASSERT_TRUE(bytes);
    for (std::string_view file : {SaveNLoad::kBackup5mFile, SaveNLoad::kSaveFile}) {
      auto path = engine::storage::DataFolder::Path(file);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream o(path, std::ios::binary);
      if (file == SaveNLoad::kSaveFile) o << "damaged";
      else o.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    BootGame(g.world());
    game_test::Shots shots(g.world(), language ? "save_notices_ko" : "save_notices_en");
    ASSERT_TRUE(shots.ok());
    ASSERT_TRUE(g.StepUntilScene("PreloadScene"));  // the pop-up waits on the start screen
    g.step(120);
    shots.Take("restored", {"AlarmManager/AlarmCanvas/PopupAlarm/Window", "AlarmManager/AlarmCanvas/PopupAlarm/Window/Close"});
    // A save that fails (the save folder is read-only).
    const auto folder = engine::storage::DataFolder::Path("/savefolder");
    engine::storage::DataFolder::SetRefusalForTests(folder, engine::storage::DataFolder::Refusal::ReadOnly);
    SaveNLoad::instance->CallSave();
    engine::storage::DataFolder::SetRefusalForTests(folder, engine::storage::DataFolder::Refusal::None);
    g.step(120);
    shots.Take("failed");
  }
}

}  // namespace
