// The element skills on the real battlefield, cast through the skill button and the key "r", and
// the archer's protections against enemy blows and shots through their own paths.
#include <cmath>
#include <cstdlib>

#include "engine/physics/collider_2d.hpp"
#include "engine/render/window.hpp"
#include "game/battle/archer/element_skills.hpp"
#include "game/battle/archer/skill_tables.hpp"
#include "game/battle/enemies/enemy_attack_ani.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_shot.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "skills_fixture.hpp"
#include "support/screen_check.hpp"

namespace {

using engine::GameObject;
using engine::KeyCode;

// Returns the first T whose game object is active in the hierarchy, or nullptr when none is. The
// second check matters because a parent may be switched off. The pointer is borrowed from the
// scene, so a caller that steps on must check activeSelf before trusting that the effect is still
// out.
template <typename T>
T* ActiveOf() {
  for (T* t : engine::FindObjectsOfType<T>(false))
    if (t->gameObject()->activeInHierarchy()) return t;
  return nullptr;
}

// One element with its cooldown in seconds. The test compares cooltime exactly with the archer's
// skillCooltime and also derives its waits from it, so a changed cooldown must be changed in the
// list of cases too.
struct SkillCase {
  ElementType element;
  float cooltime;
};

// The value of the element is the index into names, so the order here must follow the enum. A
// value outside 0 to 6 gives "Unknown" instead of reading past the array. The result also names
// the test cases, so it must stay letters and digits, without spaces.
const char* ElementName(ElementType e) {
  static const char* const names[] = {"Fire", "Wood", "Earth", "Thunder", "Ice", "Wind", "None"};
  const int i = EnumValue(e);
  return i >= 0 && i < 7 ? names[i] : "Unknown";
}
// GoogleTest finds this by argument lookup, so it must stay in the namespace of SkillCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const SkillCase& c, std::ostream* os) { *os << ElementName(c.element); }

class ElementSkill : public SkillsAllies, public ::testing::WithParamInterface<SkillCase> {};

// Each element's skill from its button: its effect at once or after its charge, and the button
// cooling down for the element's time (ticks of 0.1 s, each a whole number of frames).
TEST_P(ElementSkill, TheButtonCastsTheElementsSkillAndCoolsDown) {
  const SkillCase c = GetParam();
  // The case runs through a whole cooldown, up to 30 s of battle, so the archer needs enough HP to
  // outlast the enemies. It is set before Enter, so that the battle starts with it.
  db->PlayerHp = 1000000;
  ASSERT_NE(EquipBow(c.element), nullptr);
  Enter(1);
  EXPECT_TRUE(archer->SkillReady());
  EXPECT_EQ(archer->skillCooltime, c.cooltime);
  // Half the maximum leaves room for the Wood heals to show. From 500,000 of 1,000,000, one heal
  // of 20 % gives 700,000, and the third would already pass the maximum.
  const int64_t hpBefore = archer->Stat.Hp_max / 2;
  archer->Stat.Hp_cur = hpBefore;
  // ArrowStat_number is a running count, so the Thunder case looks at how far it rises and not at
  // its value.
  const int serialBefore = bowAndArrow::instance->ArrowStat_number;
  const float archerX = archer->transform()->position().x;

  ASSERT_TRUE(Tap("SkillButton"));
  // The cooldown is measured from here. The time the switch below spends on the effect counts
  // towards it and is subtracted again before the long wait.
  const double pressedAt = g.world().time();
  EXPECT_FALSE(archer->skillBtn->interactable);
  EXPECT_FALSE(archer->SkillReady());

  switch (c.element) {
    case ElementType::Fire: {
      EXPECT_TRUE(archer->FireAniObj->activeSelf());
      EXPECT_EQ(ActiveOf<FireSkill>(), nullptr) << "it charges first";
      // Long enough for the charge to end and the projectile to leave, short enough that it is
      // still flying for the two looks at its position.
      g.harness().seconds(1.15);
      FireSkill* fire = ActiveOf<FireSkill>();
      ASSERT_NE(fire, nullptr);
      EXPECT_EQ(fire->Dmg, archer->FireDmgSetting());
      const float x0 = fire->transform()->position().x;
      g.harness().seconds(0.5);
      EXPECT_NEAR(fire->transform()->position().x - x0, 30, 3) << "60 units a second";
      // This is 0.5 + 0.6 = 1.1 s after the projectile was first seen, so its one second of flight
      // is over however recently it had left.
      g.harness().seconds(0.6);
      EXPECT_FALSE(fire->gameObject()->activeSelf()) << "gone a second after it left";
      break;
    }
    case ElementType::Wood: {
      HealBuff* zone = ActiveOf<HealBuff>();
      ASSERT_NE(zone, nullptr);
      EXPECT_NEAR(zone->transform()->position().x, archerX + 4, 0.01);
      g.harness().seconds(0.55);
      // The expected heal repeats the float product and the truncation to a whole number.
      // Whole-number arithmetic for 20 % could round differently at large HP and fail the exact
      // comparison.
      EXPECT_EQ(archer->Stat.Hp_cur, hpBefore + static_cast<int64_t>(static_cast<float>(archer->Stat.Hp_max) * 0.2f));
      // Now 0.55 + 7.2 = 7.75 s after the press. Fifteen heals of 20 % add up to three times the
      // maximum, so finding HP equal to Hp_max also shows that healing stops at the cap.
      g.harness().seconds(7.2);
      EXPECT_FALSE(zone->gameObject()->activeSelf()) << "15 heals, then gone";
      EXPECT_EQ(archer->Stat.Hp_cur, archer->Stat.Hp_max);
      break;
    }
    case ElementType::Earth: {
      EXPECT_TRUE(archer->Undead);
      // The two waits bracket the end of the burst: still on 0.1 s before its set time, off 0.1 s
      // after it.
      g.harness().seconds(archer->EarthSkillSetting_time() - 0.1);
      EXPECT_TRUE(archer->Undead);
      g.harness().seconds(0.2);
      EXPECT_FALSE(archer->Undead);
      break;
    }
    case ElementType::Thunder: {
      EXPECT_TRUE(bowAndArrow::instance->skillOn);
      g.harness().seconds(0.3);
      // Exactly six within 0.3 s: fewer means the chain of nocking broke off, more means it did
      // not stop itself. skillOn must drop with the last arrow.
      EXPECT_EQ(bowAndArrow::instance->ArrowStat_number - serialBefore, 6) << "six arrows, each nocking the next";
      EXPECT_FALSE(bowAndArrow::instance->skillOn);
      break;
    }
    case ElementType::Ice: {
      IceWall* wall = ActiveOf<IceWall>();
      ASSERT_NE(wall, nullptr);
      EXPECT_NEAR(wall->transform()->position().x, archerX + 8, 0.01);
      EXPECT_EQ(wall->IceTime, skill_tables::IceTicks(BowGrade::Normal));
      for (auto& e : director->EnemyList) {
        // The list can hold empty handles, which must be skipped before a component is asked for.
        if (!e) continue;
        auto* fsm = e->GetComponent<FSM_Enemy>();
        auto* unit = e->GetComponent<EnemyCharacter>();
        // Stat.walkSpeed stays the unit's own base speed, and the slow is applied to the copy in
        // the FSM. That is why the base can serve as the reference both here and after the slow
        // ends.
        EXPECT_NEAR(fsm->walkSpeed, unit->Stat.walkSpeed * 0.8f, 1e-4) << "every live enemy, at once";
      }
      // IceTime counts ticks of half a second, so the slow lasts 0.5 * IceTime seconds, and 0.1 s
      // is added as margin.
      g.harness().seconds(0.5 * wall->IceTime + 0.1);
      for (auto& e : director->EnemyList) {
        if (e) {
          // Compared exactly: the speed has to be the base value again, not 0.8 of it scaled back
          // up with a rounding error.
          EXPECT_EQ(e->GetComponent<FSM_Enemy>()->walkSpeed, e->GetComponent<EnemyCharacter>()->Stat.walkSpeed);
        }
      }
      // The wall's object may outlast the slow, so it gets another 1.1 s before it has to be gone.
      g.harness().seconds(1.1);
      EXPECT_FALSE(wall->gameObject()->activeSelf());
      break;
    }
    case ElementType::Wind: {
      WindSkill* gust = ActiveOf<WindSkill>();
      ASSERT_NE(gust, nullptr);
      EXPECT_EQ(gust->Dmg, archer->WindDmgSetting());
      const float x0 = gust->transform()->position().x;
      g.harness().seconds(1);
      EXPECT_NEAR(gust->transform()->position().x - x0, 3, 0.3) << "3 units a second";
      // Together with the second above, 4.1 s since the gust was cast.
      g.harness().seconds(3.1);
      EXPECT_FALSE(gust->gameObject()->activeSelf());
      break;
    }
    default: break;
  }

  // A press while cooling down does nothing.
  const bool undead = archer->Undead;
  // For Earth the burst is already over here, so a second cast would show as Undead switching on
  // again.
  ASSERT_TRUE(Tap("SkillButton"));
  EXPECT_EQ(archer->Undead, undead);
  EXPECT_FALSE(archer->skillBtn->interactable);

  // Still cooling down at 95 % of the element's cooldown, ready once it has run out.
  const double untilMark = pressedAt + 0.95 * c.cooltime - g.world().time();
  // For Fire the mark is 0.95 * 30 = 28.5 s after the press, and the switch has used 2.25 s, which
  // leaves about 26.25 s. If the checks of an element ever took longer than the mark, the wait
  // would be negative and the next lines would prove nothing.
  ASSERT_GT(untilMark, 0);
  g.harness().seconds(untilMark);
  EXPECT_FALSE(archer->skillBtn->interactable) << "at 95 % of " << c.cooltime << " s";
  EXPECT_FALSE(archer->SkillReady());
  EXPECT_FALSE(archer->coolTimeText->text.empty());
  // The limit is the last 5 % of the cooldown plus one second, in frames: for Fire 60 * (1.5 + 1)
  // = 150. The stricter bound on lateness is the next line, measured from the press.
  ASSERT_TRUE(g.StepUntil([&] { return archer->skillBtn->interactable; }, static_cast<int>(60 * (0.05 * c.cooltime + 1))));
  EXPECT_LE(g.world().time() - pressedAt, c.cooltime + 0.2) << "and not much later";
  EXPECT_TRUE(archer->SkillReady());
  EXPECT_TRUE(archer->SkillFullImg->gameObject()->activeSelf());
  EXPECT_TRUE(archer->coolTimeText->text.empty());
}

// The third argument builds the case names, so a single element can be picked with a filter ending
// in /Fire, for example. Two cases of one element would clash on the name.
INSTANTIATE_TEST_SUITE_P(ByElement, ElementSkill,
                         ::testing::Values(SkillCase{ElementType::Fire, 30}, SkillCase{ElementType::Wood, 15},
                                           SkillCase{ElementType::Earth, 15}, SkillCase{ElementType::Thunder, 12},
                                           SkillCase{ElementType::Ice, 12}, SkillCase{ElementType::Wind, 20}),
                         [](const auto& info) { return std::string(ElementName(info.param.element)); });

// The key "r" asks for the skill every frame it is held; only the first press of a ready skill casts.
// Outside the battle, and for a bow without a skill, nothing happens and no cooldown starts.
TEST_F(SkillsAllies, HeldKeyCastsOnceAndNothingCastsOutsideTheBattle) {
  ASSERT_NE(EquipBow(ElementType::Thunder), nullptr);
  db->StageNumber = 1;
  // The stage is started directly and left in Ready, because the first half of the test needs the
  // time before the battle begins.
  SceneMng::instance->StageSelect();
  g.step();
  ASSERT_EQ(State(), BattleState::Ready);
  // This test does not go through Enter, so the fixture's archer is set here by hand.
  archer = PlayerManager::instance;
  const int before = bowAndArrow::instance->ArrowStat_number;
  ASSERT_TRUE(Tap("SkillButton"));
  EXPECT_TRUE(archer->skillBtn->interactable) << "not during the banner";
  EXPECT_EQ(bowAndArrow::instance->ArrowStat_number, before);
  ASSERT_TRUE(g.StepUntil([] { return State() == BattleState::Battle; }, 180));

  const int start = bowAndArrow::instance->ArrowStat_number;
  g.harness().Key(KeyCode::R, true);
  // 40 frames are about 0.67 s: longer than a volley, which ends within 0.3 s, and far shorter
  // than the 12 s cooldown. A second cast by the held key would raise the count beyond six.
  g.step(40);
  g.harness().Key(KeyCode::R, false);
  g.step();
  EXPECT_EQ(bowAndArrow::instance->ArrowStat_number - start, 6) << "one volley";
  EXPECT_FALSE(archer->skillBtn->interactable);

  // A bow of no element: nothing, and the button stays ready.
  archer->SkillInit();
  // The element is changed on the equipped bow's own data, after SkillInit has made the button
  // ready again.
  db->BowData->elementType = ElementType::None;
  const int now = bowAndArrow::instance->ArrowStat_number;
  ASSERT_TRUE(Tap("SkillButton"));
  EXPECT_TRUE(archer->skillBtn->interactable);
  EXPECT_EQ(bowAndArrow::instance->ArrowStat_number, now);
}

// While Tutorial_State is 0 the button fires the tutorial's fire projectile of 100, whatever the bow.
TEST_F(SkillsAllies, TheTutorialFiresItsOwnFireProjectile) {
  // An Ice bow makes the two outcomes easy to tell apart: a fire projectile must appear and an ice
  // wall must not.
  ASSERT_NE(EquipBow(ElementType::Ice), nullptr);
  Enter(1);
  db->Tutorial_State = 0;
  ASSERT_TRUE(Tap("SkillButton"));
  g.harness().seconds(1.15);
  FireSkill* fire = ActiveOf<FireSkill>();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->Dmg, PlayerManager::kTutorialFireDmg);
  EXPECT_EQ(ActiveOf<IceWall>(), nullptr);
  db->Tutorial_State = 4;
}

