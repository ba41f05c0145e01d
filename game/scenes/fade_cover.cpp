#include "game/scenes/fade_cover.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "game/scenes/ui_kit.hpp"

void FadeCover::OnEnable() {
  elapsed_ = 0;
  Apply(fromAlpha);
}

void FadeCover::Update() {
  if (elapsed_ >= duration) return;
  elapsed_ += engine::Time::deltaTime();
  float k = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  Apply(fromAlpha + (toAlpha - fromAlpha) * k);
}

void FadeCover::Apply(float a) {
  alpha_ = a;
  if (engine::Image* img = image.get()) {
    img->color.a = a;
    // A fade-out holds taps back while it darkens (the scene is about to go); a fade-in is only a
    // look and lets the player tap the scene it reveals at once.
    img->raycastTarget = a > 0.0f && toAlpha > fromAlpha;
  }
}

engine::GameObject* MakeFadeCover(engine::GameObject* parent, const char* name, bool fadeOut, float seconds) {
  engine::GameObject* go = ui_kit::Stretch(parent, name);
  engine::Image* img = ui_kit::Fill(go, engine::Color::black());
  auto* cover = go->AddComponent<FadeCover>();
  cover->image = img;
  cover->fromAlpha = fadeOut ? 0.0f : 1.0f;
  cover->toAlpha = fadeOut ? 1.0f : 0.0f;
  cover->duration = seconds;
  go->SetActive(false);
  return go;
}
