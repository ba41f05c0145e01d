// The battle tutorial of a first launch, played as a player plays it: the walk on the direction
// key, then three cores broken by drags on the aim panel, then "Main".
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/battle/archer/arrow_stat.hpp"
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

// The core's judgement of an arrow, by the arrow's state at the contact.
TEST(BattleTutorial, TheCoreJudgesEachArrowByItsFirstContactAndItsBudget) {
  GameHarness g;
  ToBattleTutorial(g);
  ASSERT_TRUE(g.StepUntil([] { return Manager()->movingPoint->activeSelf(); }, 60 * 7));
  ASSERT_TRUE(WalkToGoal(g));
  ASSERT_TRUE(g.StepUntil([] { return Core()->gameObject()->activeSelf(); }, 30));
  TutorialEnemyCenter* core = Core();
  bowAndArrow* bow = bowAndArrow::instance;
  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* otherCol = other->AddComponent<engine::BoxCollider2D>();

  enum class First { None, Core, Other };
  struct Case {
    First first;
    int count;
    bool triggerShot;
    int streakRise;   // of the killshot streak
    int64_t damage;   // taken by the core
    bool stuck;       // the arrow now rides in the core
    int countAfter;
  };
  const Case cases[] = {
      {First::None, 0, false, 1, 3, true, -1},
      {First::Core, 0, false, 1, 3, true, -1},
      {First::Other, 0, false, 0, 3, true, -1},   // damages, shows the text, keeps the streak as it is
      {First::None, -1, false, 0, 0, false, -1},  // its budget spent: ignored
      {First::None, 2, true, 1, 3, false, 1},     // a penetrating arrow passes through with budget left
      {First::None, 0, true, 1, 3, true, -1},     // and sticks at its last hit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    core->Stat.Hp_cur = core->Stat.Hp_max = 100;
    core->death = false;
    engine::GameObject* a = engine::GameObject::Create("Arrow");
    a->tag = "Arrow";
    auto* col = a->AddComponent<engine::BoxCollider2D>();
    col->SetIsTrigger(true);
    auto* arrow = a->AddComponent<ArrowStat>();
    arrow->ArrowDamage = 3;
    arrow->count = c.count;
    arrow->TriggerShot = c.triggerShot;
    if (c.first == First::Core) arrow->colliders.emplace_back(core->CenterCol.get());
    if (c.first == First::Other) arrow->colliders.emplace_back(otherCol);
    bow->KillshotCountFactor = 4;
    core->OnTriggerEnter2D(col);
    EXPECT_EQ(bow->KillshotCountFactor, 4 + c.streakRise);
    EXPECT_EQ(core->Stat.Hp_cur, 100 - c.damage);
    EXPECT_EQ(a->transform()->parent() == core->transform(), c.stuck);
    EXPECT_EQ(arrow->count, c.countAfter);
    engine::Destroy(a);
    g.step();
  }
  // The hit that leaves it under 1 HP fells it.
  core->Stat.Hp_cur = 2;
  engine::GameObject* a = engine::GameObject::Create("Arrow");
  a->tag = "Arrow";
  auto* col = a->AddComponent<engine::BoxCollider2D>();
  a->AddComponent<ArrowStat>()->ArrowDamage = 3;
  core->OnTriggerEnter2D(col);
  EXPECT_TRUE(core->death);
}
