#pragma once
// The attack patterns of the bosses that do not simply walk up and strike.
//
// Boss_Ent (boss pool 58) and Boss_MagicOrc (57) stand still (their bodies are frozen) and every
// kCycleSeconds go into their attack; the attack animation's blow calls DistanceShot, which picks
// one of four patterns: an aimed shot, six warned drops walking away from the boss towards the
// archer, five unwarned drops at once, or a burst of aimed shots. The two differ in the aim point,
// the burst's length and the falling shot they drop.
//
// Boss_Rabit (53 to 55) walks for a second when the archer is out of reach and attacks wherever it
// stands: its blow lobs a shot up and to the left.
//
// Boss_Harpy swings its boss up and down between kLow and kHigh.
//
// Every pattern ends with its boss's death: a dying boss neither shoots nor changes its state, and
// the warning markers it showed go back to their pool with it.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/battle/enemies/hit_contract.hpp"

class FSM_Enemy;

// The shared body of the Ent and the orc.
class BossCaster : public engine::Behaviour, public BossDistanceShot {
 public:
  static constexpr double kCycleSeconds = 4;
  static constexpr float kAimedShotSpeed = 20;
  static constexpr double kStraightStep = 0.2, kBurstStep = 0.3, kDropWarning = 1.5;
  static constexpr int kStraightDrops = 6;
  static constexpr float kStraightSpacing = 4;
  static constexpr float kMarkerY = -5, kDropHeight = 15;
  static constexpr int kMarkerKey = 990, kAimedShotKey = 998;

  engine::Handle<engine::GameObject> shotposition;
  engine::Handle<FSM_Enemy> EnemyFSM;
  engine::Routine DistanceAttack, comboAttack, attackCoroutine;
  engine::Handle<engine::GameObject> FirstEnemyShot;

  // The pattern DistanceShot picked last (0 to 3), for whoever watches the boss.
  int lastPattern = -1;

  void DistanceShot() override;
  void NormalShot();
  void ComboShot();
  void WarningAttack(int x);
  void StopAndGoIE_CenterAttack(engine::Routine r);
  void StopAndGoIE_StraightAttack(engine::Routine r);
  void StopAndGoIE_ComboAttack(engine::Routine r);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // What tells the two apart.
  virtual float AimRise() const = 0;
  virtual int BurstShots() const = 0;
  virtual int DropShotKey() const = 0;

 private:
  engine::Routine Distanceshot_Coroutine();
  engine::Routine StraightAttack();
  engine::Routine NormalShot_Three();
  engine::Routine WarningShot(int x);
  bool Dead() const;
  std::vector<engine::Handle<engine::GameObject>> markers_;
};

class Boss_Ent : public BossCaster {
 protected:
  float AimRise() const override { return 1; }
  int BurstShots() const override { return 4; }
  int DropShotKey() const override { return 999; }
};

class Boss_MagicOrc : public BossCaster {
 protected:
  float AimRise() const override { return 0; }
  int BurstShots() const override { return 3; }
  int DropShotKey() const override { return 570; }
};

class Boss_Rabit : public engine::Behaviour, public BossDistanceShot {
 public:
  static constexpr double kStepSeconds = 1;
  static constexpr int kLobKey = 510;
  static constexpr float kLobMass = 0.5f, kLobGravity = 0.5f, kLobRise = 2, kLobAngle = 140;
  // The lob's force is the rabbit's 3000 scaled to this battlefield: its gravity is 50 (half of it
  // for the lob) and its bodies top out at 100 units/s, so the unscaled force (120 units/s at launch)
  // would fly off the map. Scaled, a lob leaves at about 25 units/s and comes down some 26 units to
  // the left: on the archer when the rabbit stands at its reach of 25.
  static constexpr float kLobForce = 3000, kLobForceScale = 0.21f;
  static constexpr int kDamageDivisor = 3;

  engine::Handle<engine::GameObject> CenterShot, FirstEnemyShot, SecondEnemyShot;
  engine::Handle<FSM_Enemy> EnemyFSM;
  engine::Routine DistanceAttack;

  void DistanceShot() override;
  void OnEnable() override;

 private:
  engine::Routine Distanceshot_Coroutine();
  bool Dead() const;
};

class Boss_Harpy : public engine::Behaviour {
 public:
  static constexpr float kStep = 0.08f, kLow = -7, kHigh = -3;
  int HarphyNumber = 0;
  int dir = 2;  // 1 up, 2 down

  void Move_Up();
  void Move_Down();
  void Move();
  void OnEnable() override;
  void Update() override;
};
