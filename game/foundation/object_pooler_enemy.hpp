#pragma once
// The enemies of the battle, keyed by the kind's EnemyNumber.
// See object_pooler.hpp for how every pool hands out its copies.
#include "game/foundation/object_pooler.hpp"

class ObjectPooler_Enemy : public ObjectPoolBase {
 public:
  ObjectPooler_Enemy() : ObjectPoolBase(FillAt::Creation, GrowInto::SceneRoot) {}
  ~ObjectPooler_Enemy() override;
  static ObjectPooler_Enemy* current;
  void OnDestroy() override;

 protected:
  void SetCurrent() override { current = this; }
};
