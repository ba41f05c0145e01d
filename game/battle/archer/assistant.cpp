/*
 * Lets the pet shoot the board's arrows during battle and runs the flight and hits of those
 * projectiles. Enabling the pet copies the arrow list and starts an outer routine that follows the
 * battle state; it starts and stops an inner routine, which walks the list and calls Fire. Fire
 * takes a pooled object, places it and passes the arrow record to its AssistantArrowStat. From
 * then on the projectile counts its own hits and switches itself off by timer or at a wall. The
 * list must be filled before the inner routine first runs, since an empty list ends it.
 */
#include "game/battle/archer/assistant.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/battle/enemies/battle_manager.hpp"
#include "game/collections/arrow_info.hpp"
#include "game/collections/pet_inventory.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"

namespace {
const engine::Sprite* SpriteOf(const SpriteRef& ref) {
  return ref.empty() ? nullptr : engine::Sprites()->Load(ref.folder, ref.name);
}
// Damage varies by 5 percent either way: a sum of 150 gives 142.5 to 157.5 before the conversion
// to an integer.
constexpr float kDamageRollLow = 0.95f, kDamageRollHigh = 1.05f;
}  // namespace

// ------------------------------------------------------------------ the pet

int32_t Assistant::ArrowsPerRest(int32_t count, int32_t capacity) {
  // A capacity of 5 or less would leave no arrows between rests: at least one.
  if (count <= capacity - kCapacityMargin) return std::max(count, 1);
  // With 20 arrows and a capacity of 20 the result is 15; with a capacity of 3 the difference is
  // -2 and the result is 1.
  return std::max(capacity - kCapacityMargin, 1);
}

void Assistant::Awake() {
  theDatabase = DataBaseManager::instance;
  theBattleMng = engine::FindObjectOfType<BattleManager>(true);
}

bool Assistant::InBattle() const {
  // The object found in Awake is the fallback; with neither manager the answer is false and no
  // battle counts as running.
  BattleManager* bm = BattleManager::instance ? BattleManager::instance : theBattleMng;
  return bm && bm->state == BattleState::Battle;
}

void Assistant::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  ArrowList.clear();
  ArrowNumber = 0;
  ReloadTime = kReloadTime;
  tmpCount = 0;
  shotsSkipped_ = false;
  const Pet* pet = theDatabase ? theDatabase->PetData : nullptr;
  const bool fights = PetInventory::CanFight(pet);
  if (PetSkin) {
    PetSkin->sprite = fights ? SpriteOf(pet->PetIcon) : nullptr;
    PetSkin->SetEnabled(fights);
  }
  if (ShotPosition) ShotPosition->SetActive(false);
  if (!fights) return;  // no pet equipped: nothing shows and nothing shoots
  StartShot = DelayStart();
  CreateArrow = CreateArrowCoroutine();
  AcceptArrow();
  // The returned routine is kept because OnDisable needs it to stop the loop.
  StartShot = StartCoroutine(std::move(StartShot));
}

void Assistant::OnDisable() {
  ArrowList.clear();
  StopCoroutine(StartShot);
  StopCoroutine(CreateArrow);
}

void Assistant::AcceptArrow() {
  if (!theDatabase || !theDatabase->ArrowList_Game) return;
  for (const auto& h : *theDatabase->ArrowList_Game) ArrowList.push_back(h);
}

engine::Routine Assistant::DelayStart() {
  for (;;) {
    if (ShotPosition) ShotPosition->SetActive(true);
    co_await engine::WaitUntil([this] { return InBattle(); });
    // The same routine each time: it goes on after the wait it was stopped in.
    StartCoroutine(CreateArrow);
    // Just these three states end the shooting; a change to some other state lets the current pass
    // run on to its last arrow.
    co_await engine::WaitUntil([this] {
      BattleManager* bm = BattleManager::instance ? BattleManager::instance : theBattleMng;
      if (!bm) return true;
      return bm->state == BattleState::Move || bm->state == BattleState::Lose || bm->state == BattleState::Victory;
    });
    StopCoroutine(CreateArrow);
    // Arrows in flight are children of ShotPosition, so switching it off takes them out of the
    // active hierarchy. The loop turns it on again without a wait.
    if (ShotPosition) ShotPosition->SetActive(false);
  }
}

