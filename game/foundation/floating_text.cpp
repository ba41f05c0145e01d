#include "game/foundation/floating_text.hpp"

#include <algorithm>
#include <cmath>

FloatingText::FloatingText() { DefineMethod("Active_False", [this] { Active_False(); }); }

void FloatingText::Active_False() { gameObject()->SetActive(false); }

void FloatingText::OnEnable() {
  size_ = {};
  transform()->SetAsLastSibling();
}

void FloatingText::OnDisable() { gameObject()->SetActive(false); }

namespace {

// Room between two texts and above the bar, in text pixels: the outline's width and a little air.
constexpr float kGap = 4;
// Places tried: the middle, then columns to either side, in rows upwards.
constexpr int kRows = 4;
constexpr int kColumns[] = {0, 1, -1, 2, -2};

bool Touch(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

engine::Rect FloatingText::Shown() const {
  if (size_.x <= 0 || !text) return {};
  // The words rise inside the text object: their place is the text's own.
  const engine::Vec3 c = text->transform()->position();
  return {c.x - size_.x / 2, c.y - size_.y / 2, size_.x, size_.y};
}

void FloatingText::Settle(const Ground& g, const std::vector<engine::Handle<engine::GameObject>>& others) {
  if (!text) return;
  const float pad = kGap * g.unit;
  const engine::Vec2 words = engine::Text::Measure(engine::Text::StripTags(text->text), static_cast<float>(text->fontSize), false, 0);
  size_ = {words.x * g.unit + pad, words.y * g.unit + pad};

  // The texts shown now, and how far the words of this one stand from its object (it may not rise yet).
  std::vector<engine::Rect> taken;
  for (const auto& h : others) {
    engine::GameObject* go = h.get();
    if (!go || go == gameObject() || !go->activeInHierarchy()) continue;
    auto* other = go->GetComponent<FloatingText>();
    if (!other) continue;
    const engine::Rect r = other->Shown();
    if (r.width > 0) taken.push_back(r);
  }
  const engine::Vec3 self = transform()->position();
  const engine::Vec3 words0 = text->transform()->position();
  const engine::Vec2 rise{words0.x - self.x, words0.y - self.y};

  float widest = size_.x;
  for (const engine::Rect& r : taken) widest = std::max(widest, r.width);
  const bool screen = g.left < g.right;
  auto place = [&](int row, int column) {
    engine::Vec2 c{g.centreX + static_cast<float>(column) * widest, g.floor + size_.y / 2 + static_cast<float>(row) * size_.y};
    const float half = size_.x / 2 + pad;
    if (screen) c.x = std::clamp(c.x, g.left + half, std::max(g.left + half, g.right - half));
    return engine::Rect{c.x - size_.x / 2, c.y - size_.y / 2, size_.x, size_.y};
  };
  engine::Rect best = place(0, 0);
  bool found = false;
  for (int row = 0; row < kRows && !found; ++row) {
    for (int column : kColumns) {
      const engine::Rect r = place(row, column);
      if (screen && r.y + r.height > g.top) continue;
      if (std::none_of(taken.begin(), taken.end(), [&](const engine::Rect& t) { return Touch(r, t); })) {
        best = r;
        found = true;
        break;
      }
    }
  }
  // The object stands so that its words, where they are now, fill the chosen place.
  const engine::Vec2 centre{best.x + best.width / 2, best.y + best.height / 2};
  transform()->SetPosition({centre.x - rise.x, centre.y - rise.y, self.z});
}
