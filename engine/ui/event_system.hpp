#pragma once
// Pointer events for UI objects, from the mouse (pointerId -1, left button) and from touches (one
// pointer per finger, pointerId = fingerId).
//
// Each frame, right after the input edges and before any Update, the EventSystem lays out the
// canvases, hit-tests every pointer (topmost graphic that takes hits; see Canvas) and sends, per
// pointer and in this order:
//   enter / exit      to every object that the pointer came onto or left (the hit object and its
//                     ancestors; deepest first). A finger enters on its press, enters and leaves what it
//                     slides onto and off while it is down, and exits all after its release.
//   down              to the nearest handler from the hit object up (that object becomes the press)
//   begin drag, drag  to the nearest IDragHandler found at the press (the drag object), once the
//                     pointer has moved dragThreshold pixels from the press point; a drag begun by
//                     another object than the press cancels the press (it gets its up, no click).
//                     Movement in the frame of the release is dragged before the release.
//   up                to the press object
//   click             to the press object when the nearest click handler under the release point is
//                     the same object and no drag began
//   drop              to the nearest drop handler from the object under the release point
//   end drag          to the drag object, after the drop
// A pointer let go without a release (a mouse button cancelled by the input, a touch Canceled) gets
// its up and end drag with `canceled` set, and no click and no drop.
// A handler is any enabled Behaviour of an active object that implements the interface; every such
// component of the chosen object is called.
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

class Camera;
class EventSystem;
class Physics2DRaycaster;

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  bool used = false;
  void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  static constexpr int kMouseId = -1;

  int pointerId = kMouseId;
  InputButton button = InputButton::Left;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // movement since the last frame
  Vec2 scrollDelta;    // the mouse wheel this frame, in wheel steps
  Vec2 pressPosition;
  float clickTime = 0;  // unscaled time of the last press
  int clickCount = 0;   // presses in a row on the same object, each within 0.3 s of the last
  bool eligibleForClick = false;
  // The pointer was let go without a release (the window lost the focus, or something outside the
  // game took the screen): its up and end of drag come with this set, and no click or drop.
  bool canceled = false;
  bool dragging = false;
  bool useDragThreshold = true;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;     // the object that took the press
  Handle<GameObject> rawPointerPress;  // the object hit by the press
  Handle<GameObject> lastPress;
  Handle<GameObject> pointerDrag;
  std::vector<Handle<GameObject>> hovered;  // the enter chain, deepest first

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrop(PointerEventData& e) = 0;
};
// The mouse wheel over an object (its scrollDelta is in wheel steps, +y away from the user).
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDeselect(BaseEventData& e) = 0;
};

// Sending events to objects by hand (game code may forward events the same way).
struct ExecuteEvents {
  // Calls `fn` on every enabled component of `go` that implements H; false when there is none.
  template <typename H, typename E>
  static bool Execute(GameObject* go, E& data, void (H::*fn)(E&)) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Behaviour* b = comps[i].get();
      auto* h = dynamic_cast<H*>(b);
      if (!h || !b->isActiveAndEnabled()) continue;
      (h->*fn)(data);
      any = true;
    }
    return any;
  }
  template <typename H>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
  }
  // The object itself or its nearest ancestor that handles H.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
      if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
  }
  // Executes on the nearest handler from `go` up; returns that object or null.
  template <typename H, typename E>
  static GameObject* ExecuteHierarchy(GameObject* go, E& data, void (H::*fn)(E&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute(target, data, fn);
    return target;
  }
};

class EventSystem : public Subsystem {
 public:
  // The event system of a world, made the first time it is asked for.
  static EventSystem& Of(World& world);
  static EventSystem& current() { return Of(World::Current()); }

  explicit EventSystem(World* world) : world_(world) {}

  float dragThreshold = 10;  // pixels a pointer moves before a drag begins
  bool enabled = true;       // false: no pointer events at all

  // ---- hit tests (screen pixels)
  // Every UI graphic under the point that takes hits, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // The topmost UI object under the point, or null.
  GameObject* RaycastTop(Vec2 screen);
  // Whether the pointer (the mouse by default, or a finger id) is over a UI object that takes hits.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId);
  // The state of a pointer this frame, or null when it is not known.
  const PointerEventData* GetPointer(int pointerId) const;

  // ---- selection (input fields take focus by being selected)
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  // ---- the camera, for camera and world-space canvases: the view set here, else the main camera's
  // (Camera::main). Without either, camera canvases map screen pixels one to one and world-space
  // canvases take no hits.
  void SetCameraView(std::function<UICameraView()> view) { cameraView_ = std::move(view); }
  bool hasCameraView() const;
  UICameraView cameraView() const;

  // ---- canvases
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  // ---- world objects (see physics_2d_raycaster.hpp): their hits come after every UI hit
  void Register(Physics2DRaycaster* r);
  void Unregister(Physics2DRaycaster* r);
  // Live, enabled root canvases, topmost first.
  std::vector<Canvas*> CanvasesTopFirst();
  // Times the canvases were sorted since the event system was made.
  long long canvasSorts() const { return sorts_; }
  // Lays out every canvas now (also done each frame before the pointers and after Update).
  void LayoutAll();

  // Subsystem
  void BeginFrame() override;
  void AfterUpdate() override;
  void OnObjectDestroyed(GameObject* go) override;
  void OnSceneUnloaded() override;

 private:
  void ProcessPointer(PointerEventData& p, Vec2 pos, bool pressed, bool released, bool touch, bool canceled = false);
  void Press(PointerEventData& p, GameObject* hit);
  void Release(PointerEventData& p, GameObject* hit, bool canceled);
  void Drag(PointerEventData& p);
  void UpdateHover(PointerEventData& p, GameObject* hit);

  World* world_;
  std::vector<Handle<Canvas>> canvases_;
  // The root canvases as last sorted, with what decided their order.
  struct SortedCanvas {
    Handle<Canvas> canvas;
    RenderMode mode;
    int layer, order;
  };
  bool SortedCurrent() const;
  std::vector<SortedCanvas> sorted_;
  std::vector<Handle<Canvas>> notRoot_;  // enabled canvases under another one, as last sorted
  unsigned long long canvasEpoch_ = 0, sortedEpoch_ = ~0ull, sortedHierarchy_ = 0;
  long long sorts_ = 0;
  // The same into a list of the caller's, which keeps its room from one frame to the next.
  void CanvasesTopFirst(std::vector<Canvas*>& out);
  std::vector<Canvas*> layoutOrder_, rayOrder_;  // kept to spare an allocation a frame
  std::vector<Handle<Physics2DRaycaster>> raycasters_;
  std::map<int, PointerEventData> pointers_;
  std::set<int> released_;  // fingers lifted this frame
  Handle<GameObject> selected_;
  bool selecting_ = false;
  std::function<UICameraView()> cameraView_;
  Camera* MainCamera() const;
  mutable Handle<Camera> mainCamera_;
  mutable long long mainCameraFrame_ = -1;
  bool mouseSeen_ = false;
};

}  // namespace engine