engine::Routine Assistant::CreateArrowCoroutine() {
  if (ArrowList.empty()) co_return;  // an empty board: the pet never shoots this battle
  for (;;) {
    // The loop never ends by itself: a pass that ends outside Battle waits for the next one.
    co_await engine::WaitUntil([this] { return InBattle(); });
    for (size_t i = 0; i < ArrowList.size(); ++i) {
      co_await engine::WaitForSeconds(waitTime);
      Fire(i);
      const int32_t count = static_cast<int32_t>(ArrowList.size());
      // Without a database the capacity equals the count, which selects the second branch below:
      // 12 arrows then rest after every 7.
      const int32_t capacity = theDatabase ? theDatabase->ArrowHavingMaxCount : count;
      const int32_t perRest = ArrowsPerRest(count, capacity);
      if (count <= capacity - kCapacityMargin) {
        if (i + 1 == ArrowList.size()) {
          tmpCount = 0;
          co_await engine::WaitForSeconds(ReloadTime);
        }
      } else if (tmpCount >= perRest) {
        // tmpCount counts arrows that flew and carries over between passes. With 20 arrows,
        // perRest 15 and no skipped shots, the first rest follows arrow 15 and the second follows
        // arrow 10 of the next pass.
        tmpCount = 0;
        co_await engine::WaitForSeconds(ReloadTime);
      }
    }
  }
}

void Assistant::MakingArrow() {
  ArrowNumber -= 1;
  // Cleared first, so a failed request leaves null for Fire to see and not the previous shot's
  // arrow.
  arrow = engine::Handle<engine::GameObject>();
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  engine::GameObject* go = pool ? pool->GetPooledObject(kPetArrowPoolKey) : nullptr;
  if (!go) return;
  arrow = go;
  go->SetActive(true);
}

void Assistant::Fire(size_t i) {
  MakingArrow();
  engine::GameObject* go = arrow.get();
  if (!go) {
    // No free pet arrow: this shot is skipped (its serial is spent).
    if (!shotsSkipped_) engine::LogWarn("The pet has no free arrow in the battle pool; shots are skipped");
    shotsSkipped_ = true;
    return;
  }
  engine::GameObject* board = ArrowList[i].get();
  ArrowInfo* info = board ? board->GetComponent<ArrowInfo>() : nullptr;
  const Arrow* record = info ? info->_Arrow : nullptr;
  if (!record) {
    // The board entry is gone or has no record, but the pooled object is already on and must go
    // off again. Such a shot does not add to tmpCount.
    go->SetActive(false);
    return;
  }
  engine::Transform* t = go->transform();
  if (ShotPosition) {
    t->SetParent(ShotPosition->transform(), true);
    t->SetPosition(ShotPosition->transform()->position());
  }
  t->SetLocalScale({sizeFactor_AssistantArrow, sizeFactor_AssistantArrow, sizeFactor_AssistantArrow});
  auto* rb = go->GetComponent<engine::Rigidbody2D>();
  if (!rb) {
    rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
  }
  rb->SetVelocity({kArrowSpeed, 0});
  if (auto* sr = go->GetComponentInChildren<engine::SpriteRenderer>()) sr->sprite = SpriteOf(record->ArrowIcon);
  if (auto* stat = go->GetComponent<AssistantArrowStat>()) stat->setArrow(*record, ArrowNumber);
  tmpCount += 1;
}

// ------------------------------------------------------------------ the pet's arrow

engine::Rigidbody2D* AssistantArrowStat::Body() { return GetComponent<engine::Rigidbody2D>(); }

void AssistantArrowStat::Awake() {
  theDatabase = DataBaseManager::instance;
  if (!MyCol) MyCol = GetComponent<engine::Collider2D>();
}

