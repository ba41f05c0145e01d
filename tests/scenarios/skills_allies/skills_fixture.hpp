#pragma once
// A played game in its lobby with the battle flow on "Main" and five arrows equipped; helpers to
// equip a bow of an element, enter a stage and reach the battle's controls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "game/battle/archer/ally_manager.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/scene_mng.hpp"
#include "game/scenes/battle_flow.hpp"
#include "support/game_harness.hpp"

class SkillsAllies : public ::testing::Test {
 protected:
  static constexpr const char* kUi = "GameWindow/Battlefield/BattleUI/";

  void SetUp() override {
    ASSERT_TRUE(g.StepToLobby());
    g.step();
    if (SceneMng::instance && SceneMng::instance->GameWindow) BuildBattleFlowUnder(SceneMng::instance->GameWindow.get());
    db = DataBaseManager::instance;
    ASSERT_NE(db, nullptr);
    static Pet noPet;  // the pet's arrows would add to every hit these tests count
    db->PetData = &noPet;
    ArrowManager* board = ArrowManager::instance;
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 5; ++i) board->Equip_Load(6, i);
    g.step();
    director = engine::FindObjectOfType<EnemyCenterManager>(true);
    ASSERT_NE(director, nullptr);
  }

  // The first bow of the table with this element and grade, equipped.
  Bow* EquipBow(ElementType e, BowGrade grade = BowGrade::Normal) {
    Bow* found = nullptr;
    for (auto& b : db->BowList)
      if (b && b->elementType == e && b->bowGrade == grade && !found) found = b.get();
    if (!found) return nullptr;
    for (auto& b : db->BowList)
      if (b) b->Equip = b.get() == found ? 1 : 0;
    if (found->bowCardCount <= 0) found->bowCardCount = 1;  // a bow is fought with only when it has cards
    db->BowData = found;
    return found;
  }

  // Enters `stage` as the lobby's stage panel does and steps until the battle is on.
  void Enter(int stage) {
    db->StageNumber = stage;
    db->stagemode = StageMode::Normal;
    for (const auto& s : db->StageList)
      if (s && s->StageNumber == stage) {
        db->stagemode = s->StageMode;
        db->RewardCount = s->RewardCount;
      }
    SceneMng::instance->StageSelect();
    ASSERT_TRUE(g.StepUntil([] { return State() == BattleState::Battle; }, 180));
    archer = PlayerManager::instance;
    ASSERT_NE(archer, nullptr);
  }

  // No enemies at all: the base switched off and its opening pair gone.
  void ClearField() {
    if (director->EnemyCenter) director->EnemyCenter->SetActive(false);
    for (auto& e : director->EnemyList)
      if (e) e->SetActive(false);
    director->EnemyList.clear();
    g.step();
  }

  // The wave base with its spawning stopped and every enemy it made gone: the base stands alone.
  EnemyCenter* QuietBase() {
    EnemyCenter* base = director->EnemyCenter->GetComponent<EnemyCenter>();
    base->StopCoroutine(base->makeEnemyCoroutine_Stage);
    for (auto& e : director->EnemyList)
      if (e) e->SetActive(false);
    director->EnemyList.clear();
    return base;
  }

  static BattleState State() { return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready; }
  bool Tap(const std::string& control) { return g.Tap(std::string(kUi) + control); }

  // Steps until `n` allies live (or the frames run out).
  bool SummonUntil(int n, int frames = 60 * 80) {
    return g.StepUntil([&] { return archer->AllyCount() >= n; }, frames);
  }

  std::vector<FSM_Character*> Allies() const {
    std::vector<FSM_Character*> out;
    for (auto& a : archer->AllyList)
      if (a)
        if (auto* f = a->GetComponent<FSM_Character>()) out.push_back(f);
    return out;
  }

  game_test::GameHarness g{{.saveFile = game_test::PlayedRecord(4)}};
  DataBaseManager* db = nullptr;
  EnemyCenterManager* director = nullptr;
  PlayerManager* archer = nullptr;
};
