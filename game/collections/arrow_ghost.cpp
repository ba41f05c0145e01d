/*
 * Runs a pooled ghost from switch-on to switch-off. OnEnable derives speed and look from
 * GhostLevel and starts the lifetime timer, FixedUpdate turns the ghost back at the edges, and a
 * wisp's hit or the timer switches the object off. Both ends pass through OnDisable, which stops
 * the timer and takes the ghost off the manager's list. The object is reused, so whatever one life
 * changes has to be set again in OnEnable.
 */
#include "game/collections/arrow_ghost.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite.hpp"
#include "game/collections/arrow_board_hooks.hpp"
#include "game/collections/arrow_main.hpp"
#include "game/collections/arrow_manager.hpp"
#include "game/foundation/coin_manager.hpp"
#include "game/foundation/data_base_manager.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/object_pooler.hpp"
#include "game/foundation/sound_manager.hpp"
#include "game/foundation/useful_manager.hpp"
#include "game/foundation/play_counter.hpp"

using engine::GameObject;

float ArrowGhost::SpeedOf(int32_t level) {
  switch (level) {
    case 2: return 0.5f;
    case 3: return 0.6f;
    case 4: return 0.8f;
    case 5: return 1.0f;
    case 6: return 1.2f;
    default: return 0.4f;
  }
}

engine::Color ArrowGhost::ColorOf(int32_t level) {
  switch (level) {
    case 2: return UsefulManager::hexToColor(UsefulManager::color_grade_rare);
    case 3: return UsefulManager::hexToColor(UsefulManager::color_grade_unique);
    case 4: return UsefulManager::hexToColor(UsefulManager::color_grade_epic);
    case 5: return UsefulManager::hexToColor(UsefulManager::color_grade_legend);
    case 6: return UsefulManager::hexToColor(UsefulManager::color_grade_mythic);
    default: return engine::Color::white();
  }
}

