/*
 * Keeps a rectangle's anchors, pivot, size and anchored position in step with its Transform's
 * local position. Sync compares the Transform's version with the one recorded by the last Write: a
 * moved Transform changes the anchored position, while a moved anchor reference changes the
 * Transform. Setters for these values take over pending moves first, then store the new value, and
 * pass changed rectangles down to child rectangles. Mark tells the canvas about changes, and a
 * pass counter detects sizes that were read and then altered during one layout pass.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"

namespace engine {

namespace {
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform::RectTransform() = default;

RectTransform::~RectTransform() {
  // Clears the object's shortcut only if it still points here, so another rectangle's entry is
  // left alone.
  if (GameObject* go = gameObject(); go && go->uiRect == this) go->uiRect = nullptr;
}

// A change of this rectangle's values feeds the layout and the drawing of its canvas: the
// Transform's tree version tells the canvas.
void RectTransform::Mark() const {
  ++stamp_;
  transform()->MarkTreeChanged();
}

namespace {
// Pass numbers start at 1 and keep rising, so a sizeRead_ of 0 or one left from an earlier pass
// never matches the running pass.
unsigned long long g_pass = 0, g_passes = 0;  // the pass running (0: none)
bool g_readThenChanged = false;
bool Stretched(Vec2 min, Vec2 max) { return min.x != max.x || min.y != max.y; }
}  // namespace

void RectTransform::BeginLayoutPass() {
  g_pass = ++g_passes;
  g_readThenChanged = false;
}

bool RectTransform::EndLayoutPass() {
  g_pass = 0;
  return g_readThenChanged;
}

void RectTransform::NoteSizeRead() const {
  if (g_pass) sizeRead_ = g_pass;
}

void RectTransform::SizeChanged() const {
  if (g_pass && sizeRead_ == g_pass) g_readThenChanged = true;
}

RectTransform* RectTransform::Of(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = ui_detail::FindRect(go)) return r;
  return go->AddComponent<RectTransform>();
}

// Looks at the direct parent only: a plain object in between makes this null, and the parent then
// counts as a zero rectangle at the origin.
RectTransform* RectTransform::parentRect() const {
  const Transform* p = transform()->parent();
  return p ? ui_detail::FindRect(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Walks on to the top without stopping at the first hit, so the outermost enabled canvas wins.
  for (Transform* t = transform(); t; t = t->parent())
    if (auto* c = ui_detail::FindCanvas(t->gameObject()); c && c->enabled()) found = c;
  return found;
}

Vec2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size() : Vec2{};
}

// The anchors' share of the parent plus sizeDelta_: with a parent 800 wide, anchors at 0.25 and
// 0.75 and a delta of -20, the width is 800 * 0.5 - 20 = 380. A driving canvas overrides this.
Vec2 RectTransform::size() const {
  if (drivingCanvas_) return drivenSize_;
  Vec2 ps = ParentSize();
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  Vec2 pv = drivingCanvas_ ? Vec2{0.5f, 0.5f} : pivot_;
  return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

// In the parent's local space, whose origin is the parent's pivot. For a parent 200 wide with a
// centred pivot, anchors 0 and 1 and an own pivot of 0.25, x is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference() const {
  RectTransform* p = parentRect();
  Rect pr = p ? p->rect() : Rect{};
  Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Write(Vec2 ref) const {
  Transform* t = transform();
  Vec3 lp = t->localPosition();
  Vec2 want = ref + anchored_;
  if (lp.x != want.x || lp.y != want.y) t->SetLocalPosition({want.x, want.y, lp.z});
  // Read after the position is set, so that this write is not taken for an outside move by the
  // next SyncAt.
  writtenVersion_ = t->version();
  writtenRef_ = ref;
  writtenLocal_ = want;
}

void RectTransform::Sync() const {
  if (drivingCanvas_) return;
  SyncAt(AnchorReference());
}

void RectTransform::SyncAt(Vec2 ref) const {
  const Transform* t = transform();
  // ~0 means never written, and version 0 an untouched Transform. Both together make the anchors
  // win over the Transform's default position.
  if (writtenVersion_ == ~0ull && t->version() == 0) {
    // A Transform nobody has placed yet: the rectangle starts at its anchors.
    anchored_ = {};
    Write(ref);
    return;
  }
  if (t->version() != writtenVersion_) {
    Vec3 lp = t->localPosition();
    // A new version alone does not prove a move, since rotation and scale may raise it too; x and
    // y must differ from the last written ones. With a reference of (50, 0), a local position set
    // to (80, 10) gives an anchored position of (30, 10).
    bool moved = writtenVersion_ == ~0ull || lp.x != writtenLocal_.x || lp.y != writtenLocal_.y;
    if (moved) {
      // Someone placed the Transform: its position wins.
      anchored_ = Vec2{lp.x, lp.y} - ref;
      Mark();
      writtenRef_ = ref;
      writtenLocal_ = {lp.x, lp.y};
      writtenVersion_ = t->version();
      return;
    }
    // Rotated, scaled or re-parented keeping the local position: the anchored position stays.
  }
  // Either the reference shifted, through the parent's rectangle or a new parent, or only the
  // version has to be recorded; Write handles both and keeps anchored_.
  if (!(ref == writtenRef_) || t->version() != writtenVersion_) Write(ref);
}

void RectTransform::SyncTree() const {
  const RectTransform* p = drivingCanvas_ ? nullptr : parentRect();
  if (p) {
    Rect pr = p->rect();
    SyncTreeIn(&pr);
  } else {
    SyncTreeIn(nullptr);
  }
}

void RectTransform::SyncTreeIn(const Rect* parent) const {
  // The same sums as size(), rect() and AnchorReference(), from the parent's rectangle handed down.
  Vec2 s;
  Vec2 pv;
  if (drivingCanvas_) {
    s = drivenSize_;
    pv = {0.5f, 0.5f};
  } else {
    // A size read earlier in this pass that follows the parent's may have changed with it.
    if (g_pass && sizeRead_ == g_pass && Stretched(anchorMin_, anchorMax_)) g_readThenChanged = true;
    Vec2 ps = parent ? Vec2{parent->width, parent->height} : Vec2{};
    s = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    pv = pivot_;
    Rect pr = parent ? *parent : Rect{};
    Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    SyncAt({pr.x + pr.width * a.x, pr.y + pr.height * a.y});
  }
  Rect mine{-pv.x * s.x, -pv.y * s.y, s.x, s.y};
  // The descent ends at a child without a RectTransform, which matches parentRect: rectangles
  // below such a child do not depend on this one.
  for (Transform* c : transform()->children())
    if (auto* r = ui_detail::FindRect(c->gameObject())) r->SyncTreeIn(&mine);
}

void RectTransform::Changed() {
  Rect mine = rect();
  for (Transform* c : transform()->children())
    if (auto* r = ui_detail::FindRect(c->gameObject())) r->SyncTreeIn(&mine);
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Must come before the anchors change, or a pending Transform move would be measured from the
  // new reference instead of the old one.
  Sync();
  Vec2 before = size();
  if (!(anchorMin_ == min) || !(anchorMax_ == max)) Mark();
  anchorMin_ = min;
  anchorMax_ = max;
  Write(AnchorReference());
  // Children depend on this rectangle's size and pivot, not on where it lies, so an unchanged size
  // leaves them nothing to update.
  if (!(size() == before)) {
    SizeChanged();
    Changed();
  }
}

// anchored_ is kept, so the rectangle shifts about its pivot point: at width 100, going from pivot
// x 0 to 1 changes its local span from 0..100 to -100..0. With anchors apart the reference moves
// as well.
void RectTransform::SetPivot(Vec2 v) {
  Sync();
  if (!(pivot_ == v)) Mark();
  pivot_ = v;
  Write(AnchorReference());
  Changed();  // the rectangle moved around the pivot
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  if (!(anchored_ == v)) Mark();
  anchored_ = v;
  Write(AnchorReference());
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  if (v == sizeDelta_) return;
  // No Write is needed here, because the anchor reference does not depend on this rectangle's own
  // size.
  sizeDelta_ = v;
  Mark();
  SizeChanged();
  Changed();
}

Vec2 RectTransform::offsetMin() const {
  Vec2 a = anchoredPosition();
  return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  Vec2 a = anchoredPosition();
  return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

// Moves the lower-left corner and leaves the upper-right in place. With anchored x 10, size delta
// 100 and pivot 0.5 the offsets are -40 and 60; setting -20 gives delta 20, size delta 80 and
// anchored x 20, so the upper offset is still 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 delta = v - offsetMin();
  Vec2 a = anchoredPosition();
  Vec2 sd = sizeDelta_;
  sizeDelta_ -= delta;
  Vec2 an{a.x + delta.x * (1 - pivot_.x), a.y + delta.y * (1 - pivot_.y)};
  if (!(sd == sizeDelta_) || !(an == anchored_)) Mark();
  if (!(sd == sizeDelta_)) SizeChanged();
  anchored_ = an;
  Write(AnchorReference());
  Changed();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 delta = v - offsetMax();
  Vec2 a = anchoredPosition();
  Vec2 sd = sizeDelta_;
  // The opposite of SetOffsetMin: growth is added to the size, and the pivot moves by its own
  // share of it, which keeps the lower-left corner fixed.
  sizeDelta_ += delta;
  Vec2 an{a.x + delta.x * pivot_.x, a.y + delta.y * pivot_.y};
  if (!(sd == sizeDelta_) || !(an == anchored_)) Mark();
  if (!(sd == sizeDelta_)) SizeChanged();
  anchored_ = an;
  Write(AnchorReference());
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  int i = static_cast<int>(axis);
  // The result depends on the parent's size, so that read is noted; a later change of it in the
  // same pass is then detected.
  if (RectTransform* p = parentRect()) p->NoteSizeRead();
  Vec2 ps = ParentSize();
  Vec2 sd = sizeDelta_;
  // Solves size() for the delta: a size of 300 in a parent 400 wide with anchors 0 and 1 needs 300
  // - 400 = -100.
  At(sd, i) = s - At(ps, i) * (At(anchorMax_, i) - At(anchorMin_, i));
  SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.f : 0.f;
  // Gives the pivot's distance from the edge, negative at the top and right because it points
  // inwards. Inset 10, size 40 and pivot 0.5 give 30 from the left and -30 from the top.
  float pos = end ? -inset - s * (1 - At(pivot_, axis)) : inset + s * At(pivot_, axis);
  SetAxisLayout(axis, anchor, s, pos);
}

// Stores the axis's values together, so the Transform is written once and the children are synced
// at most once; the other axis keeps its values.
void RectTransform::SetAxisLayout(int axis, float anchor, float s, float pos) {
  Sync();
  Vec2 before = size();
  if (At(anchorMin_, axis) != anchor || At(anchorMax_, axis) != anchor || At(sizeDelta_, axis) != s ||
      At(anchored_, axis) != pos)
    Mark();
  At(anchorMin_, axis) = anchor;
  At(anchorMax_, axis) = anchor;
  At(sizeDelta_, axis) = s;
  At(anchored_, axis) = pos;
  Write(AnchorReference());
  if (!(size() == before)) {
    SizeChanged();
    Changed();
  }
}

void RectTransform::SetDrivenByCanvas(Canvas* c, Vec2 s) {
  if (drivingCanvas_ == c && drivenSize_ == s) return;
  drivingCanvas_ = c;
  drivenSize_ = s;
  // The pivot stays centred after the canvas lets go, as passing null does not restore the earlier
  // one.
  if (c) pivot_ = {0.5f, 0.5f};
  Mark();
  SizeChanged();
  // Sync does nothing while a canvas drives the rectangle. Forgetting the last write makes the
  // first Sync after release adopt the position of a Transform that has been placed.
  writtenVersion_ = ~0ull;
  Changed();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
  Rect r = rect();
  out[0] = {r.x, r.y, 0};
  out[1] = {r.x, r.y + r.height, 0};
  out[2] = {r.x + r.width, r.y + r.height, 0};
  out[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  // The corners are turned into world space by the Transform, which may still lag behind a changed
  // anchor reference.
  Sync();
  GetLocalCorners(out);
  for (int i = 0; i < 4; ++i) out[i] = transform()->TransformPoint(out[i]);
}

// For a turned rectangle the bounds are larger than its size: a 100 by 100 square rotated by 45
// degrees about z at scale 1 gives about 141 by 141.
Rect RectTransform::worldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------- RectTransformUtility

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, Vec3* world) {
  if (!rect) return false;
  Canvas* c = rect->canvas();
  Vec2 w;
  if (!c || !c->ScreenToWorld(screen, &w)) return false;
  // The canvas maps x and y only, so z is taken from the rectangle's own Transform.
  if (world) *world = {w.x, w.y, rect->transform()->position().z};
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2* local) {
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, &w)) return false;
  // Needed before the inverse transform, or the point would be measured from an outdated pivot
  // position.
  rect->Sync();
  Vec3 l = rect->transform()->InverseTransformPoint(w);
  if (local) *local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen) {
  Vec2 l;
  // The conversion has to come first: l is filled only when it succeeds, and rect() is in the same
  // pivot-based space.
  return ScreenPointToLocalPointInRectangle(rect, screen, &l) && rect->rect().Contains(l);
}

bool RectTransformUtility::WorldToScreenPoint(const RectTransform* rect, Vec3 world, Vec2* screen) {
  Canvas* c = rect ? rect->canvas() : nullptr;
  return c && c->WorldToScreen({world.x, world.y}, screen);
}

}  // namespace engine
