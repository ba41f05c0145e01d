#include "game/battle/enemies/enemy_center.hpp"

#include "game/battle/enemies/set_character_color.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
constexpr float kFlyerYMin = 1, kFlyerYMax = 2;
constexpr float kGroundYMin = -5, kGroundYMax = -4.2f, kOpeningYMax = -4.7f;
constexpr float kSizeMin = 0.95f, kSizeMax = 1.35f;
constexpr float kOpeningDistance = 2;
constexpr engine::Color kCritColor{1, 0.92f, 0.016f, 1};
}  // namespace

BattleState EnemyCenter::State() const {
  return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready;
}

void EnemyCenter::Awake() {
  // The bar and the stat block are the scene's: the base creation step does not run.
  theDatabase = DataBaseManager::instance;
  CenterMng = gameObject()->GetComponentInParent<EnemyCenterManager>();
  if (!CenterMng) CenterMng = engine::FindObjectOfType<EnemyCenterManager>(true);
  theGameover = engine::FindObjectOfType<GameOverManager>(true);
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

void EnemyCenter::Start() { Character::Start(); }

void EnemyCenter::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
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
    engine::LogWarn("Stage {} wave {}: {} spawn rows; the wave spawns only what it has", StageNumber, WaveNumber,
                    ListCount);

  death = false;
  lastAllyShot_ = 0;
  if (CenterCol) CenterCol->SetEnabled(false);
  StartCoroutine(DeathCoroutine());
  // Every wave's base stands behind its whole shield.
  ActiveGaurd();

  CenterElementType = ListCount > 0 ? static_cast<ElementType>(elementType[0]) : ElementType::None;
  CenterMng->EnemyElementType = CenterElementType;
  if (ElementImg && UsefulManager::instance) ElementImg->sprite = UsefulManager::instance->ElementTypeImg(CenterElementType);

  const EnemyInfo* info = wave_rows::Info(*theDatabase, StageNumber, WaveNumber);
  Stat.Hp_max = kHpFactor * (info ? info->Hp : 1);
  Stat.Hp_cur = Stat.Hp_max;
  Initialize();

  CenterMng->EnemyList.clear();
  if (AniObj) AniObj->SetActive(true);

  if (StageNumber >= kDropStage) {
    StopAndGoIE_CenterAttack(CenterAttackCoroutine());
    StopAndGoIE_Attack(AttackCoroutine(0));
    StopAndGoIE_Attack_Two(AttackCoroutine(1));
  } else if (StageNumber >= kLobStage) {
    StopAndGoIE_CenterAttack(CenterAttackCoroutine());
  }
  StopCoroutine(makeEnemyCoroutine_Stage);
  makeEnemyCoroutine_Stage = StartCoroutine(MakeEnemyCoroutine_Stage());
}

