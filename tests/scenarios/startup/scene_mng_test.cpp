// "Main" between the lobby and the battlefield: battle entry, restart and return.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/arrow_slot.hpp"
#include "support/game_harness.hpp"

using namespace engine;

namespace {

// Counts the enables and disables of the battle root, as a battle object would see them.
class EnableProbe : public Behaviour {
 public:
  std::vector<std::string> events;
  void OnEnable() override { events.push_back("enable"); }
  void OnDisable() override { events.push_back("disable"); }
};

class SceneMngScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    mng = SceneMng::instance;
    ASSERT_NE(mng, nullptr);
    db = DataBaseManager::instance;
    probe = GameObject::Create("Probe", mng->GameWindow->transform())->AddComponent<EnableProbe>();
    board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(mng->theArrowMng, board);
    // Five different levels in the slots, and board arrows whose levels are out of order.
    for (size_t i = 0; i < SceneMng::kSlotCount; ++i) board->Equip_Load(kSlotLevels[i], static_cast<int>(i));
    for (int level : {3, 7, 1, 7, 5}) board->MakeArrow_Load(level, 0, 0);
    added.assign(board->MainArrowList.end() - 5, board->MainArrowList.end());
  }

  static int Level(const Handle<GameObject>& arrow) {
    ArrowInfo* info = ArrowManager::Info(arrow);
    return info ? info->ArrowNumber : -1;
  }
  Arrow* Record(int level) const { return board->RecordOfLevel(level); }
  Vec3 CameraPosition() const { return mng->theCamera->transform()->position(); }
  static constexpr int kSlotLevels[SceneMng::kSlotCount] = {5, 3, 8, 1, 10};
  game_test::GameHarness g{{.saveFile = game_test::PlayedRecord(4)}};
  SceneMng* mng = nullptr;
  DataBaseManager* db = nullptr;
  EnableProbe* probe = nullptr;
  ArrowManager* board = nullptr;
  ArrowManager::ArrowObjects added;  // the board arrows of levels 3, 7, 1, 7, 5
};

TEST_F(SceneMngScenario, StageEntryHandsOverTheArrowsAndSwitchesOnTheBattleOnce) {
  db->AD_AtkUp = true;
  mng->StageSelect();
  g.step();

  EXPECT_EQ(db->battleMode, BattleMode::Stage);
  EXPECT_TRUE(db->AD_inGameAtk);
  for (size_t i = 0; i < SceneMng::kSlotCount; ++i) EXPECT_EQ(db->ArrowData[i], Record(kSlotLevels[i])) << "slot " << i;
  EXPECT_FALSE(mng->MainUI->activeSelf());
  EXPECT_TRUE(mng->GameWindow->activeSelf());
  EXPECT_EQ(CameraPosition(), SceneMng::kBattleCameraPosition);
  EXPECT_EQ(probe->events, std::vector<std::string>{"enable"});
  // The board's list, highest level first; the two of level 7 keep their board order.
  ASSERT_NE(db->ArrowList_Game, nullptr);
  const auto& handed = *db->ArrowList_Game;
  EXPECT_EQ(&handed, &board->MainArrowList) << "the board's own list";
  for (size_t i = 1; i < handed.size(); ++i) EXPECT_GE(Level(handed[i - 1]), Level(handed[i])) << i;
  EXPECT_EQ(handed[0], added[1]);
  EXPECT_EQ(handed[1], added[3]);
  EXPECT_EQ(handed[2], added[4]);
  EXPECT_EQ(handed[3], added[0]);
}

TEST_F(SceneMngScenario, BossEntrySetsBossMode) {
  mng->BossSelect();
  EXPECT_EQ(db->battleMode, BattleMode::Boss);
  EXPECT_EQ(probe->events, std::vector<std::string>{"enable"});
}

TEST_F(SceneMngScenario, RestartSwitchesTheBattleOffAndOnAndKeepsTheArrows) {
  db->AD_AtkUp = true;
  mng->StageSelect();
  auto arrows = db->ArrowData;
  auto handed = db->ArrowList_Game;
  // The buff runs out during the battle and the slots change: a restart reads the buff again only.
  db->AD_AtkUp = false;
  mng->slot[0]->GetComponent<ArrowSlot>()->theArrow = Record(2);
  mng->Start_Boss();
  EXPECT_EQ(db->battleMode, BattleMode::Boss);
  mng->Start_Stage();

  EXPECT_EQ(db->battleMode, BattleMode::Stage);
  EXPECT_FALSE(db->AD_inGameAtk);
  EXPECT_EQ(db->ArrowData, arrows);
  EXPECT_EQ(db->ArrowList_Game, handed);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enable", "disable", "enable", "disable", "enable"}));
  EXPECT_FALSE(mng->MainUI->activeSelf());
}

TEST_F(SceneMngScenario, MainMenuReturnsToTheLobbyAndItsMusic) {
  SoundManager* sound = SoundManager::instance;
  mng->StageSelect();
  sound->BGM_Main_GoStop(false);  // what the stage start does
  sound->BGM_Battle_GoStop(true);
  g.step();
  ASSERT_EQ(sound->musicSource->clip, sound->Bgm_Battle00);
  mng->MainMenu();
  g.step();
  EXPECT_EQ(CameraPosition(), SceneMng::kLobbyCameraPosition);
  EXPECT_TRUE(mng->MainUI->activeSelf());
  EXPECT_FALSE(mng->GameWindow->activeSelf());
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enable", "disable"}));
  EXPECT_EQ(sound->musicSource->clip, sound->Bgm_Main);
  EXPECT_FALSE(sound->fading());
}

TEST_F(SceneMngScenario, TheLobbyButtonsReachTheBattleAndBack) {
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/StageButton"));
  g.step(2);  // the stage map opens behind the loading cover
  ASSERT_TRUE(g.Shows("MainUI/StageMapCanvas/MapObj"));
  ASSERT_TRUE(g.Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  EXPECT_TRUE(mng->GameWindow->activeSelf());
  // The pause menu's way out.
  g.step(70);  // the battle is on once its banner has gone
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/BattleUI/PauseButton"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
  EXPECT_TRUE(mng->MainUI->activeSelf());
  EXPECT_TRUE(g.Shows("MainUI/StageMapCanvas/MapObj")) << "back where the battle was chosen";
}

TEST_F(SceneMngScenario, AnEmptySlotKeepsTheMapAndBossListShutWithAToast) {
  // The arrow leaves slot 2 for the board (the slot keeps its record).
  mng->slot[2]->transform()->GetChild(0)->SetParent(board->tf, true);
  ASSERT_FALSE(mng->ArrowAllEquiped());
  mng->GameStart();
  mng->BossStart();
  EXPECT_FALSE(mng->MapObj->activeSelf());
  EXPECT_FALSE(mng->BossObj->activeSelf());
  ASSERT_TRUE(AlarmManager::instance->AlarmUI->activeSelf());
  EXPECT_EQ(AlarmManager::instance->AlarmUI_Text->text, "Fill all five arrow slots first.");
}

TEST_F(SceneMngScenario, AnInactiveArrowStillCountsAsEquipped) {
  mng->slot[2]->transform()->GetChild(0)->gameObject()->SetActive(false);
  EXPECT_TRUE(mng->ArrowAllEquiped());
  mng->BossStart();
  EXPECT_TRUE(mng->BossObj->activeSelf());
}

}  // namespace
