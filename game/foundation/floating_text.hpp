#pragma once
// The pooled text that shows damage numbers and short notices (battle pool key 3, lobby key 20).
// The caller switches it on, parents and places it and sets the text; its float animation moves it
// and, at its end, calls Active_False, which hands it back to its pool.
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

  // Drawn on top of its siblings while it shows.
  void OnEnable() override;
  // Stays off when its parent is switched off and on again, so it is free for its pool.
  void OnDisable() override;
};
