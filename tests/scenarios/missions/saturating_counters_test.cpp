// Every saved play counter at the largest int stays there when it counts once more, on the path the
// game counts it (a merge on the board, a ghost shot by the lobby archer, a box bought, an advert
// watched, a craft and its stone booster, a stage cleared, a killshot and the kill, the archer's death
// and the defeat), and the save file holds the largest int, never a negative count.
#include <climits>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>

#include "bench/campaign_bot.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/lobby/shop_manager.hpp"
#include "game/lobby/stage_manager.hpp"
#include "scenarios/missions/missions_fixture.hpp"

namespace missions_test {
namespace {

using engine::GameObject;

constexpr int32_t kMax = INT32_MAX;

engine::Vec2 ScreenOf(GameObject* go) {
  engine::Vec2 s;
  engine::RectTransformUtility::WorldToScreenPoint(go->GetComponent<engine::RectTransform>(), go->transform()->position(),
                                                  &s);
  return s;
}

class SaturatingCounters : public MissionsTest {
 protected:
  int BoardArrows(int level) {
    int n = 0;
    for (const auto& h : ArrowManager::instance->MainArrowList)
      if (h && h->activeInHierarchy() && h->GetComponent<ArrowInfo>()->ArrowNumber == level) ++n;
    return n;
  }
  int64_t BowCards() {
    int64_t n = 0;
    for (const auto& b : db().BowList) n += b->bowCardCount;
    return n;
  }
};

TEST_F(SaturatingCounters, EveryCounterAtTheLargestIntStaysThereOnItsOwnPath) {
  Data d = Record();
  d.DeadCount = d.DefeatCount = d.MonsterKillCount = d.KillShotCount = kMax;
  d.GhostKillCount = d.MergeCount = d.CombinationCount = kMax;
  d.Gacha_Count = d.AD_Use_Count = d.CombinationStone_Use_Count = kMax;
  d.ClearCount[0] = kMax;
  d.MainArrowNumber = {1, 1};  // a pair to merge
  d.MainArrow_x = {-100, 100};
  d.MainArrow_y = {0, 0};
  d.EquipArrowNumber = {6, 6, 6, 6, 6};
  d.bowCardCount[0] = 10;  // bow 7 takes three of bow 1 a craft
  d.TotalCombiStone = 100;
  d.TotalSoul = 100000;
  Launch(d);
  ASSERT_EQ(db().MergeCount, kMax) << "the record's counters reach the game";
  campaign::AttachFlow();

  struct Row {
    const char* counter;
    std::function<int32_t()> value;
    // Takes the path that counts once more; true when it visibly did what it does.
    std::function<bool()> count;
  };
  const Row rows[] = {
      {"MergeCount", [&] { return db().MergeCount; },
       [&] {
         std::vector<GameObject*> pair;
         for (const auto& h : ArrowManager::instance->MainArrowList)
           if (h && h->GetComponent<ArrowInfo>()->ArrowNumber == 1) pair.push_back(h.get());
         if (pair.size() < 2) return false;
         g->harness().Drag(ScreenOf(pair[1]), ScreenOf(pair[0]), 6);
         g->step(3);
         return BoardArrows(2) == 1;
       }},
      {"GhostKillCount", [&] { return db().GhostKillCount; },
       [&] {
         // A ghost shot pays the stage's gold.
         const int64_t gold = wallet().TotalCoin;
         int frame = 0;
         return g->StepUntil(
             [&] {
               if (++frame % 30 == 0) g->Tap("MainUI/LobbyCanvas/ShotButton");
               return wallet().TotalCoin > gold;
             },
             60 * 90);
       }},
      {"CombinationCount", [&] { return db().CombinationCount; },
       [&] {
         if (!g->Tap("MainUI/TabCanvas/BowButton") || !g->Tap("MainUI/BowCanvas/BowPanel/Grid/Bow7")) return false;
         if (!g->Tap("MainUI/BowCanvas/BowPanel/SelectUI/Right/PercentObjects/Craft")) return false;
         return db().BowList[6]->bowCardCount == 1;
       }},
      {"Gacha_Count", [&] { return record().Gacha_Count; },
       [&] {
         const int64_t cards = BowCards();
         // As the shop's one-soul box button buys it.
         ShopManager::instance->Recieve_PurchasingInfo(ShopItem_Name::WeaponBox_SOUL_1, "box", purchasing_type::useSoul, 1,
                                                       nullptr, nullptr, false);
         g->step(2);
         return BowCards() == cards + 1;
       }},
      {"AD_Use_Count", [&] { return record().AD_Use_Count; },
       [&] {
         const int64_t dia = wallet().TotalDia;
         ShopManager::instance->AdCard_VIDEO_WATCHED(rewardType_AD::AD_Dia10);
         return wallet().TotalDia > dia;
       }},
      {"CombinationStone_Use_Count", [&] { return record().CombinationStone_Use_Count; },
       [&] {
         BowInventory::instance->StoneUse_ConfirmUI_ON();
         BowInventory::instance->Use_CombinationStone_btn();
         return BowInventory::instance->Use_CombinationStone;
       }},
      {"ClearCount", [&] { return db().StageList[0]->ClearCount; },
       [&] { return StageManager::instance->StageClear(1) && db().StageList[1]->Lock == 0; }},
      {"KillShotCount", [&] { return db().KillShotCount; },
       [&] {
         if (!campaign::StartStage(1) ||
             !g->StepUntil([] { return campaign::State() == BattleState::Battle; }, 240))
           return false;
         FSM_Enemy* enemy = nullptr;
         g->StepUntil(
             [&] {
               for (FSM_Enemy* e : engine::FindObjectsOfType<FSM_Enemy>())
                 if (!e->deadCheck) enemy = e;
               return enemy != nullptr;
             },
             600);
         if (!enemy) return false;
         auto* unit = enemy->GetComponent<EnemyCharacter>();
         unit->KillShot(unit->Stat.Hp_cur + 1);
         return enemy->deadCheck;
       }},
      {"MonsterKillCount", [&] { return db().MonsterKillCount; },
       [&] { return GameOverManager::instance->TotalCoin > 0; }},  // the killshot's kill paid its coins
      {"DeadCount", [&] { return db().DeadCount; },
       [&] {
         PlayerManager::instance->TakeShot(PlayerManager::instance->Stat.Hp_cur + 1);
         return g->StepUntil([] { return campaign::Ended(); }, 600) && campaign::State() == BattleState::Lose;
       }},
      {"DefeatCount", [&] { return db().DefeatCount; }, [&] { return campaign::State() == BattleState::Lose; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.counter);
    EXPECT_TRUE(r.count()) << "the path that counts did not run";
    EXPECT_EQ(r.value(), kMax);
  }

  // What the features write back into the record, and the file, hold the largest int too.
  g->harness().seconds(1.2);
  ASSERT_TRUE(SaveNLoad::instance->CallSave()) << SaveNLoad::instance->lastWriteError();
  const std::optional<Data> saved = game_test::SavedRecord();
  ASSERT_TRUE(saved);
  for (auto [name, v] : {std::pair{"DeadCount", saved->DeadCount}, {"DefeatCount", saved->DefeatCount},
                         {"MonsterKillCount", saved->MonsterKillCount}, {"KillShotCount", saved->KillShotCount},
                         {"ClearCount[0]", saved->ClearCount[0]}, {"Gacha_Count", saved->Gacha_Count},
                         {"AD_Use_Count", saved->AD_Use_Count}, {"GhostKillCount", saved->GhostKillCount},
                         {"MergeCount", saved->MergeCount}, {"CombinationCount", saved->CombinationCount},
                         {"CombinationStone_Use_Count", saved->CombinationStone_Use_Count}}) {
    EXPECT_EQ(v, kMax) << name;
  }
}

}  // namespace
}  // namespace missions_test
