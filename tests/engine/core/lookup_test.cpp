// Look-ups by type, the root list, find by path and the frame lists, checked against a plain scan
// of everything the test made, over random sequences of creating, activating, enabling,
// destroying, re-parenting and loading scenes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// Base and Other append themselves here from Update, so it records the order of the calls; Op
// clears it just before each frame it steps.
std::vector<Behaviour*> g_updated;

// Not a Behaviour, so a look-up by it has to cross from the component to a second base: D2 and
// Other match, Base and D1 do not.
class Iface {
 public:
  virtual ~Iface() = default;
};
class Base : public Behaviour {
 public:
  void Update() override { g_updated.push_back(this); }
};
class D1 : public Base {};
class D2 : public Base, public Iface {};
class Other : public Behaviour, public Iface {
 public:
  void Update() override { g_updated.push_back(this); }
};

// Entries stay in the list after their object is gone, so every reader skips a null or destroyed
// handle first.
struct Made {
  Handle<GameObject> go;
  std::string name;
};

class Fuzz {
 public:
  explicit Fuzz(unsigned seed) : rng_(seed) {
    World& w = h_.world();
    w.RegisterScene("One", 0, [this] { Build(3); });
    w.RegisterScene("Two", 1, [this] { Build(5); });
  }

  void Run(int ops) {
    for (int i = 0; i < ops && !::testing::Test::HasFailure(); ++i) {
      Op();
      Check(i);
    }
  }

