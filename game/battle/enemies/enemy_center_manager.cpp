/*
 * Sets up a stage when the object is switched on, moves the battle from wave to wave and builds
 * the stage boss with its reward. OnEnable picks the wave object from the battle and stage modes;
 * NextWave later wakes that object again after a delay, while NextWave_Boss spawns a boss directly
 * through MakeBoss. WaveNumber ties the steps together, since it selects the stop point, the table
 * rows and the place where the boss comes into view. MakeBoss starts WaitDeath, which pays the
 * reward and then declares victory. OnDisable puts back the starting position and the changes made
 * to a pooled boss.
 */
#include "game/battle/enemies/enemy_center_manager.hpp"

#include <algorithm>
#include <limits>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/archer/character.hpp"
#include "game/battle/archer/player_manager.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/battle/enemies/battle_results.hpp"
#include "game/battle/enemies/enemy_character.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/collections/bow_inventory.hpp"
#include "game/battle/enemies/game_over_manager.hpp"
#include "game/battle/enemies/set_character_color.hpp"
#include "game/battle/enemies/wave_enemies.hpp"
#include "game/battle/enemies/wave_rows.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {

// Stage bosses of these kinds are drawn smaller: their pictures are larger than the others'.
constexpr int kLargeKinds[] = {7, 17, 26, 27};
// In each pair the first scale is for boss stages and the second for the other stages.
constexpr float kBossScale = 2, kBossScaleOther = 1.5f;
constexpr float kLargeBossScale = 1.5f, kLargeBossScaleOther = 1.35f;
constexpr float kBossTextScale = 0.5f;
constexpr float kBossMoveSpeed = 0.5f;
constexpr int kStagesPerPart = 21;

// A grade outside 0 to 5 takes the nearest end's colour. The table holds addresses of the shared
// colour strings, so callers must not free the result.
const std::string* GradeColour(int grade) {
  static const std::string* colours[] = {&UsefulManager::color_grade_normal, &UsefulManager::color_grade_rare,
                                         &UsefulManager::color_grade_unique, &UsefulManager::color_grade_epic,
                                         &UsefulManager::color_grade_legend, &UsefulManager::color_grade_mythic};
  return colours[std::clamp(grade, 0, 5)];
}

// The animator of an enemy's model (never one of the floating texts it carries).
engine::Animator* ModelAnimator(engine::GameObject* enemy) {
  // The search starts at the unit's AniObj and includes inactive children. It gives null when the
  // enemy has no unit, model or animator, so callers test the result.
  Character* unit = wave_enemies::Unit(enemy);
  engine::GameObject* model = unit && unit->AniObj ? unit->AniObj.get() : nullptr;
  return model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

}  // namespace

// Without a battle manager the state reads as Ready, and SetState drops what it is given.
BattleState EnemyCenterManager::State() const {
  return BattleManager::instance ? BattleManager::instance->state : BattleState::Ready;
}
void EnemyCenterManager::SetState(BattleState s) {
  if (BattleManager::instance) BattleManager::instance->state = s;
}

void EnemyCenterManager::Awake() {
  theDatabase = DataBaseManager::instance;
  theGameover = engine::FindObjectOfType<GameOverManager>(true);
  thePlayer = engine::FindObjectOfType<PlayerManager>(true);
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
  // Taken before NextWave shifts this object, so that OnDisable can bring it back for the next
  // battle.
  startLocalPos = transform()->localPosition();
  if (theDatabase) {
    battle_type1 = theDatabase->TranslateFunc(kText_Normal);
    battle_type2 = theDatabase->TranslateFunc(kText_Time);
    battle_type3 = theDatabase->TranslateFunc(kText_Target);
    // Reported once per table load: a wave the tables cannot fill would stop the battle.
    static const DataBaseManager* checked = nullptr;
    // The static pointer outlives this object, so another battle with the same database skips the
    // check.
    if (checked != theDatabase) {
      checked = theDatabase;
      wave_rows::Check(*theDatabase);
    }
  }
}

