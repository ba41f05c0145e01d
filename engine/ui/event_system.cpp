/*
 * Keeps one record per pointer and once a frame turns mouse and touch state into handler calls on
 * game objects. BeginFrame lays out the canvases, then runs the mouse and the fingers through
 * ProcessPointer, which hit-tests and passes the same record to UpdateHover, Press, Drag and
 * Release; these steps tell each other what happened through its fields. Layout and hit tests
 * share a cached canvas order, rebuilt when SortedCurrent finds that it no longer fits. Handlers
 * run in the middle of these steps and may change the scene, so several steps read a handle again
 * after a call.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/physics_2d_raycaster.hpp"

namespace engine {

namespace {
constexpr float kDoubleClickTime = 0.3f;
}

EventSystem& EventSystem::Of(World& world) {
  if (auto* e = world.GetSubsystem<EventSystem>()) return *e;
  return *world.EmplaceSubsystem<EventSystem>(&world);
}

// ---------------------------------------------------------------- canvases

void EventSystem::Register(Canvas* c) {
  // A canvas already listed returns early and leaves the epoch alone, so registering twice costs
  // no new sort.
  for (auto& h : canvases_)
    if (h.get() == c) return;
  canvases_.push_back(c);
  ++canvasEpoch_;
}

void EventSystem::Unregister(Canvas* c) {
  ++canvasEpoch_;
  // Entries whose canvas is gone are swept out along with the one asked for.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const Handle<Canvas>& h) { return !h || h.get() == c; }),
                  canvases_.end());
}

void EventSystem::Register(Physics2DRaycaster* r) {
  for (auto& h : raycasters_)
    if (h.get() == r) return;
  // No epoch to raise here: raycasters have no part in the sorted canvas order and are asked in
  // the order they registered.
  raycasters_.push_back(r);
}

void EventSystem::Unregister(Physics2DRaycaster* r) {
  raycasters_.erase(std::remove_if(raycasters_.begin(), raycasters_.end(),
                                   [&](const Handle<Physics2DRaycaster>& h) { return !h || h.get() == r; }),
                    raycasters_.end());
}

bool EventSystem::SortedCurrent() const {
  // The two epochs start out different, so the first query sorts. The hierarchy count stands in
  // for re-parenting, which could turn a root canvas into a nested one or back.
  if (sortedEpoch_ != canvasEpoch_ || sortedHierarchy_ != Transform::hierarchyCount()) return false;
  for (const SortedCanvas& s : sorted_) {
    const Canvas* c = s.canvas.get();
    if (!c || !c->isActiveAndEnabled() || c->renderMode != s.mode || c->sortingLayer != s.layer ||
        c->sortingOrder != s.order)
      return false;
  }
  // Nested canvases are not in the order, but one that died or was disabled still forces a new
  // sort.
  for (const Handle<Canvas>& h : notRoot_) {
    const Canvas* c = h.get();
    if (!c || !c->isActiveAndEnabled()) return false;
  }
  return true;
}

std::vector<Canvas*> EventSystem::CanvasesTopFirst() {
  std::vector<Canvas*> out;
  CanvasesTopFirst(out);
  return out;
}

void EventSystem::CanvasesTopFirst(std::vector<Canvas*>& out) {
  // The order holds until a canvas comes or goes (it registers on enable and leaves on disable), one
  // is re-parented (which decides the root canvases) or one's mode or order changes.
  out.clear();
  if (SortedCurrent()) {
    for (const SortedCanvas& s : sorted_) out.push_back(s.canvas.get());
    return;
  }
  notRoot_.clear();
  for (auto& h : canvases_)
    if (Canvas* c = h.get(); c && c->isActiveAndEnabled()) {
      if (c->isRootCanvas())
        out.push_back(c);
      else
        notRoot_.push_back(c);
    }
  // Overlay canvases lie above everything; the others are sorted as the world is.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // Layers are compared only between two canvases that are not overlays. An overlay of order 0
    // thus precedes a camera canvas of order 100, and with equal layer and order the higher serial
    // comes first.
    bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay, bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return ao;
    if (!ao && a->sortingLayer != b->sortingLayer) return a->sortingLayer > b->sortingLayer;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->serial() > b->serial();
  });
  sorted_.clear();
  // The values that decided the order are stored beside each canvas, since SortedCurrent finds a
  // change by comparing them with the live ones.
  for (Canvas* c : out) sorted_.push_back({c, c->renderMode, c->sortingLayer, c->sortingOrder});
  sortedEpoch_ = canvasEpoch_;
  sortedHierarchy_ = Transform::hierarchyCount();
  ++sorts_;
}

void EventSystem::LayoutAll() {
  // A hit test made while this loop runs fills rayOrder_, so it does not disturb the list being
  // walked.
  CanvasesTopFirst(layoutOrder_);
  for (Canvas* c : layoutOrder_) c->Prepare();
}

// ---------------------------------------------------------------- camera

Camera* EventSystem::MainCamera() const {
  Camera* c = mainCamera_.get();
  if (c && c->isActiveAndEnabled()) return c;
  // Look again at most once a frame: a scene without a camera should not pay for a search per query.
  if (mainCameraFrame_ != world_->frameCount()) {
    // The frame is marked before the search, so one that finds nothing also uses up this frame's
    // try. Camera::main takes no world, hence the check that this world is the current one.
    mainCameraFrame_ = world_->frameCount();
    if (World::current() == world_) mainCamera_ = Camera::main();
  }
  c = mainCamera_.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

bool EventSystem::hasCameraView() const { return cameraView_ || MainCamera(); }

UICameraView EventSystem::cameraView() const {
  if (cameraView_) return cameraView_();
  UICameraView v;
  if (Camera* cam = MainCamera()) {
    CameraView cv = cam->view();
    v.center = {cv.position.x, cv.position.y};
    // With no positive scale the default of UICameraView stays, which avoids a division by zero.
    // At 100 pixels per unit one pixel is 0.01 units.
    if (cv.pixelsPerUnit() > 0) v.unitsPerPixel = 1.f / cv.pixelsPerUnit();
  }
  return v;
}

// ---------------------------------------------------------------- hit tests

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> out;
  // Results are not sorted afterwards: their order is that of these calls. The front is the
  // topmost hit only as long as each canvas appends its own hits topmost first.
  CanvasesTopFirst(rayOrder_);
  for (Canvas* c : rayOrder_) c->Raycast(screen, out);
  for (const auto& h : raycasters_)
    if (const Physics2DRaycaster* r = h.get(); r && r->isActiveAndEnabled()) r->Raycast(screen, out);
  return out;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  // Answers from the pointer's last hit test without making a new one, so a finger lifted this
  // frame still has an answer until the next BeginFrame.
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  return it->second.pointerCurrentRaycast.gameObject != nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // The pointer leads into the map, so do not keep it: a finger's entry is erased in the frame
  // after its release, and all entries go when the scene unloads.
  return it == pointers_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- selection

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // While the two events below are being sent, a call from a handler is ignored, so selection
  // changes cannot nest.
  if (go == selected_.get() || selecting_) return;
  selecting_ = true;
  BaseEventData e;
  e.eventSystem = this;
  Handle<GameObject> old = selected_;
  // Stored before the events, so both handlers already read the new object as the current
  // selection.
  selected_ = go;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old.get(), e, &IDeselectHandler::OnDeselect);
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, e, &ISelectHandler::OnSelect);
  selecting_ = false;
}

// ---------------------------------------------------------------- frame

void EventSystem::BeginFrame() {
  LayoutAll();
  // Touches released last frame are forgotten now (they stay readable during their release frame).
  for (auto it = pointers_.begin(); it != pointers_.end();)
    it = it->second.pointerId != PointerEventData::kMouseId && released_.count(it->first) ? pointers_.erase(it) : ++it;
  released_.clear();
  // Layout and the clearing of lifted fingers come before this test, so they go on while events
  // are switched off.
  if (!enabled) return;

  InputState& in = world_->input();
  bool mouseDown = in.GetMouseButtonDown(0), mouseUp = in.GetMouseButtonUp(0);
  const bool mouseCanceled = in.GetMouseButtonCanceled(0);
  Vec2 mp = in.mousePosition();
  // A mouse resting at the origin with no button down counts as absent, so a device without one
  // gets no hover at that corner. Once seen, it stays seen.
  if (mouseDown || mouseUp || in.GetMouseButton(0) || !(mp == Vec2{})) mouseSeen_ = true;
  if (mouseSeen_) {
    bool known = pointers_.count(PointerEventData::kMouseId) > 0;
    PointerEventData& m = pointers_[PointerEventData::kMouseId];
    if (!known) {
      m.pointerId = PointerEventData::kMouseId;
      // Starting from the present position makes the first delta zero; otherwise a mouse first
      // seen at (300, 200) would appear to have moved that far.
      m.position = mp;
    }
    // The press let go first, then what the button did after it in this frame.
    if (mouseCanceled) ProcessPointer(m, mp, false, true, false, true);
    ProcessPointer(m, mp, mouseDown, mouseUp, false);
    // The wheel goes to the nearest scroll handler under the pointer.
    m.scrollDelta = in.mouseScrollDelta();
    if (!(m.scrollDelta == Vec2{}))
      if (GameObject* hit = RaycastTop(mp)) ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, m, &IScrollHandler::OnScroll);
  }

  std::vector<int> seen;
  for (int i = 0; i < in.touchCount(); ++i) {
    Touch t = in.GetTouch(i);
    seen.push_back(t.fingerId);
    bool known = pointers_.count(t.fingerId) > 0;
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger first seen when it has already ended began and ended between two frames; it is
    // pressed and released in one pass, so a quick tap can still click.
    bool pressed = t.phase == TouchPhase::Began || (!known && ended);
    if (!known && !pressed) continue;  // began before the event system was there
    PointerEventData& p = pointers_[t.fingerId];
    if (!known) {
      p.pointerId = t.fingerId;
      p.position = t.position;
    }
    ProcessPointer(p, t.position, pressed, ended, true, t.phase == TouchPhase::Canceled);
    if (ended) released_.insert(t.fingerId);
  }
  // A finger that vanished without an end is released where it was last seen.
  for (auto& [id, p] : pointers_) {
    if (id == PointerEventData::kMouseId || released_.count(id)) continue;
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    // Passing its own position gives a zero delta, so nothing is dragged. This counts as an
    // ordinary release, not a cancelled one, and can still click or drop.
    ProcessPointer(p, p.position, false, true, true);
    // Only marked here, because erasing would upset the loop over the map; the next BeginFrame
    // removes it.
    released_.insert(id);
  }
}

void EventSystem::AfterUpdate() { LayoutAll(); }

void EventSystem::OnObjectDestroyed(GameObject* go) {
  auto clear = [go](RaycastResult& r) {
    // The whole result is reset when the object itself or the object carrying its canvas goes, so
    // no pointer keeps reporting a hit on it.
    if (r.gameObject == go || (r.canvas && r.canvas->gameObject() == go)) r = RaycastResult{};
  };
  for (auto& [id, p] : pointers_) {
    clear(p.pointerCurrentRaycast);
    clear(p.pointerPressRaycast);
  }
}

void EventSystem::OnSceneUnloaded() {
  // Records are dropped silently: no exit, up or deselect is sent. The mouse is made anew in the
  // next enabled frame.
  pointers_.clear();
  released_.clear();
  selected_.reset();
}

void EventSystem::ProcessPointer(PointerEventData& p, Vec2 pos, bool pressed, bool released, bool touch,
                                 bool canceled) {
  p.eventSystem = this;
  p.used = false;
  p.canceled = false;
  // Must come before the position is overwritten, as it is the step from the old position to the
  // new.
  p.delta = pos - p.position;
  p.position = pos;
  auto hits = RaycastAll(pos);
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* hit = p.pointerCurrentRaycast.gameObject;

  UpdateHover(p, hit);
  if (pressed) Press(p, hit);
  Drag(p);
  if (released) {
    Release(p, hit, canceled);
    // A lifted finger is over nothing, so its whole chain exits; the mouse stays over what it hit.
    UpdateHover(p, touch ? nullptr : hit);
  }
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* hit) {
  // Over the same chain of objects as before, nothing comes or goes.
  {
    size_t i = 0;
    bool same = p.pointerEnter.get() == hit;
    for (Transform* t = hit ? hit->transform() : nullptr; same && t; t = t->parent(), ++i)
      same = i < p.hovered.size() && p.hovered[i].get() == t->gameObject();
    // The length test catches a chain that became shorter under the same hit, for instance when
    // the object moved to the root.
    if (same && i == p.hovered.size()) return;
  }
  std::vector<Handle<GameObject>> chain;
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  auto contains = [](const std::vector<Handle<GameObject>>& v, GameObject* g) {
    return std::any_of(v.begin(), v.end(), [g](const Handle<GameObject>& h) { return h.get() == g; });
  };
  std::vector<Handle<GameObject>> old = p.hovered;
  // The record is updated before any event, and the loops walk local copies, so handlers see the
  // new chain and cannot upset the iteration.
  p.hovered = chain;
  p.pointerEnter = hit;
  // Exits go out before enters, and shared ancestors get neither: moving from an icon to a label
  // in the same button exits the icon and enters the label only.
  for (auto& h : old)
    if (GameObject* g = h.get(); g && !contains(chain, g))
      ExecuteEvents::Execute<IPointerExitHandler>(g, p, &IPointerExitHandler::OnPointerExit);
  for (auto& h : chain)
    if (GameObject* g = h.get(); g && !contains(old, g))
      ExecuteEvents::Execute<IPointerEnterHandler>(g, p, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Press(PointerEventData& p, GameObject* hit) {
  p.eligibleForClick = true;
  p.delta = {};  // moving onto the press point is not a drag
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;

  // A press outside the selected object ends its selection.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, p, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not presses still has to become the press, or Release would
  // have nothing to click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);

  float now = static_cast<float>(world_->unscaledTime());
  // Each gap is measured from the previous press, not the first: presses on one object at 1.0, 1.2
  // and 1.4 s count 1, 2, 3, and one at 1.8 s starts again at 1.
  if (pressed && pressed == p.lastPress.get() && now - p.clickTime < kDoubleClickTime) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.lastPress = pressed;
  p.pointerPress = pressed;
  p.rawPointerPress = hit;

  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  // Sent before any movement and after useDragThreshold was set to true, so a handler may turn the
  // threshold off for this press.
  if (GameObject* d = p.pointerDrag.get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerEventData& p) {
  GameObject* d = p.pointerDrag.get();
  if (!d || !p.IsPointerMoving()) return;
  if (!p.dragging) {
    float t = p.useDragThreshold ? dragThreshold : 0;
    // Squared lengths avoid a root. The distance runs from the press point, so slow movement adds
    // up: with a threshold of 10, an offset of (6, 8) gives 100 against 100 and the drag begins.
    if ((p.position - p.pressPosition).sqrMagnitude() < t * t) return;
    ExecuteEvents::Execute<IBeginDragHandler>(d, p, &IBeginDragHandler::OnBeginDrag);
    // Set after OnBeginDrag, so that handler still sees dragging as false.
    p.dragging = true;
    // A drag taken by another object than the press cancels the press.
    if (p.pointerPress.get() != d) {
      if (GameObject* press = p.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
      p.eligibleForClick = false;
      // With the press emptied, Release sends neither a second up nor a click.
      p.pointerPress.reset();
      p.rawPointerPress.reset();
    }
  }
  // Read again because the handlers above may have changed or destroyed the drag object.
  if (GameObject* now = p.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(now, p, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerEventData& p, GameObject* hit, bool canceled) {
  p.canceled = canceled;
  GameObject* press = p.pointerPress.get();
  if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, p, &IPointerUpHandler::OnPointerUp);
  // The release may land on a different object than the press: letting go over a button's label
  // still clicks when the button is the nearest click handler above it.
  if (!canceled && press && p.eligibleForClick && !p.dragging &&
      ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit) == press)
    ExecuteEvents::Execute<IPointerClickHandler>(press, p, &IPointerClickHandler::OnPointerClick);
  if (p.dragging && p.pointerDrag) {
    if (!canceled) ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, p, &IDropHandler::OnDrop);
    if (GameObject* d = p.pointerDrag.get())
      ExecuteEvents::Execute<IEndDragHandler>(d, p, &IEndDragHandler::OnEndDrag);
  }
  // Cleared last, so the handlers above could still read the press and drag. A second release in
  // the same frame then finds nothing to send, while lastPress and clickCount stay for the next
  // press.
  p.eligibleForClick = false;
  p.dragging = false;
  p.pointerPress.reset();
  p.rawPointerPress.reset();
  p.pointerDrag.reset();
}

}  // namespace engine
