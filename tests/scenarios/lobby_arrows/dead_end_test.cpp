// A player who merged two of the five arrows has four, and the stage and boss maps stay shut until
// all five slots hold one. The lobby gives a way back to five: the automatic maker, and the archer's
// wisps.
#include "engine/ui/rect_transform.hpp"
#include "game/collections/arrow_ghost.hpp"
#include "game/collections/player_menu.hpp"
#include "game/foundation/notices.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"

using namespace lobby_test;

TEST_F(LobbyTest, FourArrowsAfterAMergeGetBackIntoABattle) {
  Launch(LobbyRecord(4, {1, 1, 1, 1, 1}));  // past the lobby tutorial
  g->harness().Drag(ScreenOf(mng().MainArrowList[1].get()), ScreenOf(mng().MainArrowList[0].get()), 6);
  g->step(3);
  ASSERT_EQ(mng().ArrowCount(), 4);
  TapLobby("StageButton");
  g->step(2);  // the stage map opens behind the loading cover
  EXPECT_FALSE(g->Shows("MainUI/StageMapCanvas/MapObj")) << "four arrows cannot fill five slots";

  // The automatic maker has no tutorial gate.
  TapBoard("AutoMakeBtn");
  ASSERT_TRUE(mng().AutomakeOnOff);
  ASSERT_TRUE(g->StepUntil([&] { return mng().ArrowCount() == 5; }, 400));
  TapBoard("AutoEquipBtn");
  ASSERT_EQ(mng().EquipArrowList.size(), 5u);

  TapLobby("StageButton");
  g->step(2);  // the stage map opens behind the loading cover
  ASSERT_TRUE(g->Shows("MainUI/StageMapCanvas/MapObj"));
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g->step();
  EXPECT_FALSE(g->Shows("MainUI"));
  EXPECT_TRUE(g->Shows("GameWindow"));
  EXPECT_EQ(record().Tutorial_State, 4);
}
