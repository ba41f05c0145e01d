#pragma once
// The battlefield's pool (arrows in flight, shots, effects, allies, skills).
// See object_pooler.hpp for how every pool hands out its copies.
#include "game/foundation/object_pooler.hpp"

class ObjectPooler_Game : public ObjectPoolBase {
 public:
  ObjectPooler_Game() : ObjectPoolBase(FillAt::Start, GrowInto::PooledParent) {}
  ~ObjectPooler_Game() override;
  static ObjectPooler_Game* current;
  void OnDestroy() override;

 protected:
  void SetCurrent() override { current = this; }
};
