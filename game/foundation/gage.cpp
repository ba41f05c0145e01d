/*
 * Turns a current and a maximum value into a fill amount and a text, skipping any handle that is
 * empty.
 */
#include "game/foundation/gage.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include <spdlog/fmt/fmt.h>

float Gage::Fraction(float cur, float max) {
  // Written as `!(max > 0)` so that a NaN maximum also ends here.
  if (!(max > 0) || std::isnan(cur)) return 0;
  return engine::mathf::Clamp01(cur / max);
}

std::string Gage::NumberText(float cur, float max) {
  return fmt::format("{} / {}", engine::mathf::ClampToInt64(cur), engine::mathf::ClampToInt64(max));
}

// From 100 toward 0 this gives 95, then 90.25.
float Gage::TrailStep(float effect, float target) { return effect + (target - effect) * kTrailFraction; }

void Gage::UpdateBar(float cur, float max) {
  if (engine::Text* t = number.get()) t->text = NumberText(cur, max);
  if (engine::Image* img = fillImg.get()) img->SetFillAmount(Fraction(cur, max));
}

void Gage::UpdateBar_Effect(float cur, float max) {
  if (engine::Image* img = EffectBarImg.get()) img->SetFillAmount(Fraction(cur, max));
}