 private:
  // Both bounds are included, hence n - 1, and n must be at least 1. As a condition, Pick(3) holds
  // two times in three.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  GameObject* AnyLive() {
    std::vector<GameObject*> live;
    for (auto& m : objects_)
      if (GameObject* g = m.go.get(); g && !g->isDestroyed()) live.push_back(g);
    return live.empty() ? nullptr : live[static_cast<size_t>(Pick(static_cast<int>(live.size())))];
  }
  Behaviour* AnyBehaviour() {
    std::vector<Behaviour*> live;
    for (auto& b : behaviours_)
      if (Behaviour* x = b.get(); x && !x->isDestroyed()) live.push_back(x);
    return live.empty() ? nullptr : live[static_cast<size_t>(Pick(static_cast<int>(live.size())))];
  }

  GameObject* Create(GameObject* parent) {
    std::string name = "o" + std::to_string(nextName_++);
    GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
    objects_.push_back({g, name});
    return g;
  }
  void AddRandomComponent(GameObject* g) {
    Behaviour* b = nullptr;
    switch (Pick(4)) {
      case 0: b = g->AddComponent<Base>(); break;
      case 1: b = g->AddComponent<D1>(); break;
      case 2: b = g->AddComponent<D2>(); break;
      default: b = g->AddComponent<Other>(); break;
    }
    behaviours_.push_back(b);
  }
  void Build(int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* g = Create(i > 0 && Pick(2) ? AnyLive() : nullptr);
      AddRandomComponent(g);
    }
  }

  void Op() {
    // Null once nothing is left alive, which is why the cases below test it. Values 12 and 13 fall
    // to the default, so about one op in seven steps a frame.
    GameObject* g = AnyLive();
    switch (Pick(14)) {
      case 0:
      case 1: AddRandomComponent(Create(Pick(3) ? g : nullptr)); break;
      case 2:
        if (g) AddRandomComponent(g);
        break;
      case 3:
      case 4:
        if (g) g->SetActive(!g->activeSelf());
        break;
      case 5:
      case 6:
        if (Behaviour* b = AnyBehaviour()) b->SetEnabled(!b->enabled());
        break;
      case 7:
        if (g) Destroy(g);
        break;
      case 8:
        if (g) h_.world().DestroyImmediate(g);
        break;
      case 9:
        if (Behaviour* b = AnyBehaviour()) Destroy(b);
        break;
      case 10:
        if (g) {
          GameObject* p = Pick(3) ? AnyLive() : nullptr;
          // Hanging g beneath its own descendant would close a loop, so such a draw is dropped. A
          // null p makes g a root.
          if (!p || !p->transform()->IsChildOf(g->transform())) g->transform()->SetParent(p ? p->transform() : nullptr);
        }
        break;
      case 11:
        if (g && !g->transform()->parent() && Pick(2)) DontDestroyOnLoad(g);
        // The load does not depend on g: it follows one draw in four, and Pick(2) gives one of the
        // two registered scene numbers, 0 or 1.
        if (Pick(4) == 0) SceneManager::LoadScene(Pick(2));
        break;
      default: {
        // A frame: every started, active and enabled behaviour updates once, in creation order.
        std::vector<Behaviour*> expected;
        for (auto& b : behaviours_)
          if (Behaviour* x = b.get(); x && x->isActiveAndEnabled()) expected.push_back(x);
        g_updated.clear();
        h_.step();
        EXPECT_EQ(g_updated, expected) << "updates of frame " << h_.world().frameCount();
      }
    }
  }

  // Vectors compare in order, so results must come in creation order too. With an enabled D1 and a
  // disabled D2 on active objects, the Base look-up gives D1 alone, and with true gives both.
  template <typename T>
  void CheckType(int op) {
    std::vector<T*> active, all;
    for (auto& b : behaviours_) {
      Behaviour* x = b.get();
      if (!x || x->isDestroyed()) continue;
      if (T* t = dynamic_cast<T*>(x)) {
        all.push_back(t);
        if (x->isActiveAndEnabled()) active.push_back(t);
      }
    }
    EXPECT_EQ(FindObjectsOfType<T>(), active) << "after op " << op;
    EXPECT_EQ(FindObjectsOfType<T>(true), all) << "after op " << op;
    EXPECT_EQ(FindObjectOfType<T>(), active.empty() ? nullptr : active.front()) << "after op " << op;
    EXPECT_EQ(FindObjectOfType<T>(true), all.empty() ? nullptr : all.front()) << "after op " << op;
  }

  void Check(int op) {
    CheckType<Behaviour>(op);
    CheckType<Base>(op);
    CheckType<D1>(op);
    CheckType<D2>(op);
    CheckType<Iface>(op);
    CheckType<Other>(op);

    std::vector<Behaviour*> allLive;
    for (auto& b : behaviours_)
      if (Behaviour* x = b.get(); x && !x->isDestroyed()) allLive.push_back(x);
    EXPECT_EQ(AllBehaviours().copy(), allLive) << "after op " << op;

    // Roots are expected in creation order, not in the order they became roots: o0 moved under o1
    // and detached again is still listed before o1.
    std::vector<GameObject*> roots;
    for (auto& m : objects_)
      if (GameObject* g = m.go.get(); g && !g->isDestroyed() && !g->transform()->parent()) roots.push_back(g);
    EXPECT_EQ(h_.world().roots().copy(), roots) << "after op " << op;

    // Find by path: names are unique, so an object is found exactly when it and its parents are active.
    for (auto& m : objects_) {
      GameObject* g = m.go.get();
      if (!g || g->isDestroyed()) continue;
      std::string path = m.name;
      // Each parent goes in front, so o5 under o2 under o0 gives o0/o2/o5; a root gets a leading
      // slash instead, as in /o0.
      for (Transform* p = g->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name + "/" + path;
      if (path.find('/') == std::string::npos) path = "/" + path;
      EXPECT_EQ(GameObject::Find(path), g->activeInHierarchy() ? g : nullptr) << path << " after op " << op;
    }
  }

  // Declared first, so it is destroyed last and the handles below are released while the world
  // still exists.
  testkit::Harness h_;
  std::mt19937 rng_;
  std::vector<Made> objects_;
  std::vector<Handle<Behaviour>> behaviours_;
  int nextName_ = 0;
};

}  // namespace

TEST(Lookups, AgreeWithAPlainScanOverRandomChanges) {
  for (unsigned seed = 1; seed <= 12 && !::testing::Test::HasFailure(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The temporary is gone at the end of the statement, so each seed starts from a new world.
    Fuzz(seed).Run(400);
  }
}
