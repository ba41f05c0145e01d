#pragma once
// Gage: the progress bar of every HP bar, gauge and counter bar. A plain record owned by the
// behaviour that holds it; the holder shows and hides `Bar_object` and drives the values.
//
//   hpBar.Initialize(hp, hpMax);           // first drawing
//   hpBar.UpdateBar(hp, hpMax);            // fill and "cur / max"
//   effect = Gage::TrailStep(effect, hp);  // once a frame, by the holder's trailing routine
//   hpBar.UpdateBar_Effect(effect, hpMax);
//
// A bar whose maximum is 0 (or less, or not a number) shows empty, never a full or broken fill.
#include <string>

#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

struct Gage {
  engine::Handle<engine::GameObject> Bar_object;  // the whole bar
  engine::Handle<engine::Image> EffectBarImg;     // the trailing bar behind the fill (optional)
  engine::Handle<engine::Image> fillImg;          // the fill, drawn by fill amount
  engine::Handle<engine::Text> number;            // "cur / max" (optional)

  // Share of the gap the trailing bar closes each frame.
  static constexpr float kTrailFraction = 0.05f;

  // `number` shows cur and max truncated toward zero, joined by " / "; the fill shows cur / max.
  void UpdateBar(float cur, float max);
  void Initialize(float cur, float max) { UpdateBar(cur, max); }
  // The trailing bar's fill shows cur / max.
  void UpdateBar_Effect(float cur, float max);
  void Initialize_Effect(float cur, float max) { UpdateBar_Effect(cur, max); }

  // The fill amount a bar shows for cur of max, in [0, 1].
  static float Fraction(float cur, float max);
  // "cur / max" as the number text shows it.
  static std::string NumberText(float cur, float max);
  // One frame of the trailing bar: `effect` moves kTrailFraction of the way toward `target`.
  static float TrailStep(float effect, float target);
};
