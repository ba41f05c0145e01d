// "Main" between the lobby and the battlefield: battle entry, restart and return.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/stand_ins/arrow_board_stand_in.hpp"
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
    // Five different arrows in the slots, and a board whose levels are out of order.
    for (size_t i = 0; i < SceneMng::kSlotCount; ++i)
      mng->slot[i]->GetComponent<ArrowSlotStandIn>()->theArrow = db->ArrowList[kSlotLevels[i]].get();
    for (int level : {3, 7, 1, 7, 5}) {
      GameObject* a = GameObject::Create("Board" + std::to_string(mng->theArrowMng->MainArrowList.size()));
      a->AddComponent<BoardArrowStandIn>()->ArrowNumber = level;
      mng->theArrowMng->MainArrowList.push_back(a);
    }
  }

  Vec3 CameraPosition() const { return mng->theCamera->transform()->position(); }
  std::vector<std::string> HandedOver() const {
    std::vector<std::string> names;
    for (auto& h : db->ArrowList_Game) names.push_back(h ? h->name : "<gone>");
    return names;
  }

  static constexpr size_t kSlotLevels[SceneMng::kSlotCount] = {4, 2, 7, 0, 9};
  game_test::GameHarness g{{.saveFile = game_test::PlayedRecord(4)}};
  SceneMng* mng = nullptr;
  DataBaseManager* db = nullptr;
  EnableProbe* probe = nullptr;
};

TEST_F(SceneMngScenario, StageEntryHandsOverTheArrowsAndSwitchesOnTheBattleOnce) {
  db->AD_AtkUp = true;
  mng->StageSelect();
  g.step();

  EXPECT_EQ(db->battleMode, BattleMode::Stage);
  EXPECT_TRUE(db->AD_inGameAtk);
  for (size_t i = 0; i < SceneMng::kSlotCount; ++i)
    EXPECT_EQ(db->ArrowData[i], db->ArrowList[kSlotLevels[i]].get()) << "slot " << i;
  EXPECT_FALSE(mng->MainUI->activeSelf());
  EXPECT_TRUE(mng->GameWindow->activeSelf());
  EXPECT_EQ(CameraPosition(), SceneMng::kBattleCameraPosition);
  EXPECT_EQ(probe->events, std::vector<std::string>{"enable"});
  // Highest level first; the two of level 7 keep their board order.
  EXPECT_EQ(HandedOver(), (std::vector<std::string>{"Board1", "Board3", "Board4", "Board0", "Board2"}));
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
  auto handed = HandedOver();
  // The buff runs out during the battle and the slots change: a restart reads the buff again only.
  db->AD_AtkUp = false;
  mng->slot[0]->GetComponent<ArrowSlotStandIn>()->theArrow = db->ArrowList[1].get();
  mng->Start_Boss();
  EXPECT_EQ(db->battleMode, BattleMode::Boss);
  mng->Start_Stage();

  EXPECT_EQ(db->battleMode, BattleMode::Stage);
  EXPECT_FALSE(db->AD_inGameAtk);
  EXPECT_EQ(db->ArrowData, arrows);
  EXPECT_EQ(HandedOver(), handed);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enable", "disable", "enable", "disable", "enable"}));
  EXPECT_FALSE(mng->MainUI->activeSelf());
}

TEST_F(SceneMngScenario, MainMenuReturnsToTheLobby) {
  mng->StageSelect();
  g.step();
  mng->MainMenu();
  g.step();
  EXPECT_EQ(CameraPosition(), SceneMng::kLobbyCameraPosition);
  EXPECT_TRUE(mng->MainUI->activeSelf());
  EXPECT_FALSE(mng->GameWindow->activeSelf());
  EXPECT_EQ(probe->events, (std::vector<std::string>{"enable", "disable"}));
}

TEST_F(SceneMngScenario, TheLobbyButtonsReachTheBattleAndBack) {
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/StageButton"));
  ASSERT_TRUE(g.Shows("MainUI/LobbyCanvas/MapObj"));
  ASSERT_TRUE(g.Tap("MainUI/LobbyCanvas/MapObj/Enter"));
  EXPECT_TRUE(mng->GameWindow->activeSelf());
  ASSERT_TRUE(g.Tap("GameWindow/BattleCanvas/LobbyButton"));
  EXPECT_TRUE(mng->MainUI->activeSelf());
  EXPECT_FALSE(g.Shows("MainUI/LobbyCanvas/MapObj"));
}

TEST_F(SceneMngScenario, AnEmptySlotKeepsTheMapAndBossListShutWithAToast) {
  // The arrow leaves slot 2 (its record stays behind, as it does on the board).
  Destroy(mng->slot[2]->transform()->GetChild(0)->gameObject());
  g.step();
  ASSERT_FALSE(mng->ArrowAllEquiped());
  mng->GameStart();
  mng->BossStart();
  EXPECT_FALSE(mng->MapObj->activeSelf());
  EXPECT_FALSE(mng->BossObj->activeSelf());
  EXPECT_EQ(Notices::LastToast(), db->TranslateFunc(SceneMng::kText_FillAllSlots));
  EXPECT_EQ(Notices::LastToast(), "Fill all five arrow slots first.");
}

TEST_F(SceneMngScenario, AnInactiveArrowStillCountsAsEquipped) {
  mng->slot[2]->transform()->GetChild(0)->gameObject()->SetActive(false);
  EXPECT_TRUE(mng->ArrowAllEquiped());
  mng->BossStart();
  EXPECT_TRUE(mng->BossObj->activeSelf());
}

}  // namespace
