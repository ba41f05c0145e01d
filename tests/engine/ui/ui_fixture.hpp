#pragma once
// Shared set-up for the UI tests: a harness with an overlay canvas and boxes placed by screen
// rectangle, and recorders of pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/harness.hpp"
#include "engine/ui/ui.hpp"

namespace uitest {

using namespace engine;

inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline void Note(const GameObject* go, const char* what) { Log().push_back(go->name + ":" + what); }

// Takes presses and clicks, and sees the pointer come and go.
class Clicker : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IPointerEnterHandler,
                public IPointerExitHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note(gameObject(), "down"); }
  void OnPointerUp(PointerEventData&) override { Note(gameObject(), "up"); }
  void OnPointerClick(PointerEventData&) override { Note(gameObject(), "click"); }
  void OnPointerEnter(PointerEventData&) override { Note(gameObject(), "enter"); }
  void OnPointerExit(PointerEventData&) override { Note(gameObject(), "exit"); }
};

// Can be dragged; stops taking hits while in the hand, as the game's draggable pieces do.
class Dragger : public Behaviour,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note(gameObject(), "down"); }
  void OnPointerUp(PointerEventData&) override { Note(gameObject(), "up"); }
  void OnBeginDrag(PointerEventData&) override {
    Note(gameObject(), "beginDrag");
    if (auto* g = GetComponent<Graphic>()) g->raycastTarget = false;
  }
  void OnDrag(PointerEventData&) override { Note(gameObject(), "drag"); }
  void OnEndDrag(PointerEventData&) override {
    Note(gameObject(), "endDrag");
    if (auto* g = GetComponent<Graphic>()) g->raycastTarget = true;
  }
};

// Moves its object's Transform every frame, as an animator, a routine or a fighter of the world does.
class Mover : public Behaviour {
 public:
  void Update() override {
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({p.x + 3, p.y, p.z});
  }
};

class DropTarget : public Behaviour, public IDropHandler {
 public:
  void OnDrop(PointerEventData& e) override {
    Note(gameObject(), "drop");
    dropped = e.pointerDrag.get();
  }
  GameObject* dropped = nullptr;
};

// Collects what the layout check finds instead of aborting, for the length of a test.
class CheckFailures {
 public:
  CheckFailures() {
    LayoutCheck::SetFailureHandler([this](const std::string& what) { found.push_back(what); });
  }
  ~CheckFailures() { LayoutCheck::SetFailureHandler(nullptr); }
  std::vector<std::string> found;
};

class UiTest : public ::testing::Test {
 public:
  void SetUp() override { Log().clear(); }

  GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
  }
  // A UI object whose rectangle is `r` measured from its parent's lower-left corner (from the
  // screen's under the canvas). With `image`, an Image is added (white, taking hits).
  GameObject* Box(GameObject* parent, const char* name, Rect r, bool image = true) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    if (image) go->AddComponent<Image>();
    return go;
  }

  testkit::Harness h;
};

}  // namespace uitest
