/*
 * Runs a wave whose end hangs on hits on a target rather than on a base's HP. OnEnable reads the
 * stage and wave rows, resets the hit count and starts DeathCoroutine beside the spawn schedule
 * and, with EnemyAttack set, the shots. Arrows reach TargetHit through EnemyTarget, and the
 * HitCount it raises is what DeathCoroutine waits on. When that routine switches the object off,
 * OnDisable passes the result to wave_schedule::WaveOver, so the end of the wave runs through the
 * object's own deactivation.
 */
#include "game/battle/bosses/enemy_target_manager.hpp"

#include "engine/core/random.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/sound_manager.hpp"

// Fills just the links that are still null, so it can run again on each enable and pick up
// whatever did not exist at Awake. A center manager among the parents is preferred to one found by
// searching the scene.
void EnemyTargetManager::FindLinks() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!CenterMng) CenterMng = gameObject()->GetComponentInParent<EnemyCenterManager>();
  if (!CenterMng) CenterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
  if (!theGameover) theGameover = engine::FindObjectOfType<GameOverManager>(true);
  if (!thePlayer) thePlayer = engine::FindObjectOfType<PlayerManager>(true);
  if (!theBattleMng) theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

void EnemyTargetManager::Awake() { FindLinks(); }

void EnemyTargetManager::OnEnable() {
  FindLinks();
  if (!theDatabase || !CenterMng) return;
  StageNumber = theDatabase->StageNumber;
  WaveNumber = CenterMng->WaveNumber;
  RewardCount = CenterMng->RewardCount;

  ListCount =
      wave_schedule::ReadRows(*theDatabase, StageNumber, WaveNumber, waitTime, elementType, EnemyType, "Target stage");
  // The first row's element stands for the whole wave; with no rows it is None, which also keeps
  // elementType[0] from being read on an empty list.
  CenterMng->EnemyElementType = ListCount > 0 ? static_cast<ElementType>(elementType[0]) : ElementType::None;

  // Must come before DeathCoroutine starts: a count of 3 left from an earlier run would satisfy
  // all its waits at once.
  HitCount = 0;
  CenterMng->EnemyList.clear();
  StartCoroutine(DeathCoroutine());

  if (EnemyAttack) {
    // The last row of the stage and wave gives the shots' damage.
    const EnemyInfo* info = nullptr;
    // There is no break, so a later matching row replaces an earlier one; with no match the shots
    // deal 0.
    for (const auto& e : theDatabase->EnemyInfoList)
      if (e && e->StageNumber == StageNumber && e->WaveNumber == WaveNumber) info = e.get();
    enemyAtkDmg = info ? static_cast<int32_t>(info->Hp) : 0;
    wave_schedule::StartAttacks(*this);
  }
  StopCoroutine(makeEnemyCoroutine_Stage);
  makeEnemyCoroutine_Stage = StartCoroutine(MakeEnemyCoroutine_Stage());
  if (MovingPoint) MovingPoint->SetActive(false);
}

void EnemyTargetManager::OnDisable() {
  // The last wave wins in any state (the victory itself ignores a battle already over).
  const bool inBattle = CenterMng && CenterMng->gameObject()->activeInHierarchy();
  // Fewer than kTargets hits means the wave was switched off before its end, and then nothing
  // advances.
  if (HitCount >= kTargets && inBattle) wave_schedule::WaveOver(*CenterMng, theGameover, StageNumber, false);
  targetShown_ = false;
  if (TargetObj) TargetObj->SetActive(false);
  if (MovingPoint) MovingPoint->SetActive(false);
  wave_schedule::HideMarkers(*this);
  StopAllCoroutines();
  wave_schedule::HideShots(*this);
}

// ---- the targets

void EnemyTargetManager::MakeTarget() {
  if (!TargetObj) return;
  // The range is in the target's local space, so the target moves with its parent.
  const float x = engine::Random::Range(kTargetXMin, kTargetXMax);
  const float y = engine::Random::Range(kTargetYMin, kTargetYMax);
  TargetObj->SetActive(true);
  TargetObj->transform()->SetLocalPosition({x, y, 0});
  targetShown_ = true;
}

engine::Vec2 EnemyTargetManager::TargetPoint() const {
  // With no target object the wave's own position is given, so callers get a usable point either
  // way.
  return TargetObj ? engine::Vec2(TargetObj->transform()->position()) : engine::Vec2(transform()->position());
}

void EnemyTargetManager::TargetHit() {
  // Two arrows in the same step meet the target before it has gone: the showing counts once.
  if (!targetShown_ || !TargetObj || !TargetObj->activeInHierarchy()) return;
  // Cleared before anything else, so a second arrow in the same step stops at the check above;
  // MakeTarget sets it again.
  targetShown_ = false;
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
  // This releases the wait in DeathCoroutine, which then shows the next target or, after the
  // third, the walk-on point.
  HitCount += 1;
  TargetObj->SetActive(false);
}

