// The wave base judges what the archer's side throws at it besides the bow's arrows: the fire
// skill, the pet's arrows and the allies' shots (the last in allies_test.cpp); its shield takes
// the pet's arrows as it takes the bow's.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/layers.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/pooling_number.hpp"
#include "skills_fixture.hpp"

namespace {

using engine::GameObject;

// A pet arrow as the pet's own arrows carry the contract.
class PetArrow : public engine::Behaviour, public PetArrowHit {};

GameObject* MakePetArrow(engine::Vec3 at, int64_t dmg, ElementType e) {
  GameObject* go = GameObject::Create("PetArrow");
  go->tag = "AssistantArrow";
  if (int l = engine::LayerMask::NameToLayer("Arrow"); l >= 0) go->layer = l;
  go->transform()->SetPosition(at);
  auto* rb = go->AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* col = go->AddComponent<engine::CircleCollider2D>();
  col->SetIsTrigger(true);
  col->SetRadius(0.2f);
  auto* a = go->AddComponent<PetArrow>();
  a->ArrowDamage = dmg;
  a->myElementType = e;
  a->CriticalPercent = 0;
  rb->SetVelocity({20, 0});
  return go;
}

class WaveBase : public SkillsAllies {
 protected:
  void Ready(ElementType bow) {
    ASSERT_NE(EquipBow(bow), nullptr);
    db->PlayerHp = 1000000;
    Enter(1);
    archer->AllyNumberMax = 0;
    base = QuietBase();
    base->Stat.Hp_max = base->Stat.Hp_cur = 1000000;
  }
  EnemyCenter* base = nullptr;
};

// A real arrow of the bow, of damage 100 and element `e`, flying flat into the base from just in
// front of it.
ArrowStat* ShootBase(EnemyCenter* base, ElementType e, int serial) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  GameObject* go = pool ? pool->GetPooledObject(bowAndArrow::kArrowPoolKey) : nullptr;
  if (!go) return nullptr;
  auto* a = go->GetComponent<ArrowStat>();
  a->setArrow(*DataBaseManager::instance->ArrowData[0], serial);
  a->ArrowDamage = 100;
  a->myElementType = e;
  a->specialPower = SpecialPower::Default;
  a->count = 0;
  a->TriggerShot = false;
  const engine::Vec3 b = base->transform()->position();
  go->transform()->SetPosition({b.x - 2.2f, b.y + 2, 0});
  go->SetActive(true);
  a->myRb->SetGravityScale(0);
  a->myRb->SetVelocity({20, 0});
  return a;
}

// What the damage numbers over the field read.
std::vector<std::string> ShownTexts() {
  std::vector<std::string> out;
  for (FloatingText* f : engine::FindObjectsOfType<FloatingText>(false))
    if (f->text) out.push_back(f->text->text);
  return out;
}

// The bow's arrows on an Earth base: three times their damage, six times for a Wood arrow, three
// times the weak factor (0.4 up to stage 20) for a Thunder arrow; each hit a killshot of a growing
// streak, shown over the base. Once the base has fallen, an arrow takes nothing off it.
TEST_F(WaveBase, TheBowsArrowsAreJudgedAsKillshotsUntilItFalls) {
  Ready(ElementType::Fire);
  base->CenterElementType = ElementType::Earth;
  base->ActiveFlaseGaurd();  // the shield's own judgement is tested apart
  bowAndArrow* bow = bowAndArrow::instance;
  ASSERT_NE(bow, nullptr);
  bow->KillshotCountFactor = 0;
  const struct {
    ElementType element;
    int64_t taken;
  } kArrows[] = {{ElementType::Fire, 300}, {ElementType::Wood, 600}, {ElementType::Thunder, 120}};
  base->Stat.Hp_cur = 1020;  // the three hits take 1,020
  int serial = 1;
  for (const auto& a : kArrows) {
    SCOPED_TRACE(EnumValue(a.element));
    const int64_t hp = base->Stat.Hp_cur;
    const int32_t streak = bow->KillshotCountFactor;
    ArrowStat* shot = ShootBase(base, a.element, serial++);
    ASSERT_NE(shot, nullptr);
    g.step(8);
    EXPECT_EQ(hp - base->Stat.Hp_cur, a.taken);
    EXPECT_EQ(bow->KillshotCountFactor, streak + 1) << "the streak grows";
    const std::string shown = "KILLSHOT +" + std::to_string(streak + 1) + "\n" + std::to_string(a.taken);
    const auto texts = ShownTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }
  ASSERT_LE(base->Stat.Hp_cur, 0);
  ASSERT_TRUE(base->death);
  const int32_t streak = bow->KillshotCountFactor;
  const int64_t killshots = db->KillShotCount;
  ASSERT_NE(ShootBase(base, ElementType::Wood, serial++), nullptr);
  g.step(8);
  EXPECT_EQ(base->Stat.Hp_cur, 0) << "a fallen base takes no hit";
  EXPECT_EQ(bow->KillshotCountFactor, streak);
  EXPECT_EQ(db->KillShotCount, killshots);
}

