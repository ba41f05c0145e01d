#include "game/battle/enemies/enemy_shot.hpp"

#include "game/foundation/object_pooler_game.hpp"
#include "game/foundation/sound_manager.hpp"

namespace {
// What the shot bursts on, in the order they are checked.
constexpr const char* kBurstTags[] = {"Player", "Ally", "Wall", "Arrow", "IceWall", "AllyShot"};
}  // namespace

EnemyShot::EnemyShot() {
  DefineMethod("Destroy", [this] { Destroy(); });
}

void EnemyShot::Awake() {
  myRb = GetComponent<engine::Rigidbody2D>();
  if (myRb) {
    templateGravity_ = myRb->gravityScale();
    templateMass_ = myRb->mass();
  }
}

void EnemyShot::OnEnable() {
  myRb = GetComponent<engine::Rigidbody2D>();
  MyCol = GetComponent<engine::Collider2D>();
  if (myRb) {
    myRb->SetVelocity({0, 0});
    myRb->SetAngularVelocity(0);
    myRb->SetGravityScale(templateGravity_);
    myRb->SetMass(templateMass_);
  }
  if (MyCol) MyCol->SetEnabled(true);
  Invoke("Destroy", kLifeSeconds);
}

void EnemyShot::OnDisable() {
  CancelInvoke("Destroy");
  gameObject()->SetActive(false);
}

void EnemyShot::Destroy() { gameObject()->SetActive(false); }

// The shot is spent even when no burst effect is free: flying on with its collider on, one shot
// would hurt the archer and then every ally behind it, and the earth burst and the wave base's
// sweep, which call this to clear shots from an area, would leave them flying.
void EnemyShot::ExplosionFuc() {
  ObjectPooler_Game* pool = ObjectPooler_Game::current;
  if (engine::GameObject* fx = pool ? pool->GetPooledObject(kBurstKey) : nullptr) {
    fx->transform()->SetPosition(Explosiontf ? Explosiontf->transform()->position() : transform()->position());
    fx->SetActive(true);
  }
  if (MyCol) MyCol->SetEnabled(false);
  gameObject()->SetActive(false);
}

void EnemyShot::CollisionSound() {
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::Hit0, kHitVolume, SoundStyle::BattleSound);
}

void EnemyShot::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  for (const char* tag : kBurstTags) {
    if (!other->gameObject()->CompareTag(tag)) continue;
    ExplosionFuc();
    CollisionSound();
    return;
  }
}
