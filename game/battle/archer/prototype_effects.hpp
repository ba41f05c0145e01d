#pragma once
// Small effect helpers kept for scene data that attaches them; the battle uses none of them.
//
// BigbangPooler: a pool of copies of one template (static `current`), growing when asked to.
// FallDownToCam: an object appears twenty times its size and shrinks back, as if falling towards
// the camera. EffectData: a description of an effect to place. SkillManager: a cooldown sweep on an
// image.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/image.hpp"

class BigbangPooler : public engine::Behaviour {
 public:
  static inline BigbangPooler* current = nullptr;

  std::function<engine::GameObject*()> pooledObject;  // the template
  engine::Handle<engine::GameObject> pooledTrnasform;  // the parent of the copies
  int pooledAmount = 0;
  bool willGrow = true;
  std::vector<engine::Handle<engine::GameObject>> pooledObjects;

  ~BigbangPooler() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The first copy not active in the hierarchy; with none free, a new (inactive) copy when willGrow
  // is set, else null.
  engine::GameObject* GetPooledObject();

 private:
  engine::GameObject* MakeCopy();
};

class FallDownToCam : public engine::Behaviour {
 public:
  static constexpr float kStartFactor = 20;
  static constexpr float kEndFactor = 1.6f;  // shrinking stops below this many times the size

  engine::Vec3 startScale;
  float falldownSpd = 0.9f;  // the shrink factor per frame; it must lie strictly between 0 and 1
  engine::Handle<engine::GameObject> targetObjTrans;  // the object scaled (its own when unset)

  void Awake() override;
  void OnEnable() override;
  engine::Routine FallDownStart();

 private:
  engine::GameObject* Target() const;
  engine::Routine running_;
};

struct EffectData {
  bool m_bFoldoutOpen = true;
  float m_fTimeSec = 0;
  engine::Handle<engine::GameObject> m_goEffect;
  bool m_bTransformFoldout = true;
  engine::Vec3 m_goPos{0, 0, 0};
  engine::Vec3 m_goRotation{0, 0, 0};
  engine::Vec3 m_goScale{1, 1, 1};
  bool m_bSortingFoldout = true;
  int m_SortingLayerID = 0;
  int m_SortingOrder = 0;
};

struct SkillManager {
  bool SkillCooltimecause = false;  // the sweep has ended: the skill may be used
  engine::Handle<engine::Image> Skillcooltime_filter;

  void Initialize();
  // The cooldown sweep: the filter fills over `time` seconds of smoothed frame time, then the skill
  // is ready. Started by the behaviour that owns the record.
  engine::Routine Skilltime(float time);
};
