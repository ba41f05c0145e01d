#include "game/battle/bosses/boss_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_schedule.hpp"
#include "game/foundation/alarm_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/notices.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/scene_mng.hpp"

namespace {

// Reported once per table load: a boss row without a set could be chosen in the boss list but
// never fought.
void CheckSets(const DataBaseManager& db) {
  static const DataBaseManager* checked = nullptr;
  if (checked == &db) return;
  checked = &db;
  for (const auto& row : db.BossMonsterList)
    if (row && BossManager::BossSet(row->Index).empty())
      engine::LogError("Boss row {} has no boss set: it cannot be fought", row->Index);
}

}  // namespace

std::vector<BossManager::Spawn> BossManager::BossSet(int bossNumber) {
  switch (bossNumber) {
    case 0: return {{50, 0}};
    // A group's members stand apart, so that each figure and its HP bar are seen on their own. The
    // trolls come on to strike; the rabbits stay where they stand, each where its lob (of one
    // force) comes down on the archer, within its reach of 25.
    case 1: return {{51, 0}, {52, kGroupSpacing}};
    case 2: return {{53, kRabbitsMiddle - kRabbitSpacing}, {54, kRabbitsMiddle}, {55, kRabbitsMiddle + kRabbitSpacing}};
    case 3: return {{56, 0}};
    case 4: return {{57, 0}};
    case 5: return {{58, 0}};
    case 6: return {{59, 0}};
    default: return {};
  }
}

void BossManager::FindLinks() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!CenterMng) CenterMng = gameObject()->GetComponentInParent<EnemyCenterManager>();
  if (!CenterMng) CenterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
  if (!theGameover) theGameover = engine::FindObjectOfType<GameOverManager>(true);
  if (!theBattleMng) theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

void BossManager::Awake() {
  FindLinks();
  if (theDatabase) CheckSets(*theDatabase);
}

void BossManager::OnEnable() {
  FindLinks();
  abandoned_ = false;
  BossList.clear();
  warningAttack = false;
  BossNumber = theDatabase ? theDatabase->BossNumber : -1;
  BossSetting_Case(BossNumber);
  if (theDatabase) {
    for (const auto& row : theDatabase->BossMonsterList)
      if (row && row->Index == BossNumber)
        warningshotDmg = static_cast<int64_t>(std::trunc(static_cast<float>(row->AttackDmg) * kDropDamageFactor));
  }
  if (BossList.empty()) {
    // Nothing to fight is no victory: the battle is abandoned instead (a frame later, once the
    // battle root has finished switching on).
    engine::LogError("Boss battle {}: no boss could be spawned; back to the lobby, nothing paid", BossNumber);
    abandoned_ = true;
    if (CenterMng) CenterMng->GameClear = false;
    StartCoroutine(Abandon());
    return;
  }
  if (warningAttack) {
    StopAndGoIE_Attack(AttackCoroutine(0));
    StopAndGoIE_Attack_Two(AttackCoroutine(1));
  }
  StartCoroutine(WaitDeath());
}

void BossManager::OnDisable() {
  for (auto& m : WarningObj)
    if (m) m->SetActive(false);
  if (CenterMng) CenterMng->EnemyList.clear();
}

void BossManager::BossSetting_Case(int bossNumber) {
  const std::vector<Spawn> set = BossSet(bossNumber);
  if (set.empty()) return;
  warningAttack = true;
  float front = set.front().x;
  for (const Spawn& s : set) front = std::min(front, s.x);
  for (const Spawn& s : set) {
    FSM_Enemy* fsm = MakeBoss(s.pool, s.x);
    // A member that comes on to strike keeps its own place behind the front one (see
    // FSM_Enemy::standBack); one that strikes from afar stays where it is placed.
    if (fsm && fsm->AttackDistance <= FSM_Enemy::kRangedDistance) fsm->standBack = s.x - front;
  }
}

