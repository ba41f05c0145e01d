#pragma once
// Canvases: the roots of UI trees. A root canvas draws its whole subtree (hierarchy order, parents
// before children, shadows and outlines before their graphic) and answers hit tests for it.
//
// Render modes:
//   ScreenSpaceOverlay  the canvas is the fixed 1280x720 screen; its Transform sits at (640, 360)
//                       with scale 1, so UI world positions are screen pixels. Drawn in screen
//                       space with SortKey{1000 + sortingOrder, 0}: above everything in the world.
//   ScreenSpaceCamera   laid out like the overlay (1280x720 canvas pixels) but placed in the world
//                       in front of the camera: its Transform takes the camera's centre and a scale
//                       of world units per screen pixel (EventSystem::cameraView), so positions of
//                       its objects are world positions. Drawn in world space with
//                       SortKey{sortingLayer, sortingOrder}; hit-tested in screen pixels.
//   WorldSpace          a rectangle of its own size at its world position (HP bars on fighters).
//                       Drawn in world space with SortKey{sortingLayer, sortingOrder}. It takes
//                       pointer hits only when there is a camera view (see EventSystem).
// Camera and world-space canvases draw at the depth of the canvas's z (one depth for the whole
// canvas, so its own hierarchy order holds).
// Nested canvases are plain containers: the root canvas above draws them.
//
// Layout: a root canvas is laid out (before the pointer events, after Update, before it draws and
// whenever EventSystem::LayoutAll asks) only when something that feeds its layout changed since its
// last layout, or when that layout changed a size after reading it (so that running it again could
// move something); otherwise the layout is skipped and every rectangle stays as the last layout
// left it. What feeds it: the rect transforms and the Transforms of its active objects (a move by
// code, an animator or a routine), the children of each and their order, activation and enabled
// flags, the components of each object, the settings of layout groups and size fitters, the sizes
// the children of groups and fitted objects ask for (texts, images, layout elements), the rectangle
// above the canvas, the camera and the text metrics. Objects under an inactive one are brought up
// to date by the first layout after they are active again (or when their rectangle is read, as
// always). The layout check (LayoutCheck, on in the tests) lays out in full after every skipped
// layout and fails at the first rectangle that differs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectTransform;
class ScrollRect;
class Selectable;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// An orthographic camera as the UI sees it: world = center + (screen - (640, 360)) * unitsPerPixel.
struct UICameraView {
  Vec2 center{640, 360};
  float unitsPerPixel = 1;
};

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vec2 screenPosition;
  Vec3 worldPosition;
  int sortingOrder = 0;
  bool isValid() const { return gameObject != nullptr; }
};

namespace ui_detail {
struct Graphics;
}

class Canvas final : public Behaviour, public Drawable {
 public:
  static constexpr float kWidth = 1280;
  static constexpr float kHeight = 720;
  static constexpr int kScreenLayerBase = 1000;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  int sortingLayer = 0;  // sorting layer index, for camera and world canvases

  RectTransform* rectTransform() const;
  // False for a canvas under another enabled canvas.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Creation order, used to break ties between canvases of the same sort.
  unsigned long long serial() const { return serial_; }
  bool screenSpace() const { return renderMode != RenderMode::WorldSpace; }

  // Screen point <-> world point of this canvas's objects. False when it cannot map.
  bool ScreenToWorld(Vec2 screen, Vec2* world) const;
  bool WorldToScreen(Vec2 world, Vec2* screen) const;

  void Draw(DrawList& list) override;
  // Appends the graphics under a screen point that take pointer hits, topmost first.
  void Raycast(Vec2 screen, std::vector<RaycastResult>& out);
  // Places a root screen-space canvas (its Transform and rectangle); done when it wakes, is
  // enabled and before each layout pass, so a change of renderMode takes effect by then.
  void Place();
  // Place, then lay out the tree when something feeding its layout changed (see the file comment).
  void Prepare();
  // Layout passes run and skipped by Prepare since the canvas was made (the check's own passes are
  // not counted).
  long long layoutPasses() const { return passes_; }
  long long layoutsSkipped() const { return skipped_; }

  // Walks of the tree that built the list of graphics (for drawing and hit tests) since the canvas
  // was made; the list is kept while nothing under the canvas changed.
  long long graphicWalks() const { return walks_; }

