// The make button keeps charging after a battle: the lobby is switched off while a stage is
// played, and whichever result button leads back (the lobby at once, the next stage, or a retry
// of the same stage, then the lobby) the bar goes on from where it stood, at its own pace, and a
// charge comes.
#include "game/collections/arrow_make.hpp"
#include "scenarios/lobby_arrows/lobby_fixture.hpp"
#include "scenarios/tutorials/tutorial_play.hpp"

using namespace lobby_test;

namespace {

constexpr const char* kResult = "GameWindow/Battlefield/ResultUI/VictoryUI/";

struct Way {
  const char* name;
  const char* first;  // the result button pressed after the first victory
};

void PrintTo(const Way& c, std::ostream* os) { *os << c.name; }

class MakeAfterABattle : public LobbyTest, public ::testing::WithParamInterface<Way> {
 protected:
  // Drags on the aim panel until the battle is won, then waits for the victory panel.
  void WinOnTheScreen() {
    ASSERT_TRUE(g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 5));
    ASSERT_TRUE(tutorial_play::WinStage(*g));
    ASSERT_TRUE(g->StepUntil([&] { return g->Shows(std::string(kResult) + "Return"); }, 60 * 5));
  }
};

}  // namespace

TEST_P(MakeAfterABattle, TheBarGoesOnAndACharges) {
  Data record = LobbyRecord(4, {6, 6, 6, 6, 6});
  record.newArrow.assign(record.newArrow.size(), 0);  // every level known: no discovery pop-up
  Launch(record);
  TapBoard("AutoEquipBtn");
  ASSERT_EQ(mng().EquipArrowList.size(), 5u);
  ArrowMake* maker = engine::FindObjectOfType<ArrowMake>(true);
  ASSERT_NE(maker, nullptr);
  ASSERT_EQ(maker->Arrow_CurCount, 0);
  g->harness().seconds(3);
  TapLobby("StageButton");
  g->step(2);  // the stage map opens behind the loading cover
  ASSERT_TRUE(g->Tap("MainUI/StageMapCanvas/MapObj/StagePanel/StartButton"));
  g->step();
  ASSERT_FALSE(g->Shows("MainUI"));
  const float atEntry = maker->Make_cur;
  ASSERT_GT(atEntry, 2.f) << "the bar filled in the lobby";
  WinOnTheScreen();
  if (std::string(GetParam().first) != "Return") {
    ASSERT_TRUE(g->Tap(std::string(kResult) + GetParam().first));
    WinOnTheScreen();
    EXPECT_EQ(db().StageNumber, std::string(GetParam().first) == "Next" ? 2 : 1);
  }
  EXPECT_FLOAT_EQ(maker->Make_cur, atEntry) << "nothing fills while the lobby is off";
  ASSERT_TRUE(g->Tap(std::string(kResult) + "Return"));
  g->step(2);
  ASSERT_TRUE(g->Shows("MainUI"));

  // One routine at its own pace: 0.1 point every 0.1 s, from where the bar stood.
  const float back = maker->Make_cur;
  EXPECT_GE(back, atEntry);
  g->harness().seconds(2);
  EXPECT_NEAR(maker->Make_cur - back, 2.0f, 0.25f);
  EXPECT_TRUE(g->StepUntil([&] { return maker->Arrow_CurCount == 1; }, 60 * 21)) << "a charge comes";
  EXPECT_EQ(maker->ArrowCountText->text, "1 / 5");
}

INSTANTIATE_TEST_SUITE_P(ResultButtons, MakeAfterABattle,
                         ::testing::Values(Way{"Lobby", "Return"}, Way{"Next", "Next"}, Way{"Retry", "Retry"}),
                         [](const auto& info) { return std::string(info.param.name); });
