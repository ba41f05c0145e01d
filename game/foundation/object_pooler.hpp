#pragma once
// Object pools: objects that appear often (arrows, shots, effects, enemies, bosses, floating
// numbers, cards) are made ahead of time from templates and handed out by key.
//
//   GameObject* fx = ObjectPooler_Game::current ? ObjectPooler_Game::current->GetPooledObject(4) : nullptr;
//   if (fx) { fx->transform()->SetPosition(hit); fx->SetActive(true); }
//
// A copy is free exactly while it is not active in the hierarchy (switched off itself, or under a
// switched-off parent); it goes back to its pool by being switched off. GetPooledObject returns it
// still switched off, so a caller that asks twice before switching the first one on gets the same
// copy twice. The pool never destroys its copies.
//
// The entries are data: the scene that owns a pool lists its templates in `itemsToPool` before the
// pool fills (or adds them later with AddItem). Four pools exist; they differ only in when they
// fill and where a copy made on demand goes:
//
//   pool                 fills              copies made on demand
//   ObjectPooler         at Start           at the scene root
//   ObjectPooler_Game    at Start           under pooledTrnasform
//   ObjectPooler_Enemy   at creation        at the scene root
//   ObjectPooler_Boss    at creation        at the scene root
#include <functional>
#include <vector>

#include "engine/core/object.hpp"
#include "game/foundation/pooling_number.hpp"

using PoolTemplate = std::function<engine::GameObject*()>;

// One kind of pooled object.
struct ObjectPoolItem {
  int key = 0;                 // the PoolKey its copies carry (set on their PoolingNumber)
  PoolTemplate pooledObject;   // builds one copy
  int pooledAmount = 0;        // copies made when the pool fills
  bool willGrow = false;       // may make another copy when none is free
};

class ObjectPoolBase : public engine::Behaviour {
 public:
  // Where the copies made at fill time go (the pool's own object when unset).
  engine::Handle<engine::GameObject> pooledTrnasform;
  // Every copy, in creation order.
  std::vector<engine::Handle<engine::GameObject>> pooledObjects;
  std::vector<ObjectPoolItem> itemsToPool;

  // The first free copy with that key; else a new copy from the first growable entry with that key;
  // else null (the caller skips its effect, shot or spawn).
  engine::GameObject* GetPooledObject(int number);

  // Adds an entry; when the pool has already filled, its copies are made at once.
  void AddItem(ObjectPoolItem item);
  bool filled() const { return filled_; }

  void Awake() override;
  void Start() override;

 protected:
  enum class FillAt { Creation, Start };
  enum class GrowInto { SceneRoot, PooledParent };
  ObjectPoolBase(FillAt fill, GrowInto grow) : fillAt_(fill), growInto_(grow) {}
  virtual void SetCurrent() = 0;

 private:
  void Fill();
  void FillItem(const ObjectPoolItem& item);
  engine::Transform* FillParent();
  engine::GameObject* MakeCopy(const ObjectPoolItem& item, engine::Transform* parent);

  FillAt fillAt_;
  GrowInto growInto_;
  bool filled_ = false;
};

// The lobby's pool (arrows of the board, the lobby archer's shots, ghosts, cards, fly-ins).
class ObjectPooler : public ObjectPoolBase {
 public:
  ObjectPooler() : ObjectPoolBase(FillAt::Start, GrowInto::SceneRoot) {}
  ~ObjectPooler() override;
  static ObjectPooler* current;
  void OnDestroy() override;

 protected:
  void SetCurrent() override { current = this; }
};
