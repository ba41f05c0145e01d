#pragma once
// The pooled text that shows damage numbers and short notices (battle pool key 3, lobby key 20).
// The caller switches it on, parents and places it and sets the text; its float animation moves it
// and, at its end, calls Active_False, which hands it back to its pool.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/text.hpp"

class FloatingText : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> text;
  // The outline drawn around `text` (damage numbers are black with a coloured rim), if any.
  engine::Handle<engine::Outline> outline;

  FloatingText();
  // The end of the float animation: switches the object off.
  void Active_False();

  // Where a text just given its words stands, so that texts that come close together are each read
  // on their own: its lowest edge `floor` world units up (above the fighter's HP bar, which it then
  // never covers), centred over `centreX`, or else beside or above the texts still shown in
  // `others`, on the screen. Every text rises at one speed, so two texts that do not touch when the
  // later one appears never touch. `unit` is world units per text pixel.
  struct Ground {
    float centreX = 0, floor = 0;
    float unit = 0.04f;
    // The screen's sides and top in world units (left > right: no screen to keep to).
    float left = 1, right = 0, top = 0;
  };
  void Settle(const Ground& ground, const std::vector<engine::Handle<engine::GameObject>>& others);
  // Its rectangle in world units while it shows (after Settle; empty before).
  engine::Rect Shown() const;

  // Drawn on top of its siblings while it shows.
  void OnEnable() override;
  // Stays off when its parent is switched off and on again, so it is free for its pool.
  void OnDisable() override;

 private:
  engine::Vec2 size_{};  // world units, set by Settle
};
