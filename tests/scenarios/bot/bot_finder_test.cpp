// The bot's kept look-ups against the searches they stand for: random sequences of creating,
// activating, enabling, destroying, re-parenting and renaming objects and behaviours, frames and
// scene loads (some objects kept across them), and after each step every kept look-up answers what
// FindObjectOfType answers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "game/bot/bot_finder.hpp"

namespace {

using engine::Behaviour;
using engine::GameObject;

// A search for Base has to find a Derived as well, while Other must never answer for either.
struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};

// Four roots share three names, so at least two roots of every built scene are namesakes.
const char* const kRootNames[] = {"R0", "R1", "R2"};
const char* const kChildNames[] = {"x", "y", "z"};

// One random run over a world of its own. Every choice draws from rng_, so a failing seed can be
// run again; the standard leaves the distribution's algorithm open, so another standard library
// may give the same seed a different run.
class Sequence {
 public:
  explicit Sequence(uint32_t seed) : rng_(seed) {
    h_.world().RegisterScene("S", 0, [this] { Build(); });
    h_.world().RegisterScene("T", 1, [this] { Build(); });
  }

  // Comparing follows every act, mostly without a frame in between, so the look-ups must also be
  // right while a destruction or load is still waiting. The run stops at its first difference,
  // which keeps the report to the step that caused it.
  void Run(int steps) {
    h_.world().LoadScene("S");
    h_.step();
    for (int i = 0; i < steps; ++i) {
      Act();
      if (Roll(4) == 0) h_.step();  // deferred destruction, and sometimes a scene load
      Compare(i);
      if (::testing::Test::HasFailure()) return;
    }
  }

 private:
  // Both bounds are inclusive, so the result is 0 to n - 1 and n must be at least 1.
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <typename T>
  T* Pick(const std::vector<T*>& v) {
    return v.empty() ? nullptr : v[static_cast<size_t>(Roll(static_cast<int>(v.size())))];
  }

  void AddSome(GameObject* go) {
    // Adds none, one or two behaviours; both may be of the same type on one object.
    for (int n = Roll(3); n > 0; --n) {
      switch (Roll(3)) {
        case 0: go->AddComponent<Base>(); break;
        case 1: go->AddComponent<Derived>(); break;
        default: go->AddComponent<Other>(); break;
      }
    }
  }

  // A scene: a few roots of the paths' names, each with a small tree.
  void Build() {
    for (int r = 0; r < 4; ++r) {
      GameObject* root = GameObject::Create(kRootNames[Roll(3)]);
      if (Roll(4) == 0) root->SetActive(false);
      // Such a root outlives later loads, so kept objects pile up beside those of the new scene.
      if (Roll(5) == 0) engine::DontDestroyOnLoad(root);
      AddSome(root);
      // The parent is drawn from the whole world, so a child may land under an older kept root
      // instead of the one just made.
      for (int c = 0; c < 4; ++c) Child();
    }
  }

  static void Tree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (engine::Transform* c : go->transform()->children()) Tree(c->gameObject(), out);
  }
  std::vector<GameObject*> Objects() {
    std::vector<GameObject*> out;
    for (GameObject* r : h_.world().roots()) Tree(r, out);
    return out;
  }

  GameObject* Child() {
    std::vector<GameObject*> all = Objects();
    GameObject* parent = Pick(all);
    if (!parent) return nullptr;
    GameObject* go = GameObject::Create(kChildNames[Roll(3)], parent->transform());
    if (Roll(5) == 0) go->SetActive(false);
    AddSome(go);
    return go;
  }

  void Act() {
    std::vector<GameObject*> all = Objects();
    std::vector<Behaviour*> behaviours = h_.world().behaviours().copy();
    // Cases 0 to 8 and the default each come up one time in ten. The default loads a scene only
    // one time in six, so a load comes about once in 60 steps, or five times in a run of 300.
    switch (Roll(10)) {
      case 0: Child(); break;
      case 1:
        if (GameObject* go = Pick(all)) go->SetActive(!go->activeSelf());
        break;
      case 2:
        if (Behaviour* b = Pick(behaviours)) b->SetEnabled(!b->enabled());
        break;
      case 3:
        if (GameObject* go = Pick(all)) engine::Destroy(go);
        break;
      case 4:
        if (Behaviour* b = Pick(behaviours)) engine::Destroy(b);
        break;
      case 5: {  // a child moves under another object (never to the root level)
        GameObject* go = Pick(all);
        GameObject* to = Pick(all);
        // Without the IsChildOf check an object could be hung below its own descendant, and Tree
        // would follow that ring without end.
        if (go && to && go->transform()->parent() && !to->transform()->IsChildOf(go->transform()))
          go->transform()->SetParent(to->transform());
        break;
      }
      case 6:
        if (GameObject* go = Pick(all); go && go->transform()->parent()) go->name = kChildNames[Roll(3)];
        break;
      case 7:  // a root renamed
        // Roots are never moved under another object, so this name, which is none of kRootNames,
        // stays for good.
        if (GameObject* go = Pick(all); go && !go->transform()->parent()) go->name = "Renamed";
        break;
      case 8:
        if (GameObject* go = Pick(all)) AddSome(go);
        break;
      default:
        if (Roll(6) == 0) h_.world().LoadScene(Roll(2) ? "S" : "T");
        break;
    }
  }

  // Pointers are compared, so the very same object must be found, or null on both sides. The kept
  // look-ups live through the whole run, so an answer gone stale in an earlier step shows up here.
  void Compare(int step) {
    EXPECT_EQ(firstBase_.Get(finder_), engine::FindObjectOfType<Base>(true)) << "step " << step;
    EXPECT_EQ(firstDerived_.Get(finder_), engine::FindObjectOfType<Derived>(true)) << "step " << step;
    EXPECT_EQ(activeBase_.Get(finder_), engine::FindObjectOfType<Base>()) << "step " << step;
    EXPECT_EQ(activeOther_.Get(finder_), engine::FindObjectOfType<Other>()) << "step " << step;
  }

  engine::testkit::Harness h_;
  std::mt19937 rng_;
  // Declared after h_ because it is built from that harness's world.
  BotFinder finder_{h_.world()};
  KeptFirst<Base> firstBase_;
  KeptFirst<Derived> firstDerived_;
  KeptActive<Base> activeBase_;
  KeptActive<Other> activeOther_;
};

TEST(BotFinder, KeptLookUpsAnswerAsTheSearchesDoThroughRandomChanges) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The temporary takes its harness with it at the end of the statement, so each seed starts in
    // a fresh world.
    Sequence(seed).Run(300);
    if (HasFailure()) return;
  }
}

}  // namespace
