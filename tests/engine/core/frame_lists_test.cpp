// The order in which the frame loop calls Start, FixedUpdate, Update and LateUpdate when behaviours
// are activated, enabled, disabled, destroyed or made while the loop runs. These orders are what the
// game's seeded runs depend on: a change here changes every battle.
#include <gtest/gtest.h>
#include <cctype>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {
// Shared by all behaviours of a case, so its order is the order of the calls across objects.
std::vector<std::string> g_log;

// Logs its name plus a letter for the callback, such as "AS" for A's Start, and only then runs the
// hook. An entry therefore stands before anything its hook sets off.
class Probe : public Behaviour {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void Start() override { Note("S"); if (onStart) onStart(); }
  void FixedUpdate() override { if (fixed) Note("F"); }
  void Update() override { Note("U"); if (onUpdate) onUpdate(); }
  void LateUpdate() override { if (late) Note("L"); }
  void Note(const char* what) { g_log.push_back(name_ + what); }
  std::function<void()> onStart, onUpdate;
  // Off by default, which keeps F and L out of the expected text of cases that are not about those
  // passes.
  bool fixed = false, late = false;

 private:
  std::string name_;
};

// Only Update: the loop learns that it has no FixedUpdate or LateUpdate of its own.
class UpdateOnly : public Behaviour {
 public:
  void Update() override { g_log.push_back("X"); }
};

// Finds objects and probes by name from inside the hooks. The pointers do not own anything, and an
// entry stays in the maps after its object is destroyed, so a case must not use it after that
// frame.
struct Scene {
  std::map<std::string, GameObject*> go;
  std::map<std::string, Probe*> p;
  Probe* Make(const std::string& name, bool active = true) {
    GameObject* g = GameObject::Create(name);
    // Switched off before the probe is added, so the probe never counts as active before the case
    // activates it.
    if (!active) g->SetActive(false);
    go[name] = g;
    return p[name] = g->AddComponent<Probe>(name);
  }
};

// One scenario and the exact calls it must produce. A step in between at index i runs before frame
// i + 2.
struct Case {
  const char* name;
  std::function<void(Scene&)> setUp;                // before the first frame
  std::vector<std::function<void(Scene&)>> between;  // before frames 2, 3, ...
  const char* expected;                              // frames joined by " | "
};

