/*
 * Turns rows of the enemy tables into a unit's stats and carries each hit's damage through to its
 * death. A stat setting starts from a blank Stat, looks up its rows and calls Initialize once the
 * stats are filled, or leaves through Fail. The damage intakes then run GetDamage, a floating text
 * and DeathIfGone in that order, and death itself is handed to the FSM_Enemy of the same object.
 * The serial lists belong to one enabled life, so a pooled object starts anew with each OnEnable.
 */
#include "game/battle/enemies/enemy_character.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/battle/archer/bow_and_arrow.hpp"
#include "game/battle/enemies/enemy_center_manager.hpp"
#include "game/battle/enemies/fsm_enemy.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/play_counter.hpp"

namespace {

constexpr int kModelChild = 0;
// The local scale a pooled enemy goes back with: facing left, towards the archer.
constexpr engine::Vec3 kRestScale{-1, 1, 1};

// Falls back to the singleton when the pointer cached in Awake is null. The result can still be
// null, so callers test it.
DataBaseManager* Db(DataBaseManager* cached) { return cached ? cached : DataBaseManager::instance; }

// Walks the whole list without stopping at a match and skips null entries. The returned pointer is
// borrowed from the record list, and it is null when nothing matches.
template <typename T, typename Match>
const T* LastRow(const RecordList<T>& rows, Match match) {
  const T* found = nullptr;
  for (const auto& r : rows)
    if (r && match(*r)) found = r.get();  // the last matching row wins
  return found;
}

// The percentages of the tables are plain multipliers here: 200 with a factor of 1.5 gives 300.
// The product is a float, so large values keep only about seven significant digits.
int64_t Times(int64_t value, float factor) { return engine::mathf::ClampToInt64(static_cast<float>(value) * factor); }

}  // namespace

// ---- creation, enable, disable

void EnemyCharacter::Awake() {
  Character::Awake();
  theDatabase = DataBaseManager::instance;
  theEnemyCenterManager = engine::FindObjectOfType<EnemyCenterManager>(true);

  WireHpCanvas({0, 0, 0}, UsefulManager::hexToColor(UsefulManager::color_enemy));
  engine::Transform* t = transform();
  // Without a model child AniObj stays empty, and FitBarToModel then leaves the bar where it is.
  if (t->childCount() > kModelChild) AniObj = t->GetChild(kModelChild)->gameObject();
}

// Clearing both lists matters for reuse: a serial judged in an earlier life would otherwise be
// refused in this one. The bar stays hidden until a hit calls ShowHpBar.
void EnemyCharacter::OnEnable() {
  if (HpBar.Bar_object) HpBar.Bar_object->SetActive(false);
  HeadArrowNumber = kNoHeadSerial;
  BodyArrowNumber = kNoBodySerial;
  judgedSerials_.clear();
  judgedAllyShots_.clear();
}

// Undoes the scales a life may have changed: the unit goes back mirrored at x = -1, the text
// anchor and the bar at plain 1.
void EnemyCharacter::OnDisable() {
  transform()->SetLocalScale(kRestScale);
  if (TextTransform) TextTransform->transform()->SetLocalScale({1, 1, 1});
  if (HpBar.Bar_object) HpBar.Bar_object->transform()->SetLocalScale({1, 1, 1});
  gameObject()->SetActive(false);
}

// ---- stat settings

float EnemyCharacter::WaveWalkSpeed(float walkSpeed, int stage) {
  // The bounds are inclusive and tested from the lowest up, so the first match decides. A table
  // speed of 2 on stage 5 fails the first test, meets the second and gives 1.6.
  if (stage <= 2) return walkSpeed * kWalkFactorStage2;
  if (stage <= 7) return walkSpeed * kWalkFactorStage7;
  if (stage <= 14) return walkSpeed * kWalkFactorStage14;
  return walkSpeed;
}

// These are absolute speeds, and the kind's WalkSpeed plays no part. Stage 14 gives 2.0, stage 15
// gives 2.1 and stage 29 gives 2.2.
float EnemyCharacter::BossWalkSpeed(int stage) {
  if (stage <= 14) return kBossWalk14;
  if (stage <= 28) return kBossWalk28;
  return kBossWalkLater;
}

// Returns false in every case, so a setting can log, switch the unit off and leave in a single
// return statement.
bool EnemyCharacter::Fail(const std::string& missing) {
  engine::LogWarn("Enemy '{}' not spawned: {}", gameObject()->name, missing);
  gameObject()->SetActive(false);
  return false;
}

