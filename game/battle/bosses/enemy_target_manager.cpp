#include "game/battle/bosses/enemy_target_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"

BattleState EnemyTargetManager::State() const {
  return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready;
}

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

  const auto rows = wave_rows::Rows(*theDatabase, StageNumber, WaveNumber);
  ListCount = static_cast<int32_t>(rows.size());
  waitTime.clear();
  elementType.clear();
  EnemyType.clear();
  for (const StageInfo* r : rows) {
    waitTime.push_back(r->WaitTime);
    elementType.push_back(static_cast<int32_t>(r->elementType));
    EnemyType.push_back(r->EnemyType);
  }
  if (ListCount < wave_rows::kMinRowsPerWave)
    engine::LogWarn("Target stage {} wave {}: {} spawn rows; the wave spawns only what it has", StageNumber,
                    WaveNumber, ListCount);
  CenterMng->EnemyElementType = ListCount > 0 ? static_cast<ElementType>(elementType[0]) : ElementType::None;

  HitCount = 0;
  CenterMng->EnemyList.clear();
  StartCoroutine(DeathCoroutine());

  if (EnemyAttack) {
    // The last row of the stage and wave gives the shots' damage.
    const EnemyInfo* info = nullptr;
    for (const auto& e : theDatabase->EnemyInfoList)
      if (e && e->StageNumber == StageNumber && e->WaveNumber == WaveNumber) info = e.get();
    enemyAtkDmg = info ? static_cast<int32_t>(info->Hp) : 0;
    if (StageNumber >= kDropStage) {
      StopAndGoIE_CenterAttack(CenterAttackCoroutine());
      StopAndGoIE_Attack(AttackCoroutine(0));
      StopAndGoIE_Attack_Two(AttackCoroutine(1));
    } else if (StageNumber >= kLobStage) {
      StopAndGoIE_CenterAttack(CenterAttackCoroutine());
    }
  }
  StopCoroutine(makeEnemyCoroutine_Stage);
  makeEnemyCoroutine_Stage = StartCoroutine(MakeEnemyCoroutine_Stage());
  if (MovingPoint) MovingPoint->SetActive(false);
}

void EnemyTargetManager::OnDisable() {
  const bool inBattle = CenterMng && CenterMng->gameObject()->activeInHierarchy();
  if (HitCount >= kTargets && inBattle) {
    const BattleState s = State();
    if (!wave_rows::IsBossStage(StageNumber)) {
      if (CenterMng->WaveNumber >= wave_rows::kWavesPerStage) {
        CenterMng->GameClear = true;
        if (theGameover) theGameover->victory();
      } else if (s == BattleState::Battle) {
        CenterMng->NextWave();
      }
    } else if (s == BattleState::Battle) {
      if (CenterMng->WaveNumber >= wave_rows::kWavesPerBossStage) {
        CenterMng->NextWave_Boss(EnemyCenterManager::kBossPower);
      } else {
        CenterMng->NextWave();
      }
    }
  }
  targetShown_ = false;
  if (TargetObj) TargetObj->SetActive(false);
  if (MovingPoint) MovingPoint->SetActive(false);
  for (auto& m : WarningObj)
    if (m) m->SetActive(false);
  StopAllCoroutines();
  for (auto* shot : {&CenterShot, &FirstEnemyShot, &SecondEnemyShot})
    if (*shot) (*shot)->SetActive(false);
}

// ---- the targets

void EnemyTargetManager::MakeTarget() {
  if (!TargetObj) return;
  const float x = engine::Random::Range(kTargetXMin, kTargetXMax);
  const float y = engine::Random::Range(kTargetYMin, kTargetYMax);
  TargetObj->SetActive(true);
  TargetObj->transform()->SetLocalPosition({x, y, 0});
  targetShown_ = true;
}

engine::Vec2 EnemyTargetManager::TargetPoint() const {
  return TargetObj ? engine::Vec2(TargetObj->transform()->position()) : engine::Vec2(transform()->position());
}