// GoogleTest finds this by argument lookup and prints the case's sentence instead of the raw bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// In the expected text a frame runs its passes in turn: Starts, then fixed, normal and late
// updates. A bar separates frames, and a behaviour's S appears once, in the first frame it takes
// part in.
const Case kCases[] = {
    {"made A B C, activated C A B: starts and updates in creation order",
     [](Scene& s) {
       s.Make("A", false), s.Make("B", false), s.Make("C", false);
       s.go["C"]->SetActive(true), s.go["A"]->SetActive(true), s.go["B"]->SetActive(true);
     },
     {},
     "AS BS CS AU BU CU | AU BU CU"},
    {"activated during an earlier one's Start: the later one starts the same frame",
     [](Scene& s) {
       // C was created after A, so the Start pass has not reached it yet and still picks it up.
       s.Make("A")->onStart = [&s] { s.go["C"]->SetActive(true); };
       s.Make("B"), s.Make("C", false);
     },
     {},
     "AS BS CS AU BU CU | AU BU CU"},
    {"activated during a later one's Start: the earlier one starts next frame",
     [](Scene& s) {
       s.Make("A", false), s.Make("B");
       // The Start pass is already past A when C activates it. A also gets no Update in that
       // frame, since it has not started.
       s.Make("C")->onStart = [&s] { s.go["A"]->SetActive(true); };
     },
     {},
     "BS CS BU CU | AS AU BU CU"},
    {"a behaviour made during Start wakes at once and starts next frame",
     [](Scene& s) {
       // N is made last, yet unlike an existing object activated during Start it misses the whole
       // frame, its Update included.
       s.Make("A")->onStart = [&s] { s.Make("N"); };
       s.Make("B");
     },
     {},
     "AS BS AU BU | NS AU BU NU"},
    {"re-activated during a pass: later in creation order runs the same pass, earlier waits",
     [](Scene& s) {
       s.Make("A"), s.Make("B"), s.Make("C"), s.Make("D");
     },
     {[](Scene& s) { s.go["A"]->SetActive(false), s.go["D"]->SetActive(false); },
      [](Scene& s) {
        // In frame 3, B runs between A's place and D's: the Update pass is past A, which waits,
        // but still reaches D. Neither logs a second S.
        s.p["B"]->onUpdate = [&s] { s.go["A"]->SetActive(true), s.go["D"]->SetActive(true); };
      }},
     "AS BS CS DS AU BU CU DU | BU CU | BU CU DU"},
    {"disabled during a pass: a later one is skipped at once, an earlier one from next frame",
     [](Scene& s) {
       s.Make("A"), s.Make("B"), s.Make("C");
       // A has already updated when B disables it, so AU is still in frame 1, while CU is not.
       s.p["B"]->onUpdate = [&s] { s.p["C"]->SetEnabled(false), s.p["A"]->SetEnabled(false); };
     },
     {[](Scene& s) { s.p["B"]->onUpdate = nullptr; }},
     "AS BS CS AU BU | BU"},
    {"destroyed during a pass: runs on until the frame ends",
     [](Scene& s) {
       // C's CU still appears in frame 1 although A, earlier in the pass, asked for its
       // destruction; it is missing from frame 2.
       s.Make("A"), s.Make("B"), s.Make("C");
       s.p["A"]->onUpdate = [&s] { Destroy(s.go["C"]); s.p["A"]->onUpdate = nullptr; };
     },
     {},
     "AS BS CS AU BU CU | AU BU"},
    {"a re-enabled behaviour goes back to its creation place",
     [](Scene& s) {
       s.Make("A"), s.Make("B"), s.Make("C");
     },
     {[](Scene& s) { s.p["A"]->SetEnabled(false); }, [](Scene& s) { s.p["A"]->SetEnabled(true); }},
     "AS BS CS AU BU CU | BU CU | AU BU CU"},
    {"fixed and late passes keep the same order; a type without them is left out",
     [](Scene& s) {
       s.Make("A")->fixed = true;
       // X is created between A and B, so its entry falls between AU and BU. It leaves no trace in
       // the fixed and late passes.
       s.go["X"] = GameObject::Create("X");
       s.go["X"]->AddComponent<UpdateOnly>();
       s.Make("B")->late = true;
       s.p["A"]->late = true, s.p["B"]->fixed = true;
     },
     {[](Scene& s) { s.go["A"]->SetActive(false); }, [](Scene& s) { s.go["A"]->SetActive(true); }},
     "AS BS AF BF AU X BU AL BL | BF X BU BL | AF BF AU X BU AL BL"},
    {"a behaviour disabled before its first frame starts only once enabled",
     [](Scene& s) {
       // B's Start comes in the second frame, ahead of AU, because the Start pass precedes every
       // Update of the frame.
       s.Make("A"), s.Make("B")->SetEnabled(false), s.Make("C");
     },
     {[](Scene& s) { s.p["B"]->SetEnabled(true); }},
     "AS CS AU CU | BS AU BU CU"},
};

class FrameListsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FrameListsTest, CallOrder) {
  const Case& c = GetParam();
  // The log is global and still holds the entries of the case that ran before.
  g_log.clear();
  // 0.02 s frames: exactly one fixed step each.
  testkit::HarnessOptions options;
  options.frameTime = 0.02;
  // Declared before the Scene, so the world outlives it. That is harmless to the hooks, which
  // capture the Scene by reference, because they run only from Start and Update, inside h.step().
  testkit::Harness h(options);
  Scene s;
  c.setUp(s);
  h.step();
  for (const auto& before : c.between) {
    g_log.push_back("|");
    before(s);
    h.step();
  }
  // A case without steps in between still gets a second frame, to show that Start is not repeated
  // and the order holds.
  if (c.between.empty()) {
    g_log.push_back("|");
    h.step();
  }
  EXPECT_EQ(Join(g_log), c.expected) << c.name;
}

// The case's sentence in camel case: "made A B C, activated ..." is MadeABCActivated...
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names and needs them to be
  // unique, so two sentences must differ in more than punctuation or spacing.
  std::string out;
  bool up = true;
  for (const char* ch = info.param.name; *ch; ++ch) {
    // std::isalnum and std::toupper are undefined for negative values, which a plain char may
    // hold.
    const unsigned char u = static_cast<unsigned char>(*ch);
    if (!std::isalnum(u)) {
      up = true;
      continue;
    }
    out += up ? static_cast<char>(std::toupper(u)) : *ch;
    up = false;
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Orders, FrameListsTest, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
