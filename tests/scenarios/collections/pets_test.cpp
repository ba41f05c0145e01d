// Pets through the lobby and in battle: a pet chosen in its card's pop-up and equipped, its damage
// to the battle, its shots at the board's arrows judged once by the enemies they hit, the rest
// after each pass, and the battle without a pet when none is equipped.
#include <algorithm>
#include <map>

#include "engine/render/sprite.hpp"
#include "game/battle/archer/assistant.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/enemy_judgement.hpp"
#include "game/collections/pet_inventory.hpp"
#include "scenarios/collections/collections_fixture.hpp"

using namespace collections_test;
using engine::GameObject;

namespace {

Data WithRockTurtle() {
  Data d = Record();
  d.PetCardCount[2] = 3;  // Rock Turtle: 40 damage a card
  d.PetLock[2] = 1;       // locked in the record, but it has cards
  return d;
}

class Pets : public LobbyGame {
 protected:
  Pets() : LobbyGame(WithRockTurtle()) {}
  explicit Pets(Data d) : LobbyGame(std::move(d)) {}

  std::string Text(const std::string& path) { return g.Find(path)->GetComponent<engine::Text>()->text; }
  Assistant* Pet() { return engine::FindObjectOfType<Assistant>(true); }
  std::vector<AssistantArrowStat*> Flying() { return engine::FindObjectsOfType<AssistantArrowStat>(); }
};

}  // namespace

