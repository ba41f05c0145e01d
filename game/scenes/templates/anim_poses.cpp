#include "game/scenes/templates/anim_poses.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

using namespace engine;

namespace anim_poses {
float FirstPass(const AnimatorStateInfo& s) { return std::clamp(s.normalizedTime, 0.0f, 1.0f); }
float ThisPass(const AnimatorStateInfo& s) {
  const float t = s.normalizedTime - std::floor(s.normalizedTime);
  return std::clamp(t, 0.0f, 1.0f);
}
}  // namespace anim_poses

namespace {
void SetScale(Transform* t, Vec3 s) {
  if (!(t->localScale() == s)) t->SetLocalScale(s);
}
// 0 at the ends of a pass, 1 in its middle, smooth in between.
float Hump(float t) {
  const float s = std::sin(kPi * t);
  return s * s;
}
}  // namespace

void ClaimPulse::LateUpdate() {
  Animator* a = ani.get();
  if (!a) return;
  const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  const float k = s.IsName("Acceptable") ? 1 + kGrowth * Hump(anim_poses::ThisPass(s)) : 1;
  SetScale(transform(), {k, k, 1});
}

void TipFade::LateUpdate() {
  Animator* a = ani.get();
  CanvasGroup* g = group.get();
  if (!a || !g) return;
  const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  float alpha = 1;
  if (s.IsName("FadeIn")) alpha = anim_poses::FirstPass(s);
  else if (s.IsName("Hidden")) alpha = 1 - anim_poses::FirstPass(s);
  if (g->alpha != alpha) g->alpha = alpha;
}

void CardTurn::LateUpdate() {
  Animator* a = ani.get();
  if (!a) return;
  const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  GameObject* b = back.get();
  if (!s.IsName("Opened")) {
    SetScale(transform(), {1, 1, 1});
    ShowTexts(!b || !b->activeSelf());
    return;
  }
  const float t = anim_poses::FirstPass(s);
  SetScale(transform(), {std::max(kEdge, std::abs(std::cos(kPi * t))), 1, 1});
  // The back goes as the card stands on its edge, half way through the turn.
  if (b && t >= 0.5f && b->activeSelf()) b->SetActive(false);
  ShowTexts(t >= 1 && (!b || !b->activeSelf()));
}

void CardTurn::ShowTexts(bool on) {
  if (textsFound_ && textsShown_ == on) return;
  if (!textsFound_) {
    // The face's texts, not the back's: the back keeps its own picture whatever the face shows.
    GameObject* b = back.get();
    for (Text* t : gameObject()->GetComponentsInChildren<Text>(true)) {
      bool onBack = false;
      for (Transform* p = t->transform(); p && b && !onBack; p = p->parent()) onBack = p->gameObject() == b;
      if (!onBack) texts_.emplace_back(t);
    }
    textsFound_ = true;
  }
  textsShown_ = on;
  for (const Handle<Text>& h : texts_)
    if (Text* t = h.get()) t->SetEnabled(on);
}

void MergeFlash::LateUpdate() {
  Animator* a = ani.get();
  if (!a) return;
  const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
  float white = 0, beat = 0;
  if (s.IsName("Start")) {
    white = 1 - anim_poses::FirstPass(s);
  } else if (s.IsName("Crafting")) {
    // The icon changes twice a pass (the clip's events): it beats with each change.
    beat = Hump(std::fmod(anim_poses::ThisPass(s) * 2, 1.0f));
  } else if (s.IsName("Success") || s.IsName("Failure")) {
    white = kFlash * (1 - anim_poses::FirstPass(s));
  }
  if (Image* f = flash.get(); f && f->color.a != white) f->color.a = white;
  if (GameObject* i = icon.get()) {
    const float k = 1 + kBeat * beat;
    SetScale(i->transform(), {k, k, 1});
  }
}
