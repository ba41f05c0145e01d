#pragma once
// The pet assistant: the equipped pet beside the archer. While the battle state is Battle it fires
// the arrows lying on the lobby board (not the equipped ones), one every kShotInterval, straight to
// the right, and rests kReloadTime after each pass through them (or after every capacity - 5
// arrows when the board holds more than that). Its arrows are AssistantArrowStat: small pooled
// projectiles (battle pool key 2) with the bow arrow's hit contract, the pet's element and damage,
// and serials counting down from -1.
//
// The pet resets at each battle start (its object lies under the battle root). It needs a pet with
// cards on the blackboard: without one it hides and never shoots.
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/battle/enemies/hit_contract.hpp"
#include "game/foundation/content_records.hpp"

class BattleManager;
class DataBaseManager;

class Assistant : public engine::Behaviour {
 public:
  static constexpr int kPetArrowPoolKey = 2;
  static constexpr double kShotInterval = 0.2;
  static constexpr float kReloadTime = 8;
  static constexpr float kArrowSpeed = 20;
  // The pause comes after every (capacity - kCapacityMargin) arrows when the list is that long.
  static constexpr int32_t kCapacityMargin = 5;

  DataBaseManager* theDatabase = nullptr;
  BattleManager* theBattleMng = nullptr;
  engine::Handle<engine::GameObject> ShotPosition;
  engine::Handle<engine::GameObject> arrow;
  bool FireEnd = false;
  double waitTime = kShotInterval;
  float ReloadTime = kReloadTime;
  engine::Routine CreateArrow;
  engine::Routine StartShot;
  std::vector<engine::Handle<engine::GameObject>> ArrowList;
  int32_t ArrowNumber = 0;
  engine::Handle<engine::SpriteRenderer> PetSkin;
  float sizeFactor_AssistantArrow = 0.4f;
  int32_t tmpCount = 0;

  void AcceptArrow();
  void MakingArrow();
  // How many arrows go between two rests for a list of `count` arrows and a board capacity.
  static int32_t ArrowsPerRest(int32_t count, int32_t capacity);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine DelayStart();
  engine::Routine CreateArrowCoroutine();
  void Fire(size_t i);
  bool InBattle() const;
  bool shotsSkipped_ = false;
};

class AssistantArrowStat : public engine::Behaviour, public PetArrowHit {
 public:
  static constexpr double kLifeSeconds = 2;
  static constexpr double kStuckSeconds = 1;
  static constexpr float kRotation = -45;
  static constexpr float kHitVolume = 0.5f;

  const Arrow* theArrow = nullptr;
  DataBaseManager* theDatabase = nullptr;
  engine::Handle<engine::GameObject> Parent;
  engine::Handle<engine::Collider2D> MyCol;
  int tmpCount = 0;
  engine::Routine destroyCoroutine, deathCoroutine;

  void setArrow(const Arrow& _arroww, int _ArrowNumber);
  engine::Routine DestroyCoroutine();
  engine::Routine DeathCoroutine();
  void StopAndGoIE_destroy(engine::Routine r);
  void StopAndGoIE_death(engine::Routine r);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  engine::Rigidbody2D* Body();
};
