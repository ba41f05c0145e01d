// The soul gauge and the allies on the real battlefield: summons up to seven, the command control,
// their shots on enemies and the wave base, heals, deaths, defeat and leaving.
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/render/camera.hpp"
#include "engine/render/window.hpp"
#include "game/battle/archer/element_skills.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/menu_in_game.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "skills_fixture.hpp"
#include "support/screen_check.hpp"

namespace {

using engine::GameObject;

int ActiveAllies() {
  int n = 0;
  for (FSM_Character* f : engine::FindObjectsOfType<FSM_Character>(true))
    if (f->gameObject()->activeInHierarchy()) ++n;
  return n;
}

// The gauge fills by 0.2 a frame (the 501st step reaches 100 in float arithmetic) and each full
// gauge summons one ally; with seven alive it waits at 0, and the death of one lets it fill again.
TEST_F(SkillsAllies, SevenAlliesAndTheEighthWaits) {
  db->PlayerHp = 1000000;
  Enter(1);
  ClearField();
  ASSERT_TRUE(SummonUntil(1, 600));
  const long long f1 = g.world().frameCount();
  ASSERT_TRUE(SummonUntil(2, 600));
  const long long second = g.world().frameCount() - f1;
  EXPECT_GE(second, 495);
  EXPECT_LE(second, 510);
  ASSERT_TRUE(SummonUntil(7, 60 * 70));
  EXPECT_EQ(ActiveAllies(), 7);
  for (FSM_Character* a : Allies()) {
    auto* m = a->GetComponent<AllyManager>();
    EXPECT_EQ(m->Stat.Hp_max, db->Ally_Hp + db->BowDmg);
    EXPECT_EQ(a->AttackDmg, db->Ally_Atk + db->BowDmg);
    EXPECT_EQ(m->Stat.elementType, db->BowData->elementType);
    EXPECT_NEAR(a->transform()->localScale().x, 0.5f, 1e-6);
  }

  g.harness().seconds(12);
  EXPECT_EQ(archer->AllyCount(), 7) << "the eighth waits";
  EXPECT_EQ(ActiveAllies(), 7);
  EXPECT_EQ(archer->SoulCur, 0);

  // One falls: off the list at once, hidden a second later, and the gauge fills again.
  FSM_Character* victim = Allies().front();
  victim->Fight_Hit(1000000000);
  EXPECT_EQ(archer->AllyCount(), 6);
  victim->Fight_Hit(5);  // a dead ally takes nothing more
  EXPECT_EQ(victim->GetComponent<AllyManager>()->Stat.Hp_cur, 0);
  g.harness().seconds(1.05);
  EXPECT_FALSE(victim->gameObject()->activeSelf());
  ASSERT_TRUE(SummonUntil(7, 600));
  EXPECT_EQ(ActiveAllies(), 7);
}

// The command control sends every ally back to the screen's left edge (without searching) and
// forward again; an ally summoned during a retreat joins it.
TEST_F(SkillsAllies, TheCommandSendsAlliesBackAndForward) {
  db->PlayerHp = 1000000;
  Enter(1);
  ClearField();
  ASSERT_TRUE(SummonUntil(2));
  ASSERT_TRUE(Tap("AllyCommand"));
  EXPECT_FALSE(archer->Ally_Front);
  EXPECT_EQ(archer->WraithImg->transform()->localScale().x, -1);
  g.harness().seconds(4);
  engine::Camera* cam = engine::Camera::main();
  for (FSM_Character* a : Allies()) {
    EXPECT_EQ(a->state, CharacterState::Move);
    EXPECT_EQ(a->Dir.x, -1);
    EXPECT_EQ(a->AniObj->transform()->localScale().x, -1);
    EXPECT_NEAR(cam->WorldToViewportPoint(a->transform()->position()).x, FSM_Character::kViewMin, 0.02);
  }
  // An attack event that comes late (the clip was under way when the retreat began) ends nothing.
  FSM_Character* first = Allies().front();
  first->AniObj->GetComponent<CharacterAttack_Ani>()->Attack();
  EXPECT_EQ(first->state, CharacterState::Move);
  EXPECT_EQ(first->Dir.x, -1);
  ASSERT_TRUE(SummonUntil(3));
  g.step(2);
  FSM_Character* late = Allies().back();
  EXPECT_EQ(late->Dir.x, -1) << "joins the retreat";
  EXPECT_EQ(late->state, CharacterState::Move);

  ASSERT_TRUE(Tap("AllyCommand"));
  EXPECT_TRUE(archer->Ally_Front);
  EXPECT_EQ(archer->WraithImg->transform()->localScale().x, 1);
  g.step(3);
  for (FSM_Character* a : Allies()) {
    EXPECT_EQ(a->Dir.x, 1);
    EXPECT_EQ(a->state, CharacterState::Idle) << "nothing ahead";
  }
}

// An advancing ally walks up to an enemy, stands within 15 units and shoots it on its attack clip:
// each shot is judged once and hurts by the ally's attack. The wave base is shot the same way and
// takes each shot once.
TEST_F(SkillsAllies, AllyShotsAreJudgedOncePerEnemyAndOnTheBase) {
  db->PlayerHp = 1000000;
  db->Ally_CriticalPercent = 0;
  Enter(1);
  EnemyCenter* base = QuietBase();
  ASSERT_TRUE(SummonUntil(1));
  FSM_Character* ally = Allies().front();
  const int64_t expected = base->WithElement(ally->AttackDmg, db->BowData->elementType);
  const int64_t hp0 = base->Stat.Hp_cur;
  ASSERT_TRUE(g.StepUntil([&] { return base->Stat.Hp_cur < hp0; }, 60 * 10));
  EXPECT_EQ(hp0 - base->Stat.Hp_cur, expected);
  // Every later drop is one shot's worth.
  int64_t last = base->Stat.Hp_cur;
  for (int i = 0; i < 3 && base->Stat.Hp_cur > 0; ++i) {
    ASSERT_TRUE(g.StepUntil([&] { return base->Stat.Hp_cur < last || base->death; }, 60 * 5));
    if (base->death) break;
    EXPECT_EQ(last - base->Stat.Hp_cur, expected);
    last = base->Stat.Hp_cur;
  }
  // It walked up to the base and shoots from within reach.
  EXPECT_LE(base->transform()->position().x - ally->transform()->position().x, FSM_Character::kAttackDistance + 0.5f);

  // An enemy in the way: the ally shoots it, each shot once (its head and body both lie in the path).
  GameObject* enemy = nullptr;
  base->MakeEnemy(1, EnumValue(ElementType::None));
  ASSERT_FALSE(director->EnemyList.empty());
  enemy = director->EnemyList.back().get();
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  unit->Stat.Hp_max = unit->Stat.Hp_cur = 1000000;
  const engine::Vec3 me = ally->transform()->position();
  enemy->transform()->SetPosition({me.x + 8, -4.5f, enemy->transform()->position().z});
  enemy->GetComponent<FSM_Enemy>()->walkSpeed = 0;
  const int64_t ehp = unit->Stat.Hp_cur;
  ASSERT_TRUE(g.StepUntil([&] { return unit->Stat.Hp_cur < ehp; }, 60 * 5));
  const int64_t one = ehp - unit->Stat.Hp_cur;
  EXPECT_EQ(one, ally->AttackDmg) << "a None enemy: no element factor, and no critical of the ally's own";
}

// A shot that bursts with no burst effect free is spent all the same: it hides and judges nothing more.
TEST_F(SkillsAllies, AnAllyShotIsSpentEvenWithoutABurstEffect) {
  Enter(1);
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  for (auto& item : pool->itemsToPool)
    if (item.key == AllyShot::kBurstKey) item.willGrow = false;
  while (GameObject* fx = pool->GetPooledObject(AllyShot::kBurstKey)) fx->SetActive(true);
  GameObject* go = pool->GetPooledObject(FSM_Character::kShotKey);
  ASSERT_NE(go, nullptr);
  go->SetActive(true);
  auto* shot = go->GetComponent<AllyShot>();
  shot->Arm(10, ElementType::None);
  shot->ExplosionFuc();
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(shot->MyCol->enabled());
}

// The Wood skill's zone heals the allies within its reach by the archer's HealPercent of their own
// maximum, never above it, and leaves a dead ally alone.
TEST_F(SkillsAllies, TheHealZoneHealsAllies) {
  db->PlayerHp = 1000000;
  ASSERT_NE(EquipBow(ElementType::Wood), nullptr);
  Enter(1);
  ClearField();
  ASSERT_TRUE(SummonUntil(2));
  std::vector<FSM_Character*> allies = Allies();
  auto* near = allies[0]->GetComponent<AllyManager>();
  auto* dead = allies[1]->GetComponent<AllyManager>();
  const engine::Vec3 at = archer->transform()->position();
  allies[0]->transform()->SetPosition({at.x + 4, at.y, 1});
  allies[1]->transform()->SetPosition({at.x + 5, at.y, 1});
  g.step(2);
  allies[0]->SetState(CharacterState::Stop);
  near->Stat.Hp_cur = 10;
  allies[1]->Fight_Hit(1000000000);
  ASSERT_TRUE(Tap("SkillButton"));
  g.harness().seconds(0.55);
  const auto tick = static_cast<int64_t>(static_cast<float>(near->Stat.Hp_max) * archer->HealPercent);
  EXPECT_EQ(near->Stat.Hp_cur, 10 + tick) << "one heal per ally per tick";
  EXPECT_EQ(dead->Stat.Hp_cur, 0);
  g.harness().seconds(7.5);
  EXPECT_EQ(near->Stat.Hp_cur, near->Stat.Hp_max);
}

// At a defeat every ally falls with the archer and the list is emptied; leaving the battle through
// the pause menu hides them and the next battle starts with none and an empty gauge.
TEST_F(SkillsAllies, AlliesAreClearedAtDefeatAndAtLeave) {
  db->PlayerHp = 1000000;
  Enter(1);
  ClearField();
  ASSERT_TRUE(SummonUntil(3));
  std::vector<FSM_Character*> allies = Allies();
  archer->TakeShot(archer->Stat.Hp_cur);
  ASSERT_EQ(State(), BattleState::Lose);
  EXPECT_TRUE(archer->AllyList.empty());
  for (FSM_Character* a : allies) EXPECT_EQ(a->state, CharacterState::Dead);
  g.harness().seconds(1.05);
  EXPECT_EQ(ActiveAllies(), 0);
  // With the archer down the gauge never summons.
  g.harness().seconds(10);
  EXPECT_EQ(ActiveAllies(), 0);

  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/GameOverUI/Retry"));
  ASSERT_TRUE(g.StepUntil([] { return State() == BattleState::Battle; }, 180));
  EXPECT_TRUE(archer->AllyList.empty());
  EXPECT_LE(archer->SoulCur, 0.2f * 61) << "charging from 0 since the banner";
  ClearField();
  ASSERT_TRUE(SummonUntil(2));
  allies = Allies();
  ASSERT_TRUE(Tap("PauseButton"));
  ASSERT_TRUE(g.Tap("GameWindow/Battlefield/ResultUI/MenuBar/Leave"));
  g.step(2);
  EXPECT_TRUE(g.Shows("MainUI"));
  EXPECT_TRUE(archer->AllyList.empty());
  for (FSM_Character* a : allies) EXPECT_FALSE(a->gameObject()->activeSelf()) << "back in the pool";
  Enter(1);
  EXPECT_TRUE(archer->AllyList.empty());
  EXPECT_EQ(ActiveAllies(), 0);
}

// After each walk to the next stop point the allies are brought 6 to 11 units behind the archer.
TEST_F(SkillsAllies, AlliesFollowTheArcherAfterEachWalk) {
  db->PlayerHp = 1000000;
  Enter(1);
  ASSERT_TRUE(SummonUntil(2));
  ASSERT_TRUE(g.StepUntil([] { return State() == BattleState::Move; }, 60 * 120));
  ASSERT_TRUE(g.StepUntil([] { return State() == BattleState::Battle; }, 60 * 30));
  const engine::Vec3 at = archer->transform()->position();
  for (FSM_Character* a : Allies()) {
    const engine::Vec3 p = a->transform()->position();
    // One frame of the ally's own walk may have passed since it was placed.
    EXPECT_GE(p.x, at.x - 11 - 0.2f);
    EXPECT_LE(p.x, at.x - 6 + 0.2f);
    EXPECT_GE(p.y, -5.01f);
    EXPECT_LE(p.y, -3.99f);
  }
  // Every whole distance from 6 to 11 comes up, and no other.
  std::set<long> behind;
  for (int i = 0; i < 100; ++i) {
    archer->BringAlly();
    for (FSM_Character* a : Allies()) behind.insert(std::lround(at.x - a->transform()->position().x));
  }
  EXPECT_EQ(behind, (std::set<long>{6, 7, 8, 9, 10, 11}));
}

// A battle with allies in pictures (under the build tree's screenshots folder).
TEST_F(SkillsAllies, AlliesScreenshot) {
  game_test::Shots shots(g.world(), "allies");
  ASSERT_TRUE(shots.ok());
  db->PlayerHp = 1000000;
  Enter(3);
  ASSERT_TRUE(SummonUntil(3, 60 * 90));
  g.step(90);
  shots.Take("allies", {"GameWindow/Battlefield/BattleUI/PauseButton"});
  Tap("AllyCommand");
  g.harness().seconds(1.5);
  shots.Take("retreat");
}

}  // namespace