FSM_Enemy* BossManager::MakeBoss(int poolNumber, float x) {
  ObjectPooler_Boss* pool = ObjectPooler_Boss::current;
  engine::GameObject* boss = pool ? pool->GetPooledObject(poolNumber) : nullptr;
  if (!boss) {
    engine::LogWarn("Boss pool has no free boss {}", poolNumber);
    return nullptr;
  }
  if (SpawnTransform) boss->transform()->SetParent(SpawnTransform->transform(), true);
  const engine::Vec3 at = transform()->position();
  boss->transform()->SetPosition({at.x + x, kBossY, at.z});

  auto* unit = boss->GetComponent<EnemyCharacter>();
  if (!unit) unit = boss->AddComponent<EnemyCharacter>();
  auto* fsm = boss->GetComponent<FSM_Enemy>();
  if (!fsm) fsm = boss->AddComponent<FSM_Enemy>();
  // The kind and the stats are in place before the boss switches on, so the first search of its
  // state machine already runs as this boss and not as the last life's.
  const int32_t row = theDatabase ? theDatabase->BossNumber : BossNumber;
  if (!unit->BossMonsterStatSetting(row)) return nullptr;
  fsm->type = CharacterType::Boss;
  fsm->StatSetting_FSM();

  boss->SetActive(true);
  if (CenterMng) CenterMng->EnemyList.emplace_back(boss);
  BossList.emplace_back(boss);
  unit->Initialize();  // the HP bar is wired once the boss has woken
  enemyCharacter = unit;
  if (unit->AniObj) {
    const float s = unit->Stat.Scale_Character > 0 ? unit->Stat.Scale_Character : 1;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
  unit->FitBarToModel();  // over the head of the figure at its row's size
  fsm->viewExtent = unit->FigureRight();
  return fsm;
}

void BossManager::StopAndGoIE_Attack(engine::Routine r) {
  StopCoroutine(attackCoroutine);
  attackCoroutine = StartCoroutine(std::move(r));
}

void BossManager::StopAndGoIE_Attack_Two(engine::Routine r) {
  StopCoroutine(attackCoroutine_Two);
  attackCoroutine_Two = StartCoroutine(std::move(r));
}

// The waves' warned drops on the boss battle's own clocks; a wait that ends after the battle is
// over still shows its marker and drops (only the next cycle is cancelled).
engine::Routine BossManager::AttackCoroutine(int marker) {
  return wave_schedule::DropCycle(*this, marker, marker == 0 ? kFirstDropWait : kSecondDropWait, false);
}

void BossManager::Drop(int marker) {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* shot = pool ? pool->GetPooledObject(kDropShotKey) : nullptr;
  if (!shot) return;
  (marker == 0 ? FirstEnemyShot : SecondEnemyShot) = shot;
  wave_schedule::Drop(shot, WarningObj[marker].get(), transform()->position());
  wave_enemies::SetShotDamage(shot, warningshotDmg);
}

void BossManager::Attack_Player() { Drop(0); }
void BossManager::Attack_Player2() { Drop(1); }

engine::Routine BossManager::WaitDeath() {
  co_await engine::WaitUntil([this] {
    if (!CenterMng) return true;
    for (const auto& e : CenterMng->EnemyList)
      if (e) return false;
    return true;
  });
  StopCoroutine(attackCoroutine);
  StopCoroutine(attackCoroutine_Two);
  for (auto& m : WarningObj)
    if (m) m->SetActive(false);
  if (CenterMng) CenterMng->GameClear = true;
  for (auto* shot : {&FirstEnemyShot, &SecondEnemyShot})
    if (*shot) (*shot)->SetActive(false);
  co_await engine::WaitForSeconds(kVictoryDelay);
  if (theGameover) theGameover->victory();
}

engine::Routine BossManager::Abandon() {
  co_await engine::NextFrame();
  const std::string text = theDatabase ? theDatabase->TranslateFunc(kText_NoBoss) : std::string();
  if (AlarmManager::instance) {
    AlarmManager::instance->AlarmUp(text);
  } else {
    Notices::Toast(text);
  }
  if (SceneMng::instance) SceneMng::instance->MainMenu();
}