void EnemyTargetManager::TargetHit() {
  // Two arrows in the same step meet the target before it has gone: the showing counts once.
  if (!targetShown_ || !TargetObj || !TargetObj->activeInHierarchy()) return;
  targetShown_ = false;
  if (SoundManager::instance) SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
  HitCount += 1;
  TargetObj->SetActive(false);
}

engine::Routine EnemyTargetManager::DeathCoroutine() {
  for (int n = 1; n <= kTargets; ++n) {
    MakeTarget();
    co_await engine::WaitUntil([this, n] { return HitCount >= n; });
  }
  if (MovingPoint) MovingPoint->SetActive(true);
  co_await engine::WaitUntil([this] {
    PlayerManager* p = thePlayer ? thePlayer : PlayerManager::instance;
    return p && transform()->position().x - p->transform()->position().x < kReach;
  });
  StopCoroutine(makeEnemyCoroutine_Stage);
  if (CenterMng) {
    std::vector<engine::Handle<engine::GameObject>> list;
    list.swap(CenterMng->EnemyList);
    // Only enemies still fighting: one already back in its pool is not woken to die again.
    for (auto& e : list)
      if (e && e->activeInHierarchy()) wave_enemies::Crystallise(e.get());
  }
  gameObject()->SetActive(false);
}

// ---- spawning (the wave base's schedule, the target wave's places)

void EnemyTargetManager::Place(engine::GameObject* enemy, int kind, int element, float x, float y) {
  const engine::Vec3 at = transform()->position();
  enemy->transform()->SetPosition({x, y, at.z});
  if (auto* tint = enemy->GetComponentInChildren<SetCharacterColor>(true)) tint->elementType = static_cast<ElementType>(element);
  if (enemy->transform()->childCount() > 0) enemy->transform()->GetChild(0)->gameObject()->SetActive(true);
  enemy->SetActive(true);
  CenterMng->EnemyList.emplace_back(enemy);
  if (SpawnTransform) enemy->transform()->SetParent(SpawnTransform->transform(), true);
  if (!wave_enemies::Arm(enemy, kind, StageNumber, WaveNumber, static_cast<ElementType>(element))) {
    std::erase_if(CenterMng->EnemyList, [enemy](const auto& h) { return h.get() == enemy; });
    enemy->SetActive(false);
    return;
  }
  Character* unit = wave_enemies::Unit(enemy);
  if (unit && unit->AniObj && unit->Stat.Scale_Character > 0) {
    const float s = unit->Stat.Scale_Character;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
  const float f = engine::Random::Range(kSizeMin, kSizeMax);
  enemy->transform()->SetLocalScale({-f, f, f});
  if (unit && unit->TextTransform) unit->TextTransform->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
  if (unit && unit->HpBar.Bar_object) unit->HpBar.Bar_object->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
}

void EnemyTargetManager::MakeEnemy(int EnemyNumber, int element) {
  const bool flyer = EnemyNumber == kFlyerKind;
  const float y = flyer ? engine::Random::Range(kFlyerYMin, kFlyerYMax) : engine::Random::Range(kGroundYMin, kGroundYMax);
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  const float x = transform()->position().x - (flyer ? kFlyerBack : 0);
  Place(enemy, EnemyNumber, element, x, y);
}

void EnemyTargetManager::MakeEnemy_Init(int EnemyNumber, int element, float distance) {
  const bool flyer = EnemyNumber == kFlyerKind;
  const float y = flyer ? engine::Random::Range(kFlyerYMin, kFlyerYMax) : engine::Random::Range(kGroundYMin, kGroundYMax);
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  const float x = flyer ? transform()->position().x - kFlyerBack : transform()->position().x + distance;
  Place(enemy, EnemyNumber, element, x, y);
}

engine::Routine EnemyTargetManager::MakeEnemyCoroutine_Stage() {
  if (ListCount >= 2) MakeEnemy_Init(EnemyType[1], elementType[0], -kOpeningDistance);
  if (ListCount >= 1) MakeEnemy_Init(EnemyType[0], elementType[0], kOpeningDistance);
  if (ListCount == 0) co_return;
  const bool endless = StageNumber >= kEndlessStage;
  do {
    for (int i = 0; i < ListCount; ++i) {
      co_await engine::WaitForSeconds(waitTime[i]);
      MakeEnemy(EnemyType[i], elementType[i]);
      if (State() == BattleState::Lose) co_return;
    }
    co_await engine::WaitForSeconds(kPassPause);
    if (State() == BattleState::Lose) co_return;
  } while (endless);
}

// ---- shots

void EnemyTargetManager::StopAndGoIE_CenterAttack(engine::Routine r) {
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

engine::GameObject* EnemyTargetManager::Shot() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* shot = pool ? pool->GetPooledObject(kShotKey) : nullptr;
  if (!shot) return nullptr;
  if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  wave_enemies::SetShotDamage(shot, enemyAtkDmg);
  return shot;
}

void EnemyTargetManager::CenterAttack() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  CenterShot = shot;
  const engine::Vec3 at = transform()->position();
  shot->transform()->SetPosition({at.x, at.y + kShotRise, at.z});
  shot->SetActive(true);
  wave_enemies::SetShotDamage(shot, enemyAtkDmg);
  auto* rb = shot->GetComponent<engine::Rigidbody2D>();
  if (rb) {
    rb->SetMass(kShotMass);
    rb->SetGravityScale(kShotGravity);
  }
  if (auto* col = shot->GetComponent<engine::Collider2D>()) col->SetEnabled(true);
  const int e = engine::Random::Range(100, 120);
  const int top = e >= 115 ? 60 : (e >= 111 ? 55 : 50);
  ramdomPower = static_cast<float>(engine::Random::Range(45, top));
  const float rad = static_cast<float>(e) * engine::kDeg2Rad;
  if (rb) rb->AddForce({std::cos(rad) * ramdomPower * kShotForce, std::sin(rad) * ramdomPower * kShotForce});
}

