/*
 * Blinks a target with two coroutines side by side: SwitchRoutine flips beWhiten_ on a timer, and
 * an image, sprite or text routine reads that flag at each step and nudges the alpha. OnEnable and
 * Start both go through Begin, which fills in defaults and replaces the running pair.
 */
#include "game/foundation/widgets/twinkle_scr.hpp"

#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

void TwinkleScr::OnEnable() { Begin(); }

void TwinkleScr::Start() { Begin(); }

engine::GameObject* TwinkleScr::target() const {
  engine::GameObject* t = TargetObject.get();
  return t ? t : gameObject();
}

void TwinkleScr::Begin() {
  // Text is assumed when no kind is chosen; if several are set, text wins over image and image
  // over sprite.
  if (!istext && !isSprite && !isImage) istext = true;
  if (!TargetObject) TargetObject = gameObject();
  if (period == 0) period = 1;
  // Without this stop, the call from Start would add a second pair to the one begun by OnEnable,
  // and the alpha would move at double speed.
  StopAllCoroutines();
  StartCoroutine(SwitchRoutine());
  if (istext) {
    StartCoroutine(TextRoutine());
  } else if (isImage) {
    StartCoroutine(ImageRoutine());
  } else {
    StartCoroutine(SpriteRoutine());
  }
}

engine::Routine TwinkleScr::SwitchRoutine() {
  co_await engine::WaitForSeconds(period);
  while (true) {
    if (!beWhiten_) {
      beWhiten_ = true;
      // The whitening half lasts 0.1 s longer: with a period of 1 the flag is on for 1.1 s and off
      // for 1 s.
      co_await engine::WaitForSeconds(0.1 + period);
    } else {
      beWhiten_ = false;
      co_await engine::WaitForSeconds(period);
    }
  }
}

namespace {
// One step of the image and sprite kinds.
void Drift(engine::Color& c, bool whiten) {
  // The bound is checked before the step, so alpha can pass it by at most one step and then holds
  // until the flag turns. An alpha of 1 is left alone here and sinks only while whitening.
  if (!whiten && c.a < TwinkleScr::colorMax) {
    c.a += TwinkleScr::kAlphaStep;
  } else if (whiten && c.a > TwinkleScr::colorMin) {
    c.a -= TwinkleScr::kAlphaStep;
  }
}
}  // namespace

engine::Routine TwinkleScr::ImageRoutine() {
  while (true) {
    // The component is looked up anew at each step, so a missing one skips that step without
    // ending the routine.
    if (auto* img = target()->GetComponent<engine::Image>()) Drift(img->color, beWhiten_);
    co_await engine::WaitForSeconds(kStepSeconds);
  }
}

engine::Routine TwinkleScr::SpriteRoutine() {
  while (true) {
    if (auto* sr = target()->GetComponent<engine::SpriteRenderer>()) Drift(sr->color, beWhiten_);
    co_await engine::WaitForSeconds(kStepSeconds);
  }
}

engine::Routine TwinkleScr::TextRoutine() {
  while (true) {
    engine::Color* c = nullptr;
    if (auto* t = target()->GetComponent<engine::Text>()) {
      c = &t->color;
    } else if (auto* tm = target()->GetComponent<engine::TextMesh>()) {
      c = &tm->color;
    }
    if (c) {
      // Text runs the opposite way to Drift: its alpha rises while whitening.
      c->a += beWhiten_ ? kAlphaStep : -kAlphaStep;
      if (c->a >= 1) {
        *c = StartColor;
      } else if (c->a <= 0) {
        *c = StartColor;
        // With StartColor's default alpha of 1 this gives 0, so the text stays clear until the
        // flag turns and it can rise.
        c->a -= 1;
      }
    }
    co_await engine::WaitForSeconds(kStepSeconds);
  }
}
