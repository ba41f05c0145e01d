/*
 * Lays out, draws and hit-tests a UI tree from its root canvas, skipping work whose inputs have
 * not changed. Draw calls Prepare, which places the canvas and then runs a layout pass or finds
 * the recorded inputs still match; CurrentGraphics then reuses or rebuilds a flat list that Draw
 * reads forwards and Raycast backwards. Changes are found in two ways: version counters on
 * Transforms, and plain fields copied into float vectors and compared bit by bit. A global epoch,
 * raised when canvases are enabled, disabled or destroyed, makes cached root answers stale.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"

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
// Incremented before use, so the first canvas gets serial 1.
unsigned long long g_canvasSerial = 0;
// Counts canvases enabled and disabled (and made and gone), which decides which canvases are roots.
unsigned long long g_canvasEpoch = 0;
constexpr Vec2 kScreenCentre{Canvas::kWidth / 2, Canvas::kHeight / 2};

bool g_layoutCheck = false;
// A function-local static is built on the first call, so installing a handler does not depend on
// the order of static initialisation.
std::function<void(const std::string&)>& CheckHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// Tells AppendInputs which type a Source's void pointer is cast back to: ContentSizeFitter,
// LayoutGroup or RectTransform, in this order.
enum SourceKind { kFitterSettings, kGroupSettings, kAskedSizes };

// Climbs from the object to the top and prepends names, which gives a path such as
// Canvas/Panel/Label.
std::string PathOf(const Transform* t) {
  std::string path;
  for (; t; t = t->parent()) path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
  return path;
}

// The sizes an object asks of a layout, as LayoutUtility reads them.
void AppendAskedSizes(const RectTransform* r, std::vector<float>& out) {
  // Enabled flags are stored beside the values, so switching a component off shows up even if its
  // sizes stay the same. A layout element adds eight floats, an override two.
  const ui_detail::Parts& parts = r->parts();
  for (const auto& [b, e] : parts.layoutElements)
    out.insert(out.end(), {b->enabled() ? 1.f : 0.f, e->LayoutMin(0), e->LayoutMin(1), e->LayoutPreferred(0),
                           e->LayoutPreferred(1), e->LayoutFlexible(0), e->LayoutFlexible(1),
                           static_cast<float>(e->LayoutPriority())});
  for (const LayoutElement* le : parts.layoutOverrides)
    out.insert(out.end(), {le->enabled() ? 1.f : 0.f, le->ignoreLayout ? 1.f : 0.f});
}

// Compares bits, not numbers: a NaN that stays put counts as equal and does not force a layout
// each time, while 0 against -0 counts as a change and merely costs an extra pass. The empty test
// keeps a possibly null data pointer away from memcmp.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}
}  // namespace

// ---------------------------------------------------------------- LayoutCheck

void LayoutCheck::SetEnabled(bool on) { g_layoutCheck = on; }
bool LayoutCheck::enabled() { return g_layoutCheck; }
void LayoutCheck::SetFailureHandler(std::function<void(const std::string&)> handler) {
  CheckHandler() = std::move(handler);
}

// ---------------------------------------------------------------- Affine

namespace ui_detail {

// Returns false and leaves the output untouched when the map is nearly flat, such as a scale of 0
// on one axis. Otherwise the translation is carried through the inverted matrix: scale 2 with tx
// 10 becomes scale 0.5 with tx -5, which takes 10 back to 0.
bool Affine::Invert(Affine* out) const {
  float dt = det();
  if (std::fabs(dt) < 1e-12f) return false;
  float ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
  *out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  return true;
}

// Scales first, then rotates, then moves: with scale 2 and 90 degrees, the point (1, 0) lands at t
// + (0, 2).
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
  // The parent's map stands on the left because the product applies its right side first: a point
  // passes through its own Transform, then those above it.
  return t->parent() ? Of(t->parent()) * local : local;
}

// Takes the extremes of the four mapped corners, so a rotated rectangle gets a larger upright box:
// a 10 by 10 square turned 45 degrees gives one about 14.1 wide.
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

// Rectangles that merely touch still count as meeting, with zero width or height. When they are
// apart the output is still written, as a rectangle of zero size, which Walk relies on because it
// ignores the result. The inputs are copies, so the output may overwrite one of them.
bool Intersect(Rect a, Rect b, Rect* out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  bool any = x1 >= x0 && y1 >= y0;
  *out = any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{x0, y0, 0, 0};
  return any;
}

namespace {

// Passed by value down the walk, so what one object changes reaches its descendants but not its
// siblings.
struct WalkState {
  float alpha = 1;
  bool blocks = true;
  bool clip = false;
  Rect clipRect;
};

// Shared by the whole walk. A viewport is noted when its ScrollRect is visited, so it is clipped
// only if the walk reaches it at or after that object.
struct WalkContext {
  Graphics* out;
  std::vector<const GameObject*> viewports;  // clipped by a ScrollRect above
};

void Walk(Transform* t, const Affine& parentMap, bool isRoot, WalkState st, WalkContext& ctx) {
  GameObject* go = t->gameObject();
  // Returning here drops the whole subtree, not just this object.
  if (!go->activeInHierarchy() || go->destroyRequested()) return;
  auto* rt = FindRect(go);
  // Must come before the local position is read below, since it can change the Transform.
  if (rt) rt->Sync();
  Affine m = parentMap;
  // The map passed in for the root already includes the canvas's own Transform; applying it again
  // would double its move and scale.
  if (!isRoot) {
    Vec3 lp = t->localPosition();
    Vec3 ls = t->localScale();
    m = parentMap * Affine::TRS({lp.x, lp.y}, t->localRotation(), {ls.x, ls.y});
  }

  std::optional<Parts> scratch;
  const Parts& parts = PartsOf(go, scratch);
  bool clipper = false;
  bool hideOwnGraphic = false;
  for (CanvasGroup* g : parts.canvasGroups) {
    if (!g->isActiveAndEnabled()) continue;
    ctx.out->groups.push_back(g);
    // Nested groups multiply: 0.5 under 0.5 gives 0.25. A group that ignores its parents starts
    // afresh with its own 0.5.
    st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : (st.blocks && g->blocksRaycasts);
  }
  for (Selectable* s : parts.selectables)
    if (s->isActiveAndEnabled()) ctx.out->selectables.push_back(s);
  for (ScrollRect* sr : parts.scrollRects)
    if (sr->isActiveAndEnabled()) {
      ctx.out->scrolls.push_back(sr);
      if (RectTransform* v = sr->viewRect()) ctx.viewports.push_back(v->gameObject());
    }
  for (Mask* mk : parts.masks)
    if (mk->isActiveAndEnabled()) {
      ctx.out->masks.push_back(mk);
      clipper = true;
      hideOwnGraphic = !mk->showMaskGraphic;
    }
  for (Behaviour* m : parts.rectMasks)
    if (m->isActiveAndEnabled()) clipper = true;
  if (!ctx.viewports.empty() && std::find(ctx.viewports.begin(), ctx.viewports.end(), go) != ctx.viewports.end())
    clipper = true;

  // Items copy the state before this object's own clip is added below, so a mask's graphic is
  // clipped by what is above it but not by itself.
  for (Graphic* g : parts.graphics) {
    if (!g->isActiveAndEnabled()) continue;
    Item item;
    item.graphic = g;
    item.m = m;
    item.alpha = st.alpha;
    item.clip = st.clip;
    item.clipRect = st.clipRect;
    item.blocksRaycasts = st.blocks;
    // A hidden mask graphic stays in the list: Draw passes over it, but Raycast does not look at
    // this flag and can still hit it.
    item.visible = !hideOwnGraphic;
    ctx.out->items.push_back(item);
  }

  // From here on the clip applies to the children. It is an upright box in draw space, so a
  // rotated mask clips to its bounds, and nested clips can only shrink.
  if (clipper && rt) {
    Rect b = Bounds(m, rt->rect());
    if (st.clip) {
      Intersect(st.clipRect, b, &st.clipRect);
    } else {
      st.clip = true;
      st.clipRect = b;
    }
  }
  // The walk calls no handler, so the list of children holds while it is walked.
  const std::vector<Transform*>& children = t->children();
  // Children follow their parent's graphic and later siblings follow earlier ones, so the last in
  // the hierarchy is drawn on top.
  for (size_t i = 0; i < children.size(); ++i) Walk(children[i], m, false, st, ctx);
}

}  // namespace

void Collect(Canvas* canvas, const Affine& root, Graphics& out) {
  out.items.clear();
  out.selectables.clear();
  out.groups.clear();
  out.masks.clear();
  out.scrolls.clear();
  WalkContext ctx{&out, {}};
  Walk(canvas->transform(), root, true, WalkState{}, ctx);
  // Stores the baseline that GraphicsHold compares with later readings of the same fields.
  out.Watch(out.watched, out.views);
}

// Reads just the objects the last walk recorded, so checking them needs no new walk. Values keep a
// fixed order, three floats for a group and one for a mask, which lets two readings be compared
// directly.
void Graphics::Watch(std::vector<float>& values, std::vector<const RectTransform*>& viewRects) const {
  values.clear();
  viewRects.clear();
  for (const CanvasGroup* g : groups)
    values.insert(values.end(), {g->alpha, g->ignoreParentGroups ? 1.f : 0.f, g->blocksRaycasts ? 1.f : 0.f});
  for (const Mask* m : masks) values.push_back(m->showMaskGraphic ? 1.f : 0.f);
  for (const ScrollRect* sr : scrolls) viewRects.push_back(sr->viewRect());
}

}  // namespace ui_detail

// ---------------------------------------------------------------- Canvas

Canvas::Canvas() : serial_(++g_canvasSerial), graphics_(std::make_unique<ui_detail::Graphics>()) {}
// Canvases below this one may become roots once it is gone.
Canvas::~Canvas() { ++g_canvasEpoch; }

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

bool Canvas::isRootCanvas() const {
  // Asked several times a frame of each canvas: the answer holds until a transform is re-parented
  // or a canvas is enabled or disabled.
  if (rootKnown_ && rootHierarchy_ == Transform::hierarchyCount() && rootEpoch_ == g_canvasEpoch) return isRoot_;
  bool root = true;
  // Disabled canvases above do not count; the climb stops at the first enabled one.
  for (Transform* t = transform()->parent(); t && root; t = t->parent())
    if (auto* c = ui_detail::FindCanvas(t->gameObject()); c && c->enabled()) root = false;
  rootKnown_ = true;
  rootHierarchy_ = Transform::hierarchyCount();
  rootEpoch_ = g_canvasEpoch;
  isRoot_ = root;
  return root;
}

// Keeps climbing past the first enabled canvas, so with several nested it returns the topmost, and
// itself when there is none above.
Canvas* Canvas::rootCanvas() {
  Canvas* found = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = ui_detail::FindCanvas(t->gameObject()); c && c->enabled()) found = c;
  return found;
}

void Canvas::Awake() { Place(); }

void Canvas::OnEnable() {
  // Raised before Place runs, because Place asks isRootCanvas, which would otherwise trust an
  // answer from the old epoch.
  ++g_canvasEpoch;
  settled_ = false;
  graphicsValid_ = false;
  EventSystem::Of(world()).Register(this);
  Place();
}

void Canvas::OnDisable() {
  ++g_canvasEpoch;
  settled_ = false;
  graphicsValid_ = false;
  // Uses the lookup that can yield null, so disabling does not depend on an event system being
  // there.
  if (auto* es = world().GetSubsystem<EventSystem>()) es->Unregister(this);
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec2* out) const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    *out = screen;
    return true;
  }
  EventSystem& es = EventSystem::Of(world());
  if (renderMode == RenderMode::WorldSpace && !es.hasCameraView()) return false;
  // With the centre at (0, 0) and 0.01 units per pixel, screen point (740, 360) is 100 pixels
  // right of the middle and maps to (1, 0).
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
  // A view with no scale cannot be inverted; without this test the division below would give
  // infinities or NaN.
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
  // Comes before the comparison so that a move or resize made here is taken into account by
  // Unchanged.
  Place();
  if (settled_ && Unchanged()) {
    ++skipped_;
    if (g_layoutCheck) Verify();
    return;
  }
  RunLayoutPass();
}

void Canvas::RunLayoutPass() {
  // Snapshot of the rects before the pass, needed afterwards to tell whether a pass that read
  // stale sizes really moved something.
  before_.clear();
  AppendRects(transform(), before_);
  controllers_.clear();
  // The begin and end calls must bracket RunLayout: the end call reports whether a size was
  // changed after it had been read.
  RectTransform::BeginLayoutPass();
  ui_detail::RunLayout(rectTransform(), &controllers_);
  bool readThenChanged = RectTransform::EndLayoutPass();
  // Layout rests after a pass that read no size it changed afterwards (each step saw the sizes it
  // leaves), or that left every rect as it found it: until something feeding it changes, another
  // pass would change nothing. Otherwise the pass runs again next time.
  settled_ = !readThenChanged;
  if (readThenChanged) {
    scratch_.clear();
    AppendRects(transform(), scratch_);
    settled_ = SameBits(scratch_, before_);
  }
  ++passes_;
  // Taken after the pass, so the pass's own changes belong to the baseline and do not look like
  // new input next time.
  Record();
}

void Canvas::AppendRects(const Transform* t, std::vector<float>& out) const {
  if (const RectTransform* r = ui_detail::FindRect(t->gameObject())) {
    // Adds thirteen floats for a rect. Objects without one add nothing, but their children are
    // still visited.
    Vec2 a = r->anchorMin(), b = r->anchorMax(), p = r->pivot(), s = r->sizeDelta(), d = r->syncedAnchoredPosition();
    Vec3 l = t->localPosition();
    out.insert(out.end(), {a.x, a.y, b.x, b.y, p.x, p.y, s.x, s.y, d.x, d.y, l.x, l.y, l.z});
  }
  for (const Transform* c : t->children()) AppendRects(c, out);
}

// ---- what fed the last layout

void Canvas::AppendInputs(std::vector<float>& out) const {
  for (const Source& s : sources_) {
    switch (s.kind) {
      case kFitterSettings: {
        auto* f = static_cast<const ContentSizeFitter*>(s.what);
        out.insert(out.end(), {static_cast<float>(f->horizontalFit), static_cast<float>(f->verticalFit)});
        break;
      }
      case kGroupSettings:
        static_cast<const LayoutGroup*>(s.what)->AppendSettings(out);
        break;
      default:
        AppendAskedSizes(static_cast<const RectTransform*>(s.what), out);
        break;
    }
  }
}

void Canvas::Record() {
  layoutTree_ = transform()->treeVersion();
  sources_.clear();
  for (Behaviour* b : controllers_) {
    // The pointer is stored as the derived type because AppendInputs casts the void pointer back
    // to exactly that type; storing the Behaviour pointer could give a wrong address.
    if (auto* f = dynamic_cast<ContentSizeFitter*>(b)) {
      sources_.push_back({kFitterSettings, f});
      // A fitter depends on what its own object asks for, while a group, below, depends on what
      // its direct children ask for.
      if (const RectTransform* r = ui_detail::FindRect(f->gameObject())) sources_.push_back({kAskedSizes, r});
    } else if (auto* g = dynamic_cast<LayoutGroup*>(b)) {
      sources_.push_back({kGroupSettings, g});
      for (const Transform* c : g->transform()->children()) {
        const GameObject* go = c->gameObject();
        // Skipped children need no source: activating one changes the tree version, which
        // Unchanged checks.
        if (!go->activeInHierarchy() || go->destroyRequested()) continue;
        if (const RectTransform* r = ui_detail::FindRect(go)) sources_.push_back({kAskedSizes, r});
      }
    }
  }
  inputs_.clear();
  AppendInputs(inputs_);
  RectTransform* rt = rectTransform();
  // A canvas driven by a canvas has its size set for it, so the rectangle above does not feed its
  // layout.
  aboveRect_ = rt->drivingCanvas() ? nullptr : rt->parentRect();
  above_ = aboveRect_ ? aboveRect_->rect() : Rect{};
  measureEpoch_ = Text::measureEpoch();
}

// The tree version has to match before AppendInputs runs, because the sources are bare pointers
// that may no longer be valid after a change in the tree.
bool Canvas::Unchanged() {
  if (measureEpoch_ != Text::measureEpoch()) return false;
  RectTransform* rt = rectTransform();
  const RectTransform* above = rt->drivingCanvas() ? nullptr : rt->parentRect();
  // The remembered pointer is compared but not read here, as its object may be gone; the size is
  // taken through the fresh one.
  if (above != aboveRect_) return false;
  if (above) {
    Rect r = above->rect();
    if (std::memcmp(&r, &above_, sizeof(Rect)) != 0) return false;
  }
  // Every change under the canvas that feeds a layout (moves, children, activation, components,
  // rectangles) counts in its Transform's tree version.
  if (transform()->treeVersion() != layoutTree_) return false;
  // The tree is as it was, so every recorded source still exists; their settings and the sizes they
  // ask for are plain fields, compared here.
  scratch_.clear();
  AppendInputs(scratch_);
  return SameBits(scratch_, inputs_);
}

// ---- the layout check

void Canvas::Verify() {
  // Holds the state each active rect had after the skipped layout, to compare with the result of a
  // full one.
  struct Seen {
    RectTransform* rect;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec3 local;
  };
  std::vector<Seen> seen;
  std::vector<const Transform*> stack{transform()};
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (!t->gameObject()->activeInHierarchy()) continue;  // brought up to date when it is active again
    if (RectTransform* r = ui_detail::FindRect(t->gameObject()))
      seen.push_back({r, r->anchorMin(), r->anchorMax(), r->pivot(), r->sizeDelta(), r->syncedAnchoredPosition(),
                      t->localPosition()});
    // Pushed in reverse so that they are popped in hierarchy order, which makes the reported
    // difference the first one in that order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
  controllers_.clear();
  // Runs without the begin and end calls and leaves passes_ alone, so the check does not show up
  // in the counters.
  ui_detail::RunLayout(rectTransform(), &controllers_);
  // Looser than SameBits: 0 equals -0 and any NaN equals any other, so a difference in bits alone
  // is not reported.
  auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  auto same2 = [&](Vec2 a, Vec2 b) { return same(a.x, b.x) && same(a.y, b.y); };
  auto same3 = [&](Vec3 a, Vec3 b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); };
  auto v2 = [](Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; };
  auto v3 = [](Vec3 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")"; };
  std::string failure;
  for (const Seen& s : seen) {
    const RectTransform* r = s.rect;
    std::string what;
    if (!same2(r->anchorMin(), s.anchorMin)) what = "anchorMin " + v2(s.anchorMin) + " -> " + v2(r->anchorMin());
    else if (!same2(r->anchorMax(), s.anchorMax)) what = "anchorMax " + v2(s.anchorMax) + " -> " + v2(r->anchorMax());
    else if (!same2(r->pivot(), s.pivot)) what = "pivot " + v2(s.pivot) + " -> " + v2(r->pivot());
    else if (!same2(r->sizeDelta(), s.sizeDelta)) what = "sizeDelta " + v2(s.sizeDelta) + " -> " + v2(r->sizeDelta());
    else if (!same2(r->syncedAnchoredPosition(), s.anchored))
      what = "anchoredPosition " + v2(s.anchored) + " -> " + v2(r->syncedAnchoredPosition());
    else if (!same3(r->transform()->localPosition(), s.local))
      what = "localPosition " + v3(s.local) + " -> " + v3(r->transform()->localPosition());
    if (what.empty()) continue;
    failure = "layout check: canvas '" + gameObject()->name + "' skipped a layout, but a full layout changes '" +
              PathOf(r->transform()) + "': " + what;
    break;
  }
  // The full layout may have moved rects and put them back (a grid places its cells on each
  // axis in turn), which counts as a change of their Transforms: take the stamps again.
  Record();
  if (failure.empty()) return;
  // Matters when a handler returns instead of aborting: the next Prepare then runs a real pass.
  settled_ = false;
  if (CheckHandler()) {
    CheckHandler()(failure);
    return;
  }
  LogError("{}", failure);
  std::abort();
}

void Canvas::Place() {
  RectTransform* rt = rectTransform();
  // Nested and world-space canvases take the other branch, which gives up control of their
  // rectangle and leaves their Transform alone.
  if (isRootCanvas() && screenSpace()) {
    Vec2 pos = kScreenCentre;
    float scale = 1;
    if (renderMode == RenderMode::ScreenSpaceCamera) {
      UICameraView v = EventSystem::Of(world()).cameraView();
      pos = v.center;
      scale = v.unitsPerPixel;
    }
    Transform* t = transform();
    // A canvas at the root of the scene that nobody moved since it placed itself is where it
    // would place itself again (its pose reads no other Transform).
    if (!t->parent() && placedVersion_ == t->version() && placedPos_ == pos && placedScale_ == scale &&
        rt->drivingCanvas() == this)
      return;
    Vec3 cur = t->position();
    // Written only on a difference, so a canvas already in place is left untouched. Its own z is
    // kept.
    if (cur.x != pos.x || cur.y != pos.y) t->SetPosition({pos.x, pos.y, cur.z});
    if (t->rotation() != 0) t->SetRotation(0);
    // The scale is wanted in world terms, so the parent's is divided out: an overlay under a
    // parent scaled by 2 gets a local scale of 0.5.
    Vec3 ps = t->parent() ? t->parent()->lossyScale() : Vec3{1, 1, 1};
    // A parent flattened to zero cannot be compensated; dividing by 1 instead avoids an infinite
    // scale.
    auto safe = [](float s) { return std::fabs(s) < 1e-12f ? 1.f : s; };
    Vec3 want{scale / safe(ps.x), scale / safe(ps.y), t->localScale().z};
    if (!(t->localScale() == want)) t->SetLocalScale(want);
    rt->SetDrivenByCanvas(this, {kWidth, kHeight});
    // Read after all the writes above; an earlier reading would not match on the next call and the
    // shortcut would be missed.
    placedVersion_ = t->version();
    placedPos_ = pos;
    placedScale_ = scale;
  } else {
    // Clears the remembered version so that the shortcut is not taken on old data if the canvas
    // becomes a root screen canvas again.
    placedVersion_ = ~0ull;
    rt->SetDrivenByCanvas(nullptr, {});
  }
}

// The tree version is tested first because Watch reads through pointers kept from the last walk,
// which a changed tree may have made invalid.
bool Canvas::GraphicsHold() {
  if (!graphicsValid_ || transform()->treeVersion() != graphicsTree_) return false;
  graphics_->Watch(watchScratch_, viewScratch_);
  return SameBits(watchScratch_, graphics_->watched) && viewScratch_ == graphics_->views;
}

bool Canvas::ChainHolds() const {
  // The map of the canvas's own space reads its Transform and those above it.
  size_t i = 0;
  for (const Transform* t = transform(); t; t = t->parent(), ++i)
    if (i >= chain_.size() || chain_[i].transform != t || chain_[i].version != t->version()) return false;
  // Links left over mean the chain has become shorter, as when an ancestor was detached from its
  // own parent.
  return i == chain_.size();
}

const ui_detail::Graphics& Canvas::CurrentGraphics() {
  // There are three outcomes: nothing moved and the list is returned at once; something above
  // moved but the map came out the same, so the list is kept; or the tree is walked again.
  const bool structure = GraphicsHold();
  if (structure && ChainHolds()) {
    Rect rect = rectTransform()->rect();
    if (std::memcmp(&rect, &graphicsRect_, sizeof rect) == 0) return *graphics_;
  }
  ui_detail::Affine root = ui_detail::Affine::Of(transform());
  Rect rect = rectTransform()->rect();
  // Read before Collect, so a change made by the walk itself shows up as a difference afterwards.
  const unsigned long long tree = transform()->treeVersion();
  // Refreshed even when the list is kept below, so the next call can take the quick way out. An
  // ancestor moved in z alone, for example, leaves this 2D map as it was.
  chain_.clear();
  for (const Transform* t = transform(); t; t = t->parent()) chain_.push_back({t, t->version()});
  if (structure && std::memcmp(&root, graphicsRoot_, sizeof graphicsRoot_) == 0 &&
      std::memcmp(&rect, &graphicsRect_, sizeof rect) == 0)
    return *graphics_;
  ui_detail::Collect(this, root, *graphics_);
  ++walks_;
  // The walk brings rectangles into agreement with their Transforms; when that changed something the
  // list may be behind it, and the next use walks again.
  graphicsValid_ = transform()->treeVersion() == tree;
  graphicsTree_ = tree;
  static_assert(sizeof root == sizeof graphicsRoot_);
  std::memcpy(graphicsRoot_, &root, sizeof root);
  graphicsRect_ = rect;
  return *graphics_;
}

void Canvas::Draw(DrawList& list) {
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  // Layout has to finish before the list is fetched, since the items hold maps and clips computed
  // from the rects.
  Prepare();
  const ui_detail::Graphics& graphics = CurrentGraphics();
  // Widgets tint their graphic by their state, which code changes through plain fields
  // (interactable, the groups above); the tint is taken as it stands when it is drawn.
  for (Selectable* s : graphics.selectables)
    if (s->isActiveAndEnabled()) s->RefreshTint();
  const std::vector<ui_detail::Item>& items = graphics.items;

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
    // Skips the shadows too, so a fully transparent graphic leaves nothing behind.
    if (base.a <= 0) continue;
    p.m = item.m;
    p.alpha = item.alpha;
    p.clip = item.clip;
    p.clipRect = item.clipRect;
    std::optional<ui_detail::Parts> scratch;
    for (Shadow* s : ui_detail::PartsOf(g->gameObject(), scratch).shadows) {
      if (!s->isActiveAndEnabled()) continue;
      Color ec = s->effectColor;
      // With an effect alpha of 0.5 and a graphic painted at 0.5, the copy gets 0.25. Without
      // useGraphicAlpha only the alpha of the groups is applied.
      ec.a *= s->useGraphicAlpha ? base.a : item.alpha;
      p.contrastRim = s->contrastRim;
      for (int i = 0; i < s->copyCount(); ++i) g->Paint(p, s->copyOffset(i), &ec);
      // The same paint object serves the graphic itself and all later items, so the flag must not
      // leak out of the shadow loop.
      p.contrastRim = false;
    }
    g->Paint(p, {0, 0}, nullptr);
  }
}

void Canvas::Raycast(Vec2 screen, std::vector<RaycastResult>& out) {
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  Vec2 point;
  // A canvas whose graphics all let hits through (a fighter's bar) has nothing to hit, wherever
  // it has moved.
  if (GraphicsHold() && std::none_of(graphics_->items.begin(), graphics_->items.end(), [](const ui_detail::Item& it) {
        return it.graphic->raycastTarget && it.blocksRaycasts;
      }))
    return;
  if (!ScreenToWorld(screen, &point)) return;
  const std::vector<ui_detail::Item>& items = CurrentGraphics().items;
  // Backwards through the drawing order, so the topmost graphic is appended first. No layout is
  // run here; rects are used as they stand.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->raycastTarget || !it->blocksRaycasts) continue;
    // Clips are kept in draw space, so the point is tested before it is mapped into the graphic's
    // own space.
    if (it->clip && !it->clipRect.Contains(point)) continue;
    ui_detail::Affine inv;
    // A graphic scaled to nothing has no inverse and cannot be hit.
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
