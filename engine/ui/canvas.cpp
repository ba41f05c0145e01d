#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/effects.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_parts.hpp"

namespace engine {

namespace {
unsigned long long g_canvasSerial = 0;
constexpr Vec2 kScreenCentre{Canvas::kWidth / 2, Canvas::kHeight / 2};
}  // namespace

// ---------------------------------------------------------------- Affine

namespace ui_detail {

bool Affine::Invert(Affine* out) const {
  float dt = det();
  if (std::fabs(dt) < 1e-12f) return false;
  float ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
  *out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

Affine Affine::TRS(Vec2 t, float degrees, Vec2 s) {
  float r = degrees * kDeg2Rad;
  float co = std::cos(r), si = std::sin(r);
  return {co * s.x, si * s.x, -si * s.y, co * s.y, t.x, t.y};
}

Affine Affine::Of(const Transform* t) {
  if (!t) return {};
  Vec3 lp = t->localPosition();
  Vec3 ls = t->localScale();
  Affine local = TRS({lp.x, lp.y}, t->localRotation(), {ls.x, ls.y});
  return t->parent() ? Of(t->parent()) * local : local;
}

Rect Bounds(const Affine& m, Rect r) {
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
               m.Apply({r.x + r.width, r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Intersect(Rect a, Rect b, Rect* out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  bool any = x1 >= x0 && y1 >= y0;
  *out = any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{x0, y0, 0, 0};
  return any;
}

namespace {

struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clip = false;
  Rect clipRect;
};

struct WalkContext {
  std::vector<Item>* out;
  std::vector<const GameObject*> viewports;  // clipped by a ScrollRect above
};

void Walk(Transform* t, const Affine& parentMap, bool isRoot, WalkState st, WalkContext& ctx) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy() || go->destroyRequested()) return;
  auto* rt = FindRect(go);
  if (rt) rt->Sync();
  Affine m = parentMap;
  if (!isRoot) {
    Vec3 lp = t->localPosition();
    Vec3 ls = t->localScale();
    m = parentMap * Affine::TRS({lp.x, lp.y}, t->localRotation(), {ls.x, ls.y});
  }

  Parts scratch;
  const Parts& parts = PartsOf(go, scratch);
  bool clipper = false;
  bool hideOwnGraphic = false;
  for (CanvasGroup* g : parts.canvasGroups) {
    if (!g->isActiveAndEnabled()) continue;
    st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : (st.blocks && g->blocksRaycasts);
  }
  for (Selectable* s : parts.selectables)
    if (s->isActiveAndEnabled()) s->RefreshTint();
  for (ScrollRect* sr : parts.scrollRects)
    if (sr->isActiveAndEnabled())
      if (RectTransform* v = sr->viewRect()) ctx.viewports.push_back(v->gameObject());
  for (Mask* mk : parts.masks)
    if (mk->isActiveAndEnabled()) {
      clipper = true;
      hideOwnGraphic = !mk->showMaskGraphic;
    }
  for (Behaviour* m : parts.rectMasks)
    if (m->isActiveAndEnabled()) clipper = true;
  if (!ctx.viewports.empty() && std::find(ctx.viewports.begin(), ctx.viewports.end(), go) != ctx.viewports.end())
    clipper = true;

  for (Graphic* g : parts.graphics) {
    if (!g->isActiveAndEnabled()) continue;
    Item item;
    item.graphic = g;
    item.m = m;
    item.alpha = st.alpha;
    item.clip = st.clip;
    item.clipRect = st.clipRect;
    item.blocksRaycasts = st.blocks;
    item.visible = !hideOwnGraphic;
    ctx.out->push_back(item);
  }

  if (clipper && rt) {
    Rect b = Bounds(m, rt->rect());
    if (st.clip) {
      Intersect(st.clipRect, b, &st.clipRect);
    } else {
      st.clip = true;
      st.clipRect = b;
    }
  }
  // Children may be re-ordered by handlers later in the frame; walk a copy.
  std::vector<Transform*> children = t->children();
  for (Transform* c : children) Walk(c, m, false, st, ctx);
}

}  // namespace

void Collect(Canvas* canvas, const Affine& root, std::vector<Item>& out) {
  WalkContext ctx{&out, {}};
  Walk(canvas->transform(), root, true, WalkState{}, ctx);
}

}  // namespace ui_detail

// ---------------------------------------------------------------- Canvas

Canvas::Canvas() : serial_(++g_canvasSerial) {}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = ui_detail::FindCanvas(t->gameObject()); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* found = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = ui_detail::FindCanvas(t->gameObject()); c && c->enabled()) found = c;
  return found;
}

