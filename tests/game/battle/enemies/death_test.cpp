// Every way of dying counts the kill and pays its coins exactly once, and the enemy goes back to
// its pool.
#include "enemy_fixture.hpp"

namespace {

using namespace enemy_test;

// The empty Rolls makes every percentage roll fail, so chance plays no part in these deaths. It is
// declared after the battle and so goes first, restoring the random source while the battle still
// exists.
class Deaths : public ::testing::Test {
 protected:
  bool Listed(FSM_Enemy* e) const {
    for (const auto& h : b.director->EnemyList)
      if (h.get() == e->gameObject()) return true;
    return false;
  }
  // Gives the world time until the enemy is hidden, or -1 if it never is, a value outside the
  // tolerance of every caller.
  double HiddenAfter(FSM_Enemy* e) {
    const double start = b.h.world().time();
    if (!b.h.stepUntil([&] { return !e->gameObject()->activeSelf(); }, 120)) return -1;
    return b.h.world().time() - start;
  }
  Battle b;
  Rolls rolls;
};

TEST_F(Deaths, AKilledEnemyIsCountedPaidPushedBlinksAndGoesBackToItsPool) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  ASSERT_EQ(e->RewardCount, 3);
  const int kills = b.db->MonsterKillCount;
  const float x0 = e->transform()->position().x;
  // No step follows the blow before the next checks, so the count, the coins, the unlisting and
  // the switched-off colliders must all be done within the call itself.
  Battle::Unit(e)->SkillShot(1000);
  EXPECT_TRUE(e->deadCheck);
  EXPECT_EQ(e->state, CharacterState::Dead);
  EXPECT_EQ(b.db->MonsterKillCount, kills + 1);
  EXPECT_EQ(b.over->TotalCoin, 3);
  EXPECT_FALSE(Listed(e));
  EXPECT_FALSE(e->MyBodyCol->enabled());
  EXPECT_FALSE(e->MyHeadCol->enabled());

  EXPECT_NEAR(HiddenAfter(e), 0.75, 2.0 / 60);
  EXPECT_GT(e->transform()->position().x, x0) << "thrown back";
  // Spawn pools a single slime, so being handed this same object shows that it is free again.
  EXPECT_EQ(b.enemies->GetPooledObject(kSlime), e->gameObject()) << "free in its pool";
}

TEST_F(Deaths, NoSecondDeathCountsOrPaysAgain) {
  struct Way {
    const char* name;
    std::function<void(FSM_Enemy*)> first, second;
  };
  const Way ways[] = {
      {"death twice", [](FSM_Enemy* e) { e->Death(); }, [](FSM_Enemy* e) { e->Death(); }},
      {"death then the base falls", [](FSM_Enemy* e) { e->Death(); }, [](FSM_Enemy* e) { e->Death_Crystal(); }},
      {"the base falls then a skill", [](FSM_Enemy* e) { e->Death_Crystal(); },
       [](FSM_Enemy* e) { Battle::Unit(e)->SkillShot(1000); }},
      {"the base falls twice", [](FSM_Enemy* e) { e->Death_Crystal(); }, [](FSM_Enemy* e) { e->Death_Crystal(); }},
      {"a kill then a splash", [](FSM_Enemy* e) { Battle::Unit(e)->BodyShot(1000); },
       [](FSM_Enemy* e) { Battle::Unit(e)->SkillShot(10); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    FSM_Enemy* e = b.Spawn(kSlime, 0);
    b.h.step(2);
    // Totals run on through all five ways, so each one is measured from its own starting values.
    const int kills = b.db->MonsterKillCount;
    const int64_t coins = b.over->TotalCoin;
    w.first(e);
    // Three steps are about 0.05 seconds, well inside even the shorter 0.3 second death, so the
    // second blow meets an enemy that is dying but still active.
    b.h.step(3);
    w.second(e);
    EXPECT_EQ(b.db->MonsterKillCount, kills + 1);
    EXPECT_EQ(b.over->TotalCoin, coins + 3);
    // Outlasts both the 0.75 and the 0.3 second deaths, so the single pooled slime is back for the
    // next way.
    b.h.seconds(1);
    EXPECT_FALSE(e->gameObject()->activeSelf());
  }
}

TEST_F(Deaths, TheBasesFallHidesSoonerAndLeavesTheListToTheBase) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  e->Death_Crystal();
  EXPECT_EQ(b.over->TotalCoin, 3);
  // Unlike Death, Death_Crystal pays the coins but keeps the enemy in EnemyList, so code that
  // calls it must deal with the entry.
  EXPECT_TRUE(Listed(e));
  EXPECT_NEAR(HiddenAfter(e), 0.3, 2.0 / 60);
}

TEST_F(Deaths, InTheBattleTutorialAKillIsCountedButPaysNothing) {
  // The fixture's usual state is 4. With 0 the kill still counts, but no coins are added and the
  // enemy stays listed.
  b.db->Tutorial_State = 0;
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  const int kills = b.db->MonsterKillCount;
  e->Death();
  EXPECT_EQ(b.db->MonsterKillCount, kills + 1);
  EXPECT_EQ(b.over->TotalCoin, 0);
  EXPECT_TRUE(Listed(e));
}

TEST_F(Deaths, ADyingEnemyIsNeitherFrozenNorKnockedBack) {
  FSM_Enemy* e = b.Spawn(kSlime, 0);
  b.h.step(2);
  e->Death();
  Battle::Unit(e)->IceState(2);
  Battle::Unit(e)->KnockbackState(2);
  EXPECT_EQ(e->state, CharacterState::Dead);
  EXPECT_FALSE(e->IceState);
  EXPECT_FALSE(e->IceStatus->activeSelf());
  // The usual 0.75 seconds shows that the ice and the knockback neither held up the death nor
  // started it over.
  EXPECT_NEAR(HiddenAfter(e), 0.75, 2.0 / 60);
}

}  // namespace
