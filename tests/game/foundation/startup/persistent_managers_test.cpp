// The persistent managers: made once, in order, and never twice.
#include <gtest/gtest.h>

#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/dont_destroy_managers.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/play_time.hpp"
#include "game/foundation/save_n_load.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/time_manager.hpp"
#include "game/foundation/useful_canvas.hpp"
#include "game/foundation/useful_manager.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

// Takes the game through its normal start-up and checks that the persistent managers stay single
// and keep their state. The first test notes the instance pointers, some values and log counts,
// loads scene 0 again so the managers are made a second time, and compares. The second starts from
// the lobby and checks that a reload of Main replaces SceneMng while the database and save
// managers remain. Count gives the number of objects of one type that the engine finds.
template <typename T>
size_t Count() {
  return FindObjectsOfType<T>(true).size();
}

TEST(PersistentManagers, ALaterCopyDestroysItselfAndSetsNothingUp) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(2)});
  ASSERT_TRUE(g.StepUntilScene("PreloadScene"));
  auto* db = DataBaseManager::instance;
  auto* save = SaveNLoad::instance;
  auto* coin = CoinManager::instance;
  auto* time = TimeManager::instance;
  auto* play = PlayTime::instance;
  auto* canvas = UsefulCanvas::instance;
  auto* holder = DontDestroyManagers::instance;
  auto* useful = UsefulManager::instance;
  auto* sound = SoundManager::instance;
  auto* alarm = AlarmManager::instance;
  ASSERT_TRUE(db && save && coin && time && play && canvas && holder && useful && sound && alarm);
  // The address of a record, not its content, is kept: a rebuilt table could hold equal values and
  // still be a different list.
  const Arrow* firstArrow = db->ArrowList.front().get();
  // Values that a second set-up would overwrite.
  db->Tutorial_State = 3;
  save->myData.Tutorial_State = 3;
  canvas->nextSceneName = "kept";
  // Both counts are baselines taken after the normal start-up, so the later comparison shows just
  // what the second start-up added.
  const size_t loads = g.log().Count("CallLoad");
  const size_t builds = g.log().Count("tables built");

  // The ready scene again: its start-up object makes every manager once more.
  ASSERT_TRUE(SceneManager::LoadScene(0));
  // The frames let the scene load and the removal of the copies take effect before anything is
  // compared.
  g.step(2);

  EXPECT_EQ(DataBaseManager::instance, db);
  EXPECT_EQ(SaveNLoad::instance, save);
  EXPECT_EQ(CoinManager::instance, coin);
  EXPECT_EQ(TimeManager::instance, time);
  EXPECT_EQ(PlayTime::instance, play);
  EXPECT_EQ(UsefulCanvas::instance, canvas);
  EXPECT_EQ(DontDestroyManagers::instance, holder);
  EXPECT_EQ(UsefulManager::instance, useful);
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_EQ(AlarmManager::instance, alarm);
  EXPECT_EQ(Count<DataBaseManager>(), 1u);
  EXPECT_EQ(Count<SaveNLoad>(), 1u);
  EXPECT_EQ(Count<CoinManager>(), 1u);
  EXPECT_EQ(Count<TimeManager>(), 1u);
  EXPECT_EQ(Count<PlayTime>(), 1u);
  EXPECT_EQ(Count<UsefulCanvas>(), 1u);
  EXPECT_EQ(Count<DontDestroyManagers>(), 1u);
  EXPECT_EQ(Count<UsefulManager>(), 1u);
  EXPECT_EQ(Count<SoundManager>(), 1u);
  EXPECT_EQ(Count<AlarmManager>(), 1u);
  // The notices still reach the first alarm manager.
  Notices::Toast("still here");
  // Had a copy taken over the notices, this text would not have reached the first manager's label.
  EXPECT_EQ(alarm->AlarmUI_Text->text, "still here");
  EXPECT_EQ(g.log().Count("CallLoad"), loads);
  EXPECT_EQ(g.log().Count("tables built"), builds);
  EXPECT_EQ(db->ArrowList.front().get(), firstArrow);
  EXPECT_EQ(db->Tutorial_State, 3);
  EXPECT_EQ(canvas->nextSceneName, "kept");
  // And the game goes on from there.
  EXPECT_TRUE(g.StepUntilScene("PreloadScene"));
}

TEST(PersistentManagers, SurviveAReloadOfMainWhileTheLobbyIsRebuilt) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepToLobby());
  g.step();
  auto* db = DataBaseManager::instance;
  auto* save = SaveNLoad::instance;
  // A handle can still be asked whether its object is alive after the scene is gone, which a plain
  // pointer cannot.
  Handle<SceneMng> lobby(SceneMng::instance);

  // A language switch before the lobby archer has shot a ghost reloads nothing.
  db->GhostKillCount = 0;
  UsefulCanvas::instance->StartButton();
  g.step(120);
  EXPECT_EQ(g.TimesLoaded("Main"), 1);
  EXPECT_TRUE(lobby.alive());

  db->GhostKillCount = 1;
  UsefulCanvas::instance->StartButton();
  // Main is already the active scene, so the wait is on its load count; waiting for the name could
  // be met by the old lobby.
  ASSERT_TRUE(g.StepUntil([&] { return g.TimesLoaded("Main") == 2; }, 600));
  g.step();
  // One pass belongs to the first entry into the lobby and one to the reload.
  EXPECT_EQ(g.TimesLoaded("LoadingScene"), 2);
  EXPECT_EQ(DataBaseManager::instance, db);
  EXPECT_EQ(SaveNLoad::instance, save);
  EXPECT_FALSE(lobby.alive());
  EXPECT_NE(SceneMng::instance, nullptr);
}

}  // namespace