bool EnemyCharacter::EnemyStatSetting(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType) {
  return Fill(_EnemyNumber, _StageNumber, _WaveNumber, _elementType, false, 1);
}

bool EnemyCharacter::BossStatSetting(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType,
                                     int PowerFactor) {
  return Fill(_EnemyNumber, _StageNumber, _WaveNumber, _elementType, true, PowerFactor);
}

// Needs both the kind's row and the row of this stage and wave, for bosses too. PowerFactor counts
// only when boss is true. With PowerFactor 25, a kind's AtkPercent of 1.2 becomes 30, and an Atk
// of 100 then gives an AttackDmg of 3000.
bool EnemyCharacter::Fill(int _EnemyNumber, int _StageNumber, int _WaveNumber, ElementType _elementType, bool boss,
                          int PowerFactor) {
  Stat = CharacterStat{};
  DataBaseManager* db = Db(theDatabase);
  if (!db) return Fail("no tables");
  const Enemy* kind = LastRow(db->EnemyList, [&](const Enemy& e) { return e.EnemyNumber == _EnemyNumber; });
  if (!kind) return Fail(fmt::format("no Enemy row for kind {}", _EnemyNumber));
  const EnemyInfo* info = LastRow(db->EnemyInfoList, [&](const EnemyInfo& e) {
    return e.StageNumber == _StageNumber && e.WaveNumber == _WaveNumber;
  });
  if (!info) return Fail(fmt::format("no EnemyInfo row for stage {} wave {}", _StageNumber, _WaveNumber));

  const float power = static_cast<float>(PowerFactor);
  Stat.Scale_Character = kind->Scale;
  Stat.AttackDistance = kind->AttackDistance;
  Stat.AtkPercent = boss ? power * kind->AtkPercent : kind->AtkPercent;
  Stat.HpPercent = boss ? power * kind->HpPercent : kind->HpPercent;
  Stat.walkSpeed = boss ? BossWalkSpeed(_StageNumber) : WaveWalkSpeed(kind->WalkSpeed, _StageNumber);
  // Widened before the multiplication, so the tenfold is computed in 64 bits: 300,000,000 coins
  // become 3,000,000,000, more than a 32-bit int holds.
  Stat.RewardCount = boss ? int64_t{info->CoinReward} * kBossCoinFactor : info->CoinReward;
  Stat.AttackDmg = Times(info->Atk, Stat.AtkPercent);
  Stat.Hp_max = Times(info->Hp, Stat.HpPercent);
  Stat.Hp_cur = Stat.Hp_max;
  Stat.elementType = _elementType;
  // Comes last, so that it runs with the whole stat block in place.
  Initialize();
  return true;
}

// Takes HP and damage straight from the boss's row, with no percentages and no stage or wave.
// RewardCount is not set, so it keeps the value of the blank block. Missing tables and a missing
// row end in the same Fail.
bool EnemyCharacter::BossMonsterStatSetting(int _BossNumber) {
  Stat = CharacterStat{};
  DataBaseManager* db = Db(theDatabase);
  const BossMonster* row =
      db ? LastRow(db->BossMonsterList, [&](const BossMonster& b) { return b.Index == _BossNumber; }) : nullptr;
  if (!row) return Fail(fmt::format("no BossMonster row for boss {}", _BossNumber));
  Stat.Scale_Character = row->Scale;
  Stat.AttackDistance = row->AttackDistance;
  Stat.walkSpeed = row->WalkSpeed;
  Stat.AttackDmg = row->AttackDmg;
  Stat.Hp_max = row->Hp;
  Stat.Hp_cur = Stat.Hp_max;
  Stat.elementType = ElementType::None;
  Initialize();
  return true;
}

// ---- intakes

FSM_Enemy* EnemyCharacter::fsm() const { return GetComponent<FSM_Enemy>(); }

void EnemyCharacter::ShowHpBar() {
  if (HpBar.Bar_object) HpBar.Bar_object->SetActive(true);
}

// Moves the canvas, not the bar, by the gap between mark and bar, so what hangs on the canvas
// moves along. With the mark at y 5, the bar at 2 and the canvas at 1.5, the canvas goes to 4.5.
// Its z is kept, and without a mark or canvas nothing moves.
void EnemyCharacter::FitBarToModel() {
  engine::Transform* top = AniObj ? AniObj->transform()->Find(kBarTop) : nullptr;
  engine::GameObject* bar = HpBar.Bar_object.get();
  engine::Transform* canvas = bar ? bar->transform()->parent() : nullptr;
  if (!top || !canvas) return;
  const engine::Vec3 gap = top->position() - bar->transform()->position();
  const engine::Vec3 at = canvas->position();
  canvas->SetPosition({at.x + gap.x, at.y + gap.y, at.z});
}