// ---- protections

enum class Guarded { None, Undead, Defence };
enum class Attack { Blow, Shot };
// One guard against one attack. If hurts is set, HP must fall by exactly the damage of the attack,
// otherwise it must not change at all.
struct ProtectionCase {
  Guarded by;
  Attack attack;
  bool hurts;
};

void PrintTo(const ProtectionCase& c, std::ostream* os) {
  // Indexed by the value of Guarded, so a new guard needs its entry here at the same position.
  static const char* const by[] = {"None", "Undead", "Defence"};
  *os << by[static_cast<int>(c.by)] << (c.attack == Attack::Blow ? "Blow" : "Shot");
}

// Reuses PrintTo for the case name, for example "UndeadBlow". The names must stay unique and free
// of spaces.
std::string ProtectionName(const ::testing::TestParamInfo<ProtectionCase>& info) {
  return ::testing::PrintToString(info.param);
}

class Protection : public SkillsAllies, public ::testing::WithParamInterface<ProtectionCase> {};

// Undead (the earth burst) guards against blows and shots; DefenceEffect (the defence flash)
// against shots only. Blows come through the enemy's attack clip event, shots through the trigger
// contact of a real enemy shot with the archer.
TEST_P(Protection, AgainstBlowsAndShots) {
  const ProtectionCase c = GetParam();
  ASSERT_NE(EquipBow(ElementType::Earth), nullptr);
  db->Atk = 0;  // the earth burst must not kill the enemy that strikes
  Enter(1);
  // No ally may join in, since one could kill the enemy that has to strike.
  archer->AllyNumberMax = 0;
  ASSERT_FALSE(director->EnemyList.empty());
  GameObject* enemy = director->EnemyList.front().get();
  auto* fsm = enemy->GetComponent<FSM_Enemy>();
  auto* unit = enemy->GetComponent<EnemyCharacter>();
  if (c.attack == Attack::Blow) {
    const engine::Vec3 at = archer->transform()->position();
    enemy->transform()->SetPosition({at.x + 1.5f, enemy->transform()->position().y, enemy->transform()->position().z});
    // The enemy is only put within reach, 1.5 units away, and must go into Attack by itself,
    // within 120 frames or two seconds.
    ASSERT_TRUE(g.StepUntil([&] { return fsm->state == CharacterState::Attack; }, 120));
  } else {
    // With the enemies switched off, the shot taken from the pool below is the one source of
    // damage.
    for (auto& e : director->EnemyList)
      if (e) e->SetActive(false);
  }

  // The guard goes up after the enemy is in place. The defence flash lasts 0.4 s and would run out
  // during the wait of up to two seconds above.
  if (c.by == Guarded::Undead) {
    ASSERT_TRUE(Tap("SkillButton"));
  }
  if (c.by == Guarded::Defence) {
    ASSERT_TRUE(Tap("DefenceButton"));
  }
  EXPECT_EQ(archer->Undead, c.by == Guarded::Undead);
  EXPECT_EQ(archer->DefenceEffect, c.by == Guarded::Defence);

  const int64_t hp = archer->Stat.Hp_cur;
  int64_t dmg = 0;
  if (c.attack == Attack::Blow) {
    // The enemy must have outlived the earth burst, or the blow would test nothing.
    ASSERT_GT(unit->Stat.Hp_cur, 0);
    dmg = fsm->AttackDmg;
    fsm->SetState(CharacterState::Attack);
    // The handler of the clip event is called directly and no frame is stepped after HP was read,
    // so no other blow can slip in between.
    enemy->GetComponentInChildren<EnemyAttack_Ani>()->Attack();
  } else {
    dmg = 17;
    GameObject* shot = ObjectPooler_Game::current->GetPooledObject(FSM_Enemy::kShotKey);
    ASSERT_NE(shot, nullptr);
    // The damage is set while the shot is still inactive, because the contact may come as soon as
    // it is switched on.
    wave_enemies::SetShotDamage(shot, dmg);
    const engine::Vec3 at = archer->transform()->position();
    shot->transform()->SetPosition({at.x, at.y + 2, at.z});
    shot->SetActive(true);
    g.step(3);
    // The shot must burst in the guarded cases too: a guard takes away the damage, not the
    // contact.
    EXPECT_FALSE(shot->activeSelf()) << "it burst on the archer";
  }
  // With a damage of 0 the cases that hurt and those that do not would look the same.
  ASSERT_GT(dmg, 0);
  EXPECT_EQ(archer->Stat.Hp_cur, c.hurts ? hp - dmg : hp);
}