// The per-battle flags are reset before the mode is looked at. Boss mode hands over to BossManager
// and returns, and a mode other than Stage goes no further, so the wave setup below belongs to
// stages alone.
void EnemyCenterManager::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!theDatabase) return;
  auto show = [](const engine::Handle<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  GameClear = false;
  bossMade_ = false;
  if (theDatabase->battleMode == BattleMode::Boss) {
    if (StageWaveText) StageWaveText->text.clear();
    show(StageWaveObj, false);
    if (EnemyCenter) EnemyCenter->transform()->parent()->SetLocalPosition({0, 0, 0});
    show(BossManager, true);
    return;
  }
  if (theDatabase->battleMode != BattleMode::Stage) return;
  const int32_t stage = theDatabase->StageNumber;
  show(StageWaveObj, true);
  WaveNumber = 1;
  if (StageWaveText) StageWaveText->text = "Stage " + std::to_string(stage);
  // PointObj_Move adds its steps to the marker's current position, so the marker has to start each
  // stage from here.
  if (WavePointObj) WavePointObj->transform()->SetLocalPosition({kMarkerStart, 0, 0});
  for (auto& p : StopPoint) show(p, true);
  if (destinationObj)
    destinationObj->color =
        wave_rows::IsBossStage(stage) ? engine::Color{1, 0, 0, 1} : engine::Color::white();
  // Stays 0 when the table has no row for the stage; if several rows match, the last one counts.
  RewardCount = 0;
  for (const auto& s : theDatabase->StageList)
    if (s && s->StageNumber == stage) RewardCount = s->GameRewardCount;

  std::string banner;
  switch (theDatabase->stagemode) {
    case StageMode::Normal:
      show(EnemyCenter, true);
      banner = battle_type1;
      break;
    case StageMode::Time:
      show(EnemyCenter, true);
      banner = battle_type2;
      break;
    case StageMode::Target:
      if (EnemyTarget) {
        show(EnemyTarget, true);
      } else {
        engine::LogWarn("Stage {} is a Target stage but the battle has no target wave; it is fought around the wave base",
                        stage);
        show(EnemyCenter, true);
      }
      banner = battle_type3;
      break;
    // An unknown stage mode leaves before the banner is written, so the start text keeps its
    // earlier words.
    default:
      return;
  }
  if (EnemyCenter) EnemyCenter->transform()->parent()->SetLocalPosition({0, 0, 0});
  if (BattleManager* bm = BattleManager::instance; bm && bm->StartText) {
    if (auto* t = bm->StartText->GetComponentInChildren<engine::Text>(true)) t->text = banner;
  }
}

void EnemyCenterManager::OnDisable() {
  transform()->SetLocalPosition(startLocalPos);
  EnemyList.clear();
  for (auto* go : {&EnemyTarget, &EnemyCenter, &BossManager})
    if (*go) (*go)->SetActive(false);
  // The boss goes back to a pool, so the scale, text scale and animation speed set by MakeBoss are
  // undone here; otherwise its next use would start enlarged and slow. The x scale of -1 keeps it
  // mirrored. bossMade_ limits this to a boss made since the last OnEnable.
  if (bossMade_ && theBoss) {
    theBoss->transform()->SetLocalScale({-1, 1, 1});
    if (Character* unit = wave_enemies::Unit(theBoss.get()); unit && unit->TextTransform)
      unit->TextTransform->transform()->SetLocalScale({1, 1, 1});
    if (engine::Animator* ani = ModelAnimator(theBoss.get())) ani->SetFloat("MoveSpeed", 1);
  }
  if (RewardCard) RewardCard->SetActive(false);
}

// Waves count from 1 and stop points from 0, so wave 1 owns StopPoint[0]. It must be called before
// WaveNumber is raised, or it would switch off the point the archer is about to walk to.
void EnemyCenterManager::SwitchOffStopPoint() {
  const int i = WaveNumber - 1;
  if (i >= 0 && i < static_cast<int>(StopPoint.size()) && StopPoint[i]) StopPoint[i]->SetActive(false);
}

// The number, the position and the Move state are updated even when this object is inactive. Only
// the coroutines and the stage text depend on it being active in the hierarchy.
void EnemyCenterManager::NextWave() {
  SwitchOffStopPoint();
  WaveNumber += 1;
  transform()->SetLocalPosition(transform()->localPosition() + moveVelocity * kWaveSpacing);
  SetState(BattleState::Move);
  const StageMode mode = theDatabase ? theDatabase->stagemode : StageMode::Normal;
  if (mode == StageMode::Time && theGameover) theGameover->TimeLimitSetting();
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(PointObj_Move());
  if (mode == StageMode::Target && EnemyTarget) {
    StartCoroutine(DelaySetActive_EnemyTarget());
  } else {
    StartCoroutine(DelaySetActive_EnemyCenter());
  }
  if (StageWaveText && theDatabase) StageWaveText->text = "Stage " + std::to_string(theDatabase->StageNumber);
}

