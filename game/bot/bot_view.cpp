/*
 * Finds widgets on the screen and taps them only where the tap would land. Tap asks Reach for a
 * point, Reach takes the rect's centre from ScreenCentre and raycasts there, and a clear point
 * goes to the hand as a queued gesture. Layout is brought up to date before positions are read.
 */
#include "game/bot/bot_view.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

engine::GameObject* BotView::ShownChild(engine::GameObject* parent, const std::string& path) {
  if (!parent || !parent->activeInHierarchy()) return nullptr;
  engine::Transform* t = parent->transform()->Find(path);
  engine::GameObject* go = t ? t->gameObject() : nullptr;
  return go && go->activeInHierarchy() ? go : nullptr;
}

std::optional<engine::Vec2> BotView::ScreenCentre(engine::GameObject* go) {
  if (!go) return std::nullopt;
  engine::EventSystem::Of(world_).LayoutAll();
  engine::RectTransform* rt = engine::RectTransform::Of(go);
  engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  if (!canvas) return std::nullopt;
  const engine::Rect r = rt->worldRect();
  engine::Vec2 screen;
  // The rect's middle is used because the transform's own position follows the pivot, which need
  // not be central.
  if (!canvas->WorldToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, &screen)) return std::nullopt;
  return screen;
}

std::optional<engine::Vec2> BotView::OnScreen(engine::GameObject* go) {
  if (!go) return std::nullopt;
  engine::EventSystem::Of(world_).LayoutAll();
  auto* rt = go->GetComponent<engine::RectTransform>();
  engine::Vec2 s;
  // Projects the object's own position, not its rect's middle, so the two can differ.
  if (!rt || !engine::RectTransformUtility::WorldToScreenPoint(rt, go->transform()->position(), &s)) return std::nullopt;
  return s;
}

std::optional<engine::Vec2> BotView::Reach(engine::GameObject* widget) {
  if (!widget || !widget->activeInHierarchy()) return std::nullopt;
  if (auto* b = widget->GetComponent<engine::Button>(); b && !b->IsInteractable()) return std::nullopt;
  const std::optional<engine::Vec2> p = ScreenCentre(widget);
  if (!p) return std::nullopt;
  engine::GameObject* top = engine::EventSystem::Of(world_).RaycastTop(*p);
  bool reaches = false;
  // Walks up from the topmost object, so a label inside a button still counts as reaching the
  // button.
  for (engine::Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == widget) reaches = true;
  if (!reaches) {
    const std::string what = widget->name + " under " + (top ? top->name : std::string("nothing"));
    // Each pair of widget and covering object is logged once, so retries stay quiet but a
    // different cover is reported again.
    if (reported_.insert(what).second)
      engine::LogWarn("bot: cannot tap {}: the point ({:.0f}, {:.0f}) reaches {}", widget->name, p->x, p->y,
                      top ? top->name : std::string("nothing"));
    return std::nullopt;
  }
  return p;
}

bool BotView::Tap(engine::GameObject* widget) {
  const std::optional<engine::Vec2> p = Reach(widget);
  // A hidden widget, a disabled button or a missing canvas also ends here, without a log line and
  // with nothing queued.
  if (!p) return false;
  hand_.Tap(*p);
  return true;
}
