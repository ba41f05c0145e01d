/*
 * Edits one line of UTF-8 text and keeps its display and caret in step with it. Text set by code
 * goes through Apply, and typed or pasted text through Insert; both clean it, apply the character
 * limit, store it with a new caret offset and call ShowText before they notify listeners. Update
 * reads the keys only while the field has focus. The caret is held as a byte offset on a character
 * boundary, so edits move it by whole characters, and PlaceCaret decides from focus and blink time
 * whether it shows.
 */
#include "engine/ui/input_field.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/input/clipboard.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t CountCharacters(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

// The byte offset of character `index` (the end when past it).
size_t OffsetOf(std::string_view s, size_t index) {
  // In "aéb" the é takes two bytes, so character 2 starts at offset 3.
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
    if (count == index) return i;
    ++count;
  }
  return s.size();
}

size_t PreviousCharacter(std::string_view s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && IsContinuation(static_cast<unsigned char>(s[at]))) --at;
  return at;
}

size_t NextCharacter(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && IsContinuation(static_cast<unsigned char>(s[at]))) ++at;
  return at;
}

// The first `limit` characters of a UTF-8 string.
std::string Limit(std::string s, int limit) {
  if (limit <= 0) return s;
  s.resize(OffsetOf(s, static_cast<size_t>(limit)));
  return s;
}

// The length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view s) {
  // Reads the first byte unchecked, so s must not be empty.
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) lo = 0xA0;  // overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) lo = 0x90;  // overlong
    if (lead == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // The length test comes first so that a cut-off sequence is refused before its second byte is
  // read. E0 80 80 fails here, as 80 is below lo = A0.
  if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (!IsContinuation(b(i))) return 0;
  return n;
}

// Only the well-formed characters of `s`: a byte that starts no well-formed sequence is left out.
std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    const size_t n = SequenceLength(s);
    if (n == 0) {
      // Skipping one byte rather than a guessed length keeps what follows: C3 41 loses C3 and
      // keeps the A.
      s.remove_prefix(1);
      continue;
    }
    out.append(s.substr(0, n));
    s.remove_prefix(n);
  }
  return out;
}

// Typed or pasted text: well-formed UTF-8 without control characters (line breaks, tabs, DEL).
std::string Printable(std::string_view s) {
  // Filtering byte by byte cannot split a character, since the bytes of multi-byte UTF-8 are all
  // 0x80 or above.
  std::string out;
  for (char c : ValidUtf8(s))
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

float HorizontalAnchor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    default: return 1;
  }
}

float VerticalAnchor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 1;
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    default: return 0;
  }
}

double Now() {
  World* w = World::current();
  return w ? w->unscaledTime() : 0;
}
}  // namespace