void AssistantArrowStat::setArrow(const Arrow& _arroww, int _ArrowNumber) {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  // This keeps a pointer and not a copy, so the record must outlive the flight.
  theArrow = &_arroww;
  const Pet* pet = theDatabase ? theDatabase->PetData : nullptr;
  myElementType = pet ? pet->elementType : ElementType::None;
  specialPower = _arroww.specialPower;
  SpecialDegree = _arroww.SpecialDegree;
  ActivePercent = _arroww.ActivePercent;
  ArrowNumber = _ArrowNumber;
  const int64_t sum = _arroww.ArrowAtk + (theDatabase ? theDatabase->PetDmg : 0);
  const float r = engine::Random::Range(kDamageRollLow, kDamageRollHigh);
  ArrowDamage = engine::mathf::ClampToInt64(static_cast<double>(r * static_cast<float>(sum)));
  // SpecialDegree is how many enemies the arrow passes through before it sticks. With 2, tmpCount
  // is 2, 1 and 0 at the first three hits, and the third stops it; without penetration it starts
  // at 0 and the first hit stops it.
  if (specialPower == SpecialPower::Penetrate && UsefulManager::Probability(ActivePercent)) {
    count = tmpCount = static_cast<int>(SpecialDegree);
    TriggerShot = true;
  } else {
    count = tmpCount = 0;
    TriggerShot = false;
  }
}

void AssistantArrowStat::OnEnable() {
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  transform()->SetRotation(kRotation);
  if (theDatabase) {
    CriticalDmg = theDatabase->CriticalDmg;
    CriticalPercent = theDatabase->CriticalPercent;
  }
  // Undoes the freeze that a hit in the last flight left on this pooled body; otherwise the arrow
  // would hang in place.
  if (engine::Rigidbody2D* rb = Body()) {
    rb->SetGravityScale(0);
    rb->SetIsKinematic(false);
    rb->SetConstraints(engine::RigidbodyConstraints2D::None);
  }
  if (MyCol) MyCol->SetEnabled(true);
  StopAndGoIE_destroy(DestroyCoroutine());
}

void AssistantArrowStat::OnDisable() {
  count = tmpCount = 0;
  // A timer left running could switch the arrow off during its next flight.
  StopCoroutine(destroyCoroutine);
  StopCoroutine(deathCoroutine);
  // When just a parent was hidden, this keeps the arrow off after the parent is shown again.
  gameObject()->SetActive(false);
}

void AssistantArrowStat::StopAndGoIE_destroy(engine::Routine r) {
  StopCoroutine(destroyCoroutine);
  destroyCoroutine = std::move(r);
  if (gameObject()->activeInHierarchy()) destroyCoroutine = StartCoroutine(destroyCoroutine);
}

void AssistantArrowStat::StopAndGoIE_death(engine::Routine r) {
  StopCoroutine(deathCoroutine);
  deathCoroutine = std::move(r);
  if (gameObject()->activeInHierarchy()) deathCoroutine = StartCoroutine(deathCoroutine);
}

engine::Routine AssistantArrowStat::DestroyCoroutine() {
  co_await engine::WaitForSeconds(kLifeSeconds);
  gameObject()->SetActive(false);
}

engine::Routine AssistantArrowStat::DeathCoroutine() {
  // The life timer keeps running beside this one and the earlier wins: a hit at 0.5 s hides the
  // arrow at 1.5 s, a hit at 1.5 s hides it at 2 s.
  co_await engine::WaitForSeconds(kStuckSeconds);
  gameObject()->SetActive(false);
}

void AssistantArrowStat::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("Enemy")) {
    engine::Rigidbody2D* rb = Body();
    // The hit that stops the arrow leaves tmpCount at -1, so further contacts are ignored.
    if (!rb || tmpCount < 0) return;
    if (SoundManager::instance)
      SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
    if (!(TriggerShot && tmpCount > 0)) {
      rb->SetVelocity({0, 0});
      rb->SetIsKinematic(true);
      rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
      if (MyCol) MyCol->SetEnabled(false);
      StopAndGoIE_death(DeathCoroutine());
    }
    tmpCount -= 1;
  } else if (go->CompareTag("Wall")) {
    gameObject()->SetActive(false);
  }
}