void EnemyCenter::OnDisable() {
  // The director's object must be in the battle (not being switched off with the battle root) for
  // the fall to advance the wave or win: a retry or a return during the fall does neither.
  const bool inBattle = CenterMng && CenterMng->gameObject()->activeInHierarchy();
  if (death && inBattle) {
    const bool bossStage = wave_rows::IsBossStage(StageNumber);
    const BattleState s = State();
    if (!bossStage) {
      if (CenterMng->WaveNumber >= wave_rows::kWavesPerStage) {
        if (s == BattleState::Battle) {
          CenterMng->GameClear = true;
          if (theGameover) theGameover->victory();
        }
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
  for (auto& m : WarningObj)
    if (m) m->SetActive(false);
  StopAllCoroutines();
  wave_enemies::ReleaseStuckArrows(gameObject());
  for (auto* shot : {&CenterShot, &FirstEnemyShot, &SecondEnemyShot})
    if (*shot) (*shot)->SetActive(false);
}

void EnemyCenter::StopAndGoIE_CenterAttack(engine::Routine r) {
  StopCoroutine(CeenterAttack);
  CeenterAttack = StartCoroutine(std::move(r));
}
void EnemyCenter::StopAndGoIE_Attack(engine::Routine r) {
  StopCoroutine(attackCoroutine);
  attackCoroutine = StartCoroutine(std::move(r));
}
void EnemyCenter::StopAndGoIE_Attack_Two(engine::Routine r) {
  StopCoroutine(attackCoroutine_Two);
  attackCoroutine_Two = StartCoroutine(std::move(r));
}

// ---- spawning

void EnemyCenter::Place(engine::GameObject* enemy, int kind, int element, float x, float y) {
  const engine::Vec3 at = transform()->position();
  enemy->transform()->SetPosition({x, y, at.z});
  // The element tint is read when the model switches on, so it is written first.
  if (auto* tint = enemy->GetComponentInChildren<SetCharacterColor>(true)) tint->elementType = static_cast<ElementType>(element);
  if (enemy->transform()->childCount() > 0) enemy->transform()->GetChild(0)->gameObject()->SetActive(true);
  enemy->SetActive(true);
  CenterMng->EnemyList.emplace_back(enemy);
  if (SpawnTransform) enemy->transform()->SetParent(SpawnTransform->transform(), true);
  if (!wave_enemies::Arm(enemy, kind, StageNumber, WaveNumber, static_cast<ElementType>(element))) {
    auto& list = CenterMng->EnemyList;
    list.erase(std::remove_if(list.begin(), list.end(), [enemy](const auto& h) { return h.get() == enemy; }), list.end());
    enemy->SetActive(false);
    return;
  }
  Character* unit = wave_enemies::Unit(enemy);
  if (unit && unit->AniObj && unit->Stat.Scale_Character > 0) {
    const float s = unit->Stat.Scale_Character;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
  // The size factor applies to the enemy's own size (facing left, 1 unit), never on top of the
  // factor of its last life: a pooled enemy would otherwise grow with every reuse.
  const float f = engine::Random::Range(kSizeMin, kSizeMax);
  enemy->transform()->SetLocalScale({-f, f, f});
  if (unit && unit->TextTransform) unit->TextTransform->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
  if (unit && unit->HpBar.Bar_object) unit->HpBar.Bar_object->transform()->SetLocalScale({1 / f, 1 / f, 1 / f});
}

void EnemyCenter::MakeEnemy(int EnemyNumber, int element) {
  const float y = EnemyNumber == kFlyerKind ? engine::Random::Range(kFlyerYMin, kFlyerYMax)
                                            : engine::Random::Range(kGroundYMin, kGroundYMax);
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  Place(enemy, EnemyNumber, element, transform()->position().x, y);
}

void EnemyCenter::MakeEnemy_Init(int EnemyNumber, int element, float distance) {
  const float y = EnemyNumber == kFlyerKind ? engine::Random::Range(kFlyerYMin, kFlyerYMax)
                                            : engine::Random::Range(kGroundYMin, kOpeningYMax);
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* enemy = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!enemy || !CenterMng) return;
  Place(enemy, EnemyNumber, element, transform()->position().x + distance, y);
}

engine::Routine EnemyCenter::MakeEnemyCoroutine_Stage() {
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

// ---- attacks

engine::GameObject* EnemyCenter::Shot() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* shot = pool ? pool->GetPooledObject(kShotKey) : nullptr;
  if (!shot) return nullptr;
  // A reused shot starts at rest.
  if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  wave_enemies::SetShotDamage(shot, Stat.Hp_max / kHpFactor);
  return shot;
}

void EnemyCenter::CenterAttack() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  CenterShot = shot;
  const engine::Vec3 at = transform()->position();
  shot->transform()->SetPosition({at.x, at.y + kShotRise, at.z});
  shot->SetActive(true);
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

void EnemyCenter::Attack_Player() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  FirstEnemyShot = shot;
  const float x = WarningObj[0] ? WarningObj[0]->transform()->position().x : transform()->position().x;
  shot->transform()->SetPosition({x, kDropHeight, transform()->position().z});
  shot->SetActive(true);
}

void EnemyCenter::Attack_Player2() {
  engine::GameObject* shot = Shot();
  if (!shot) return;
  SecondEnemyShot = shot;
  const float x = WarningObj[1] ? WarningObj[1]->transform()->position().x : transform()->position().x;
  shot->transform()->SetPosition({x, kDropHeight, transform()->position().z});
  shot->SetActive(true);
}

engine::Routine EnemyCenter::CenterAttackCoroutine() {
  while (State() != BattleState::Lose && State() != BattleState::Victory) {
    co_await engine::WaitForSeconds(kLobEvery);
    if (State() == BattleState::Lose || State() == BattleState::Victory) break;
    CenterAttack();
  }
}

engine::Routine EnemyCenter::AttackCoroutine(int marker) {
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

void EnemyCenter::Zone_Check() {
  const engine::Vec3 at = transform()->position();
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, kZoneRadius))
    if (c && c->gameObject()->CompareTag("EnemyShot")) wave_enemies::BurstShot(c->gameObject());
}

void EnemyCenter::DestroyEffect() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* fx = pool ? pool->GetPooledObject(kBreakEffectKey) : nullptr;
  if (!fx) return;
  fx->transform()->SetPosition(transform()->position());
  fx->transform()->SetLocalScale({kBreakEffectScale, kBreakEffectScale, kBreakEffectScale});
  fx->SetActive(true);
}

// ---- hits and the fall

bool EnemyCenter::Strong(ElementType a, ElementType e) {
  if (a == ElementType::None || e == ElementType::None) return false;
  if (a == ElementType::Wind) return e == ElementType::Fire;
  return static_cast<int>(e) == static_cast<int>(a) + 1;
}

bool EnemyCenter::Weak(ElementType a, ElementType e) {
  if (e == ElementType::None) return false;
  if (a == ElementType::Wind) return e == ElementType::Ice;
  if (a == ElementType::Fire) return e == ElementType::Wind;
  return static_cast<int>(e) == static_cast<int>(a) - 1;
}

