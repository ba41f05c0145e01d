// The battle tutorial of a first launch, played as a player plays it: the walk on the direction
// key, then three cores broken by drags on the aim panel, then "Main".
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "tutorial_play.hpp"

using namespace tutorial_play;
using game_test::GameHarness;

namespace {
int Hand() {
  TutorialEnemyCenterManager* m = Manager();
  if (!m->FingerAni || !m->FingerAni->gameObject()->activeInHierarchy()) return -1;
  return m->FingerAni->GetInteger("state");
}
std::vector<float> EnemyOffsets() {
  std::vector<float> out;
  const float x = Core()->transform()->position().x;
  for (const auto& e : Manager()->EnemyList)
    if (e && e->activeInHierarchy()) out.push_back(std::round(e->transform()->position().x - x));
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

TEST(BattleTutorial, FirstLaunchWalksBreaksThreeCoresAndGoesToMain) {
  GameHarness g;
  ToBattleTutorial(g);
  TutorialEnemyCenterManager* m = Manager();
  ASSERT_NE(m, nullptr);
  PlayerManager* archer = PlayerManager::instance;
  ASSERT_NE(archer, nullptr);
  EXPECT_FALSE(archer->myCol->enabled()) << "the enemies never find the archer";
  EXPECT_FALSE(m->BowPan->activeSelf());
  EXPECT_FALSE(archer->skillBtn->gameObject()->activeSelf());

  // The walk intro: two texts, then the marker and the hand on the direction key.
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12047); }, 60));
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12048); }, 60 * 4));
  ASSERT_TRUE(g.StepUntil([&] { return m->movingPoint->activeSelf(); }, 60 * 3));
  EXPECT_EQ(Hand(), 0);
  g.step(60 * 3);
  EXPECT_FALSE(Core()->gameObject()->activeSelf()) << "no core comes before the walk";
  EXPECT_EQ(m->WaveNumber, 1);

  ASSERT_TRUE(WalkToGoal(g));
  g.step();
  EXPECT_EQ(m->WaveNumber, 2);
  EXPECT_EQ(campaign::State(), BattleState::Move);
  EXPECT_FALSE(m->movingPoint->activeSelf());
  ASSERT_TRUE(g.StepUntil([] { return Core()->gameObject()->activeSelf(); }, 30));
  EXPECT_EQ(EnemyOffsets(), (std::vector<float>{-15, -10, -5}));
  EXPECT_EQ(Core()->Stat.Hp_cur, 10);
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 10)) << "the archer walks to his stop";
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12049); }, 60 * 3));
  ASSERT_TRUE(g.StepUntil([&] { return m->BowPan->activeSelf(); }, 60 * 3));
  EXPECT_EQ(Hand(), 1);
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12056); }, 60 * 4));

  // Core 1 falls to the player's shots; its enemies fall with it and pay nothing.
  const int64_t coins = CoinManager::instance->TotalCoin;
  int streak = 0;
  ASSERT_TRUE(BreakCore(g, &streak));
  EXPECT_GT(streak, 0) << "arrows that meet the core first raise the streak";
  ASSERT_TRUE(g.StepUntil([&] { return m->WaveNumber == 3; }, 60 * 3));
  for (const auto& e : m->EnemyList) EXPECT_FALSE(e && e->activeInHierarchy());
  EXPECT_EQ(CoinManager::instance->TotalCoin, coins);
  ASSERT_TRUE(g.StepUntil([] { return Core()->gameObject()->activeSelf(); }, 60));
  EXPECT_EQ(EnemyOffsets(), (std::vector<float>{-22, -18, -15}));
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12050); }, 60 * 4));
  EXPECT_FALSE(m->BowPan->activeSelf());
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12051); }, 60 * 4));
  EXPECT_TRUE(m->BowPan->activeSelf());
  EXPECT_EQ(Hand(), 2);
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 10));

  // Core 2, then the skill button with core 3.
  ASSERT_TRUE(BreakCore(g));
  ASSERT_TRUE(g.StepUntil([&] { return m->WaveNumber == 4; }, 60 * 3));
  ASSERT_TRUE(g.StepUntil([] { return Core()->gameObject()->activeSelf(); }, 60));
  EXPECT_EQ(EnemyOffsets(), (std::vector<float>{-15, -13, -11, -9, -7}));
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12052); }, 60 * 4));
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12053); }, 60 * 4));
  ASSERT_TRUE(g.StepUntil([] { return Hand() == 3; }, 60 * 2));
  EXPECT_TRUE(archer->skillBtn->gameObject()->activeInHierarchy());
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12054); }, 60 * 5));
  ASSERT_TRUE(g.StepUntil([] { return campaign::State() == BattleState::Battle; }, 60 * 10));
  EXPECT_FALSE(g.SaveFileExists());

  // Core 3 ends the tutorial: the closing text, then "Main" through the loading scene.
  ASSERT_TRUE(BreakCore(g));
  ASSERT_TRUE(g.StepUntil([] { return HintText() == Say(12055); }, 60 * 3));
  EXPECT_TRUE(m->death);
  EXPECT_EQ(DataBaseManager::instance->Tutorial_State, 0);
  EXPECT_FALSE(g.SaveFileExists()) << "the battle tutorial writes no save file";
  ASSERT_TRUE(g.StepUntilScene("LoadingScene", 60 * 4));
  ASSERT_TRUE(g.StepUntilScene("Main"));
  g.step(3);
  EXPECT_EQ(SaveNLoad::instance->myData.Tutorial_State, 1);
  ASSERT_TRUE(Saved().has_value());
  EXPECT_EQ(Saved()->Tutorial_State, 1) << "the first lobby writes the first save file";
}

TEST(BattleTutorial, QuittingDuringItStartsItAgainWithNoSaveFile) {
  {
    GameHarness g;
    ToBattleTutorial(g);
    ASSERT_TRUE(g.StepUntil([] { return Manager()->movingPoint->activeSelf(); }, 60 * 7));
    ASSERT_TRUE(WalkToGoal(g));
    g.step(60);
    EXPECT_FALSE(g.SaveFileExists());
  }
  // The next start is a first launch again: the language, the story and the battle tutorial.
  GameHarness again;
  ASSERT_TRUE(again.StepUntilScene("PreloadScene"));
  again.step();
  EXPECT_TRUE(again.Shows("PreloadScene/SelectLanguage"));
}