void ArrowGhost::Awake() {
  colFlag = false;
  if (!theDatabase) theDatabase = DataBaseManager::instance;
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (!col) col = GetComponent<engine::Collider2D>();
  if (!mySpriteRenderer) mySpriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// GhostLevel has to be set before the object is switched on: speed, colour and sprite are derived
// from it here and not updated later.
void ArrowGhost::OnEnable() {
  colFlag = false;
  if (!theArrowMng) theArrowMng = ArrowManager::instance;
  speed = SpeedOf(GhostLevel);
  const float a = engine::Random::Range(-2.f, 2.f);
  const float b = engine::Random::Range(-2.f, 2.f);
  // Each axis has its own random factor, so direction and pace both vary: level 1 gets -0.8 to 0.8
  // per axis, level 5 gets -2 to 2.
  if (rb) rb->SetVelocity({a * speed, b * speed});
  const engine::Color c = ColorOf(GhostLevel);
  if (whispRay) whispRay->color = {c.r, c.g, c.b, whispRay->color.a};
  if (whispCircle) whispCircle->color = {c.r, c.g, c.b, whispCircle->color.a};
  // The clamp keeps the name within Ghost_1 to Ghost_6: level 0 loads Ghost_1, level 9 loads
  // Ghost_6.
  if (mySpriteRenderer)
    mySpriteRenderer->sprite = engine::Sprites()->Load("Ghost", "Ghost_" + std::to_string(std::clamp(GhostLevel, 1, 6)));
  if (col) col->SetEnabled(true);
  life_ = StartCoroutine(Lifetime());
}

// A ghost hit early may be reused before its time is up; the old timer must not cut the next life
// short.
void ArrowGhost::OnDisable() {
  StopCoroutine(life_);
  life_ = {};
  // The live board only: when the scene goes, the manager may already be gone.
  if (ArrowManager* mng = ArrowManager::instance) ArrowManager::Remove(mng->GhostList, gameObject());
}

void ArrowGhost::FixedUpdate() {
  // The lobby places the spawn area where no button lies over it, and a ghost lives long enough to
  // drift far beyond it: so at the area's edge the ghost turns back, with the speed it had, and is
  // always seen.
  ArrowManager* mng = theArrowMng ? theArrowMng : ArrowManager::instance;
  // The limits are in the pool's local frame, so they mean nothing for a ghost under another
  // parent.
  if (!rb || !mng || !mng->GhostPool || transform()->parent() != mng->GhostPool) return;
  const engine::Vec3 at = transform()->localPosition();
  engine::Vec2 v = rb->velocity();
  // Being outside is not enough; the ghost must also be moving outward. Past the right edge with
  // v.x at 0.6 it turns to -0.6, and on the next step, perhaps still outside, it is left alone
  // instead of being flipped outward again.
  const bool backX = (at.x < ArrowManager::kGhostMinX && v.x < 0) || (at.x > ArrowManager::kGhostMaxX && v.x > 0);
  const bool backY = (at.y < ArrowManager::kGhostMinY && v.y < 0) || (at.y > ArrowManager::kGhostMaxY && v.y > 0);
  if (!backX && !backY) return;
  if (backX) v.x = -v.x;
  if (backY) v.y = -v.y;
  rb->SetVelocity(v);
}

engine::Routine ArrowGhost::Lifetime() {
  co_await engine::WaitForSeconds(waittime);
  Ghost_Disappear();
}

void ArrowGhost::Ghost_Disappear() {
  gameObject()->SetActive(false);
  if (col) col->SetEnabled(false);
}

// The wisp is not stopped here, so its Grade grows with each ghost on its way: starting at 1 and
// passing levels 2 and 3, it ends at 6.
void ArrowGhost::OnTriggerEnter2D(engine::Collider2D* other) {
  GameObject* otherObject = other ? other->gameObject() : nullptr;
  // The active check lets a ghost pay once: when two wisps touch it in the same step, the first
  // switches it off and the second call ends here.
  if (!otherObject || !otherObject->CompareTag(kWispTag) || !gameObject()->activeInHierarchy()) return;
  auto* wisp = otherObject->GetComponent<Arrow_Main>();
  if (!wisp) return;
  ArrowManager* mng = theArrowMng ? theArrowMng : ArrowManager::instance;
  // 1: the wisp carries the ghost's level on.
  wisp->Grade += GhostLevel;
  const engine::Vec3 here = transform()->position();
  ObjectPooler* pool = ObjectPooler::current;
  // 2: "+level" where the ghost was.
  if (GameObject* ft = pool ? pool->GetPooledObject(ArrowManager::kPoolKey_FloatingText) : nullptr) {
    // Parent first, then place and scale: with false the text keeps its local values, so a new
    // parent would shift a position set earlier.
    if (mng) ft->transform()->SetParent(mng->transform(), false);
    ft->transform()->SetPosition(here);
    ft->transform()->SetLocalScale({1, 1, 1});
    ft->SetActive(true);
    if (auto* text = ft->GetComponent<FloatingText>(); text && text->text) {
      text->text->text = "+" + std::to_string(GhostLevel);
      text->text->color = ColorOf(GhostLevel);
    }
  }
  // 3: the burst.
  if (GameObject* fx = pool ? pool->GetPooledObject(ArrowManager::kPoolKey_MergeEffect) : nullptr) {
    fx->transform()->SetPosition(here);
    fx->transform()->SetRotation(0);
    fx->SetActive(true);
  }
  if (col) col->SetEnabled(false);
  // 4: the kill counts.
  DataBaseManager* db = theDatabase ? theDatabase : DataBaseManager::instance;
  if (db) {
    // The row is given the total, not a step of one, so the count has to come first.
    CountUp(db->GhostKillCount);
    arrow_board_hooks::SetMissionRow(kMissionRow_GhostKills, db->GhostKillCount);
  }
  // 5: back to the pool.
  gameObject()->SetActive(false);
  // 6: gold.
  if (CoinManager* coins = CoinManager::instance) coins->ChargeCoin(coins->StageGoldCheck());
  if (mng)
    if (engine::Animator* ani = mng->CoinAni.get()) ani->SetBool("Charge", true);
  if (SoundManager::instance)
    SoundManager::instance->OneShotEffectSound(SoundNumber::ArrowGhostShot, 0.5f, SoundStyle::EffectSound);
}