void EnemyCenter::GetReward() {
  if (!UsefulManager::Probability(kLootPercent) || !theGameover) return;
  const int k = engine::Random::Range(0, 100);
  const int n = engine::Random::Range(1, std::max(1, RewardCount) + 1);
  if (k < 30) {
    theGameover->TotalCommbiStone += n;
    rewardType = RewardType::CombiStone;
  } else if (k < 60) {
    theGameover->TotalSoul += n;
    rewardType = RewardType::Soul;
  } else {
    theGameover->TotalDia += n;
    rewardType = RewardType::Dia;
  }
}

void EnemyCenter::DeathTest() {
  if (Stat.Hp_cur > 0 || death) return;
  death = true;
  GetReward();
}

void EnemyCenter::ArrowHit(ArrowStat* arrow) {
  if (death || !arrow || arrow->count < 0) return;
  if (!(arrow->count > 0 && arrow->TriggerShot) && CenterCol)
    arrow->transform()->SetParent(CenterCol->transform(), true);
  int64_t d = kHpFactor * arrow->ArrowDamage;
  if (Strong(arrow->myElementType, CenterElementType)) {
    d = 2 * kHpFactor * arrow->ArrowDamage;
  } else if (Weak(arrow->myElementType, CenterElementType)) {
    const float weak = theDatabase ? theDatabase->Inferior_Value() : 1;
    d = static_cast<int64_t>(static_cast<float>(kHpFactor * arrow->ArrowDamage) * weak);
  }
  bowAndArrow* bow = bowAndArrow::instance;
  const bool first = arrow->colliders.empty() || arrow->colliders.front().get() == CenterCol.get();
  if (!arrow->ElectronicShot && first && bow) bow->Killshot_Success();
  FloatText_String("KILLSHOT +" + std::to_string(bow ? bow->KillshotCountFactor : 0) + "\n" + std::to_string(d),
                   engine::Color::black(), engine::Color::red());
  if (theDatabase) theDatabase->KillShotCount += 1;
  GetDamage(d);
  DeathTest();
  arrow->count -= 1;
}

void EnemyCenter::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || death) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Arrow")) {
    if (auto* arrow = go->GetComponent<ArrowStat>()) ArrowHit(arrow);
  } else if (go->CompareTag("AssistantArrow")) {
    if (auto* arrow = go->GetComponent<PetArrowHit>()) AssistantArrowHit(arrow, go->transform());
  } else if (go->CompareTag("FireSkill")) {
    if (auto* fire = go->GetComponent<FireSkillHit>()) FireSkillHit_(fire);
  } else if (go->CompareTag("AllyShot")) {
    if (auto* shot = go->GetComponent<AllyShotHit>()) AllyShotHit_(shot);
  }
}

engine::Routine EnemyCenter::DeathCoroutine() {
  death = false;
  co_await engine::WaitUntil([this] { return State() == BattleState::Battle; });
  if (CenterCol) CenterCol->SetEnabled(true);
  co_await engine::WaitUntil([this] { return death; });
  StopCoroutine(makeEnemyCoroutine_Stage);
  if (CenterMng) CrystalliseAll();
  if (CenterCol) CenterCol->SetEnabled(false);
  if (theDatabase && theDatabase->stagemode == StageMode::Time && theGameover) theGameover->TimeLimitStop();
  // The last base's fall decides the battle: late blows and the clock cannot lose it.
  if (CenterMng && !wave_rows::IsBossStage(StageNumber) && CenterMng->WaveNumber >= wave_rows::kWavesPerStage)
    CenterMng->GameClear = true;
  DestroyEffect();
  co_await engine::WaitForSeconds(kFallSeconds);
  Zone_Check();
  if (AniObj) AniObj->SetActive(false);
  gameObject()->SetActive(false);
}

void EnemyCenter::CrystalliseAll() {
  std::vector<engine::Handle<engine::GameObject>> list;
  list.swap(CenterMng->EnemyList);
  for (auto& e : list)
    if (e && e->activeInHierarchy()) wave_enemies::Crystallise(e.get());
}

// ---- the shield

void EnemyCenterGuard::OnEnable() {
  HpCount = kGuardArrows;
  if (mycol) mycol->SetEnabled(true);
}

void EnemyCenterGuard::OnDisable() { wave_enemies::ReleaseStuckArrows(gameObject()); }

void EnemyCenterGuard::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  if (other->gameObject()->CompareTag("AssistantArrow")) {
    GuardPetArrow(other->gameObject());
    return;
  }
  if (!other->gameObject()->CompareTag("Arrow")) return;
  auto* arrow = other->gameObject()->GetComponent<ArrowStat>();
  if (!arrow || arrow->count < 0) return;
  if (!(arrow->count > 0 && arrow->TriggerShot)) arrow->transform()->SetParent(transform(), true);
  FloatText(arrow->ArrowDamage, engine::Color::white());
  HpCount -= 1;
  if (HpCount <= 0) gameObject()->SetActive(false);
  arrow->count -= 1;
}