// Unlike NextWave, it leaves this object where it is, and MakeBoss places the boss at an offset
// from the wave object instead. The number is raised before the rows are read, so they are those
// of the new wave.
void EnemyCenterManager::NextWave_Boss(int PowerFactor) {
  SwitchOffStopPoint();
  WaveNumber += 1;
  SetState(BattleState::Move);
  if (theDatabase && theDatabase->stagemode == StageMode::Time && theGameover) theGameover->TimeLimitSetting();
  if (gameObject()->activeInHierarchy()) StartCoroutine(PointObj_Move());
  if (!theDatabase) return;
  if (StageWaveText) StageWaveText->text = "Stage " + std::to_string(theDatabase->StageNumber);
  const auto rows = wave_rows::Rows(*theDatabase, theDatabase->StageNumber, WaveNumber);
  // Only the first row decides the boss's kind and element. With no rows, the values already held
  // in enemyType and elementType are used.
  if (!rows.empty()) {
    enemyType = rows.front()->EnemyType;
    elementType = static_cast<int32_t>(rows.front()->elementType);
  }
  MakeBoss(enemyType, elementType, PowerFactor);
  EnemyElementType = static_cast<ElementType>(elementType);
}

// The order matters: place, tint, switch on, arm, then scale and start the death watch. A kind the
// pool cannot supply is logged and nothing is changed.
void EnemyCenterManager::MakeBoss(int EnemyNumber, int element, int PowerFactor) {
  ObjectPooler_Enemy* pool = ObjectPooler_Enemy::current;
  engine::GameObject* boss = pool ? pool->GetPooledObject(EnemyNumber) : nullptr;
  if (!boss) {
    engine::LogError("No enemy of kind {} for the stage boss of stage {}", EnemyNumber,
                     theDatabase ? theDatabase->StageNumber : 0);
    return;
  }
  const StageMode mode = theDatabase ? theDatabase->stagemode : StageMode::Normal;
  const engine::Handle<engine::GameObject>& wave = mode == StageMode::Target && EnemyTarget ? EnemyTarget : EnemyCenter;
  // Measured from the wave object in use, or from this object when there is none.
  const float x = (wave ? wave->transform()->position().x : transform()->position().x) + kBossOffset;
  boss->transform()->SetPosition({x, kBossY, transform()->position().z});
  // The element tint is read when the model switches on, so it is written first.
  if (auto* tint = boss->GetComponentInChildren<SetCharacterColor>(true)) tint->elementType = static_cast<ElementType>(element);
  if (boss->transform()->childCount() > 0) boss->transform()->GetChild(0)->gameObject()->SetActive(true);
  boss->SetActive(true);
  EnemyList.emplace_back(boss);
  if (SpawnTransform) boss->transform()->SetParent(SpawnTransform->transform(), true);
  const int32_t stage = theDatabase ? theDatabase->StageNumber : 0;
  // When arming fails, the list entry added above is taken off again and the boss is switched off.
  // theBoss and bossMade_ are set only after this point, so OnDisable does not reset a boss that
  // never fought.
  if (!wave_enemies::Arm(boss, EnemyNumber, stage, WaveNumber, static_cast<ElementType>(element), PowerFactor)) {
    EnemyList.pop_back();
    boss->SetActive(false);
    return;
  }
  theBoss = boss;
  bossMade_ = true;
  Character* unit = wave_enemies::Unit(boss);
  const bool large = std::find(std::begin(kLargeKinds), std::end(kLargeKinds), EnemyNumber) != std::end(kLargeKinds);
  const bool bossStage = wave_rows::IsBossStage(stage);
  // On a boss stage kind 17 is scaled by 1.5 and kind 3 by 2; on another stage they get 1.35 and
  // 1.5.
  const float f = large ? (bossStage ? kLargeBossScale : kLargeBossScaleOther) : (bossStage ? kBossScale : kBossScaleOther);
  if (unit && unit->AniObj) {
    // A missing or negative scale counts as 1, since a scale of 0 would make the model vanish.
    const float s = unit->Stat.Scale_Character > 0 ? unit->Stat.Scale_Character : 1;
    unit->AniObj->transform()->SetLocalScale({s, s, s});
  }
  // The negative x mirrors the boss, while its size stays f on each axis.
  boss->transform()->SetLocalScale({-f, f, f});
  if (unit && unit->TextTransform) unit->TextTransform->transform()->SetLocalScale({kBossTextScale, kBossTextScale, 1});
  if (engine::Animator* ani = ModelAnimator(boss)) ani->SetFloat("MoveSpeed", kBossMoveSpeed);
  // It is fought where the player sees all of it: it steps in at the right edge of the view the
  // archer walks to (60 units past the wave's place lies beyond it), comes on until all of it is
  // on screen whatever its reach, and is never pushed back out of sight.
  if (auto* fsm = boss->GetComponent<FSM_Enemy>(); fsm && unit) {
    if (auto* enemy = boss->GetComponent<EnemyCharacter>()) fsm->viewExtent = enemy->FigureRight();
    const float edge = ViewRightAtStand();
    const engine::Vec3 at = boss->transform()->position();
    // With the edge at 10 and an extent of 2, the boss may stand no further right than 8 less two
    // margins. It is only ever moved left, so a boss already inside keeps its place; an infinite
    // edge moves nothing.
    const float inView = edge - fsm->viewExtent - 2 * FSM_Enemy::kViewMargin;
    if (at.x > inView) boss->transform()->SetPosition({inView, at.y, at.z});
  }
  // Started last because the wait ends at once if the boss has no health, so Arm must have run
  // first.
  StartCoroutine(WaitDeath());
}