  Canvas();
  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  SortKey sortKey() const;
  DrawSpace drawSpace() const;
  void RunLayoutPass();
  void Record();
  bool Unchanged();
  void AppendInputs(std::vector<float>& out) const;
  void AppendRects(const Transform* t, std::vector<float>& out) const;
  void Verify();
  // The list of graphics, walked again when something under the canvas changed since it was made.
  const ui_detail::Graphics& CurrentGraphics();
  // Whether the list still holds but for the map of the canvas's space and its rectangle.
  bool GraphicsHold();
  // Whether the Transforms from the canvas up are as they were when the list was checked last.
  bool ChainHolds() const;
  unsigned long long serial_;
  mutable bool rootKnown_ = false, isRoot_ = true;
  mutable unsigned long long rootHierarchy_ = 0, rootEpoch_ = 0;
  // Where Place last put a root screen canvas, and its Transform's version after that.
  unsigned long long placedVersion_ = ~0ull;
  Vec2 placedPos_;
  float placedScale_ = 0;
  bool settled_ = false;  // the last layout moved nothing, so running it again would move nothing
  long long passes_ = 0, skipped_ = 0, walks_ = 0;
  // The tree version of the canvas's Transform that the last layout left (see Transform).
  unsigned long long layoutTree_ = 0;
  // What else fed the last layout: a fitter's or a group's settings, or the sizes an object asks
  // for (a child of a group, a fitted object).
  struct Source {
    int kind;
    const void* what;
  };
  std::vector<Behaviour*> controllers_;  // the groups and fitters of the last layout
  std::vector<Source> sources_;
  std::vector<float> inputs_, scratch_;  // the values read from the sources
  std::vector<float> before_;            // every rect before the last layout, to see if it moved one
  const RectTransform* aboveRect_ = nullptr;
  Rect above_;
  unsigned long long measureEpoch_ = 0;
  // The list of graphics and what it was made from: the tree version before its walk, the map of
  // the canvas's own space and its rectangle.
  std::unique_ptr<ui_detail::Graphics> graphics_;
  bool graphicsValid_ = false;
  unsigned long long graphicsTree_ = 0;
  float graphicsRoot_[6] = {};
  Rect graphicsRect_;
  struct Link {
    const Transform* transform;
    unsigned long long version;
  };
  std::vector<Link> chain_;  // the canvas's Transform and those above it, as last seen
  std::vector<float> watchScratch_;
  std::vector<const RectTransform*> viewScratch_;
};

// The layout check: after every layout a canvas skips, lay it out in full and fail at the first
// rectangle that differs (a change that fed the layout and was not seen). Off by default; the tests
// turn it on. A failure logs an error and aborts, unless a test installs its own handler.
struct LayoutCheck {
  static void SetEnabled(bool on);
  static bool enabled();
  // Receives the description of the first difference; null restores log-and-abort.
  static void SetFailureHandler(std::function<void(const std::string&)> handler);
};

// Fades and locks a subtree: alpha multiplies the colours below it; interactable false makes the
// selectables below it not interactable; blocksRaycasts false lets hits pass through its graphics.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

namespace ui_detail {

// A 2D affine map: p' = (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  float det() const { return a * d - b * c; }
  bool Invert(Affine* out) const;
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine TRS(Vec2 t, float degrees, Vec2 s);
  // The local-to-world map of a Transform.
  static Affine Of(const Transform* t);
};

// One graphic of a canvas, as drawn and hit-tested this frame.
struct Item {
  Graphic* graphic = nullptr;
  Affine m;               // the graphic's local space -> canvas draw space
  float alpha = 1;        // product of the canvas groups above it
  bool clip = false;      // clipped by masks / scroll viewports above it
  Rect clipRect;          // in draw space
  bool blocksRaycasts = true;
  bool visible = true;    // false for a mask graphic that is not shown
};

// The graphics of a root canvas in drawing order, and what the walk that found them read besides
// the tree itself: the fields of the canvas groups, masks and scroll views on its way, which code
// sets without telling anyone, so the canvas compares them before it uses the list again.
struct Graphics {
  std::vector<Item> items;
  std::vector<Selectable*> selectables;  // the live widgets of the tree, in hierarchy order
  std::vector<const CanvasGroup*> groups;
  std::vector<const Mask*> masks;
  std::vector<const ScrollRect*> scrolls;
  std::vector<float> watched;               // what Watch gave after the walk
  std::vector<const RectTransform*> views;  // the scroll views' viewports after the walk
  void Watch(std::vector<float>& values, std::vector<const RectTransform*>& viewRects) const;
};

// Collects the graphics of a root canvas in drawing order, starting from the map `root` of the
// canvas object's own local space.
void Collect(Canvas* canvas, const Affine& root, Graphics& out);
// The clip-aware AABB of a local rectangle under a map.
Rect Bounds(const Affine& m, Rect local);
bool Intersect(Rect a, Rect b, Rect* out);

}  // namespace ui_detail

}  // namespace engine
