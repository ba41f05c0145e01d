// What is held when the input lets go (the window minimised or out of focus, or something outside the
// game taking the screen): the press ends without completing it. A held button or finger gets its up
// and end of drag, flagged as cancelled, and no click and no drop; what the hand does after it until
// the next press (the release, a finger's moves) is nothing; the next press is a press as ever.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ui_fixture.hpp"

namespace uitest {
namespace {

// Notes whether an up came cancelled.
class UpWatcher : public Behaviour, public IPointerUpHandler {
 public:
  void OnPointerUp(PointerEventData& e) override { Note(gameObject(), e.canceled ? "up:canceled" : "up:released"); }
};

class LetGo : public UiTest {};

TEST_F(LetGo, AHeldPressIsLetGoWithoutAClickOrADrop) {
  struct Case {
    const char* name;
    bool touch;
    bool drag;
    bool liftSeen;  // false: the lift came while the game was paused and never reached the input
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"a mouse button held on a button", false, false, true, {"Button:down", "Button:up", "Button:up:canceled"}},
      {"a finger held on a button", true, false, true, {"Button:down", "Button:up", "Button:up:canceled", "Button:exit"}},
      {"a finger held on a button, lifted unseen", true, false, false,
       {"Button:down", "Button:up", "Button:up:canceled", "Button:exit"}},
      {"a mouse dragging a piece over a drop target", false, true, true,
       {"Piece:down", "Piece:beginDrag", "Piece:drag", "Piece:up", "Piece:endDrag"}},
      {"a finger dragging a piece over a drop target", true, true, true,
       {"Piece:down", "Piece:beginDrag", "Piece:drag", "Piece:up", "Piece:endDrag"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    testkit::Harness h;
    Log().clear();
    GameObject* cv = MakeCanvas();
    GameObject* button = Box(cv, "Button", {0, 0, 100, 100});
    button->AddComponent<Clicker>();
    button->AddComponent<UpWatcher>();
    GameObject* target = Box(cv, "Target", {300, 0, 100, 100});
    target->AddComponent<DropTarget>();
    GameObject* piece = Box(cv, "Piece", {150, 0, 50, 50});
    piece->AddComponent<Dragger>();
    InputState& in = h.world().input();
    const Vec2 at = tc.drag ? Vec2{175, 25} : Vec2{50, 50};
    const Vec2 over = tc.drag ? Vec2{350, 50} : Vec2{50, 50};
    auto press = [&](Vec2 p, TouchPhase phase) {
      if (tc.touch) {
        in.QueueTouch(3, p, phase);
      } else {
        in.QueueMouseMove(p);
        if (phase != TouchPhase::Moved) in.QueueMouseButton(0, phase == TouchPhase::Began);
      }
    };
    press(at, TouchPhase::Began);
    h.step();
    if (tc.drag) {
      press(over, TouchPhase::Moved);
      h.step();
    }
    in.CancelPointers();
    h.step();
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.GetMouseButtonCanceled(0), !tc.touch);
    // The hand goes on and lifts: nothing more happens.
    press(over, TouchPhase::Moved);
    h.step();
    if (tc.liftSeen) press(over, TouchPhase::Ended);
    h.step();
    EXPECT_FALSE(in.GetMouseButtonUp(0)) << "no release of a button let go before";
    std::vector<std::string> got;
    for (const std::string& s : Log())  // the pointer's coming and going over the pieces aside
      if (s.find(":enter") == std::string::npos && (s.find(":exit") == std::string::npos || !tc.drag)) got.push_back(s);
    // A button's up comes to both of its handlers; a finger's release also leaves what it was on.
    EXPECT_EQ(got, tc.want);
    // The next press is a press, and its release a click.
    Log().clear();
    press({50, 50}, TouchPhase::Began);
    h.step();
    press({50, 50}, TouchPhase::Ended);
    h.step();
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Button:click"), Log().end()) << "the next tap clicks";
  }
}

}  // namespace
}  // namespace uitest
