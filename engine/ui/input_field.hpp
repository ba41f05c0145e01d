#pragma once
// A one-line text entry. A press on it selects it and gives it focus; while focused it takes the
// text typed this frame (InputState::textThisFrame) at the caret, Backspace removes the character
// before the caret, the Left and Right keys move the caret, Ctrl+V pastes the clipboard's text at
// the caret (line breaks and other control characters left out, the character limit kept) and
// Return ends the edit. A press elsewhere also ends the edit. The text is always well-formed UTF-8:
// bytes that form no character, typed, pasted or set by code, are left out. The text is shown by
// textComponent, and the placeholder is shown while the text is empty.
//
// While focused the caret shows where the next character goes: a thin bar in the text's colour,
// made under textComponent at the first Start (or the graphic set in `caret`), blinking every
// caretBlinkSeconds of real time and shown steadily for a moment after each edit or move.
#include <cstddef>
#include <string>

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine {

class InputField : public Selectable {
 public:
  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  Handle<Graphic> caret;  // made at Start when none is set
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  float caretWidth = 2;
  float caretBlinkSeconds = 0.5f;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Fires onValueChanged when the text changes (after the character limit is applied). The caret
  // goes to the end.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // The caret, in characters from the start of the text (0 to the text's length).
  int caretPosition() const;
  void SetCaretPosition(int characters);
  // Whether the caret is drawn this frame.
  bool caretVisible() const;
  // The caret's centre, in textComponent's local space (its pivot at 0, 0).
  Vec2 caretLocalPosition() const;
  // Inserts text at the caret as if typed or pasted (control characters left out).
  void Insert(const std::string& typed);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 private:
  void Apply(std::string value, bool notify);
  void ShowText();
  void PlaceCaret();
  void Touch();
  std::string text_;
  size_t caret_ = 0;  // byte offset, always at the start of a character
  double lastTouch_ = 0;
  bool focused_ = false;
};

}  // namespace engine
