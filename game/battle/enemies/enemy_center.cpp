/*
 * Runs the enemy base of a wave: it spawns enemies, throws shots, takes hits and falls. OnEnable
 * loads the wave's rows and HP and starts the routines; DeathCoroutine opens the collider once the
 * battle begins. Hits arrive through OnTriggerEnter2D, and DeathTest sets the death flag that the
 * routine waits for. The fall then clears the field and switches the object off, and OnDisable
 * uses the same flag to move on to the next wave or the win. EnemyCenterGuard is the separate
 * shield, which counts arrows rather than damage.
 */
#include "game/battle/enemies/enemy_center.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/archer/arrow_stat.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/play_counter.hpp"

using wave_schedule::State;

namespace {
constexpr engine::Color kCritColor{1, 0.92f, 0.016f, 1};
}  // namespace

void EnemyCenter::Awake() {
  // The bar and the stat block are the scene's: the base creation step does not run.
  theDatabase = DataBaseManager::instance;
  // The director among the parents is preferred; the scene search is the fallback. Without a
  // director OnEnable returns early and the wave does not start.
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

  ListCount = wave_schedule::ReadRows(*theDatabase, StageNumber, WaveNumber, waitTime, elementType, EnemyType, "Stage");

  death = false;
  lastAllyShot_ = 0;
  // Off until DeathCoroutine sees the Battle state, so arrows shot during the start banner do not
  // hurt the base.
  if (CenterCol) CenterCol->SetEnabled(false);
  StartCoroutine(DeathCoroutine());
  // A battle starts behind the shield; once broken it stays down for the battle's later waves.
  // Raised here because the base and its shield are kept from battle to battle: a shield broken
  // in the last battle would otherwise stay down in the next one.
  if (WaveNumber == 1) ActiveGaurd();

  // The first row's element is the base's own and decides Strong and Weak in ArrowHit; an empty
  // list makes it None.
  CenterElementType = ListCount > 0 ? static_cast<ElementType>(elementType[0]) : ElementType::None;
  CenterMng->EnemyElementType = CenterElementType;
  if (ElementImg && UsefulManager::instance) ElementImg->sprite = UsefulManager::instance->ElementTypeImg(CenterElementType);

  const EnemyInfo* info = wave_rows::Info(*theDatabase, StageNumber, WaveNumber);
  // The row's HP is multiplied by kHpFactor here and divided by it again for the damage of the
  // shots, so a change to the factor leaves the shots' damage alone. Without a row the HP value
  // counts as 1.
  Stat.Hp_max = kHpFactor * (info ? info->Hp : 1);
  Stat.Hp_cur = Stat.Hp_max;
  Initialize();

  CenterMng->EnemyList.clear();
  if (AniObj) AniObj->SetActive(true);

  wave_schedule::StartAttacks(*this);
  StopCoroutine(makeEnemyCoroutine_Stage);
  makeEnemyCoroutine_Stage = StartCoroutine(MakeEnemyCoroutine_Stage());
}

void EnemyCenter::OnDisable() {
  // The director's object must be in the battle (not being switched off with the battle root) for
  // the fall to advance the wave or win: a retry or a return during the fall does neither.
  // The last wave wins only in Battle: its fall has already made the stage clear.
  const bool inBattle = CenterMng && CenterMng->gameObject()->activeInHierarchy();
  // The death flag tells a fall from a plain switch-off: with the base still standing, leaving the
  // battle advances nothing.
  if (death && inBattle) wave_schedule::WaveOver(*CenterMng, theGameover, StageNumber, true);
  wave_schedule::HideMarkers(*this);
  StopAllCoroutines();
  // Arrows that hit were made children of the base's collider, so they are let go here rather than
  // staying attached to a base that is switched off.
  wave_enemies::ReleaseStuckArrows(gameObject());
  wave_schedule::HideShots(*this);
}

void EnemyCenter::StopAndGoIE_CenterAttack(engine::Routine r) {
  // Ends the run already in this slot before the new one takes it, so two cycles of the same
  // attack never overlap. Each of the three slots is independent.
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

void EnemyCenter::MakeEnemy(int EnemyNumber, int element) {
  wave_schedule::Spawn(*this, kSpawnPlaces, EnemyNumber, element, std::nullopt);
}

void EnemyCenter::MakeEnemy_Init(int EnemyNumber, int element, float distance) {
  wave_schedule::Spawn(*this, kSpawnPlaces, EnemyNumber, element, distance);
}

engine::Routine EnemyCenter::MakeEnemyCoroutine_Stage() { return wave_schedule::SpawnSchedule(*this); }

// ---- attacks: every shot of the base deals the wave's HP value (its own maximum HP / 3)

void EnemyCenter::CenterAttack() {
  wave_schedule::LobShot(CenterShot, ramdomPower, Stat.Hp_max / kHpFactor, transform()->position());
}

void EnemyCenter::Attack_Player() {
  wave_schedule::DropShot(FirstEnemyShot, Stat.Hp_max / kHpFactor, WarningObj[0].get(), transform()->position());
}

void EnemyCenter::Attack_Player2() {
  wave_schedule::DropShot(SecondEnemyShot, Stat.Hp_max / kHpFactor, WarningObj[1].get(), transform()->position());
}

engine::Routine EnemyCenter::CenterAttackCoroutine() { return wave_schedule::LobCycle(*this); }

engine::Routine EnemyCenter::AttackCoroutine(int marker) {
  // Marker 0 and marker 1 have different intervals, so the two drops keep separate rhythms.
  return wave_schedule::DropCycle(*this, marker, marker == 0 ? wave_schedule::kDropEvery1 : wave_schedule::kDropEvery2,
                                  true);
}

void EnemyCenter::Zone_Check() {
  const engine::Vec3 at = transform()->position();
  // Bursts the enemy shots within kZoneRadius of the base. DeathCoroutine calls it after the
  // fall's delay, so it also catches shots thrown shortly before the end.
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({at.x, at.y}, kZoneRadius))
    if (c && c->gameObject()->CompareTag("EnemyShot")) wave_enemies::BurstShot(c->gameObject());
}