TEST_F(Pets, ChosenInItsPopUpAndEquippedForTheBattle) {
  ASSERT_EQ(db->PetData->Index, 1) << "the saved pet, equipped at load";
  EXPECT_EQ(db->PetDmg, 4);

  ASSERT_TRUE(Tap(InLobby("PetButton")));
  EXPECT_FALSE(g.Shows(Panel("PetPanel/Cards/PetSlot2/LockPanel")));
  EXPECT_TRUE(g.Shows(Panel("PetPanel/Cards/PetSlot3/LockPanel")));
  EXPECT_EQ(Text(Panel("PetPanel/Cards/PetSlot2/Strip/Count")), " x 3");

  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot3")));  // no cards: nothing opens
  EXPECT_FALSE(g.Shows(Panel("PetPanel/SelectUI")));

  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot2")));
  ASSERT_TRUE(g.Shows(Panel("PetPanel/SelectUI")));
  EXPECT_EQ(Text(Panel("PetPanel/SelectUI/Box/Damage")),
            db->TranslateFunc(10037) + " : +40\n<color=#00FFA9>           (+80)</color>");
  EXPECT_EQ(Text(Panel("PetPanel/SelectUI/Box/Count")), "x3");
  ASSERT_TRUE(Tap(Panel("PetPanel/SelectUI/Box/EquipButton")));
  EXPECT_FALSE(g.Shows(Panel("PetPanel/SelectUI")));
  EXPECT_EQ(db->PetData->Index, 3);
  EXPECT_EQ(db->PetDmg, 120);
  EXPECT_EQ(record().PetEquip, (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(record().PetLock[2], 0) << "a pet with cards was shown unlocked, and this save says so";
  EXPECT_TRUE(g.Shows(Panel("PetPanel/Cards/PetSlot2/Strip/EquipPanel")));
  EXPECT_FALSE(g.Shows(Panel("PetPanel/Cards/PetSlot0/Strip/EquipPanel"))) << "one pet at a time";
}

namespace {
// Two pets marked equipped in the record, both with cards.
class TwoMarked : public Pets {
 protected:
  TwoMarked() : Pets([] {
    Data d = WithRockTurtle();
    d.PetEquip = {1, 0, 1, 0, 0, 0};
    return d;
  }()) {}
};
}  // namespace

TEST_F(TwoMarked, TheLaterOneInCardOrderIsEquippedAndTheEarlierLosesItsMark) {
  ASSERT_NE(db->PetData, nullptr);
  EXPECT_EQ(db->PetData->Index, 3);
  EXPECT_EQ(db->PetDmg, 120);
  EXPECT_EQ(record().PetEquip, (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
  ASSERT_TRUE(Tap(InLobby("PetButton")));
  EXPECT_TRUE(g.Shows(Panel("PetPanel/Cards/PetSlot2/Strip/EquipPanel")));
  EXPECT_FALSE(g.Shows(Panel("PetPanel/Cards/PetSlot0/Strip/EquipPanel")));
}

namespace {
// Level-1 arrows on the board and the Rock Turtle worn: the test equips the Ember Fox, whose shots
// (8 + 4, twice against the first wave's Wood) leave a 40-HP enemy alive after one judgement.
class WeakPet : public Pets {
 protected:
  WeakPet() : Pets([] {
    Data d = WithRockTurtle();
    std::fill(d.MainArrowNumber.begin(), d.MainArrowNumber.end(), 1);
    d.PetEquip = {0, 0, 1, 0, 0, 0};
    return d;
  }()) {}
};
}  // namespace

TEST_F(WeakPet, ItsShotsAreJudgedOnceByTheEnemiesTheyHit) {
  ASSERT_EQ(db->PetData->Index, 3);
  ASSERT_TRUE(Tap(InLobby("PetButton")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Cards/PetSlot0")));
  ASSERT_TRUE(Tap(Panel("PetPanel/SelectUI/Box/EquipButton")));
  ASSERT_TRUE(Tap(Panel("PetPanel/Close")));
  ASSERT_EQ(db->PetData->Index, 1);
  ASSERT_TRUE(EnterStage());
  db->CriticalPercent = 0;  // no critical roll: the damage is exact

  Assistant* pet = Pet();
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->PetSkin->sprite, engine::Sprites()->Load("PetImage", "pet_0"));

  // Each frame: every enemy's HP, and whether the pet's first arrow has stuck in one.
  std::map<EnemyCharacter*, int64_t> hp;
  EnemyCharacter* struck = nullptr;
  int64_t before = 0, damage = 0;
  AssistantArrowStat* first = nullptr;
  ASSERT_TRUE(g.StepUntil(
      [&] {
        for (AssistantArrowStat* a : Flying())
          if (a->ArrowNumber == -1) first = a;
        if (first && first->transform()->parent())
          if (auto* e = first->transform()->parent()->gameObject()->GetComponentInParent<EnemyCharacter>()) {
            struck = e;
            before = hp[e];
            damage = enemy_judgement::WithElement(first->ArrowDamage, first->myElementType, *e);
            return true;
          }
        hp.clear();
        for (EnemyCharacter* e : engine::FindObjectsOfType<EnemyCharacter>()) hp[e] = e->Stat.Hp_cur;
        return false;
      },
      60 * 10));
  EXPECT_EQ(first->myElementType, ElementType::Fire) << "the pet's element";
  const int64_t sum = db->ArrowList[0]->ArrowAtk + 4;
  EXPECT_GE(first->ArrowDamage, static_cast<int64_t>(0.95f * static_cast<float>(sum)));
  EXPECT_LE(first->ArrowDamage, static_cast<int64_t>(1.05f * static_cast<float>(sum)));
  ASSERT_LT(damage, before) << "the enemy outlives one hit";
  EXPECT_EQ(before - struck->Stat.Hp_cur, damage) << "head and body together judge the arrow once";
  g.step(5);
  EXPECT_EQ(before - struck->Stat.Hp_cur, damage) << "and never again while it sticks";
  EXPECT_FALSE(struck->FirstJudgement(-1)) << "serial -1 is already judged by this enemy";
  EXPECT_EQ(first->count, -1) << "its budget spent once";
  EXPECT_LT(pet->ArrowNumber, -1) << "the next shots count down";
  g.step(60);
  EXPECT_FALSE(first->gameObject()->activeSelf()) << "back to its pool a second after it stuck";
}

TEST_F(Pets, ShootsThroughTheBoardThenRests) {
  ASSERT_TRUE(EnterStage());
  // Nothing may end the wave here (a new Battle state restarts the pet): no allies, and a base that
  // outlives the pet's arrows.
  PlayerManager::instance->AllyNumberMax = 0;
  auto* director = engine::FindObjectOfType<EnemyCenterManager>(true);
  ASSERT_NE(director, nullptr);
  auto* base = director->EnemyCenter->GetComponent<EnemyCenter>();
  base->Stat.Hp_max = base->Stat.Hp_cur = 1000000000;
  Assistant* pet = Pet();
  ASSERT_NE(pet, nullptr);
  ASSERT_EQ(pet->ArrowList.size(), 8u);
  g.step(static_cast<int>(8 * 0.2 * 60) + 6);
  EXPECT_EQ(pet->ArrowNumber, -8) << "eight arrows 0.2 s apart";
  g.step(60 * 5);
  EXPECT_EQ(pet->ArrowNumber, -8) << "then the rest";
  // Leaving the Battle state stops it at once; the next Battle goes on with the next arrow without
  // finishing the rest it was in. (Lose stands in for a walk here: the archer, already at his stop
  // point, would set Battle again within the frame.)
  BattleManager::instance->state = BattleState::Lose;
  g.step(2);
  BattleManager::instance->state = BattleState::Battle;
  g.step(static_cast<int>(0.2 * 60) + 4);  // one interval, not what was left of the rest
  EXPECT_EQ(pet->ArrowNumber, -9);
  ASSERT_EQ(Flying().size(), 1u);
  // Hiding the muzzle a moment takes the arrows in flight with it, back to their pool.
  BattleManager::instance->state = BattleState::Lose;
  g.step(2);
  EXPECT_TRUE(Flying().empty());
  BattleManager::instance->state = BattleState::Battle;
  g.step(4);  // it was stopped in the interval's wait: it shoots on at once
  EXPECT_EQ(pet->ArrowNumber, -10);
}

namespace {
class NoPet : public Pets {
 protected:
  NoPet() : Pets([] {
    Data d = Record();
    std::fill(d.PetEquip.begin(), d.PetEquip.end(), 0);
    return d;
  }()) {}
};
}  // namespace

TEST_F(NoPet, TheBattleGoesWithoutOne) {
  EXPECT_FALSE(PetInventory::CanFight(db->PetData)) << "the blank record stays";
  ASSERT_TRUE(EnterStage());
  g.step(60 * 2);
  Assistant* pet = Pet();
  ASSERT_NE(pet, nullptr);
  EXPECT_FALSE(pet->PetSkin->enabled());
  EXPECT_EQ(pet->ArrowNumber, 0);
  EXPECT_TRUE(Flying().empty());
}

TEST(NewGamePet, TheTablesFirstPetIsEquipped) {
  game_test::GameHarness g({.saveFile = game_test::PlayedRecord(4)});
  ASSERT_TRUE(g.StepToLobby());
  g.step(2);
  ASSERT_NE(DataBaseManager::instance->PetData, nullptr);
  EXPECT_EQ(DataBaseManager::instance->PetData->Index, 1);
  EXPECT_TRUE(PetInventory::CanFight(DataBaseManager::instance->PetData));
}