void InputField::SetText(const std::string& value) { Apply(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Apply(value, false); }

void InputField::Apply(std::string value, bool notify) {
  value = Limit(ValidUtf8(value), characterLimit);
  // The caret moves to the end even when the text turns out unchanged, which returns below without
  // an event.
  caret_ = value.size();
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
  PlaceCaret();
}

int InputField::caretPosition() const { return static_cast<int>(CountCharacters(std::string_view(text_).substr(0, caret_))); }

void InputField::SetCaretPosition(int characters) {
  caret_ = OffsetOf(text_, static_cast<size_t>(std::max(0, characters)));
  Touch();
}

void InputField::Touch() {
  lastTouch_ = Now();
  PlaceCaret();
}

bool InputField::caretVisible() const {
  if (!focused_ || !isActiveAndEnabled()) return false;
  if (caretBlinkSeconds <= 0) return true;
  const double since = Now() - lastTouch_;
  // Whole blink periods since the last touch, shown on even ones: at 0.5 s, 0.3 s gives 0 (shown)
  // and 0.7 s gives 1 (hidden).
  return static_cast<long long>(since / caretBlinkSeconds) % 2 == 0;
}

Vec2 InputField::caretLocalPosition() const {
  const Text* t = textComponent.get();
  if (!t) return {};
  const Rect r = t->rectTransform()->rect();
  const bool bold = t->fontStyle == FontStyle::Bold || t->fontStyle == FontStyle::BoldAndItalic;
  const auto size = static_cast<float>(t->fontSize);
  const float before = Text::Measure(std::string_view(text_).substr(0, caret_), size, bold, 0).x;
  const float whole = Text::Measure(text_, size, bold, 0).x;
  const float h = HorizontalAnchor(t->alignment), v = VerticalAnchor(t->alignment);
  // The line starts at the share of free width the alignment gives. With r.x = -50, width 100,
  // text 40 wide and centred, it starts at -50 + 60 * 0.5 = -20, and 10 units of text before the
  // caret put it at -10.
  float x = r.x + (r.width - whole) * h + before;
  // Text wider than the rectangle would carry the caret outside it, so it stops at the edge.
  x = std::clamp(x, r.x, r.x + r.width);
  const float lineHeight = size * 1.15f;
  float y = r.y + (r.height - lineHeight) * v + lineHeight / 2;
  return {x, y};
}

void InputField::PlaceCaret() {
  Graphic* g = caret.get();
  if (!g) return;
  const bool show = caretVisible();
  if (g->enabled() != show) g->SetEnabled(show);
  if (!show) return;
  RectTransform* rt = g->rectTransform();
  const Text* t = textComponent.get();
  rt->SetSizeDelta({caretWidth, t ? static_cast<float>(t->fontSize) * 1.15f : 20.f});
  rt->SetAnchoredPosition(caretLocalPosition());
  if (t) g->color = t->color;
}

void InputField::Start() {
  if (!caret.get()) {
    if (Text* t = textComponent.get()) {
      GameObject* go = GameObject::Create("Caret", t->transform());
      RectTransform* rt = RectTransform::Of(go);
      rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      auto* img = go->AddComponent<Image>();
      img->raycastTarget = false;
      img->color = t->color;
      caret = img;
    }
  }
  caret_ = std::min(caret_, text_.size());
  ShowText();
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  // Only a new focus moves the caret to the end; a repeated call, such as select after press,
  // leaves it in place.
  if (!focused_) caret_ = text_.size();
  focused_ = true;
  Touch();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a handler that calls this again returns at the check above and
  // the event is not raised twice.
  focused_ = false;
  PlaceCaret();
  onEndEdit.Invoke(text_);
}

void InputField::Insert(const std::string& typed) {
  std::string add = Printable(typed);
  if (add.empty()) return;
  if (characterLimit > 0) {
    // The min keeps the unsigned subtraction from wrapping when the text is already longer than
    // the limit. With a limit of 5 and "abc", room is 2, so "wxyz" is cut to "wx".
    const size_t room = static_cast<size_t>(characterLimit) - std::min(CountCharacters(text_), static_cast<size_t>(characterLimit));
    add.resize(OffsetOf(add, room));
    if (add.empty()) return;
  }
  text_.insert(caret_, add);
  caret_ += add.size();
  ShowText();
  Touch();
  onValueChanged.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const InputState& in = world().input();
  const bool control = in.GetKey(KeyCode::LeftControl);
  if (in.GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
    const size_t from = PreviousCharacter(text_, caret_);
    text_.erase(from, caret_ - from);
    caret_ = from;
    ShowText();
    Touch();
    onValueChanged.Invoke(text_);
  }
  if (in.GetKeyDown(KeyCode::LeftArrow)) {
    caret_ = PreviousCharacter(text_, caret_);
    Touch();
  }
  if (in.GetKeyDown(KeyCode::RightArrow)) {
    caret_ = NextCharacter(text_, caret_);
    Touch();
  }
  if (control && in.GetKeyDown(KeyCode::V)) Insert(Clipboard::Get());
  if (!control && !in.textThisFrame().empty()) Insert(in.textThisFrame());
  // Repeated each focused frame because the blink depends on time, not only on edits.
  PlaceCaret();
  // Last, so that text typed in the same frame is in the value onEndEdit receives.
  if (in.GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Focus is dropped directly, so this step raises no onEndEdit.
  focused_ = false;
  PlaceCaret();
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