void EnemyTargetManager::Attack_Player() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  FirstEnemyShot = shot;
  const float x = WarningObj[0] ? WarningObj[0]->transform()->position().x : transform()->position().x;
  shot->transform()->SetPosition({x, kDropHeight, transform()->position().z});
  shot->SetActive(true);
  wave_enemies::SetShotDamage(shot, enemyAtkDmg);
}

void EnemyTargetManager::Attack_Player2() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  SecondEnemyShot = shot;
  const float x = WarningObj[1] ? WarningObj[1]->transform()->position().x : transform()->position().x;
  shot->transform()->SetPosition({x, kDropHeight, transform()->position().z});
  shot->SetActive(true);
  wave_enemies::SetShotDamage(shot, enemyAtkDmg);
}

engine::Routine EnemyTargetManager::CenterAttackCoroutine() {
  while (State() != BattleState::Lose && State() != BattleState::Victory) {
    co_await engine::WaitForSeconds(kLobEvery);
    if (State() == BattleState::Lose || State() == BattleState::Victory) break;
    CenterAttack();
  }
}

engine::Routine EnemyTargetManager::AttackCoroutine(int marker) {
  while (State() != BattleState::Lose && State() != BattleState::Victory) {
    co_await engine::WaitForSeconds(marker == 0 ? kDropEvery1 : kDropEvery2);
    if (State() == BattleState::Lose || State() == BattleState::Victory) break;
    engine::GameObject* m = WarningObj[marker].get();
    const float x = PlayerManager::instance ? PlayerManager::instance->transform()->position().x : 0;
    if (m) {
      m->transform()->SetPosition({x, kMarkerY, transform()->position().z});
      m->SetActive(true);
    }
    co_await engine::WaitForSeconds(kDropWarning);
    if (m) m->SetActive(false);
    if (marker == 0) {
      Attack_Player();
    } else {
      Attack_Player2();
    }
  }
}

// ---- the target

void EnemyTarget::Awake() {
  engine::Transform* parent = transform()->parent();
  theEnemyTargetManager = parent ? parent->gameObject()->GetComponent<EnemyTargetManager>() : nullptr;
}

void EnemyTarget::OnTriggerEnter2D(engine::Collider2D* other) {
  // Only the archer's own arrows count: the pet's arrows, ally shots and skills pass through.
  if (!other || !other->gameObject()->CompareTag("Arrow") || !theEnemyTargetManager) return;
  theEnemyTargetManager->TargetHit();
}