// Starts from the unit's own x, so the result is never negative. For a unit at x 10, a sprite from
// 9 with width 3 reaches 12, a bar corner at 12.5 wins, and the result is 2.5.
float EnemyCharacter::FigureRight() const {
  const float x = transform()->position().x;
  float right = x;
  for (engine::SpriteRenderer* sr : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
    const engine::Rect b = sr->bounds();
    right = std::max(right, b.x + b.width);
  }
  if (engine::GameObject* bar = HpBar.Bar_object.get()) {
    engine::Vec3 corners[4];
    engine::RectTransform::Of(bar)->GetWorldCorners(corners);
    // All four corners are compared because a mirrored scale can swap which of them lies on the
    // right.
    for (const engine::Vec3& c : corners) right = std::max(right, c.x);
  }
  return right - x;
}

// HP of exactly 0 counts as gone. Without an FSM_Enemy on the object nothing happens.
void EnemyCharacter::DeathIfGone() {
  if (Stat.Hp_cur > 0) return;
  if (FSM_Enemy* f = fsm()) f->Death();
}

// Shows the bar itself because splash and fire damage arrive here directly; arrows and ally shots
// have shown it before they reach their intake.
void EnemyCharacter::SkillShot(int64_t dmg) {
  ShowHpBar();
  GetDamage(dmg);
  FloatText(dmg, engine::Color::red());
  DeathIfGone();
}

void EnemyCharacter::BodyShot(int64_t Dmg) {
  GetDamage(Dmg);
  FloatText(Dmg, engine::Color::white());
  DeathIfGone();
}

void EnemyCharacter::BodyCriticalShot(int64_t Dmg) {
  GetDamage(Dmg);
  FloatText_String("CRITICAL\n" + std::to_string(Dmg), kCriticalColor, engine::Color::red());
  DeathIfGone();
}

void EnemyCharacter::KillShot(int64_t Dmg) {
  GetDamage(Dmg);
  FloatText_String("KILLSHOT\n" + std::to_string(Dmg), engine::Color::black(), engine::Color::red());
  // Counts the hit as a killshot whether or not it empties the HP.
  if (DataBaseManager* db = Db(theDatabase)) CountUp(db->KillShotCount);
  DeathIfGone();
}

void EnemyCharacter::KillShot_Stack(int64_t Dmg) {
  GetDamage(Dmg);
  // The streak only labels the text, since Dmg arrives already computed. EnemyHeadshot calls
  // Killshot_Success before this intake, so the value read is the one that call left.
  const int streak = bowAndArrow::instance ? bowAndArrow::instance->KillshotCountFactor : 0;
  FloatText_String("KILLSHOT +" + std::to_string(streak) + "\n" + std::to_string(Dmg), engine::Color::black(),
                   engine::Color::red());
  if (DataBaseManager* db = Db(theDatabase)) CountUp(db->KillShotCount);
  DeathIfGone();
}

void EnemyCharacter::KnockbackState(float power) {
  if (FSM_Enemy* f = fsm()) f->KnockbackFunc(power);
}

void EnemyCharacter::IceState(float time) {
  if (FSM_Enemy* f = fsm()) f->StopAndGoIE_Ice(f->IceHit(time));
}

// ---- one judgement per serial

bool EnemyCharacter::FirstJudgement(int serial) {
  // Asking also records: when the head offers serial 5 it gets true, and the body offering 5
  // afterwards gets false. Call it once per contact, and only when the hit is to be judged.
  if (std::find(judgedSerials_.begin(), judgedSerials_.end(), serial) != judgedSerials_.end()) return false;
  judgedSerials_.push_back(serial);
  return true;
}

bool EnemyCharacter::FirstAllyShotJudgement(int shotNumber) {
  // Kept apart from the arrow serials because the numbers may coincide: ally shot 3 must not block
  // arrow 3.
  if (std::find(judgedAllyShots_.begin(), judgedAllyShots_.end(), shotNumber) != judgedAllyShots_.end()) return false;
  judgedAllyShots_.push_back(shotNumber);
  return true;
}
