// The lobby's windows a player opens and closes by taps: the player-information panel and the two
// battle windows' X buttons.
#include "nav_fixture.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/my_info.hpp"

using namespace nav_test;

namespace {

constexpr const char* kInfo = "MainUI/MyInfoCanvas/MyInfoPanel";

size_t Played(game_test::GameHarness& g, const char* clip) {
  return engine::AudioSystem::Of(g.world()).recorded(clip).size();
}

TEST_F(NavTest, TheTopBarOpensThePlayerInformationAndItsXAndTheBackKeyCloseIt) {
  Launch();
  engine::AudioSystem::Of(g->world()).KeepRecord();  // the test counts the clicks
  DataBaseManager::instance->MyLastStage = 12;
  ASSERT_FALSE(g->Shows(kInfo));
  TapLobby("TopBar/MyInfoButton");
  g->step();
  ASSERT_TRUE(g->Shows(kInfo));
  // Drawn as it opens: the statistics, each "label : value".
  const std::string left = TextAt(std::string(kInfo) + "/MyInfo/LeftSideInfo");
  EXPECT_NE(left.find(DataBaseManager::instance->TranslateFunc(10075) + " : 12"), std::string::npos) << left;
  EXPECT_FALSE(TextAt(std::string(kInfo) + "/MyInfo/RightSideInfo").empty());
  // The dim around it keeps the lobby's buttons from being pressed.
  ASSERT_TRUE(g->Tap(game_test::LobbyPath("StageButton")));
  g->step(2);
  EXPECT_FALSE(g->Shows("MainUI/StageMapCanvas/MapObj"));

  const size_t clicks = Played(*g, "Button_OffClick");
  ASSERT_TRUE(g->Tap(std::string(kInfo) + "/MyInfo/Close"));
  g->step();
  EXPECT_FALSE(g->Shows(kInfo)) << "its X closes it";
  EXPECT_EQ(Played(*g, "Button_OffClick"), clicks + 1);

  // Opened again it is drawn again, and the back key closes it.
  DataBaseManager::instance->MyLastStage = 13;
  TapLobby("TopBar/MyInfoButton");
  g->step();
  ASSERT_TRUE(g->Shows(kInfo));
  EXPECT_NE(TextAt(std::string(kInfo) + "/MyInfo/LeftSideInfo").find(" : 13"), std::string::npos);
  Back();
  g->step();
  EXPECT_FALSE(g->Shows(kInfo)) << "the back key closes it";
}

TEST_F(NavTest, TheStageMapAndBossListXButtonsCloseWithTheirSoundAndTheArcherShootingAgain) {
  Launch();
  engine::AudioSystem::Of(g->world()).KeepRecord();  // the test counts the closing sounds
  for (int i = 0; i < 5; ++i) ArrowManager::instance->Equip_Load(6, i);  // the windows open with five arrows
  g->step();
  struct Case {
    const char* button;
    const char* window;
    const char* close;
  };
  const Case cases[] = {{"StageButton", "MainUI/StageMapCanvas/MapObj", "MainUI/StageMapCanvas/MapObj/Close"},
                        {"BossButton", "MainUI/BossListCanvas/BossList/BossObj",
                         "MainUI/BossListCanvas/BossList/BossObj/Window/Close"}};
  engine::Animator* archer = nav().PlayerAni->ani.get();
  ASSERT_NE(archer, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TapLobby(c.button);
    g->step(2);  // behind the loading cover
    ASSERT_TRUE(g->Shows(c.window));
    nav().PlayerAni->AniIdle();
    ASSERT_EQ(archer->GetInteger("state"), Player_Menu::kStateIdle);
    const size_t clicks = Played(*g, "Button_OffClick");
    ASSERT_TRUE(g->Tap(c.close));
    g->step();
    EXPECT_FALSE(g->Shows(c.window));
    EXPECT_EQ(Played(*g, "Button_OffClick"), clicks + 1) << "the closing sound";
    EXPECT_EQ(archer->GetInteger("state"), Player_Menu::kStateShooting) << "the lobby archer shoots again";
  }
}

}  // namespace