engine::Routine EnemyTargetManager::DeathCoroutine() {
  for (int n = 1; n <= kTargets; ++n) {
    MakeTarget();
    // For n = 2 the routine sleeps until the second hit, then the loop shows target 3. The n is
    // captured by value, so each wait keeps its own threshold.
    co_await engine::WaitUntil([this, n] { return HitCount >= n; });
  }
  if (MovingPoint) MovingPoint->SetActive(true);
  co_await engine::WaitUntil([this] {
    PlayerManager* p = thePlayer ? thePlayer : PlayerManager::instance;
    // The distance is signed: with the wave at x 30 an archer at 21 gives 9, below 10, and passes.
    // An archer beyond the wave gives a negative value and passes too.
    return p && transform()->position().x - p->transform()->position().x < kReach;
  });
  // Spawning stops before the list is taken, so the schedule adds no enemy after the sweep.
  StopCoroutine(makeEnemyCoroutine_Stage);
  if (CenterMng) {
    std::vector<engine::Handle<engine::GameObject>> list;
    // The loop runs over a local copy and leaves EnemyList empty, so changes to that list during
    // the loop cannot disturb the iteration.
    list.swap(CenterMng->EnemyList);
    // Only enemies still fighting: one already back in its pool is not woken to die again.
    for (auto& e : list)
      if (e && e->activeInHierarchy()) wave_enemies::Crystallise(e.get());
  }
  // Has to be the last step: it brings on OnDisable, which reports the finished wave and stops
  // this routine as well.
  gameObject()->SetActive(false);
}

// ---- spawning (the wave base's schedule, the target wave's places)

void EnemyTargetManager::MakeEnemy(int EnemyNumber, int element) {
  wave_schedule::Spawn(*this, kSpawnPlaces, EnemyNumber, element, std::nullopt);
}

void EnemyTargetManager::MakeEnemy_Init(int EnemyNumber, int element, float distance) {
  wave_schedule::Spawn(*this, kSpawnPlaces, EnemyNumber, element, distance);
}

engine::Routine EnemyTargetManager::MakeEnemyCoroutine_Stage() { return wave_schedule::SpawnSchedule(*this); }

// ---- shots: the wave base's, each dealing enemyAtkDmg

void EnemyTargetManager::StopAndGoIE_CenterAttack(engine::Routine r) {
  // Stopping the previous run first keeps one routine per slot; the two drop attacks have a slot
  // each, so they can run side by side.
  StopCoroutine(CeenterAttack);
  CeenterAttack = StartCoroutine(std::move(r));
}
void EnemyTargetManager::StopAndGoIE_Attack(engine::Routine r) {
  StopCoroutine(attackCoroutine);
  attackCoroutine = StartCoroutine(std::move(r));
}
void EnemyTargetManager::StopAndGoIE_Attack_Two(engine::Routine r) {
  StopCoroutine(attackCoroutine_Two);
  attackCoroutine_Two = StartCoroutine(std::move(r));
}

void EnemyTargetManager::CenterAttack() {
  wave_schedule::LobShot(CenterShot, ramdomPower, enemyAtkDmg, transform()->position());
}

void EnemyTargetManager::Attack_Player() {
  wave_schedule::DropShot(FirstEnemyShot, enemyAtkDmg, WarningObj[0].get(), transform()->position());
}

void EnemyTargetManager::Attack_Player2() {
  wave_schedule::DropShot(SecondEnemyShot, enemyAtkDmg, WarningObj[1].get(), transform()->position());
}

engine::Routine EnemyTargetManager::CenterAttackCoroutine() { return wave_schedule::LobCycle(*this); }

engine::Routine EnemyTargetManager::AttackCoroutine(int marker) {
  return wave_schedule::DropCycle(*this, marker, marker == 0 ? wave_schedule::kDropEvery1 : wave_schedule::kDropEvery2,
                                  true);
}

// ---- the target

void EnemyTarget::Awake() {
  // Looks at the direct parent alone, so the target must sit immediately under the manager's
  // object; otherwise its hits are ignored.
  engine::Transform* parent = transform()->parent();
  theEnemyTargetManager = parent ? parent->gameObject()->GetComponent<EnemyTargetManager>() : nullptr;
}

void EnemyTarget::OnTriggerEnter2D(engine::Collider2D* other) {
  // Only the archer's own arrows count: the pet's arrows, ally shots and skills pass through.
  if (!other || !other->gameObject()->CompareTag("Arrow") || !theEnemyTargetManager) return;
  theEnemyTargetManager->TargetHit();
}