void EnemyCenter::DestroyEffect() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  // A missing pool or an empty answer from it costs just the effect; the fall goes on.
  engine::GameObject* fx = pool ? pool->GetPooledObject(kBreakEffectKey) : nullptr;
  if (!fx) return;
  fx->transform()->SetPosition(transform()->position());
  fx->transform()->SetLocalScale({kBreakEffectScale, kBreakEffectScale, kBreakEffectScale});
  fx->SetActive(true);
}

void EnemyCenter::CardAppear() {
  ObjectPooler* pool = ObjectPooler::current;
  engine::GameObject* card = pool ? pool->GetPooledObject(kRewardCardKey) : nullptr;
  if (!card) return;
  // The card shows before its picture is chosen, so a reward type outside the three below still
  // gets a card, with the picture it already has.
  card->SetActive(true);
  if (rewardType != RewardType::Soul && rewardType != RewardType::Dia && rewardType != RewardType::CombiStone) return;
  engine::Transform* t = card->transform();
  // The picture is the first child of the first child. Both child counts are tested before
  // GetChild, so a card built differently ends in the warning below and not in a bad access.
  engine::Transform* picture = t->childCount() > 0 && t->GetChild(0)->childCount() > 0 ? t->GetChild(0)->GetChild(0) : nullptr;
  auto* sr = picture ? picture->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!sr) {
    engine::LogWarn("the reward card '{}' has no picture under its first child; it shows no drop", card->name);
    return;
  }
  if (UsefulManager::instance) sr->sprite = UsefulManager::instance->RewardImgSprite(rewardType);
}

// ---- hits and the fall

bool EnemyCenter::Strong(ElementType a, ElementType e) {
  // Here a is the arrow's element and e the base's; None on either side gives no bonus.
  if (a == ElementType::None || e == ElementType::None) return false;
  // Wind is the last of the cycle, so its victim Fire is named directly; for the others the next
  // number is the one beaten, as with Fire against Wood.
  if (a == ElementType::Wind) return e == ElementType::Fire;
  return static_cast<int>(e) == static_cast<int>(a) + 1;
}

bool EnemyCenter::Weak(ElementType a, ElementType e) {
  // Only a base of None is ruled out here; an arrow of None goes on to the numeric comparison at
  // the end.
  if (e == ElementType::None) return false;
  if (a == ElementType::Wind) return e == ElementType::Ice;
  // Fire is the first of the cycle, so the element before it, Wind, has to be named rather than
  // reached by subtracting 1.
  if (a == ElementType::Fire) return e == ElementType::Wind;
  return static_cast<int>(e) == static_cast<int>(a) - 1;
}

void EnemyCenter::GetReward() {
  // The loot roll comes first; when it fails, the totals and rewardType keep their values.
  if (!UsefulManager::Probability(kLootPercent) || !theGameover) return;
  const int k = engine::Random::Range(0, 100);
  // The inner max keeps the range valid when RewardCount is 0 or less: it becomes Range(1, 2). A
  // RewardCount of 5 gives Range(1, 6).
  const int n = engine::Random::Range(1, std::max(1, RewardCount) + 1);
  // The split is by thresholds: k = 29 gives CombiStone, 30 to 59 Soul, and 60 upwards Dia.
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
  // The death check makes the fall happen once, so further hits cannot roll a second reward.
  // Setting the flag is also what wakes DeathCoroutine.
  if (Stat.Hp_cur > 0 || death) return;
  death = true;
  GetReward();
}

