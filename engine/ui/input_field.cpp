#include "engine/ui/input_field.hpp"

#include "engine/input/input.hpp"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first `limit` characters of a UTF-8 string.
std::string Limit(std::string s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    if (count == limit) {
      s.resize(i);
      break;
    }
    ++count;
  }
  return s;
}

void PopCharacter(std::string& s) {
  while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
  if (!s.empty()) s.pop_back();
}
}  // namespace

void InputField::SetText(const std::string& value) { Apply(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Apply(value, false); }

void InputField::Apply(std::string value, bool notify) {
  value = Limit(std::move(value), characterLimit);
  if (value == text_) {
    ShowText();
    return;
  }
  text_ = std::move(value);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Start() { ShowText(); }

void InputField::ActivateInputField() {
  if (IsInteractable() && isActiveAndEnabled()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const InputState& in = world().input();
  std::string s = text_;
  if (in.GetKeyDown(KeyCode::Backspace)) PopCharacter(s);
  for (char c : in.textThisFrame())
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s += c;
  if (s != text_) Apply(s, true);
  if (in.GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  focused_ = false;
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

}  // namespace engine