void Canvas::Awake() { Place(); }

void Canvas::OnEnable() {
  EventSystem::Of(world()).Register(this);
  Place();
}

void Canvas::OnDisable() {
  if (auto* es = world().GetSubsystem<EventSystem>()) es->Unregister(this);
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec2* out) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    *out = screen;
    return true;
  }
  EventSystem& es = EventSystem::Of(world());
  if (renderMode == RenderMode::WorldSpace && !es.hasCameraView()) return false;
  UICameraView v = es.cameraView();
  *out = v.center + (screen - kScreenCentre) * v.unitsPerPixel;
  return true;
}

bool Canvas::WorldToScreen(Vec2 w, Vec2* out) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    *out = w;
    return true;
  }
  EventSystem& es = EventSystem::Of(world());
  if (renderMode == RenderMode::WorldSpace && !es.hasCameraView()) return false;
  UICameraView v = es.cameraView();
  if (std::fabs(v.unitsPerPixel) < 1e-12f) return false;
  *out = kScreenCentre + (w - v.center) / v.unitsPerPixel;
  return true;
}

SortKey Canvas::sortKey() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return {kScreenLayerBase + sortingOrder, 0};
  return {sortingLayer, sortingOrder};
}

DrawSpace Canvas::drawSpace() const {
  return renderMode == RenderMode::ScreenSpaceOverlay ? DrawSpace::Screen : DrawSpace::World;
}

void Canvas::Prepare() {
  Place();
  LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform());
}

void Canvas::Place() {
  RectTransform* rt = rectTransform();
  if (isRootCanvas() && screenSpace()) {
    Vec2 pos = kScreenCentre;
    float scale = 1;
    if (renderMode == RenderMode::ScreenSpaceCamera) {
      UICameraView v = EventSystem::Of(world()).cameraView();
      pos = v.center;
      scale = v.unitsPerPixel;
    }
    Transform* t = transform();
    Vec3 cur = t->position();
    if (cur.x != pos.x || cur.y != pos.y) t->SetPosition({pos.x, pos.y, cur.z});
    if (t->rotation() != 0) t->SetRotation(0);
    Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3{1, 1, 1};
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 1.f : s; };
    Vec3 want{scale / safe(ps.x), scale / safe(ps.y), t->localScale().z};
    if (!(t->localScale() == want)) t->SetLocalScale(want);
    rt->SetDrivenByCanvas(this, {kWidth, kHeight});
  } else {
    rt->SetDrivenByCanvas(nullptr, {});
  }
}

void Canvas::Draw(DrawList& list) {
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  Prepare();
  std::vector<ui_detail::Item> items;
  ui_detail::Collect(this, ui_detail::Affine::Of(transform()), items);

  GraphicPaint p;
  p.list = &list;
  p.space = drawSpace();
  p.sort = sortKey();
  p.fontScale = p.space == DrawSpace::World ? 100.f : 1.f;
  p.depth = p.space == DrawSpace::World ? transform()->position().z : 0.f;
  for (const auto& item : items) {
    if (!item.visible) continue;
    const Graphic* g = item.graphic;
    Color base = g->PaintColor(item.alpha);
    if (base.a <= 0) continue;
    p.m = item.m;
    p.alpha = item.alpha;
    p.clip = item.clip;
    p.clipRect = item.clipRect;
    ui_detail::Parts scratch;
    for (Shadow* s : ui_detail::PartsOf(g->gameObject(), scratch).shadows) {
      if (!s->isActiveAndEnabled()) continue;
      Color ec = s->effectColor;
      ec.a *= s->useGraphicAlpha ? base.a : item.alpha;
      for (int i = 0; i < s->copyCount(); ++i) g->Paint(p, s->copyOffset(i), &ec);
    }
    g->Paint(p, {0, 0}, nullptr);
  }
}

void Canvas::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  Vec2 point;
  if (!ScreenToWorld(screen, &point)) return;
  std::vector<ui_detail::Item> items;
  ui_detail::Collect(this, ui_detail::Affine::Of(transform()), items);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !it->blocksRaycasts) continue;
    if (it->clip && !it->clipRect.Contains(point)) continue;
    ui_detail::Affine inv;
    if (!it->m.Invert(&inv)) continue;
    if (!g->Raycast(inv.Apply(point))) continue;
    RaycastResult r;
    r.gameObject = g->gameObject();
    r.graphic = g;
    r.canvas = this;
    r.screenPosition = screen;
    r.worldPosition = {point.x, point.y, g->transform()->position().z};
    r.sortingOrder = sortingOrder;
    out.push_back(r);
  }
}

}  // namespace engine
