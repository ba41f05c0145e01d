#pragma once
// The rectangle of a UI object: anchors in its parent's rectangle, a pivot, a size and an anchored
// position.
//
// The object's Transform stays the one source of its pose: localPosition is the pivot's position in
// the parent's local space, measured from the parent's pivot (so transform()->position() of an
// object under a screen-space overlay canvas is its pivot in screen pixels). The RectTransform keeps
// localPosition.xy = anchor reference + anchoredPosition, where the anchor reference is the point
// of the parent's rectangle picked by the anchors (lerped by the pivot when they are apart). Code
// may move a UI object either way:
//   - SetAnchoredPosition / SetSizeDelta / SetAnchors / SetPivot write the Transform at once;
//   - transform()->SetLocalPosition / SetPosition / SetParent(p, true) are taken over the next time
//     the RectTransform is read: the new localPosition wins and anchoredPosition is derived from it;
//   - SetParent(p, false) (and Instantiate under a parent) keeps the anchored position, size and
//     anchors, and moves the Transform to match the new parent.
// A new object whose Transform was never moved starts at anchoredPosition (0, 0).
// When a parent's rectangle changes, its children keep their anchoredPosition and their Transforms
// are moved to match. z and rotation are the Transform's own; localScale is the Transform's scale.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_parts.hpp"

namespace engine {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Behaviour {
 public:
  enum class Edge { Left, Right, Top, Bottom };

  // The RectTransform of an object, added when it has none.
  static RectTransform* Of(GameObject* go);

  RectTransform();
  ~RectTransform() override;

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const;
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // Edges relative to the anchors: offsetMin is the lower-left corner, offsetMax the upper-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  Vec3 localScale() const { return transform()->localScale(); }
  void SetLocalScale(Vec3 s) { transform()->SetLocalScale(s); }

  // The rectangle in this object's own local space: its origin is the pivot.
  Rect rect() const;
  Vec2 size() const;
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent and places the rectangle `inset` from it with `size`.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;
  // Axis-aligned bounds of the world corners (screen pixels under an overlay canvas).
  Rect worldRect() const;

  // The RectTransform of the parent object, or null.
  RectTransform* parentRect() const;
  // The root canvas this object is drawn by, or null.
  Canvas* canvas() const;

  void Awake() override { Sync(); }

  // ---- used by the UI module
  // Brings the Transform and the anchored position into agreement (see the file comment).
  void Sync() const;
  // Sync for this object and every RectTransform below it; each rectangle is handed down to the
  // children instead of each child looking up its parent's.
  void SyncTree() const;
  // Counts changes to this rectangle's own values (anchors, pivot, size, anchored position, the
  // canvas driving it); a canvas compares it to skip a layout when nothing changed.
  unsigned long long layoutStamp() const { return stamp_; }
  // A canvas's layout pass notes the sizes it reads (its own and its children's, for groups and
  // fitters) and whether it changed one of them afterwards: when it did not, running the pass again
  // would change nothing.
  static void BeginLayoutPass();
  // True when the pass read a size and then changed it.
  static bool EndLayoutPass();
  void NoteSizeRead() const;
  // The anchored position as last brought into agreement (no Sync), for the layout check.
  Vec2 syncedAnchoredPosition() const { return anchored_; }
  // Tests only: changes the size as a change nobody marked would (the layout check must catch it).
  void SetSizeDeltaUnmarkedForTest(Vec2 v) { sizeDelta_ = v; }
  // Sets one axis in a single step (layout groups): anchors on that axis, size and position.
  void SetAxisLayout(int axis, float anchor, float size, float anchoredPos);
  // A root screen-space canvas fixes its own rectangle and places its Transform itself.
  void SetDrivenByCanvas(Canvas* c, Vec2 size);
  Canvas* drivingCanvas() const { return drivingCanvas_; }
  // The UI components of this object, sorted by kind.
  const ui_detail::Parts& parts() const {
    if (!parts_.Current(gameObject())) parts_.Sort(gameObject());
    return parts_;
  }

 private:
  Vec2 AnchorReference() const;
  Vec2 ParentSize() const;
  void Write(Vec2 ref) const;
  void Changed();
  void Mark() const;
  void SizeChanged() const;
  // Sync at a known anchor reference; SyncTree from a known parent rectangle.
  void SyncAt(Vec2 ref) const;
  void SyncTreeIn(const Rect* parentRect) const;

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchored_{};
  mutable Vec2 writtenRef_{};
  mutable Vec2 writtenLocal_{};
  mutable unsigned long long writtenVersion_ = ~0ull;
  Canvas* drivingCanvas_ = nullptr;
  Vec2 drivenSize_{};
  mutable ui_detail::Parts parts_;
  mutable unsigned long long stamp_ = 0;
  mutable unsigned long long sizeRead_ = 0;  // the layout pass that last read this size
};

// Conversions between screen points and UI rectangles.
struct RectTransformUtility {
  // The world point under a screen point, in the plane of the rectangle. False when the canvas
  // cannot map screen points (a world-space canvas with no camera view set, or no canvas).
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, Vec3* world);
  // The same point in the rectangle's local space (origin at the pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, Vec2* local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen);
  // The screen point of a world point of a UI object's canvas (identity for overlay canvases).
  static bool WorldToScreenPoint(const RectTransform* rect, Vec3 world, Vec2* screen);
};

}  // namespace engine
