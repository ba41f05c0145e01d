#include "game/foundation/floating_text.hpp"

FloatingText::FloatingText() { DefineMethod("Active_False", [this] { Active_False(); }); }

void FloatingText::Active_False() { gameObject()->SetActive(false); }

void FloatingText::OnEnable() { transform()->SetAsLastSibling(); }

void FloatingText::OnDisable() { gameObject()->SetActive(false); }
