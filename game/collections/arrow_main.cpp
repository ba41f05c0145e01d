/*
 * Carries a pooled wisp through one flight. Enabling it clears `Grade` and starts the lifetime
 * timer; a trigger contact with a wall leads to ReachWall, and both ReachWall and the timer end by
 * deactivating the object, which stops the timer. These methods only reset and read `Grade` until
 * the wall is reached, so a wisp that arrives with 0 just disappears. ReachWall asks ArrowManager
 * for room first, then for the board arrow, then for its discovery.
 */
#include "game/collections/arrow_main.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/content_records.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/object_pooler.hpp"

using engine::GameObject;

// Grade 30 with best 10 is cut to 24 and then to 11; grade 5 with best 10 stays 5. Check_NewArrow
// advances the best level one step at a time, which fits the limit of best + 1.
int32_t Arrow_Main::LevelFor(int32_t grade, int32_t best) {
  int32_t level = std::min(grade, kMaxLevel);
  if (best < level) level = best + 1;
  return level;
}

void Arrow_Main::Awake() {
  if (!col) col = GetComponent<engine::Collider2D>();
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void Arrow_Main::OnEnable() {
  Grade = 0;
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
  // ReachWall switches the collider off at the end of a flight, so a reused wisp needs it back on.
  if (col) col->SetEnabled(true);
  life_ = StartCoroutine(Lifetime());
}

void Arrow_Main::OnDisable() {
  StopCoroutine(life_);
  life_ = {};
}

engine::Routine Arrow_Main::Lifetime() {
  co_await engine::WaitForSeconds(kLifetimeSeconds);
  gameObject()->SetActive(false);
}

void Arrow_Main::OnTriggerEnter2D(engine::Collider2D* other) {
  GameObject* otherObject = other ? other->gameObject() : nullptr;
  if (!otherObject || !otherObject->CompareTag(kWallTag) || !gameObject()->activeInHierarchy()) return;
  ReachWall();
}

void Arrow_Main::ReachWall() {
  if (col) col->SetEnabled(false);
  if (rb) rb->SetVelocity({0, 0});
  ArrowManager* mng = theArrowMng ? theArrowMng : ArrowManager::instance;
  if (Grade != 0 && mng) {
    DataBaseManager* db = DataBaseManager::instance;
    // Without a database the best level counts as 1, so the arrow is at most level 2.
    Grade = LevelFor(Grade, db ? db->ArrowBestLevel : 1);
    ObjectPooler* pool = ObjectPooler::current;
    GameObject* card = pool ? pool->GetPooledObject(ArrowManager::kPoolKey_Card) : nullptr;
    if (card) {
      card->transform()->SetPosition(transform()->position());
      card->SetActive(true);
    }
    // One notice on a full board (the card is refused), and the level is credited only once its
    // arrow lies on the board.
    if (!mng->Check_notMax()) {
      if (card) card->SetActive(false);
    } else if (mng->MakeArrow(Grade)) {
      mng->Check_NewArrow(Grade);
      if (card) {
        engine::Transform* frame = card->transform()->childCount() > 0 ? card->transform()->GetChild(0) : nullptr;
        engine::Transform* picture = frame && frame->childCount() > 0 ? frame->GetChild(0) : nullptr;
        auto* sr = picture ? picture->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
        const Arrow* record = mng->RecordOfLevel(Grade);
        if (sr && record && !record->ArrowIcon.empty())
          sr->sprite = engine::Sprites()->Load(record->ArrowIcon.folder, record->ArrowIcon.name);
      }
    } else if (card) {
      card->SetActive(false);
    }
    if (engine::Animator* ani = mng->CoinAni.get()) ani->SetBool("Charge", false);
  }
  gameObject()->SetActive(false);
}
