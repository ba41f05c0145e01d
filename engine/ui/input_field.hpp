#pragma once
// A one-line text entry. A press on it selects it and gives it focus; while focused it takes the
// text typed this frame (InputState::textThisFrame), Backspace removes the last character and
// Return ends the edit. A press elsewhere also ends the edit. The text is shown by textComponent,
// and the placeholder is shown while the text is empty.
#include <string>

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class InputField : public Selectable {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Fires onValueChanged when the text changes (after the character limit is applied).
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 private:
  void Apply(std::string value, bool notify);
  void ShowText();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