// Works out where the right edge of the view will be once the archer has reached the wave's stop
// point, because the camera is still on its way when the boss is made.
float EnemyCenterManager::ViewRightAtStand() const {
  engine::Camera* cam = engine::Camera::main();
  const float half = cam ? cam->view().halfWidth() : 0;
  // The archer stops kStopDistance short of the wave's stop point, the camera kCameraLead ahead of him.
  const int i = WaveNumber - 1;
  if (i >= 0 && i < static_cast<int>(StopPoint.size()) && StopPoint[i] && StopPoint[i]->activeSelf())
    return StopPoint[i]->transform()->position().x - PlayerManager::kStopDistance + PlayerManager::kCameraLead + half;
  // Without an active stop point the camera's present edge is used, and without a camera infinity,
  // which switches off the shift in MakeBoss.
  return cam ? cam->transform()->position().x + half : std::numeric_limits<float>::infinity();
}

engine::Routine EnemyCenterManager::WaitDeath() {
  co_await engine::WaitUntil([this] {
    Character* unit = theBoss ? wave_enemies::Unit(theBoss.get()) : nullptr;
    // A boss whose object or unit is gone also counts as fallen, so the wait cannot hang on it.
    return !unit || unit->Stat.Hp_cur <= 0;
  });
  // The boss's fall decides the battle: the clock stops and no late blow can lose it.
  GameClear = true;
  if (theGameover) theGameover->TimeLimitStop();
  // The reward comes before the delay, so its card is on show while the victory is held back.
  BossReward();
  co_await engine::WaitForSeconds(kBossVictoryDelay);
  if (theGameover) theGameover->victory();
}

// Stages 1 to 21 are part 0, 22 to 42 part 1, and so on. A stage below 1 counts as part 0, and one
// beyond the last part gives -1, which callers must test before using it as an index.
int EnemyCenterManager::StagePart(int32_t stage) {
  if (stage < 1) return 0;
  const int part = (stage - 1) / kStagesPerPart;
  return part < kStageParts ? part : -1;
}

// Stage 30 is in part 1 and gets the pair 2 and 16. Past the last part the pair is {0, 0}, which
// fails the b > a test in BossReward, so no stones are added.
std::pair<int, int> EnemyCenterManager::StoneBand(int32_t stage) {
  static constexpr std::pair<int, int> bands[kStageParts] = {{1, 6},    {2, 16},   {5, 31},   {10, 61},
                                                             {20, 81},  {40, 161}, {80, 201}, {100, 301}};
  const int part = StagePart(stage);
  return part < 0 ? std::pair<int, int>{0, 0} : bands[part];
}

