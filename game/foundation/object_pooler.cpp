/*
 * Fills pools of reusable objects and hands them out by key, for four pool classes that share one
 * base. Awake publishes the pool as its class's `current`; Awake or Start then triggers Fill,
 * which turns the entries into inactive copies. GetPooledObject searches those copies and makes
 * another only when none is free and an entry allows growth. Filled and grown copies both come
 * from MakeCopy, so they are tagged, switched off and recorded alike.
 */
#include "game/foundation/object_pooler.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/foundation/object_pooler_boss.hpp"
#include "game/foundation/object_pooler_enemy.hpp"
#include "game/foundation/object_pooler_game.hpp"

ObjectPooler* ObjectPooler::current = nullptr;
ObjectPooler_Game* ObjectPooler_Game::current = nullptr;
ObjectPooler_Enemy* ObjectPooler_Enemy::current = nullptr;
ObjectPooler_Boss* ObjectPooler_Boss::current = nullptr;

// `current` never outlives its pool: a reloaded scene makes new pools that set it again.
#define QUIVER_POOL_LIFETIME(Pool)            \
  Pool::~Pool() {                             \
    if (current == this) current = nullptr;   \
  }                                           \
  void Pool::OnDestroy() {                    \
    if (current == this) current = nullptr;   \
  }
// The comparison with `this` matters when a new pool has already taken over `current`: the old one
// must then leave it alone.
QUIVER_POOL_LIFETIME(ObjectPooler)
QUIVER_POOL_LIFETIME(ObjectPooler_Game)
QUIVER_POOL_LIFETIME(ObjectPooler_Enemy)
QUIVER_POOL_LIFETIME(ObjectPooler_Boss)
#undef QUIVER_POOL_LIFETIME

void ObjectPoolBase::Awake() {
  // Published before any filling, so code that runs while the copies are built can already reach
  // the pool through `current`.
  SetCurrent();
  if (fillAt_ == FillAt::Creation) Fill();
}

void ObjectPoolBase::Start() {
  if (fillAt_ == FillAt::Start) Fill();
}

void ObjectPoolBase::Fill() {
  if (filled_) return;
  filled_ = true;
  // By copy: a template that registers further entries while it is built may grow the list.
  for (size_t i = 0; i < itemsToPool.size(); ++i) FillItem(ObjectPoolItem(itemsToPool[i]));
}

void ObjectPoolBase::FillItem(const ObjectPoolItem& item) {
  engine::Transform* parent = FillParent();
  for (int n = 0; n < item.pooledAmount; ++n)
    if (!MakeCopy(item, parent)) return;  // a broken template: logged once, not once per copy
}

void ObjectPoolBase::AddItem(ObjectPoolItem item) {
  itemsToPool.push_back(std::move(item));
  // Before the fill an entry just waits in the list, since Fill will reach it. The item is passed
  // as a copy because building it may grow itemsToPool and move its elements.
  if (filled_) FillItem(ObjectPoolItem(itemsToPool.back()));
}

engine::Transform* ObjectPoolBase::FillParent() {
  if (engine::GameObject* p = pooledTrnasform.get()) return p->transform();
  return transform();
}

engine::GameObject* ObjectPoolBase::MakeCopy(const ObjectPoolItem& item, engine::Transform* parent) {
  if (!item.pooledObject) {
    engine::LogError("pool {}: the entry for key {} has no template", gameObject()->name, item.key);
    return nullptr;
  }
  engine::GameObject* go = world().Instantiate(item.pooledObject, parent);
  if (!go) {
    engine::LogError("pool {}: the template for key {} built nothing", gameObject()->name, item.key);
    return nullptr;
  }
  auto* tag = go->GetComponent<PoolingNumber>();
  if (!tag) {
    tag = go->AddComponent<PoolingNumber>();
  } else if (tag->number != item.key) {
    engine::LogWarn("pool {}: template '{}' carries key {} but is listed under {}; it answers to {}",
                    gameObject()->name, go->name, tag->number, item.key, item.key);
  }
  // The entry's key replaces whatever number the template brought, because GetPooledObject matches
  // on this tag.
  tag->number = item.key;
  // Being inactive is what marks a copy as free, so it is switched off before it joins the list.
  go->SetActive(false);
  pooledObjects.emplace_back(go);
  return go;
}

engine::GameObject* ObjectPoolBase::GetPooledObject(int number) {
  // The first match in creation order wins: with copy A active and B inactive under key 4, B is
  // returned. Copies that are gone or about to be destroyed are passed over, but their handles
  // stay in the list.
  for (const auto& h : pooledObjects) {
    engine::GameObject* go = h.get();
    if (!go || go->destroyRequested() || go->activeInHierarchy()) continue;
    const auto* tag = go->GetComponent<PoolingNumber>();
    if (tag && tag->number == number) return go;
  }
  for (const ObjectPoolItem& item : itemsToPool) {
    // A fixed entry does not end the search: if the first entry for key 4 cannot grow and the
    // second can, the second is used.
    if (item.key != number || !item.willGrow) continue;
    engine::Transform* parent = growInto_ == GrowInto::PooledParent ? FillParent() : nullptr;
    return MakeCopy(item, parent);
  }
  return nullptr;
}