void EnemyCenter::ArrowHit(ArrowStat* arrow) {
  // A count below 0 marks an arrow that is used up; each hit takes one off at the end of this
  // method.
  if (death || !arrow || arrow->count < 0) return;
  // The arrow sticks to the base unless it has count left and TriggerShot is set. Stuck arrows are
  // let go in OnDisable.
  if (!(arrow->count > 0 && arrow->TriggerShot) && CenterCol)
    arrow->transform()->SetParent(CenterCol->transform(), true);
  // Arrows are scaled by the same factor as the HP. With a factor of 3, ArrowDamage 100 deals 300,
  // or 600 when strong; when weak with an inferior value of 0.5 it deals 150.
  int64_t d = kHpFactor * arrow->ArrowDamage;
  if (Strong(arrow->myElementType, CenterElementType)) {
    d = 2 * kHpFactor * arrow->ArrowDamage;
  } else if (Weak(arrow->myElementType, CenterElementType)) {
    const float weak = theDatabase ? theDatabase->Inferior_Value() : 1;
    d = static_cast<int64_t>(static_cast<float>(kHpFactor * arrow->ArrowDamage) * weak);
  }
  bowAndArrow* bow = bowAndArrow::instance;
  // The bow gets its killshot only when the base heads the arrow's list of colliders or the list
  // is empty, so an arrow that met something else first earns none.
  const bool first = arrow->colliders.empty() || arrow->colliders.front().get() == CenterCol.get();
  if (!arrow->ElectronicShot && first && bow) bow->Killshot_Success();
  FloatText_String("KILLSHOT +" + std::to_string(bow ? bow->KillshotCountFactor : 0) + "\n" + std::to_string(d),
                   engine::Color::black(), engine::Color::red());
  // This counter rises on each arrow hit that gets this far, whether or not the bow was credited
  // above.
  if (theDatabase) CountUp(theDatabase->KillShotCount);
  GetDamage(d);
  // Must follow GetDamage, since it reads the HP that the hit has just lowered.
  DeathTest();
  arrow->count -= 1;
}

void EnemyCenter::OnTriggerEnter2D(engine::Collider2D* other) {
  // A base already falling ignores further hits, even while its collider is still on.
  if (!other || death) return;
  engine::GameObject* go = other->gameObject();
  // The tag picks the kind of hit and the component carries its numbers; an object with the tag
  // but without the component does nothing.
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
  co_await engine::WaitUntil([] { return State() == BattleState::Battle; });
  if (CenterCol) CenterCol->SetEnabled(true);
  // Wakes once DeathTest has set the flag; everything below is the fall, in order.
  co_await engine::WaitUntil([this] { return death; });
  // The schedule stops before the enemies are cleared, so it cannot add one to the list after the
  // sweep.
  StopCoroutine(makeEnemyCoroutine_Stage);
  if (CenterMng) CrystalliseAll();
  if (CenterCol) CenterCol->SetEnabled(false);
  // In Time mode the clock stops at the fall, before the delay below, so it cannot run out in the
  // meantime.
  if (theDatabase && theDatabase->stagemode == StageMode::Time && theGameover) theGameover->TimeLimitStop();
  // The last base's fall decides the battle: late blows and the clock cannot lose it.
  if (CenterMng && !wave_rows::IsBossStage(StageNumber) && CenterMng->WaveNumber >= wave_rows::kWavesPerStage)
    CenterMng->GameClear = true;
  DestroyEffect();
  co_await engine::WaitForSeconds(kFallSeconds);
  Zone_Check();
  if (AniObj) AniObj->SetActive(false);
  // Comes last because it triggers OnDisable, which reads the death flag, ends the wave and stops
  // this routine.
  gameObject()->SetActive(false);
}

void EnemyCenter::CrystalliseAll() {
  std::vector<engine::Handle<engine::GameObject>> list;
  // Swapping empties the shared list first, so the loop is unaffected if an enemy's death changes
  // EnemyList. Inactive enemies are skipped, as they are no longer fighting.
  list.swap(CenterMng->EnemyList);
  for (auto& e : list)
    if (e && e->activeInHierarchy()) wave_enemies::Crystallise(e.get());
}

// ---- the shield

void EnemyCenterGuard::OnEnable() {
  // Each time the shield is switched on it starts again with the full number of arrows, whatever
  // it had left before.
  HpCount = kGuardArrows;
  if (mycol) mycol->SetEnabled(true);
}

void EnemyCenterGuard::OnDisable() { wave_enemies::ReleaseStuckArrows(gameObject()); }

void EnemyCenterGuard::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  // Pet arrows take their own path and return, so the count below is for the archer's arrows.
  if (other->gameObject()->CompareTag("AssistantArrow")) {
    GuardPetArrow(other->gameObject());
    return;
  }
  if (!other->gameObject()->CompareTag("Arrow")) return;
  auto* arrow = other->gameObject()->GetComponent<ArrowStat>();
  if (!arrow || arrow->count < 0) return;
  // Same sticking rule as on the base, but the arrow hangs on the shield itself, whose OnDisable
  // lets it go.
  if (!(arrow->count > 0 && arrow->TriggerShot)) arrow->transform()->SetParent(transform(), true);
  FloatText(arrow->ArrowDamage, engine::Color::white());
  // Each arrow costs the shield one point whatever its damage; the number floated above is for
  // display only.
  HpCount -= 1;
  // Breaking the shield runs its OnDisable at once, after the last arrow was attached, so that
  // arrow is released with the others.
  if (HpCount <= 0) gameObject()->SetActive(false);
  arrow->count -= 1;
}