// Defence against a blow is the one case where a guard is up and the archer is still hurt.
INSTANTIATE_TEST_SUITE_P(Cases, Protection,
                         ::testing::Values(ProtectionCase{Guarded::None, Attack::Blow, true},
                                           ProtectionCase{Guarded::Undead, Attack::Blow, false},
                                           ProtectionCase{Guarded::Defence, Attack::Blow, true},
                                           ProtectionCase{Guarded::None, Attack::Shot, true},
                                           ProtectionCase{Guarded::Undead, Attack::Shot, false},
                                           ProtectionCase{Guarded::Defence, Attack::Shot, false}),
                         ProtectionName);

TEST_F(SkillsAllies, TheDefenceFlashLastsFourTenthsOfASecond) {
  Enter(1);
  ASSERT_TRUE(Tap("DefenceButton"));
  EXPECT_TRUE(archer->DefenceEffect);
  // The two looks bracket the 0.4 s: still on at 0.35 s, off at 0.45 s.
  g.harness().seconds(0.35);
  EXPECT_TRUE(archer->DefenceEffect);
  g.harness().seconds(0.1);
  EXPECT_FALSE(archer->DefenceEffect);
}

// Switching the battle off in the middle of an earth burst leaves no invulnerable archer behind.
TEST_F(SkillsAllies, LeavingDuringTheEarthBurstClearsUndead) {
  ASSERT_NE(EquipBow(ElementType::Earth), nullptr);
  Enter(1);
  ASSERT_TRUE(Tap("SkillButton"));
  ASSERT_TRUE(archer->Undead);
  SceneMng::instance->MainMenu();
  // Just one frame passes, so the flag has to be cleared by leaving itself and not by the burst
  // running to its end.
  g.step();
  EXPECT_FALSE(archer->Undead);
}

// Pictures of the skills (under the build tree's screenshots folder).
TEST_F(SkillsAllies, Screenshot) {
  game_test::Shots shots(g.world(), "skills");
  ASSERT_TRUE(shots.ok());
  // Each wait is the moment at which the picture is taken. Fire needs 1.3 s because its projectile
  // appears only after the charge and is gone again about a second later.
  const std::pair<ElementType, double> skills[] = {{ElementType::Fire, 1.3}, {ElementType::Wood, 1},
                                                   {ElementType::Earth, 0.3}, {ElementType::Ice, 0.6},
                                                   {ElementType::Wind, 1}, {ElementType::Thunder, 0.5}};
  db->PlayerHp = 1000000;
  for (auto [e, wait] : skills) {
    EquipBow(e);
    Enter(1);
    SummonUntil(3);
    g.step(30);
    Tap("SkillButton");
    g.harness().seconds(wait);
    shots.Take("skill" + std::to_string(EnumValue(e)), {"GameWindow/Battlefield/BattleUI/PauseButton"});
    // Back to the lobby after each picture, so that the next skill starts in a new battle with its
    // own bow.
    SceneMng::instance->MainMenu();
    g.step(2);
  }
}

}  // namespace
