/*
 * Builds a pooled floating text whose label rises and fades by itself. The motion runs on the
 * label child, relative to the root, and starts over whenever the label is enabled. The label's
 * alpha is borrowed for the fade and given back on disable.
 */
#include "game/scenes/templates/floating_text.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/effects.hpp"
#include "game/foundation/floating_text.hpp"
#include "game/foundation/pooling_number.hpp"
#include "game/scenes/templates/ui_parts.hpp"

void FloatingTextRise::OnEnable() {
  elapsed_ = 0;
  // A negative value means the alpha is not read yet, so a real alpha of 0 still counts as read.
  baseAlpha_ = -1;
  if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 0});
}

void FloatingTextRise::Update() {
  elapsed_ += world().deltaTime();
  Apply();
}

void FloatingTextRise::OnDisable() {
  if (baseAlpha_ < 0) return;
  // Without this, the next showing could take the faded alpha as its base.
  if (auto* text = GetComponent<engine::Text>()) text->color.a = baseAlpha_;
  baseAlpha_ = -1;
}

void FloatingTextRise::Apply() {
  float t = std::clamp(elapsed_ / kClipSeconds, 0.0f, 1.0f);
  if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, kRise * t});
  auto* text = GetComponent<engine::Text>();
  if (!text) return;
  // The caller colours the text after switching it on, so its alpha is read on the first frame.
  if (baseAlpha_ < 0) baseAlpha_ = text->color.a;
  float left = kClipSeconds - elapsed_;
  // Full until kFadeSeconds remain, then linear: with half of that left, a base alpha of 0.8 shows
  // as 0.4; past the end it stays at 0.
  float fade = left >= kFadeSeconds ? 1.0f : std::max(0.0f, left / kFadeSeconds);
  // Scaled from the stored base, since scaling the current alpha would compound the fade every
  // frame.
  text->color.a = baseAlpha_ * fade;
}

engine::GameObject* FloatingTextTemplate(int poolKey) {
  ui_parts::BuildScope scope;
  using namespace engine;
  GameObject* root = GameObject::Create("FloatingText");
  RectTransform::Of(root)->SetSizeDelta({200, 40});
  root->AddComponent<PoolingNumber>(poolKey);

  GameObject* label = GameObject::Create("Text", root->transform());
  RectTransform::Of(label)->SetSizeDelta({200, 40});
  auto* text = label->AddComponent<Text>();
  text->fontSize = 20;
  text->alignment = TextAnchor::MiddleCenter;
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  text->verticalOverflow = VerticalWrapMode::Overflow;
  text->raycastTarget = false;
  auto* rim = label->AddComponent<Outline>();
  rim->effectColor = Color::black();
  label->AddComponent<FloatingTextRise>();

  auto* ft = root->AddComponent<FloatingText>();
  ft->text = text;
  ft->outline = rim;
  root->AddComponent<Animator>("FloatingText");
  return root;
}
