// Hits beyond the single arrow: the explosion's splash, penetration, the killshot rule, the pet's
// arrows, the fire skill and the allies' shots.
#include "enemy_fixture.hpp"
#include "game/battle/enemies/enemy_shot.hpp"

namespace {

using namespace enemy_test;

// Calls the trigger handlers of enemies' heads and bodies directly with arrows, pet arrows, the
// fire skill and ally shots, then reads the Hp lost, the latest floating text and the projectile's
// remaining budget. Tough gives each enemy Hp far above the damage dealt here, so Lost can add up
// several hits without a death in between. Rolls scripts the random outcomes in the order the code
// asks for them, so it has to exist before the handler runs. Only the Hp bar test steps the world
// itself.
constexpr int64_t kToughHp = 100000;

class Hits : public ::testing::Test {
 protected:
  // Both Hp fields are overwritten after Spawn has filled the stats. Lost measures from kToughHp,
  // so it is right only for enemies made here.
  FSM_Enemy* Tough(float x, ElementType e = ElementType::Earth) {
    FSM_Enemy* f = b.Spawn(kSlime, x, e);
    Battle::Unit(f)->Stat.Hp_max = Battle::Unit(f)->Stat.Hp_cur = kToughHp;
    return f;
  }
  static int64_t Lost(FSM_Enemy* f) { return kToughHp - Battle::Unit(f)->Stat.Hp_cur; }
  // Gives an empty string when the enemy has shown no text, so a comparison fails instead of
  // reading past an empty list.
  static std::string LastText(FSM_Enemy* f) {
    auto t = Battle::Texts(Battle::Unit(f));
    return t.empty() ? "" : t.back();
  }
  Battle b;
};

TEST_F(Hits, AnExplosionSplashesEveryBodyWithinReachAsSkillDamage) {
  FSM_Enemy* struck = Tough(0);
  FSM_Enemy* near = Tough(2);
  FSM_Enemy* far = Tough(10);
  ArrowStat* a = b.Arrow(Battle::BodyPoint(struck), 1, 100);
  a->specialPower = SpecialPower::Explosion;
  // The degree is a percentage: 20 of the arrow's 100 damage makes the splash 20.
  a->SpecialDegree = 20;
  a->ActivePercent = 30;
  {
    // The explosion chance succeeds, the critical fails. The block ends this script before the
    // next one is created.
    Rolls rolls{true, false};
    Battle::Body(struck)->OnTriggerEnter2D(Battle::Col(a));
  }
  EXPECT_EQ(Lost(struck), 20);
  EXPECT_EQ(Lost(near), 20);
  EXPECT_EQ(Lost(far), 0);
  EXPECT_EQ(LastText(near), "20");

  // With a critical the struck one shows it; the others still take skill damage.
  ArrowStat* c = b.Arrow(Battle::BodyPoint(struck), 2, 100);
  c->specialPower = SpecialPower::Explosion;
  c->SpecialDegree = 20;
  c->ActivePercent = 30;
  {
    // Both rolls succeed, so the splash of 20 becomes 30 with the 50 % critical, on top of the 20
    // already lost.
    Rolls rolls{true, true};
    Battle::Body(struck)->OnTriggerEnter2D(Battle::Col(c));
  }
  EXPECT_EQ(Lost(struck), 20 + 30);
  EXPECT_EQ(LastText(struck), "CRITICAL\n30");
  EXPECT_EQ(Lost(near), 20 + 30);
}

TEST_F(Hits, AnExplosionWithNoBurstEffectFreeStillDeals) {
  // Uses up the burst effects so the explosion gets none; its damage must not depend on having
  // something to show.
  for (auto& item : b.pool->itemsToPool)
    if (item.key == EnemyShot::kBurstKey) item.willGrow = false;
  while (GameObject* fx = b.pool->GetPooledObject(EnemyShot::kBurstKey)) fx->SetActive(true);
  FSM_Enemy* struck = Tough(0);
  FSM_Enemy* near = Tough(2);
  ArrowStat* a = b.Arrow(Battle::BodyPoint(struck), 1, 100);
  a->specialPower = SpecialPower::Explosion;
  a->SpecialDegree = 20;
  a->ActivePercent = 30;
  Rolls rolls{true, false};
  Battle::Body(struck)->OnTriggerEnter2D(Battle::Col(a));
  EXPECT_EQ(Lost(struck), 20);
  EXPECT_EQ(Lost(near), 20);
  EXPECT_EQ(a->count, -1);
}

TEST_F(Hits, APenetratingArrowOfBudgetTwoDamagesThreeAndSticksInTheThird) {
  FSM_Enemy* e[4] = {Tough(0), Tough(6), Tough(12), Tough(18)};
  ArrowStat* a = b.Arrow({0, 0}, 1, 100);
  a->TriggerShot = true;
  // Each enemy struck takes one from the count: 2 becomes 1, then 0, then -1. An arrow at 0
  // therefore still has a hit left, and only -1 means spent.
  a->count = 2;
  Rolls rolls;
  for (FSM_Enemy* f : e) Battle::Body(f)->OnTriggerEnter2D(Battle::Col(a));
  EXPECT_EQ(Lost(e[0]), 100);
  EXPECT_EQ(Lost(e[1]), 100);
  EXPECT_EQ(Lost(e[2]), 100);
  EXPECT_EQ(Lost(e[3]), 0) << "a spent arrow is ignored";
  EXPECT_EQ(a->transform()->parent(), e[2]->MyBodyCol->transform());
}

TEST_F(Hits, AHeadHitAfterAnotherEnemysBodyIsAKillshotWithoutTheStreak) {
  FSM_Enemy* first = Tough(0);
  FSM_Enemy* second = Tough(6);
  ArrowStat* a = b.Arrow(Battle::HeadPoint(second), 1, 100);
  // The arrow's contact history is filled in by hand. With another enemy's body as the earlier
  // contact the head still takes triple damage, but the streak stays at 0.
  a->colliders.emplace_back(first->MyBodyCol.get());
  Rolls rolls;
  Battle::Head(second)->OnTriggerEnter2D(Battle::Col(a));
  EXPECT_EQ(Lost(second), 300);
  EXPECT_EQ(LastText(second), "KILLSHOT\n300");
  EXPECT_EQ(b.bow->KillshotCountFactor, 0);
  EXPECT_EQ(b.db->KillShotCount, 1);

  // Its own head first: the streak grows.
  ArrowStat* c = b.Arrow(Battle::HeadPoint(second), 2, 100);
  c->colliders.emplace_back(second->MyHeadCol.get());
  Battle::Head(second)->OnTriggerEnter2D(Battle::Col(c));
  EXPECT_EQ(LastText(second), "KILLSHOT +1\n300");
  EXPECT_EQ(b.bow->KillshotCountFactor, 1);

  // A Thunder volley arrow never counts a streak.
  ArrowStat* t = b.Arrow(Battle::HeadPoint(second), 3, 100);
  t->ElectronicShot = true;
  Battle::Head(second)->OnTriggerEnter2D(Battle::Col(t));
  EXPECT_EQ(LastText(second), "KILLSHOT\n300");
  // The streak is neither raised nor reset: it keeps the 1 from the arrow before.
  EXPECT_EQ(b.bow->KillshotCountFactor, 1);
}

TEST_F(Hits, APetArrowDealsBodyDamageWithItsOwnCriticalEvenOnTheHead) {
  FSM_Enemy* f = Tough(0, ElementType::Wood);
  auto* pet = Projectile<PetArrow>("AssistantArrow", Battle::HeadPoint(f));
  // The pet's arrow carries a negative number, the bow's arrows in these tests positive ones.
  pet->ArrowNumber = -1;
  pet->ArrowDamage = 100;
  pet->myElementType = ElementType::Fire;
  pet->CriticalPercent = 40;
  pet->CriticalDmg = 50;
  Rolls rolls{true};
  Battle::Head(f)->OnTriggerEnter2D(ColOf(pet));
  // The one scripted roll, the critical, has to be used up even though the contact is on the head,
  // where a bow arrow makes no critical roll.
  EXPECT_EQ(rolls.left(), 0u);
  EXPECT_EQ(Lost(f), 300) << "200 strong, +50 % critical, no x3";
  EXPECT_EQ(LastText(f), "CRITICAL\n300");
  EXPECT_EQ(b.db->KillShotCount, 0);
  EXPECT_EQ(pet->count, -1);
}

TEST_F(Hits, APetExplosionSplashesTheOthersWithAShareOfWhatItDealt) {
  FSM_Enemy* struck = Tough(0);
  FSM_Enemy* near = Tough(2);
  auto* pet = Projectile<PetArrow>("AssistantArrow", Battle::BodyPoint(struck));
  pet->ArrowNumber = -1;
  pet->ArrowDamage = 100;
  pet->myElementType = ElementType::Fire;
  pet->specialPower = SpecialPower::Explosion;
  pet->SpecialDegree = 20;
  pet->ActivePercent = 30;
  pet->CriticalPercent = 40;
  pet->CriticalDmg = 50;
  // The reverse of a bow arrow, which rolls its explosion before the critical.
  Rolls rolls{true, true};  // the critical first, then the explosion
  Battle::Body(struck)->OnTriggerEnter2D(ColOf(pet));
  EXPECT_EQ(Lost(struck), 150) << "the struck one takes its hit, not the splash";
  // 20 % of the 150 dealt, critical included, and not of the arrow's plain 100.
  EXPECT_EQ(Lost(near), 30);
}

TEST_F(Hits, TheFireSkillBurnsWoodDoubleAndWindWeaklyAndNeverTheHead) {
  FSM_Enemy* wood = Tough(0, ElementType::Wood);
  FSM_Enemy* wind = Tough(6, ElementType::Wind);
  auto* fire = Projectile<FireStub>("FireSkill", {0, 0});
  // An odd number shows the truncation: against Wind 101 x 0.4 is 40.4, which deals 40.
  fire->Dmg = 101;
  Battle::Body(wood)->OnTriggerEnter2D(ColOf(fire));
  Battle::Head(wood)->OnTriggerEnter2D(ColOf(fire));
  Battle::Body(wind)->OnTriggerEnter2D(ColOf(fire));
  EXPECT_EQ(Lost(wood), 202);
  EXPECT_EQ(Lost(wind), 40);
  ASSERT_TRUE(Battle::Unit(wood)->HpBar.Bar_object);
  EXPECT_TRUE(Battle::Unit(wood)->HpBar.Bar_object->activeSelf());
}

TEST_F(Hits, AnAllyShotDealsItsDamageWithTheElementAndBursts) {
  FSM_Enemy* f = Tough(0, ElementType::Wood);
  auto* shot = Projectile<AllyShotStub>("AllyShot", {0, 0});
  shot->Arm(50, ElementType::Fire);
  Rolls rolls;
  // The contact is on the head, yet 50 only doubles for Fire on Wood; there is no triple.
  Battle::Head(f)->OnTriggerEnter2D(ColOf(shot));
  EXPECT_EQ(Lost(f), 100);
  EXPECT_EQ(LastText(f), "100");
  EXPECT_EQ(shot->bursts, 1);
  EXPECT_EQ(rolls.extra(), 0) << "no critical roll";
}

TEST_F(Hits, TheHpBarShowsOnTheFirstHitOnly) {
  FSM_Enemy* f = Tough(0);
  EnemyCharacter* unit = Battle::Unit(f);
  ASSERT_TRUE(unit->HpBar.Bar_object);
  GameObject* ground = GameObject::Create("Ground");
  ground->tag = "Wall";
  ground->transform()->SetPosition({0, -8, 0});
  auto* box = ground->AddComponent<engine::BoxCollider2D>();
  box->SetIsTrigger(true);
  box->SetSize({100, 8});  // its top at -4, above the enemy's feet
  Tough(1);
  // These frames produce real contacts with the wall and the neighbour, so the bar has to tell a
  // hit from a mere touch.
  b.h.step(5);  // standing in the ground and beside another enemy shows nothing
  EXPECT_FALSE(unit->HpBar.Bar_object->activeSelf());
  Rolls rolls;
  Battle::Body(f)->OnTriggerEnter2D(Battle::Col(b.Arrow(Battle::BodyPoint(f), 1, 10)));
  EXPECT_TRUE(unit->HpBar.Bar_object->activeSelf());
}

}  // namespace