// The fire projectile crosses the base once: a Normal bow's fire is 4 x 1.5 x (attack 100 + bow 20
// + best arrow 30) = 900, doubled on Wood, times the weak factor (0.4 up to stage 20) on Wind, and it
// goes through the base's shield.
TEST_F(WaveBase, TheFireSkillStrikesItOnce) {
  struct Case {
    ElementType base;
    int64_t taken;
  } const cases[] = {{ElementType::Earth, 900}, {ElementType::Wood, 1800}, {ElementType::Wind, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumValue(c.base));
    Ready(ElementType::Fire);
    base->CenterElementType = c.base;
    db->Atk = 100;
    db->BowDmg = 20;
    for (Arrow* a : db->ArrowData)
      if (a) a->ArrowAtk = 30;
    db->Skin_TotalWraithPower = 0;
    db->AD_inGameAtk = false;
    const int64_t hp = base->Stat.Hp_cur;
    ASSERT_TRUE(Tap("SkillButton"));
    g.harness().seconds(2.3);
    EXPECT_EQ(hp - base->Stat.Hp_cur, c.taken);
    EXPECT_TRUE(base->GuardParent->activeSelf()) << "the shield does not stop the fire";
    SceneMng::instance->MainMenu();
    g.step(2);
  }
}

// A pet arrow between the shield and the base: its damage with the element rule (no x3), and it
// stays in the base. One that meets the shield first is spent on it and leaves the base alone.
// The base is an Earth base: Wood beats it, Thunder loses to it (0.4 up to stage 20).
TEST_F(WaveBase, PetArrowsAreJudgedByTheBaseAndStoppedByItsShield) {
  Ready(ElementType::Fire);
  base->CenterElementType = ElementType::Earth;
  const engine::Vec3 b = base->transform()->position();
  const struct {
    ElementType element;
    int64_t taken;
  } kArrows[] = {{ElementType::Wood, 100}, {ElementType::Thunder, 20}, {ElementType::Fire, 50}, {ElementType::None, 50}};
  GameObject* arrow = nullptr;
  for (const auto& a : kArrows) {
    const int64_t hp = base->Stat.Hp_cur;
    arrow = MakePetArrow({b.x - 2.2f, b.y + 2, b.z}, 50, a.element);
    g.step(8);
    EXPECT_EQ(hp - base->Stat.Hp_cur, a.taken) << "element " << EnumValue(a.element);
  }
  EXPECT_EQ(arrow->transform()->parent(), base->CenterCol->transform()) << "it sticks in the base";

  auto* guard = base->GuardParent->GetComponent<EnemyCenterGuard>();
  const int64_t hp2 = base->Stat.Hp_cur;
  GameObject* blocked = MakePetArrow({b.x - 5, b.y + 2, b.z}, 40, ElementType::None);
  g.step(6);
  EXPECT_EQ(guard->HpCount, EnemyCenterGuard::kGuardArrows - 1);
  EXPECT_EQ(blocked->GetComponent<PetArrow>()->count, -1);
  EXPECT_EQ(base->Stat.Hp_cur, hp2);
}
// The base's spawn schedule against its stage's rows: the opening pair (the second row's kind,
// then the first's) at once, then each row's kind after its wait; from stage 21 the rows come
// round again 2 s after the last; before that they do not. A lost battle spawns nothing more.
struct SpawnCase {
  const char* name;
  int stage;
  bool lose;  // the battle is lost right after the first row's spawn
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class SpawnSchedule : public WaveBase, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnSchedule, RowsComeOnTheirWaits) {
  const SpawnCase c = GetParam();
  db->MyLastStage = c.stage;
  ASSERT_NE(EquipBow(ElementType::Fire), nullptr);
  db->PlayerHp = 1000000000;
  Enter(c.stage);
  archer->AllyNumberMax = 0;
  base = QuietBase();
  const auto rows = wave_rows::Rows(*db, c.stage, 1);
  ASSERT_GE(rows.size(), 2u);

  // What the table asks for: (seconds from the start, kind).
  std::vector<std::pair<double, int>> expected{{0, rows[1]->EnemyType}, {0, rows[0]->EnemyType}};
  double t = 0;
  for (const StageInfo* r : rows) expected.emplace_back(t += r->WaitTime, r->EnemyType);
  const double passEnd = t + 2;
  const bool repeats = c.stage >= 21;
  if (repeats) expected.emplace_back(passEnd + rows[0]->WaitTime, rows[0]->EnemyType);
  // Lost while the second row's wait runs: that row still comes at its end, and nothing after it.
  if (c.lose) expected.resize(4);

  std::vector<std::pair<double, int>> seen;
  std::vector<const GameObject*> known;
  const double start = g.world().time();
  base->makeEnemyCoroutine_Stage = base->StartCoroutine(base->MakeEnemyCoroutine_Stage());
  const double until = (repeats ? expected.back().first : passEnd) + 5;
  while (g.world().time() - start < until) {
    for (auto& e : director->EnemyList) {
      GameObject* go = e.get();
      if (!go || std::find(known.begin(), known.end(), go) != known.end()) continue;
      known.push_back(go);
      seen.emplace_back(g.world().time() - start, go->GetComponent<PoolingNumber>()->number);
    }
    if (c.lose && seen.size() == 3 && State() != BattleState::Lose) GameOverManager::instance->GameOver();
    if (repeats && seen.size() == expected.size()) break;
    g.step();
  }
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, expected[i].second) << "spawn " << i;
    EXPECT_NEAR(seen[i].first, expected[i].first, static_cast<double>(i + 2) / 60) << "spawn " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnSchedule,
                         ::testing::Values(SpawnCase{"OnePass", 1, false}, SpawnCase{"RepeatsFromStage21", 21, false},
                                           SpawnCase{"StopsOnDefeat", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
