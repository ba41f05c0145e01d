/*
 * Provides an object pool, a shrinking entrance effect and a cooldown sweep. The pool treats an
 * inactive copy as free, so activating and deactivating copies is how they are taken and given
 * back. The other two are coroutines that advance once a frame until a limit is reached.
 */
#include "game/battle/archer/prototype_effects.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

// ---------------------------------------------------------------- BigbangPooler

BigbangPooler::~BigbangPooler() {
  // Cleared only when it is still this pooler, since a later one's Awake may have taken the place.
  if (current == this) current = nullptr;
}

void BigbangPooler::Awake() { current = this; }

void BigbangPooler::OnDestroy() {
  if (current == this) current = nullptr;
}

engine::GameObject* BigbangPooler::MakeCopy() {
  engine::Transform* parent = pooledTrnasform ? pooledTrnasform->transform() : nullptr;
  engine::GameObject* go = engine::Instantiate(pooledObject, parent);
  // Inactive marks the copy as free. GetPooledObject does not activate what it returns, so the
  // caller must, or the next call can hand out the same copy.
  go->SetActive(false);
  pooledObjects.emplace_back(go);
  return go;
}

void BigbangPooler::Start() {
  if (!pooledObject) {
    engine::LogWarn("BigbangPooler '{}': no template to pool", gameObject()->name);
    return;
  }
  for (int i = 0; i < pooledAmount; ++i) MakeCopy();
}

engine::GameObject* BigbangPooler::GetPooledObject() {
  for (const auto& h : pooledObjects)
    if (engine::GameObject* go = h.get(); go && !go->activeInHierarchy()) return go;
  if (willGrow && pooledObject) return MakeCopy();
  return nullptr;
}

// ---------------------------------------------------------------- FallDownToCam

engine::GameObject* FallDownToCam::Target() const {
  return targetObjTrans ? targetObjTrans.get() : gameObject();
}

// Saved before the first enable enlarges the object, so a fall that is restarted midway still ends
// at the true size.
void FallDownToCam::Awake() { startScale = Target()->transform()->localScale(); }

// Started at each enable only (the first enable follows creation), so one fall runs at a time.
void FallDownToCam::OnEnable() {
  if (running_.valid()) StopCoroutine(running_);
  running_ = StartCoroutine(FallDownStart());
}

engine::Routine FallDownToCam::FallDownStart() {
  engine::Transform* t = Target()->transform();
  if (!(falldownSpd > 0 && falldownSpd < 1)) {
    engine::LogWarn("FallDownToCam '{}': a shrink factor of {} never shrinks; shown at its size",
                    gameObject()->name, falldownSpd);
    t->SetLocalScale(startScale);
    co_return;
  }
  t->SetLocalScale(startScale * kStartFactor);
  // With the default 0.9 this takes 24 frames, as 20 x 0.9^24 is about 1.595; the last line then
  // snaps to the original size. Testing x is enough because the axes shrink by one factor.
  while (t->localScale().x > kEndFactor * startScale.x) {
    co_await engine::NextFrame();
    t->SetLocalScale(t->localScale() * falldownSpd);
  }
  t->SetLocalScale(startScale);
}

// ---------------------------------------------------------------- SkillManager

void SkillManager::Initialize() {
  if (Skillcooltime_filter) Skillcooltime_filter->SetFillAmount(0);
}

engine::Routine SkillManager::Skilltime(float time) {
  // The flag stays false until the sweep ends, and the routine writes it through this record,
  // which must therefore outlive it.
  SkillCooltimecause = false;
  engine::Handle<engine::Image> filter = Skillcooltime_filter;
  if (filter) filter->SetFillAmount(0);
  float fill = 0;
  while (fill < 1) {
    co_await engine::NextFrame();
    // At 0.02 s a frame and a time of 2, each frame adds 0.01. A time of zero or less finishes
    // after one frame without dividing.
    fill = time > 0 ? fill + engine::Time::smoothDeltaTime() / time : 1;
    if (filter) filter->SetFillAmount(fill);
  }
  SkillCooltimecause = true;
}
