#pragma once
// What the two kinds of wave do alike, written once: the wave base of a Normal or Time stage
// (EnemyCenter) and the target wave of a Target stage (EnemyTargetManager) read the same spawn rows,
// spawn on the same schedule, place and arm their enemies the same way, lob and drop the same shots
// on the same clocks and end on the same wave rule. The boss director (BossManager) drops its
// warned shots on the same cycle with its own clocks.
//
// The templates take the wave itself and read the fields both kinds of wave share by name
// (StageNumber, ListCount, waitTime, elementType, EnemyType, WarningObj, ...) and call their own
// operations (MakeEnemy, MakeEnemy_Init, CenterAttack, Attack_Player, Attack_Player2, the
// StopAndGoIE_ restarts). What differs between the waves is passed in: where enemies appear
// (SpawnPlaces), the shots' damage, and the conditions named below.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/foundation/enums.hpp"

class DataBaseManager;
class EnemyCenterManager;
class GameOverManager;

namespace wave_schedule {

// From stage kLobStage a wave lobs a shot every kLobEvery seconds; from kDropStage it also drops
// two warned shots (every kDropEvery1 and kDropEvery2 seconds, each kDropWarning after its marker);
// from kEndlessStage its spawn rows repeat, kPassPause apart, until the wave ends.
inline constexpr int kLobStage = 8, kDropStage = 15, kEndlessStage = 21;
inline constexpr double kLobEvery = 5, kDropEvery1 = 17, kDropEvery2 = 12, kDropWarning = 1.5, kPassPause = 2;
// The flying kind, which appears above the walkers.
inline constexpr int kFlyerKind = 22;
// The two opening spawns stand this far either side of the wave.
inline constexpr float kOpeningDistance = 2;
// A spawned enemy's random size factor, in [kSizeMin, kSizeMax).
inline constexpr float kSizeMin = 0.95f, kSizeMax = 1.35f;
// The shot of the lob and of the warned drops (battle pool key), the lob's body and push.
inline constexpr int kShotKey = 999;
inline constexpr float kShotMass = 0.5f, kShotGravity = 0.5f;
// Force per unit of lob power, for one physics step: under the battlefield's gravity (50, half of
// it for the lob) a lob of power 45 to 60 at 100 to 120 degrees comes down about 10 to 43 units to
// the left, a span around the archer 25 units away, on him for the middle draws.
inline constexpr float kShotForce = 15;
// The lob leaves kShotRise above the wave; a drop falls from kDropHeight onto a marker at kMarkerY.
inline constexpr float kShotRise = 2, kDropHeight = 15, kMarkerY = -5;

// The battle's state (Ready without a battle manager), and whether the battle is lost or won.
BattleState State();
bool Over();

// Where a wave's enemies appear: y ranges for the flying kind, for the walkers of the timed rows
// and of the two opening spawns; a wave with `flyerBehind` puts the flying kind that far behind
// its own x, opening spawns included (a wave without it puts every enemy at its x, an opening
// spawn at its x + the opening distance).
struct SpawnPlaces {
  float flyerYMin, flyerYMax;
  float groundYMin, groundYMax;
  float openingYMax;
  std::optional<float> flyerBehind;
};

// The spawn rows of (stage, wave) into the wave's three arrays; returns their count. A wave with
// fewer than two rows is logged as "`what` S wave W: ..." and spawns only what it has.
int32_t ReadRows(const DataBaseManager& db, int32_t stage, int32_t wave, std::vector<float>& waitTime,
                 std::vector<int32_t>& elementType, std::vector<int32_t>& EnemyType, const char* what);

// A pooled enemy of `kind` on the wave: at `at`, tinted `element`, shown, listed in the director's
// EnemyList, parented to `parent`, armed for (stage, wave), its model scaled by its kind and the
// whole enemy by a random size factor (its texts and HP bar keep their size). An enemy the tables
// cannot arm leaves the list and goes back to its pool.
void Place(engine::GameObject* enemy, int kind, int element, engine::Vec3 at, engine::GameObject* parent,
           EnemyCenterManager& director, int32_t stage, int32_t wave);

// The shot of the lob and the drops, at rest and carrying `dmg`; null when the pool has none free.
engine::GameObject* TakeShot(int64_t dmg);
// The lob: from kShotRise above `from`, up and to the left at a random angle and power; returns
// the power.
float Lob(engine::GameObject* shot, engine::Vec3 from);
// A warned drop: `shot` falls from kDropHeight above the marker (or `owner`'s x without one), on
// `owner`'s z.
void Drop(engine::GameObject* shot, const engine::GameObject* marker, engine::Vec3 owner);
// A wave's own lob and warned drops, each shot carrying `dmg` and kept in `slot` (the wave's
// CenterShot, FirstEnemyShot or SecondEnemyShot); nothing when the pool has no shot free.
void LobShot(engine::Handle<engine::GameObject>& slot, float& power, int64_t dmg, engine::Vec3 from);
void DropShot(engine::Handle<engine::GameObject>& slot, int64_t dmg, const engine::GameObject* marker, engine::Vec3 owner);
// The marker of a warned drop, at the archer's x on the ground line at `z`.
void ShowMarker(engine::GameObject* marker, float z);

// The wave rule, once a wave has ended: on a stage that is not a boss stage the last wave wins the
// battle (only in Battle when `lastWaveWinsOnlyInBattle`) and any other wave moves on in Battle; on
// a boss stage, in Battle, the last wave brings the stage boss and any other moves on.
void WaveOver(EnemyCenterManager& director, GameOverManager* gameover, int32_t stage, bool lastWaveWinsOnlyInBattle);

// One enemy of the wave, from the enemy pool: an opening spawn when `opening` gives its distance.
template <class Wave>
void Spawn(Wave& w, const SpawnPlaces& p, int kind, int element, std::optional<float> opening);

// The spawn schedule: the two opening spawns, then the rows on their waits (repeating from
// kEndlessStage), until the battle is lost.
template <class Wave>
engine::Routine SpawnSchedule(Wave& w) {
  if (w.ListCount >= 2) w.MakeEnemy_Init(w.EnemyType[1], w.elementType[0], -kOpeningDistance);
  if (w.ListCount >= 1) w.MakeEnemy_Init(w.EnemyType[0], w.elementType[0], kOpeningDistance);
  if (w.ListCount == 0) co_return;
  const bool endless = w.StageNumber >= kEndlessStage;
  do {
    for (int i = 0; i < w.ListCount; ++i) {
      co_await engine::WaitForSeconds(w.waitTime[i]);
      w.MakeEnemy(w.EnemyType[i], w.elementType[i]);
      if (State() == BattleState::Lose) co_return;
    }
    co_await engine::WaitForSeconds(kPassPause);
    if (State() == BattleState::Lose) co_return;
  } while (endless);
}

// The lob every kLobEvery seconds until the battle is over (a wait that ends after it throws
// nothing: a shot thrown after a victory or a defeat would fall on the archer under the result
// panel).
template <class Wave>
engine::Routine LobCycle(Wave& w) {
  while (!Over()) {
    co_await engine::WaitForSeconds(kLobEvery);
    if (Over()) break;
    w.CenterAttack();
  }
}

// A warned drop every `every` seconds until the battle is over: the marker `marker` shows where the
// archer stands, kDropWarning later the shot falls there (Attack_Player or Attack_Player2). With
// `stopsAfterWait` a wait that ends after the battle is over shows no marker (a marker and a shot
// after the end would fall on the archer under the result panel); without it only the next cycle
// is cancelled.
template <class Owner>
engine::Routine DropCycle(Owner& w, int marker, double every, bool stopsAfterWait) {
  while (!Over()) {
    co_await engine::WaitForSeconds(every);
    if (stopsAfterWait && Over()) break;
    engine::GameObject* m = w.WarningObj[marker].get();
    ShowMarker(m, w.transform()->position().z);
    co_await engine::WaitForSeconds(kDropWarning);
    if (m) m->SetActive(false);
    if (marker == 0) {
      w.Attack_Player();
    } else {
      w.Attack_Player2();
    }
  }
}

// The wave's shots by stage: the lob from kLobStage, the two warned drops besides from kDropStage.
template <class Wave>
void StartAttacks(Wave& w) {
  if (w.StageNumber >= kDropStage) {
    w.StopAndGoIE_CenterAttack(w.CenterAttackCoroutine());
    w.StopAndGoIE_Attack(w.AttackCoroutine(0));
    w.StopAndGoIE_Attack_Two(w.AttackCoroutine(1));
  } else if (w.StageNumber >= kLobStage) {
    w.StopAndGoIE_CenterAttack(w.CenterAttackCoroutine());
  }
}

// The wave's markers hidden, and its last lob and drops.
template <class Wave>
void HideMarkers(Wave& w) {
  for (auto& m : w.WarningObj)
    if (m) m->SetActive(false);
}
template <class Wave>
void HideShots(Wave& w) {
  for (auto* shot : {&w.CenterShot, &w.FirstEnemyShot, &w.SecondEnemyShot})
    if (*shot) (*shot)->SetActive(false);
}

// ---- template bodies

// Draws the spawn point (y first, as the schedule's random draws depend on the order).
float SpawnY(const SpawnPlaces& p, int kind, bool opening);
float SpawnX(const SpawnPlaces& p, int kind, float waveX, std::optional<float> opening);
engine::GameObject* FromEnemyPool(int kind);

template <class Wave>
void Spawn(Wave& w, const SpawnPlaces& p, int kind, int element, std::optional<float> opening) {
  const float y = SpawnY(p, kind, opening.has_value());
  engine::GameObject* enemy = FromEnemyPool(kind);
  if (!enemy || !w.CenterMng) return;
  const engine::Vec3 at = w.transform()->position();
  Place(enemy, kind, element, {SpawnX(p, kind, at.x, opening), y, at.z}, w.SpawnTransform.get(), *w.CenterMng,
        w.StageNumber, w.WaveNumber);
}

}  // namespace wave_schedule
