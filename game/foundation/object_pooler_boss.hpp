#pragma once
// The bosses of boss mode, keyed by the pool number boss mode gives each boss (50 to 59).
// See object_pooler.hpp for how every pool hands out its copies.
#include "game/foundation/object_pooler.hpp"

class ObjectPooler_Boss : public ObjectPoolBase {
 public:
  ObjectPooler_Boss() : ObjectPoolBase(FillAt::Creation, GrowInto::SceneRoot) {}
  ~ObjectPooler_Boss() override;
  static ObjectPooler_Boss* current;
  void OnDestroy() override;

 protected:
  void SetCurrent() override { current = this; }
};