// Walks the grades of one part, adding up their chances until the sum passes x. With chances 60,
// 30 and 10 and x at 75, the sums run 60, 90, so the second grade is chosen. An x equal to a sum
// moves on to the next grade.
int EnemyCenterManager::GradeOf(float x, int part) {
  part = std::clamp(part, 0, kStageParts - 1);
  float total = 0;
  int last = 0;
  for (int g = 0; g < kGrades; ++g) {
    const float chance = kGradeChances[g][part];
    if (chance <= 0) continue;
    last = g;
    total += chance;
    if (total > x) return g;
  }
  // Reached when x is not below the full sum, for example through rounding; the highest grade with
  // a chance is then given, never one whose chance is zero.
  return last;
}

int EnemyCenterManager::GetItem(float x, int _stagePart) {
  const int grade = GradeOf(x, _stagePart);
  // Bows are numbered in blocks of six per grade, starting at 1: grade 0 begins at 1 and grade 2
  // at 13. BossReward reads RewardNumber afterwards to credit the bow and find its icon.
  RewardNumber = engine::Random::Range(grade * 6 + 1, grade * 6 + 7);
  if (RewardCard) {
    if (auto* img = RewardCard->GetComponent<engine::Image>())
      img->color = UsefulManager::hexToColor(*GradeColour(grade));
  }
  return RewardNumber;
}

// The boss gives either stones or one bow, decided by a single roll. Stones are added to the
// totals kept by the game-over manager, whereas a bow goes straight into the collection.
void EnemyCenterManager::BossReward() {
  if (RewardCard) RewardCard->SetActive(true);
  const int32_t stage = theDatabase ? theDatabase->StageNumber : 0;
  if (!UsefulManager::Probability(kBowRollPercent)) {
    const auto [a, b] = StoneBand(stage);
    if (b > a && theGameover) theGameover->TotalCommbiStone += engine::Random::Range(a, b);
    if (RewardImg && UsefulManager::instance) RewardImg->sprite = UsefulManager::instance->RewardImgSprite(RewardType::CombiStone);
    if (RewardCard) {
      if (auto* img = RewardCard->GetComponent<engine::Image>())
        img->color = UsefulManager::hexToColor(UsefulManager::color_grade_normal);
    }
    return;
  }
  const int part = StagePart(stage);
  if (part < 0 || !theDatabase) return;
  const float x = engine::Random::Range(1.0f, 100.0f);
  // Called for its side effects: it sets RewardNumber, used below, and tints the card with the
  // grade's colour.
  GetItem(x, part);
  if (BowInventory::instance) {
    BowInventory::instance->GetBow(RewardNumber, 1);
  } else {
    engine::LogError("no bow collection to take the boss's card of bow {}", RewardNumber);
  }
  if (RewardImg) {
    for (const auto& bow : theDatabase->BowList)
      if (bow && bow->Index == RewardNumber) RewardImg->sprite = engine::Sprites()->Load(bow->bowIcon.folder, bow->bowIcon.name);
  }
}

// The marker waits until the archer sets off, then advances one step per frame. It travels
// kMarkerFrames times the step in all, so changing either constant changes where it ends up; its
// duration follows the frame rate.
engine::Routine EnemyCenterManager::PointObj_Move() {
  co_await engine::WaitUntil([this] { return thePlayer && thePlayer->MoveFlag; });
  const bool bossStage = theDatabase && wave_rows::IsBossStage(theDatabase->StageNumber);
  const float step = bossStage ? kMarkerStepBossStage : kMarkerStep;
  for (int i = 0; i < kMarkerFrames; ++i) {
    if (WavePointObj) {
      engine::Transform* t = WavePointObj->transform();
      t->SetLocalPosition(t->localPosition() + moveVelocity * step);
    }
    co_await engine::NextFrame();
  }
}

// The handle is tested again after the wait, because the wave object may have gone in the
// meantime.
engine::Routine EnemyCenterManager::DelaySetActive_EnemyCenter() {
  co_await engine::WaitForSeconds(kNextWaveDelay);
  if (EnemyCenter) EnemyCenter->SetActive(true);
}

engine::Routine EnemyCenterManager::DelaySetActive_EnemyTarget() {
  co_await engine::WaitForSeconds(kNextWaveDelay);
  if (EnemyTarget) EnemyTarget->SetActive(true);
}
