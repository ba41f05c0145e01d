#pragma once
// The settings panel's language buttons: the one of the language in use is drawn as the tips'
// "show" button is (the bright plate, dark words), the other as a quiet button, each time the panel
// opens.
#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"

class LanguageMark : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> english, korean;
  void OnEnable() override;
};
